'use strict';
// control.js, the control interface from a shell: the newest request's number, the requests after
// one as lines without their secrets, and the reset.

const test = require('node:test');
const assert = require('node:assert/strict');
const {execFile} = require('node:child_process');
const path = require('node:path');
const {SITE_DIR, startTestSite, testCerts, Browser} = require('./site_fixture');

const CLI = path.join(SITE_DIR, 'control.js');

function run(origins, args) {
  const env = {
    ...process.env,
    KX_SITE_URL: origins.site,
    KX_TEST_CERT: path.join(testCerts().dir, 'test-cert.pem')
  };
  return new Promise((resolve) => {
    execFile(process.execPath, [CLI, ...args], {env}, (err, stdout, stderr) => {
      resolve({code: err ? err.code : 0, stdout, stderr});
    });
  });
}

test('control.js lists the requests after a number, without queries or bodies, and resets', async (t) => {
  const {origins} = await startTestSite(t);
  assert.deepEqual(await run(origins, ['last']), {code: 0, stdout: '0\n', stderr: ''});

  const browser = new Browser();
  const url = `${origins.site}/dispatcher/FederatedSSO.do?siteurl=scripted&TYPE=KX&LO=en_US&OS=vista`;
  const loginPage = await browser.open(url);
  await browser.submit(await browser.submit(loginPage));

  const all = await run(origins, ['requests', '0']);
  assert.equal(all.code, 0, all.stderr);
  const lines = all.stdout.trim().split('\n');
  assert.ok(lines.length >= 5, all.stdout);
  assert.equal(lines[0], '#1 site GET /dispatcher/FederatedSSO.do 302 scripted');
  assert.ok(lines.includes(`#3 idp GET /idp/login 200 scripted`), all.stdout);
  assert.ok(lines.some((l) => / idp POST \/idp\/login 303 scripted$/.test(l)), all.stdout);
  assert.doesNotMatch(all.stdout, /alice-pass-1|SAMLResponse|\?/);

  const last = Number((await run(origins, ['last'])).stdout);
  assert.equal(last, lines.length);
  assert.equal((await run(origins, ['requests', String(last - 1)])).stdout, `${lines.at(-1)}\n`);
  assert.equal((await run(origins, ['requests', String(last)])).stdout, '');

  assert.equal((await run(origins, ['reset'])).code, 0);
  assert.equal((await run(origins, ['requests', '0'])).stdout, '');
});

test('control.js refuses what it does not understand and says why', async (t) => {
  const {origins} = await startTestSite(t);
  for (const args of [[], ['fly'], ['requests'], ['requests', '1; rm']]) {
    const reply = await run(origins, args);
    assert.equal(reply.code, 2, args.join(' '));
    assert.match(reply.stderr, /control\.js: .*\n.*--help/, args.join(' '));
  }
  const closed = await run({site: 'https://localhost:1'}, ['last']);
  assert.equal(closed.code, 1);
  assert.match(closed.stderr, /^control\.js: /);
});
