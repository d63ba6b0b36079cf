'use strict';
// The URL interface: the single-sign-on support query beside the login page of the same path, the
// feature configuration, and how both answer a bearer token that the site does not take.

const test = require('node:test');
const assert = require('node:assert/strict');
const {startTestSite, request, control, titleOf} = require('./site_fixture');
const {parseXml, childText} = require('../lib/xml_reader');

const supportUrl = (origins, site) =>
    `${origins.site}/dispatcher/FederatedSSO.do?siteurl=${site}&AT=config&TYPE=KX`;

async function tokenFor(origins, site) {
  return (await control(origins, 'POST', `sites/${site}/tokens`, {user: 'alice'})).value.access_token;
}

test('the support query says whether the site supports single sign-on; the login page stays', async (t) => {
  const {origins, site} = await startTestSite(t);
  for (const [name, supported] of [['acme', '1'], ['nonsso-4', '0']]) {
    const reply = await request(supportUrl(origins, name));
    assert.equal(reply.status, 200);
    assert.match(reply.headers['content-type'], /^text\/xml/);
    const root = parseXml(reply.body);
    assert.equal(root.name, 'ssoconfig');
    assert.deepEqual(
        [childText(root, 'status'), childText(root, 'supportsso')], ['SUCCESS', supported], name);
  }
  assert.equal(site.log.list({site: 'nonsso-4'}).length, 1);
  await control(origins, 'PUT', 'sites/acme-404', {status: 404});
  const missing = await request(supportUrl(origins, 'acme-404'));
  assert.deepEqual([missing.status, missing.body], [404, '']);
  assert.equal((await request(supportUrl(origins, '-x'))).status, 400);
  const login =
      await request(`${origins.site}/dispatcher/FederatedSSO.do?siteurl=direct&TYPE=KX&LO=en_US&OS=vista`);
  assert.equal(titleOf(login.body), 'Single Sign On for Morvane');
});

test('a bearer token that the site does not take gets the expired-token reply with HTTP 200', async (t) => {
  const {origins, site} = await startTestSite(t);
  const token = await tokenFor(origins, 'acme-b');
  const ask = (headers, name = 'acme-b') => request(supportUrl(origins, name), {headers});
  const reasonOf = (reply) => childText(parseXml(reply.body), 'Reason');

  const fine = await ask({Authorization: `Bearer ${token}`});
  assert.equal(childText(parseXml(fine.body), 'status'), 'SUCCESS');
  assert.equal(reasonOf(await ask({Authorization: 'Bearer never-issued'})), 'BadAccessToken');
  assert.equal(reasonOf(await ask({Authorization: 'Basic abc'})), 'BadAccessToken');
  assert.equal(
      reasonOf(await ask({Authorization: `Bearer ${token}`}, 'acme')), '', 'tokens of any site are taken');

  await control(origins, 'PUT', 'sites/acme-t', {tokensExpired: true});
  const refused = await ask({Authorization: `Bearer ${token}`}, 'acme-t');
  assert.equal(refused.status, 200);
  assert.equal(reasonOf(refused), 'AccessTokenExpired');

  assert.deepEqual((await control(origins, 'POST', 'sites/acme-b/expire-tokens')).value, {expired: 1});
  assert.equal(reasonOf(await ask({Authorization: `Bearer ${token}`})), 'AccessTokenExpired');
  assert.equal(reasonOf(await ask({})), '', 'without a token the query is answered');
  const fresh = await tokenFor(origins, 'acme-b');
  assert.equal(reasonOf(await ask({Authorization: `Bearer ${fresh}`})), '', 'a later token is valid');

  const judged = site.log.list({site: 'acme-b'}).map((e) => e.token && [e.token.from, e.token.state]);
  assert.deepEqual(judged, [
    ['header', 'valid'],
    ['header', 'unknown'],
    ['header', 'unknown'],
    ['header', 'expired'],
    undefined,
    ['header', 'valid'],
  ]);
  assert.equal(site.log.list({site: 'acme-b'})[0].headers.authorization, `Bearer ${token}`);
});

test('the feature configuration carries the profile\'s desktop OAuth support and WebView2 toggle', async (t) => {
  const {origins} = await startTestSite(t);
  await control(origins, 'PUT', 'sites/acme-n', {supportOAuth: false});
  await control(origins, 'PUT', 'sites/acme-w', {enableWebView2: true});
  const post = (name, body) => request(`${origins.site}/${name}/featureconfig.php`, {
    method: 'POST',
    body,
    headers: {'Content-Type': 'application/x-www-form-urlencoded'},
  });
  const configOf = (root) => Object.fromEntries(
      (root.children.find((c) => c.name === 'Config')?.children ?? []).map((c) => [c.name, c.text]));
  for (const [name, body, status, config] of [
           ['acme', 'AT=GC&TYPE=KX', 'SUCCESS', {IsSupportDesktopOAuth: 'true', EnableWebView2: 'false'}],
           ['acme', 'AT=GC&TYPE=KX&LN=1&clientversion=41.6.1', 'SUCCESS',
            {IsSupportDesktopOAuth: 'true', EnableWebView2: 'false'}],
           ['acme-n', 'AT=GC&TYPE=KX', 'SUCCESS', {IsSupportDesktopOAuth: 'false', EnableWebView2: 'false'}],
           ['acme-w', 'AT=GC&TYPE=KX', 'SUCCESS', {IsSupportDesktopOAuth: 'true', EnableWebView2: 'true'}],
           ['acme-w', 'AT=XX', 'FAILURE', {}],
  ]) {
    const reply = await post(name, body);
    assert.equal(reply.status, 200);
    const root = parseXml(reply.body);
    assert.equal(childText(root, 'Status'), status, `${name} ${body}`);
    assert.deepEqual(configOf(root), config, `${name} ${body}`);
  }
  assert.equal((await control(origins, 'PUT', 'sites/acme-x', {enableWebView2: 'yes'})).status, 400);
  assert.equal((await request(`${origins.site}/acme/featureconfig.php`)).status, 405);
});
