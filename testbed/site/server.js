#!/usr/bin/env node
'use strict';
// The testbed's HTTPS site. Prints "ready site=URL idp=URL [untrusted=URL]" on stdout once it
// listens, and nothing more there; request lines and errors go to stderr. See README.md.

const {parseOptions} = require('./lib/options');
const {startSite} = require('./lib/site_server');

const PARENT_CHECK_MS = 500;

function watchParent(pid, stop) {
  setInterval(() => {
    try {
      process.kill(pid, 0);
    } catch (err) {
      if (err.code === 'ESRCH') stop();
    }
  }, PARENT_CHECK_MS).unref();
}

async function main() {
  let options;
  try {
    options = parseOptions(process.argv.slice(2));
  } catch (err) {
    process.stderr.write(`server.js: ${err.message} (--help lists the options)\n`);
    process.exit(2);
  }
  if (options.help) {
    process.stdout.write(`${options.help}\n`);
    return;
  }
  // Whoever read the ready line may have closed the pipe since.
  process.stdout.on('error', () => {});
  const running = await startSite({...options, requestLog: process.stderr});
  const stop = () => running.close().then(() => process.exit(0));
  process.once('SIGTERM', stop);
  process.once('SIGINT', stop);
  if (options.parentPid) watchParent(options.parentPid, stop);
  const {site, idp, untrusted} = running.origins;
  process.stdout.write(`ready site=${site} idp=${idp}${untrusted ? ` untrusted=${untrusted}` : ''}\n`);
}

main().catch((err) => {
  process.stderr.write(`server.js: ${err.message}\n`);
  process.exit(1);
});
