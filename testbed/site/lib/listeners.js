'use strict';
// Listening on the loopback addresses only, all on one port: 127.0.0.1 and 127.0.0.2 (the second
// host that serves forged pages), and ::1 where the machine has it, since "localhost" may resolve
// to either family.

const ADDRESSES = ['127.0.0.1', '127.0.0.2', '::1'];
const OPTIONAL = new Set(['::1']);
const MISSING_ADDRESS = new Set(['EADDRNOTAVAIL', 'EAFNOSUPPORT']);
const FREE_PORT_TRIES = 8;

function listen(server, port, host) {
  return new Promise((resolve, reject) => {
    const onError = (err) => reject(err);
    server.once('error', onError);
    server.listen({port, host, exclusive: true}, () => {
      server.off('error', onError);
      resolve();
    });
  });
}

function closeServers(servers) {
  return Promise.all(servers.map((server) => new Promise((resolve) => {
                                   server.close(() => resolve());
                                   server.closeAllConnections();
                                 })));
}

async function listenOnce(makeServer, port) {
  const servers = [];
  let chosen = port;
  try {
    for (const address of ADDRESSES) {
      const server = makeServer();
      try {
        await listen(server, chosen, address);
      } catch (err) {
        if (OPTIONAL.has(address) && MISSING_ADDRESS.has(err.code)) continue;
        throw err;
      }
      servers.push(server);
      if (chosen === 0) chosen = server.address().port;
    }
  } catch (err) {
    await closeServers(servers);
    throw err;
  }
  return {servers, port: chosen};
}

// makeServer(): a new, not yet listening server. Port 0 picks a port that is free on every
// address. Resolves to { servers, port }.
async function listenOnLoopback(makeServer, port) {
  for (let attempt = 1;; attempt++) {
    try {
      return await listenOnce(makeServer, port);
    } catch (err) {
      // A free port of 127.0.0.1 may be taken on another address; pick again.
      if (port !== 0 || err.code !== 'EADDRINUSE' || attempt === FREE_PORT_TRIES) {
        if (err.code === 'EADDRINUSE') err.message = `port ${port} is in use (${err.message})`;
        throw err;
      }
    }
  }
}

module.exports = {
  listenOnLoopback,
  closeServers
};
