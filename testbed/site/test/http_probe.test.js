'use strict';
// The probe pages that the HTTP request objects are tested against.

const assert = require('node:assert/strict');
const {test} = require('node:test');
const {startTestSite, request} = require('./site_fixture');
const {bigBody, utf8Body} = require('../routes/http_probe');

test('the echo shows method, query, headers and body of the request', async (t) => {
  const {origins} = await startTestSite(t);
  const reply = await request(`${origins.site}/probe/echo?a=1`, {headers: {trackingID: 'kx_1'}, body: 'AT=GC&x=y'});
  assert.equal(reply.status, 200);
  const seen = JSON.parse(reply.body);
  assert.equal(seen.method, 'POST');
  assert.deepEqual(seen.query, {a: '1'});
  assert.equal(seen.headers.trackingid, 'kx_1');
  assert.equal(seen.body, 'AT=GC&x=y');
});

test('redirects carry the status and the location as given', async (t) => {
  const {origins} = await startTestSite(t);
  for (const status of [301, 302, 303, 307, 308]) {
    const reply = await request(`${origins.site}/probe/redirect/${status}?to=${encodeURIComponent('/x?u=https://e/')}`);
    assert.equal(reply.status, status);
    assert.equal(reply.headers.location, '/x?u=https://e/');
  }
  assert.equal((await request(`${origins.site}/probe/redirect/200?to=/x`)).status, 400);
  assert.equal((await request(`${origins.site}/probe/chain/3`)).headers.location, '/probe/chain/2');
  assert.equal(JSON.parse((await request(`${origins.site}/probe/chain/0`)).body).path, '/probe/chain/0');
});

test('status, challenge, big and split replies', async (t) => {
  const {origins} = await startTestSite(t);
  const failed = await request(`${origins.site}/probe/status/500`);
  assert.deepEqual([failed.status, failed.body], [500, 'status 500']);
  const challenged = await request(`${origins.site}/probe/auth`);
  assert.equal(challenged.status, 401);
  assert.match(challenged.headers['www-authenticate'], /^Basic/);
  assert.equal((await request(`${origins.site}/probe/auth`, {headers: {Authorization: 'Basic eDp5'}})).status, 200);

  const big = await request(`${origins.site}/probe/big?bytes=3000001`);
  assert.equal(big.body.length, 3000001);
  assert.equal(big.body, bigBody(3000001).toString('utf8'));

  const split = Buffer.from((await request(`${origins.site}/probe/utf8`)).body, 'utf8');
  assert.equal(split.toString('utf8'), utf8Body());
  // The euro signs' bytes straddle the reads of 2048 and of 8192 bytes.
  assert.equal(split.indexOf(Buffer.from('\u20ac')), 2047);
  assert.equal(split.lastIndexOf(Buffer.from('\u20ac')), 8191);
});
