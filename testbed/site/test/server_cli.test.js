'use strict';
// server.js as ./dev starts it: the ready line, its arguments, the end with its parent; and the
// test certificate that it serves.

const test = require('node:test');
const assert = require('node:assert/strict');
const {spawn, execFileSync} = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const readline = require('node:readline');
const {SITE_DIR, testCerts, request} = require('./site_fixture');

const SERVER = path.join(SITE_DIR, 'server.js');

function certArgs() {
  const {dir} = testCerts();
  return ['--cert', path.join(dir, 'test-cert.pem'), '--key', path.join(dir, 'test-key.pem')];
}

// Starts server.js; resolves to { child, line, exited } once it printed its first line or ended.
function startServer(t, args) {
  const child = spawn(process.execPath, [SERVER, ...args], {stdio: ['ignore', 'pipe', 'pipe']});
  const exited = new Promise((resolve) => child.once('exit', (code, signal) => resolve({code, signal})));
  let stderr = '';
  child.stderr.on('data', (chunk) => (stderr += chunk));
  t.after(() => {
    if (child.exitCode === null && child.signalCode === null) child.kill();
    return exited;
  });
  const firstLine = new Promise((resolve) => {
    const lines = readline.createInterface({input: child.stdout});
    lines.once('line', resolve);
    lines.once('close', () => resolve(null));
  });
  return firstLine.then((line) => ({child, line, exited, stderr: () => stderr}));
}

function parseReady(line) {
  assert.match(
      line,
      /^ready site=https:\/\/localhost:\d+ idp=https:\/\/localhost:\d+( untrusted=https:\/\/localhost:\d+)?$/);
  return Object.fromEntries(line.split(' ').slice(1).map((word) => word.split('=')));
}

test('the server prints one ready line with its origins, serves them and ends on SIGTERM', async (t) => {
  const {dir} = testCerts();
  const server = await startServer(t, [
    '--port',
    '0',
    '--idp-port',
    '0',
    ...certArgs(),
    '--untrusted-port',
    '0',
    '--untrusted-cert',
    path.join(dir, 'untrusted-cert.pem'),
    '--untrusted-key',
    path.join(dir, 'untrusted-key.pem'),
  ]);
  const origins = parseReady(server.line);
  assert.equal((await request(`${origins.site}/acme`)).status, 200);
  assert.equal((await request(`${origins.idp}/idp/frame`)).status, 200);
  const untrusted = await request(`${origins.untrusted}/acme`, {ca: testCerts().untrustedCert});
  assert.equal(untrusted.status, 200);
  await assert.rejects(
      request(`${origins.untrusted}/acme`), /self[- ]signed|unable to verify/i,
      'not with the test certificate');
  assert.match(server.stderr(), / site GET \/acme 200\n/);
  server.child.kill('SIGTERM');
  assert.deepEqual(await server.exited, {code: 0, signal: null});
});

test('the server ends when the process named by --parent has ended', async (t) => {
  const parent = spawn('sleep', ['60']);
  const parentGone = new Promise((resolve) => parent.once('exit', resolve));
  t.after(() => parent.kill());
  const server =
      await startServer(t, ['--port', '0', '--idp-port', '0', ...certArgs(), '--parent', String(parent.pid)]);
  parseReady(server.line);
  parent.kill();
  await parentGone;
  assert.deepEqual(await server.exited, {code: 0, signal: null});
});

test('bad arguments and a port in use end the server with a message', async (t) => {
  const cases = [
    [[], /--cert and --key are required/],
    [[...certArgs(), '--port', 'https'], /--port must be a port number/],
    [[...certArgs(), '--port', '70000'], /--port must be a port number/],
    [[...certArgs(), '--untrusted-cert', 'x'], /go together/],
    [[...certArgs(), '--parent', '0'], /--parent must be a process id/],
    [['--cert', '/nonexistent/cert.pem', '--key', '/nonexistent/key.pem'], /cannot read --cert/],
    [[...certArgs(), '--colour', 'red'], /Unknown option/],
  ];
  for (const [args, message] of cases) {
    const server = await startServer(t, args);
    assert.equal(server.line, null, args.join(' '));
    assert.equal((await server.exited).code, 2, args.join(' '));
    assert.match(server.stderr(), message);
  }
  const first = await startServer(t, ['--port', '0', '--idp-port', '0', ...certArgs()]);
  const port = new URL(parseReady(first.line).site).port;
  const second = await startServer(t, ['--port', port, '--idp-port', '0', ...certArgs()]);
  assert.equal(second.line, null);
  assert.equal((await second.exited).code, 1);
  assert.match(second.stderr(), new RegExp(`port ${port} is in use`));
});

test('the test certificate names localhost, 127.0.0.1 and 127.0.0.2, and is made once per folder', () => {
  const {dir, cert, untrustedCert} = testCerts();
  for (const pem of [cert, untrustedCert]) {
    const x509 = new crypto.X509Certificate(pem);
    assert.equal(
        x509.subjectAltName,
        'DNS:localhost, DNS:127.0.0.1, DNS:127.0.0.2, IP Address:127.0.0.1, IP Address:127.0.0.2');
    assert.ok(x509.checkIssued(x509), 'self-signed');
    assert.ok(x509.verify(x509.publicKey));
    assert.equal(x509.checkHost('localhost'), 'localhost');
    assert.equal(x509.checkIP('127.0.0.2'), '127.0.0.2');
  }
  assert.notEqual(
      new crypto.X509Certificate(cert).fingerprint256,
      new crypto.X509Certificate(untrustedCert).fingerprint256);
  const script = path.resolve(SITE_DIR, '../certs/test_cert.sh');
  const before = fs.statSync(path.join(dir, 'test-cert.pem')).mtimeMs;
  const exported = execFileSync(
                       'bash',
                       [
                         '-c', 'source "$1" && make_test_cert "$2" && echo "$KX_TEST_CERT $KX_TEST_KEY"',
                         'bash', script, dir
                       ])
                       .toString()
                       .trim();
  assert.equal(exported, `${path.join(dir, 'test-cert.pem')} ${path.join(dir, 'test-key.pem')}`);
  assert.equal(fs.statSync(path.join(dir, 'test-cert.pem')).mtimeMs, before, 'made once');
  const hash =
      execFileSync('bash', [
        '-c', 'source "$1" && test_cert_spki_hash "$2"', 'bash', script, path.join(dir, 'test-cert.pem')
      ]).toString();
  const expected =
      crypto.createHash('sha256')
          .update(new crypto.X509Certificate(cert).publicKey.export({type: 'spki', format: 'der'}))
          .digest('base64');
  assert.equal(hash, expected);
});
