'use strict';
// Sign-in with an outside account: /thirdparty/login, the provider's form, the redirect back with a
// one-time code, and the final page with the OAuth tokens and the user's site.

const test = require('node:test');
const assert = require('node:assert/strict');
const {startTestSite, Browser, request, titleOf, fieldsOf, DEFAULTS} = require('./site_fixture');

const FINAL_TITLE = 'Sign in with third party account for Morvane';

function thirdPartyUrl(origins, clientType, clientId = DEFAULTS.clientId) {
  return (
      `${origins.site}/thirdparty/login?appType=WindowsDesktopApp&ClientType=${clientType}&locale=en_US` +
      `&tavroClientID=${clientId}&tavroTokenType=OAuth&siteFullUrl=`);
}

test('each outside provider signs the user in and the final page carries the tokens', async (t) => {
  const {origins} = await startTestSite(t);
  for (const provider of ['Google', 'Office365', 'Facebook']) {
    const browser = new Browser();
    const form = await browser.open(thirdPartyUrl(origins, provider));
    assert.ok(form.url.startsWith(`${origins.idp}/idp/login?`), provider);
    assert.equal(titleOf(form.body), `Sign in with ${provider}`);
    const final = await browser.submit(form, {user: 'bob', password: 'bob-pass-2'});
    assert.ok(
        browser.visited.some((u) => u.startsWith(`${origins.site}/thirdparty/callback?code=`)),
        'redirected back with a code');
    assert.equal(titleOf(final.body), FINAL_TITLE);
    const fields = fieldsOf(final.body);
    assert.deepEqual([...fields.keys()], [
      'result',
      'accessToken',
      'refreshToken',
      'scope',
      'expires_in',
      'token_type',
      'username',
      'email',
      'sitefullurl',
    ]);
    assert.equal(fields.get('result'), '1');
    assert.equal(fields.get('username'), 'bob');
    assert.equal(fields.get('sitefullurl'), `${origins.site}/acme`);
    // Signed in at the provider now: the next login needs no form.
    const again = await browser.open(thirdPartyUrl(origins, provider));
    assert.equal(titleOf(again.body), FINAL_TITLE);
  }
});

test('an unknown client type or client id is refused before the provider is asked', async (t) => {
  const {origins, site} = await startTestSite(t);
  for (const url
           of [thirdPartyUrl(origins, ''), thirdPartyUrl(origins, 'Myspace'),
               thirdPartyUrl(origins, 'Google', 'someone')]) {
    assert.equal((await request(url)).status, 400, url);
  }
  assert.equal(site.log.list({origin: 'idp'}).length, 0);
});

test('a code works once and only with the sign-in it was given for', async (t) => {
  const {origins} = await startTestSite(t);
  const browser = new Browser();
  const first = await browser.open(thirdPartyUrl(origins, 'Google'));
  assert.equal(
      titleOf((await browser.submit(first, {user: 'alice', password: 'alice-pass-1'})).body), FINAL_TITLE);
  const callback = browser.visited.find((u) => u.startsWith(`${origins.site}/thirdparty/callback?`));
  assert.equal((await request(callback)).status, 400, 'used up: the state is gone');

  const second = new Browser();
  const form = await second.open(thirdPartyUrl(origins, 'Google'));
  const authorize = second.visited.find((u) => u.startsWith(`${origins.idp}/idp/authorize?`));
  const state = new URL(authorize).searchParams.get('state');
  const madeUp = `${origins.site}/thirdparty/callback?code=made-up&state=${encodeURIComponent(state)}`;
  assert.equal((await request(madeUp)).status, 403);
  assert.ok(form.url.startsWith(`${origins.idp}/idp/login?`));

  const elsewhere = new URL(authorize);
  elsewhere.searchParams.set('redirect_uri', 'https://127.0.0.2:1/thirdparty/callback');
  assert.equal((await request(elsewhere.href)).status, 400, 'the provider redirects only to the site');
});

test('under its public login name the site sends the provider back to that name', async (t) => {
  const loginHost = 'login.example.test';
  const {origins} = await startTestSite(t, {loginHost});
  const viaName = await request(thirdPartyUrl(origins, 'Google'), {headers: {Host: loginHost}});
  assert.equal(viaName.status, 302);
  const authorize = new URL(viaName.headers.location);
  assert.equal(authorize.searchParams.get('redirect_uri'), `https://${loginHost}/thirdparty/callback`);
  assert.equal((await request(authorize.href)).status, 302, 'the provider accepts the public callback');

  const direct = await request(thirdPartyUrl(origins, 'Google'));
  assert.equal(
      new URL(direct.headers.location).searchParams.get('redirect_uri'), `${origins.site}/thirdparty/callback`);
  const other = new URL(authorize.href);
  other.searchParams.set('redirect_uri', 'https://other.example.test/thirdparty/callback');
  assert.equal((await request(other.href)).status, 400, 'no other name is accepted');
});

test('a provider scripted to sign a user in fills in and submits its form', async (t) => {
  const {origins} = await startTestSite(t);
  const put = (json) => request(`${origins.site}/_kx/providers/Office365`, {method: 'PUT', json});
  assert.equal((await put({autoSignIn: 'nobody'})).status, 400);
  assert.equal((await put({autoSignIn: 'bob', more: 1})).status, 400);
  assert.equal((await put({autoSignIn: 'bob'})).status, 200);
  const browser = new Browser();
  const form = await browser.open(thirdPartyUrl(origins, 'Office365'));
  assert.match(form.body, /onload="document\.forms\[0\]\.submit\(\)"/);
  assert.match(form.body, /name="user" value="bob"/);
  const other = await new Browser().open(thirdPartyUrl(origins, 'Google'));
  assert.doesNotMatch(other.body, /onload=/, 'only that provider signs in by itself');
});
