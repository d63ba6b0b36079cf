'use strict';
// The OAuth endpoints: grants by refresh token, by password and by session ticket; refresh tokens
// that rotate and work once; the profile's failing, slow and non-rotating grants; the grants
// counted per site.

const test = require('node:test');
const assert = require('node:assert/strict');
const https = require('node:https');
const {startTestSite, request, control, testCerts, DEFAULTS} = require('./site_fixture');

const TOKEN = '/authorization/oauth/token';
const SWAP = '/authorization/oauth/swap/sk';

// A form post as the module sends it: the pairs in the given order.
async function grant(origins, path, pairs) {
  const body = pairs.map(([k, v]) => `${k}=${encodeURIComponent(v)}`).join('&');
  const reply = await request(`${origins.site}${path}`, {
    method: 'POST',
    body,
    headers: {'Content-Type': 'application/x-www-form-urlencoded'},
  });
  return {status: reply.status, value: JSON.parse(reply.body)};
}

const refreshGrant = (origins, token, clientId = DEFAULTS.clientId) => grant(
    origins, TOKEN, [['grant_type', 'refresh_token'], ['client_id', clientId], ['refresh_token', token]]);

const passwordGrant = (origins, site, user, password) => grant(origins, TOKEN, [
  ['grant_type', 'password'],
  ['client_id', DEFAULTS.clientId],
  ['password', password],
  ['site', site],
  ['username', user],
]);

async function tokensFor(origins, site, user = 'alice') {
  const minted = await control(origins, 'POST', `sites/${site}/tokens`, {user});
  assert.equal(minted.status, 201);
  return minted.value;
}

// Resolves once check() holds, looking again on every turn of the event loop.
async function until(check) {
  while (!check()) await new Promise((resolve) => setImmediate(resolve));
}

test('a refresh token works once and the grant hands out a new one', async (t) => {
  const {origins, site} = await startTestSite(t);
  const first = await tokensFor(origins, 'acme-r');
  assert.deepEqual(
      Object.keys(first).sort(),
      ['access_token', 'expires_in', 'refresh_token', 'scope', 'token_type', 'user_name']);
  assert.equal(first.expires_in, 3600);

  const renewed = await refreshGrant(origins, first.refresh_token);
  assert.equal(renewed.status, 200);
  assert.equal(renewed.value.user_name, 'alice');
  assert.equal(typeof renewed.value.expires_in, 'number');
  assert.notEqual(renewed.value.refresh_token, first.refresh_token);
  assert.notEqual(renewed.value.access_token, first.access_token);

  const again = await refreshGrant(origins, first.refresh_token);
  assert.deepEqual([again.status, again.value.error], [400, 'invalid_refresh_token']);
  assert.match(again.value.message, /used already/);
  const never = await refreshGrant(origins, 'never-issued');
  assert.deepEqual([never.status, never.value.error], [400, 'invalid_refresh_token']);
  assert.equal((await refreshGrant(origins, renewed.value.refresh_token)).status, 200, 'the new one works');

  const {value: ledger} = await control(origins, 'GET', 'sites/acme-r/grants');
  assert.equal(ledger.granted, 2);
  assert.deepEqual(ledger.grants.map((g) => [g.type, g.user, g.outcome, g.error]), [
    ['refresh_token', 'alice', 'granted', ''],
    ['refresh_token', 'alice', 'refused', 'invalid_refresh_token'],
    ['refresh_token', 'alice', 'granted', ''],
  ]);
  const logged = site.log.list({path: TOKEN, site: 'acme-r'});
  assert.equal(logged.length, 3, 'the log knows the site of a refresh-token grant');
  assert.match(logged[0].body, new RegExp(`refresh_token=${first.refresh_token}`), 'bodies are kept as sent');
  assert.equal(logged[1].grant.error, 'invalid_refresh_token');
  assert.equal((await control(origins, 'GET', 'sites/acme/grants')).value.granted, 0, 'per site');
});

test('grants that the site refuses answer 400 with the error text', async (t) => {
  const {origins} = await startTestSite(t);
  const {refresh_token: refreshToken} = await tokensFor(origins, 'acme');
  const {value: ticket} = await control(origins, 'POST', 'sites/acme/tickets', {user: 'bob'});
  const cases = [
    [TOKEN, [['client_id', DEFAULTS.clientId]], 'missing_grant_type'],
    [
      TOKEN, [['grant_type', 'authorization_code'], ['client_id', DEFAULTS.clientId]],
      'unsupported_grant_type'
    ],
    [TOKEN, [['grant_type', 'refresh_token'], ['refresh_token', refreshToken]], 'missing_client_id'],
    [
      TOKEN, [['grant_type', 'refresh_token'], ['client_id', 'other'], ['refresh_token', refreshToken]],
      'invalid_client_id'
    ],
    [TOKEN, [['grant_type', 'refresh_token'], ['client_id', DEFAULTS.clientId]], 'missing_refresh_token'],
    [
      TOKEN,
      [
        ['grant_type', 'password'], ['client_id', DEFAULTS.clientId], ['password', 'alice-pass-1'],
        ['username', 'alice']
      ],
      'missing_site'
    ],
    [
      TOKEN,
      [
        ['grant_type', 'password'], ['client_id', DEFAULTS.clientId], ['password', 'badsecret'],
        ['site', 'acme'], ['username', 'alice']
      ],
      'invalid_username_or_password'
    ],
    // The module's swap body for a user without a session ticket is the bare pair.
    [SWAP, [['sk', '']], 'invalid_session_ticket'],
    [
      SWAP, [['sk', ticket.ticket], ['client_id', DEFAULTS.clientId], ['site', 'other']],
      'invalid_session_ticket'
    ],
    [
      SWAP, [['sk', 'never-issued'], ['client_id', DEFAULTS.clientId], ['site', 'acme']],
      'invalid_session_ticket'
    ],
  ];
  for (const [path, pairs, error] of cases) {
    const reply = await grant(origins, path, pairs);
    assert.deepEqual([reply.status, reply.value.error], [400, error], JSON.stringify(pairs));
    assert.equal(typeof reply.value.message, 'string');
  }
  assert.equal((await refreshGrant(origins, refreshToken)).status, 200, 'refused grants spent nothing');
});

test('a password grant and a session-ticket swap hand out tokens for the site they name', async (t) => {
  const {origins} = await startTestSite(t);
  const byPassword = await passwordGrant(origins, 'acme-p', 'bob@acme.example', 'bob-pass-2');
  assert.equal(byPassword.status, 200);
  assert.equal(byPassword.value.user_name, 'bob');
  const {value: ticket} = await control(origins, 'POST', 'sites/acme-p/tickets', {user: 'alice'});
  const swapped = await grant(
      origins, SWAP, [['sk', ticket.ticket], ['client_id', DEFAULTS.clientId], ['site', 'acme-p']]);
  assert.equal(swapped.status, 200);
  assert.equal(swapped.value.user_name, 'alice');
  assert.equal((await refreshGrant(origins, swapped.value.refresh_token)).status, 200);
  const {value: ledger} = await control(origins, 'GET', 'sites/acme-p/grants');
  assert.deepEqual(ledger.grants.map((g) => g.type), ['password', 'sk', 'refresh_token']);
});

test('a site profile fails grants, keeps refresh tokens or tells a rejected password', async (t) => {
  const {origins} = await startTestSite(t);
  await control(
      origins, 'PUT', 'sites/acme-f', {refreshError: 'server_error', passwordError: 'account_locked'});
  const {refresh_token: kept} = await tokensFor(origins, 'acme-f');
  const failed = await refreshGrant(origins, kept);
  assert.deepEqual([failed.status, failed.value.error], [400, 'server_error']);
  const locked = await passwordGrant(origins, 'acme-f', 'alice', 'alice-pass-1');
  assert.deepEqual([locked.status, locked.value.error], [400, 'account_locked']);
  const wrong = await passwordGrant(origins, 'acme-f', 'alice', 'wrong');
  assert.equal(wrong.value.error, 'invalid_username_or_password', 'a wrong password is told first');

  await control(origins, 'PUT', 'sites/acme-f', {refreshError: '', rotateRefreshTokens: false});
  for (let i = 0; i < 2; i++) {
    const renewed = await refreshGrant(origins, kept);
    assert.equal(renewed.status, 200);
    assert.equal(renewed.value.refresh_token, undefined, 'the reply has no refresh token');
  }
  assert.equal((await control(origins, 'PUT', 'sites/acme-f', {refreshError: 'Not An Error'})).status, 400);
});

test('grants of one refresh token at the same moment: one is granted, the others refused', async (t) => {
  const {origins} = await startTestSite(t);
  await control(origins, 'PUT', 'sites/slow-1', {grantDelayMs: 200});
  const {refresh_token: token} = await tokensFor(origins, 'slow-1');
  const replies = await Promise.all(Array.from({length: 16}, () => refreshGrant(origins, token)));
  assert.equal(replies.filter((r) => r.status === 200).length, 1);
  assert.ok(replies.filter((r) => r.status !== 200).every((r) => r.value.error === 'invalid_refresh_token'));
  const {value: ledger} = await control(origins, 'GET', 'sites/slow-1/grants');
  assert.deepEqual([ledger.grants.length, ledger.granted], [16, 1]);
});

// Posts a refresh-token grant and destroys the connection once the site holds the grant and
// gone(grant) is true.
async function leaveDuringGrant(origins, site, siteName, token, gone) {
  const req = https.request(`${origins.site}${TOKEN}`, {
    method: 'POST',
    ca: testCerts().cert,
    agent: false,
    headers: {'Content-Type': 'application/x-www-form-urlencoded'},
  });
  const ended = new Promise((resolve) => req.on('error', resolve).on('response', resolve));
  req.end(`grant_type=refresh_token&client_id=${DEFAULTS.clientId}&refresh_token=${token}`);
  await until(() => site.grants.list(siteName).length === 1 && gone(site.grants.list(siteName)[0]));
  req.destroy();
  await ended;
  return site.grants.list(siteName)[0];
}

test('a client that goes away while its grant waits leaves the refresh token unspent', async (t) => {
  const {origins, site} = await startTestSite(t);
  await control(origins, 'PUT', 'sites/slow-2', {grantDelayMs: 600000});
  const {refresh_token: token} = await tokensFor(origins, 'slow-2');
  const held = await leaveDuringGrant(origins, site, 'slow-2', token, () => true);
  await until(() => held.outcome === 'abandoned');
  assert.equal(held.granted, false);
  await control(origins, 'PUT', 'sites/slow-2', {grantDelayMs: 0});
  assert.equal((await refreshGrant(origins, token)).status, 200, 'still usable');
});

test('a client that goes away while the reply is held back has spent its refresh token', async (t) => {
  const {origins, site} = await startTestSite(t);
  await control(origins, 'PUT', 'sites/slow-3', {grantReplyDelayMs: 600000});
  const {refresh_token: token} = await tokensFor(origins, 'slow-3');
  const held = await leaveDuringGrant(origins, site, 'slow-3', token, (g) => g.granted);
  await until(() => held.replyLost === true);
  await control(origins, 'PUT', 'sites/slow-3', {grantReplyDelayMs: 0});
  const late = await refreshGrant(origins, token);
  assert.deepEqual([late.status, late.value.error], [400, 'invalid_refresh_token']);
});

test('the token and ticket controls take a test user and a site name only', async (t) => {
  const {origins} = await startTestSite(t);
  for (const [path, json] of [
           ['sites/acme/tokens', {user: 'carol'}], ['sites/acme/tickets', {}],
           ['sites/acme/tokens', {user: 'alice', extra: 1}], ['sites/-bad/tokens', {user: 'alice'}]]) {
    assert.equal((await control(origins, 'POST', path, json)).status, 400, `${path} ${JSON.stringify(json)}`);
  }
  const {refresh_token: token} = await tokensFor(origins, 'acme');
  await refreshGrant(origins, token);
  assert.equal((await control(origins, 'GET', 'sites/acme/grants')).value.granted, 1);
  assert.equal((await control(origins, 'POST', 'reset')).status, 200);
  assert.equal((await refreshGrant(origins, token)).value.error, 'invalid_refresh_token', 'tokens are gone');
  assert.deepEqual((await control(origins, 'GET', 'sites/acme/grants')).value, {grants: [], granted: 0});
});
