'use strict';
// The command line of server.js, turned into the options of startSite().

const fs = require('node:fs');
const {parseArgs} = require('node:util');

const DEFAULTS = Object.freeze({
  port: 8443,
  idpPort: 8444,
  untrustedPort: 8445,
  // The module's OAuth client identifier as the site knows it.
  clientId: '3fb1c9e4-27a0-4d6e-91f3-0a8c5b7e2d46',
});

const USAGE = `Usage: node server.js --cert FILE --key FILE [options]

  --port N             the site's port (default ${DEFAULTS.port}; 0 picks a free one)
  --idp-port N         the identity provider's port (default ${DEFAULTS.idpPort})
  --cert FILE          PEM certificate for localhost, 127.0.0.1 and 127.0.0.2
  --key FILE           its PEM key
  --untrusted-cert F   also serve the site with this certificate, which the client does not trust
  --untrusted-key F    its key
  --untrusted-port N   the port of that copy (default ${DEFAULTS.untrustedPort})
  --client-id ID       the OAuth client id that the login pages accept
  --login-host NAME    a public name of the site for the outside-account login, which browsers
                       map onto the site's port (the module's identity-provider login host)
  --parent PID         end when that process has ended

Prints one line "ready site=URL idp=URL [untrusted=URL]" when it listens.`;

function parsePort(text, name) {
  const port = Number(text);
  if (!/^\d+$/.test(text) || port > 65535) throw new Error(`${name} must be a port number, not "${text}"`);
  return port;
}

function readPem(file, name) {
  try {
    return fs.readFileSync(file, 'utf8');
  } catch (err) {
    throw new Error(`cannot read ${name} ${file}: ${err.message}`);
  }
}

// argv: the arguments after the script name. Throws an Error whose message suits the user.
function parseOptions(argv) {
  const {values} = parseArgs({
    args: argv,
    strict: true,
    options: {
      port: {type: 'string'},
      'idp-port': {type: 'string'},
      cert: {type: 'string'},
      key: {type: 'string'},
      'untrusted-port': {type: 'string'},
      'untrusted-cert': {type: 'string'},
      'untrusted-key': {type: 'string'},
      'client-id': {type: 'string'},
      'login-host': {type: 'string'},
      parent: {type: 'string'},
      help: {type: 'boolean'},
    },
  });
  if (values.help) return {help: USAGE};
  if (!values.cert || !values.key) throw new Error('--cert and --key are required');
  if (!values['untrusted-cert'] !== !values['untrusted-key']) {
    throw new Error('--untrusted-cert and --untrusted-key go together');
  }
  const options = {
    port: values.port === undefined ? DEFAULTS.port : parsePort(values.port, '--port'),
    idpPort: values['idp-port'] === undefined ? DEFAULTS.idpPort :
                                                parsePort(values['idp-port'], '--idp-port'),
    cert: readPem(values.cert, '--cert'),
    key: readPem(values.key, '--key'),
    clientId: values['client-id'] || DEFAULTS.clientId,
    loginHost: values['login-host'] || null,
    untrusted: null,
    parentPid: null,
  };
  if (values['untrusted-cert']) {
    options.untrusted = {
      port: values['untrusted-port'] === undefined ? DEFAULTS.untrustedPort :
                                                     parsePort(values['untrusted-port'], '--untrusted-port'),
      cert: readPem(values['untrusted-cert'], '--untrusted-cert'),
      key: readPem(values['untrusted-key'], '--untrusted-key'),
    };
  }
  if (options.loginHost !== null && !/^[A-Za-z0-9.-]+(:\d+)?$/.test(options.loginHost)) {
    throw new Error(`--login-host must be a host name with an optional port, not "${options.loginHost}"`);
  }
  if (values.parent !== undefined) {
    if (!/^[1-9]\d*$/.test(values.parent)) {
      throw new Error(`--parent must be a process id, not "${values.parent}"`);
    }
    options.parentPid = Number(values.parent);
  }
  return options;
}

module.exports = {
  parseOptions,
  DEFAULTS
};
