'use strict';
// The control interface from a shell, for ./dev demo and for people: run with --help. The site is
// $KX_SITE_URL (its origin); the connection trusts the certificate in the PEM file $KX_TEST_CERT.
// Request lines show no query or body, which may carry the sign-in's secrets.

const fs = require('node:fs');
const https = require('node:https');

const USAGE = `Usage: node control.js COMMAND

  reset           the site back to the start: scripts, requests, profiles, sessions
  last            the sequence number of the newest request received (0: none yet)
  requests SINCE  one line per request received after number SINCE:
                  "#SEQ ORIGIN METHOD PATH STATUS [SITE]"

The site's origin comes from KX_SITE_URL, its certificate from the PEM file KX_TEST_CERT.`;

class UsageError extends Error {}

function call(method, pathAndQuery) {
  const origin = process.env.KX_SITE_URL;
  const certFile = process.env.KX_TEST_CERT;
  if (!origin || !certFile) throw new UsageError('KX_SITE_URL and KX_TEST_CERT must be set');
  const ca = fs.readFileSync(certFile, 'utf8');
  return new Promise((resolve, reject) => {
    const req = https.request(new URL(`/_kx/${pathAndQuery}`, origin), {method, ca, agent: false}, (res) => {
      const chunks = [];
      res.on('data', (chunk) => chunks.push(chunk));
      res.on('error', reject);
      res.on('end', () => {
        const text = Buffer.concat(chunks).toString('utf8');
        if (res.statusCode >= 400) {
          reject(new Error(`${method} /_kx/${pathAndQuery} answered ${res.statusCode}: ${text}`));
          return;
        }
        try {
          resolve(JSON.parse(text));
        } catch (err) {
          reject(new Error(`${method} /_kx/${pathAndQuery} answered no JSON: ${err.message}`));
        }
      });
    });
    req.on('error', reject);
    req.end();
  });
}

function sequenceNumber(text) {
  if (!/^\d+$/.test(text || '')) throw new UsageError(`"${text}" is not a request number`);
  return text;
}

function requestLine(entry) {
  const site = entry.site ? ` ${entry.site}` : '';
  return `#${entry.seq} ${entry.origin} ${entry.method} ${entry.path} ${entry.status ?? '-'}${site}`;
}

const COMMANDS = {
  reset: async () => {
    await call('POST', 'reset');
  },
  last: async () => {
    console.log(String((await call('GET', 'requests?since=0')).last));
  },
  requests: async (since) => {
    const {requests} = await call('GET', `requests?since=${sequenceNumber(since)}`);
    for (const entry of requests) console.log(requestLine(entry));
  },
};

async function main(args) {
  const [name, ...rest] = args;
  if (name === '--help' || name === '-h') {
    console.log(USAGE);
    return 0;
  }
  const command = Object.hasOwn(COMMANDS, name) ? COMMANDS[name] : undefined;
  try {
    if (!command) throw new UsageError(name ? `unknown command "${name}"` : 'a command is needed');
    await command(...rest);
    return 0;
  } catch (err) {
    console.error(`control.js: ${err.message}`);
    if (err instanceof UsageError) console.error('Run node control.js --help for the commands.');
    return err instanceof UsageError ? 2 : 1;
  }
}

main(process.argv.slice(2)).then((code) => {
  process.exitCode = code;
});
