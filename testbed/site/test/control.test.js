'use strict';
// The control interface: scripted replies, delays and cut connections for any path of either
// origin, and the requests read back.

const test = require('node:test');
const assert = require('node:assert/strict');
const {startTestSite, request, control, titleOf} = require('./site_fixture');

const LOGIN = '/dispatcher/FederatedSSO.do';

test('a scripted reply replaces the page for the requests it matches, newest script first', async (t) => {
  const {origins} = await startTestSite(t);
  const added = await control(origins, 'POST', 'scripts', {
    match: {path: LOGIN, query: {siteurl: 'beta'}},
    reply: {status: 503, headers: {'Retry-After': '5'}, body: 'down for a while'},
  });
  assert.equal(added.status, 201);
  const scripted = await request(`${origins.site}${LOGIN}?siteurl=beta&TYPE=KX`);
  assert.equal(scripted.status, 503);
  assert.equal(scripted.headers['retry-after'], '5');
  assert.equal(scripted.body, 'down for a while');
  assert.equal(
      (await request(`${origins.site}${LOGIN}?siteurl=direct`)).status, 200,
      'other query values keep their page');

  await control(
      origins, 'POST', 'scripts',
      {match: {path: LOGIN}, reply: {status: 500, bodyBase64: Buffer.from([0, 1]).toString('base64')}});
  const newest = await request(`${origins.site}${LOGIN}?siteurl=beta`);
  assert.equal(newest.status, 500);
  assert.equal(newest.body, '\u0000\u0001');

  assert.equal((await control(origins, 'DELETE', `scripts/${added.value.id}`)).status, 200);
  assert.equal((await control(origins, 'DELETE', `scripts/${added.value.id}`)).status, 404);
  assert.equal((await control(origins, 'DELETE', 'scripts')).status, 200);
  assert.equal((await request(`${origins.site}${LOGIN}?siteurl=direct`)).status, 200);
});

test('a script can match by origin and method, and lapse after some requests', async (t) => {
  const {origins} = await startTestSite(t);
  await control(
      origins, 'POST', 'scripts', {match: {origin: 'idp', method: 'get'}, reply: {status: 418}, times: 2});
  assert.equal((await request(`${origins.site}/acme`)).status, 200, 'not the site');
  assert.equal((await request(`${origins.idp}/idp/frame`)).status, 418);
  assert.equal((await request(`${origins.idp}/anything/at/all`)).status, 418);
  assert.equal((await request(`${origins.idp}/idp/frame`)).status, 200, 'lapsed after two');
  assert.deepEqual((await control(origins, 'GET', 'scripts')).value.scripts, []);
});

test('a delay holds back the page or the scripted reply for at least its time', async (t) => {
  const {origins} = await startTestSite(t);
  const delayMs = 300;
  await control(origins, 'POST', 'scripts', {match: {path: '/acme'}, delayMs, times: 1});
  await control(
      origins, 'POST', 'scripts', {match: {path: '/beta'}, delayMs, reply: {status: 504}, times: 1});
  for (const [path, status] of [['/acme', 200], ['/beta', 504]]) {
    const started = process.hrtime.bigint();
    const reply = await request(`${origins.site}${path}`);
    const elapsedMs = Number(process.hrtime.bigint() - started) / 1e6;
    assert.equal(reply.status, status);
    assert.ok(elapsedMs >= delayMs - 5, `${path} came after ${elapsedMs} ms`);
  }
});

test('a cut connection ends the request with no reply, or after part of it', async (t) => {
  const {origins, site} = await startTestSite(t);
  await control(origins, 'POST', 'scripts', {match: {path: '/acme'}, cut: true, times: 1});
  await assert.rejects(
      request(`${origins.site}/acme`),
      (err) => ['ECONNRESET', 'EPIPE'].includes(err.code) || /socket hang up/.test(err.message));
  assert.equal(site.log.list({path: '/acme'})[0].status, 'cut');

  await control(
      origins, 'POST', 'scripts',
      {match: {path: '/acme'}, reply: {body: 'x'.repeat(1000)}, cutAfterBytes: 10, times: 1});
  await assert.rejects(
      request(`${origins.site}/acme`), (err) => err.code === 'ECONNRESET' || /aborted/.test(err.message));
  assert.equal((await request(`${origins.site}/acme`)).status, 200, 'the next connection is served');
});

test('scripts that cannot be understood are refused with the reason', async (t) => {
  const {origins} = await startTestSite(t);
  const bad = [
    {},
    {reply: {status: 200}, colour: 'red'},
    {match: {origin: 'moon'}, cut: true},
    {match: {paths: '/x'}, cut: true},
    {match: {query: {a: 1}}, cut: true},
    {cut: true, cutAfterBytes: 3},
    {delayMs: -1},
    {reply: {status: 99}},
    {reply: {body: 'a', bodyBase64: 'YQ=='}},
    {reply: {headers: {X: 1}}},
    {cut: true, times: 0},
  ];
  for (const asked of bad) {
    const reply = await control(origins, 'POST', 'scripts', asked);
    assert.equal(reply.status, 400, JSON.stringify(asked));
    assert.ok(reply.value.error);
  }
  const notJson = await request(`${origins.site}/_kx/scripts`, {method: 'POST', body: '{nope'});
  assert.equal(notJson.status, 400);
  assert.deepEqual((await control(origins, 'GET', 'scripts')).value.scripts, []);
});

test('the requests come back in order with method, path, query, headers, body and site', async (t) => {
  const {origins} = await startTestSite(t);
  await request(`${origins.site}${LOGIN}?siteurl=direct&TYPE=KX`, {headers: {trackingID: 'T-1'}});
  await request(
      `${origins.site}/dispatcher/Login.do`,
      {form: {siteurl: 'form', next: '/', user: 'alice', password: 'x'}});
  await request(`${origins.idp}/idp/frame`);
  await control(origins, 'GET', 'ping');

  const all = (await control(origins, 'GET', 'requests')).value;
  assert.deepEqual(
      all.requests.map((r) => [r.origin, r.method, r.path]),
      [
        ['site', 'GET', LOGIN],
        ['site', 'POST', '/dispatcher/Login.do'],
        ['idp', 'GET', '/idp/frame'],
      ],
      'control requests are not recorded');
  const [login, post] = all.requests;
  assert.deepEqual(login.query, {siteurl: 'direct', TYPE: 'KX'});
  assert.equal(login.headers.trackingid, 'T-1');
  assert.equal(login.site, 'direct');
  assert.equal(login.status, 200);
  assert.match(post.body, /user=alice/);
  assert.equal(post.site, 'form');

  const filtered = async (query) =>
      (await control(origins, 'GET', `requests?${query}`)).value.requests.map((r) => r.seq);
  assert.deepEqual(await filtered('origin=idp'), [3]);
  assert.deepEqual(await filtered('site=form'), [2]);
  assert.deepEqual(await filtered(`path=${encodeURIComponent(LOGIN)}`), [1]);
  assert.deepEqual(await filtered(`since=${login.seq}&method=GET`), [3]);
  assert.equal(all.last, 3);

  await control(origins, 'DELETE', 'requests');
  assert.deepEqual((await control(origins, 'GET', 'requests')).value.requests, []);
});

test('reset forgets scripts, requests, profiles and sessions', async (t) => {
  const {origins, site} = await startTestSite(t);
  await control(origins, 'POST', 'scripts', {reply: {status: 500}});
  await control(origins, 'PUT', 'sites/acme', {login: 'none'});
  site.siteSessions.put({user: 'alice', sites: new Set(['acme'])});
  assert.equal((await control(origins, 'POST', 'reset')).status, 200);
  assert.equal((await request(`${origins.site}/acme`)).status, 200);
  assert.equal((await control(origins, 'GET', 'sites/acme')).value.login, 'idp');
  assert.equal(site.siteSessions.records.size, 0);
  assert.equal(site.log.list().length, 1);
  assert.equal(
      titleOf((await request(`${origins.site}/_kx/nothing`)).body), undefined, 'control answers are JSON');
  assert.equal((await request(`${origins.site}/_kx/reset`)).status, 405);
});
