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
