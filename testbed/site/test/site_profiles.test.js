'use strict';
// The sites whose logins behave in the other ways that the desktop module meets: signed in
// already, the site's own form, HTTP 401, frames, a 6,000-character token, a forged final page on
// another host; and profiles that tests pick by name or change.

const test = require('node:test');
const assert = require('node:assert/strict');
const {startTestSite, Browser, request, control, titleOf, fieldsOf, DEFAULTS} = require('./site_fixture');

const FINAL_TITLE = 'Single Sign On for Morvane';
const OAUTH = `&tokenType=OAuth&clientId=${DEFAULTS.clientId}`;

function federatedUrl(origins, site, extra = '') {
  return `${origins.site}/dispatcher/FederatedSSO.do?siteurl=${site}&TYPE=KX&LO=en_US&OS=vista${extra}`;
}

test('a site whose user is signed in already answers with the final page at once', async (t) => {
  const {origins} = await startTestSite(t);
  for (const site of ['direct', 'direct-7']) {
    const reply = await request(federatedUrl(origins, site));
    assert.equal(reply.status, 200, site);
    assert.equal(titleOf(reply.body), FINAL_TITLE, site);
    assert.equal(fieldsOf(reply.body).get('siteurl'), site);
  }
});

test(
    'the site\'s own form needs the user, refuses a wrong password and leads to the final page',
    async (t) => {
      const {origins} = await startTestSite(t);
      const browser = new Browser();
      const form = await browser.open(federatedUrl(origins, 'form'));
      assert.equal(titleOf(form.body), 'Sign In');
      assert.ok(form.url.startsWith(`${origins.site}/dispatcher/Login.do?`));
      const retry = await browser.submit(form, {user: 'alice', password: 'nope'});
      assert.equal(retry.status, 200);
      assert.match(retry.body, /not right/);
      const final = await browser.submit(retry, {user: 'alice@acme.example', password: 'alice-pass-1'});
      assert.equal(titleOf(final.body), FINAL_TITLE);
      assert.equal(final.url, federatedUrl(origins, 'form'));
      // "next" leads only to a page of this site.
      for (const next of ['https://127.0.0.2:1/', '//127.0.0.2/x', '/\\127.0.0.2']) {
        const reply = await request(
            `${origins.site}/dispatcher/Login.do?siteurl=form&next=${encodeURIComponent(next)}`);
        assert.equal(reply.status, 400, next);
      }
    });

test('an unauthorized site answers its login pages with HTTP 401 and no prompt for a password', async (t) => {
  const {origins} = await startTestSite(t);
  const zj = `${origins.site}/dispatcher/ZJAuthService.do?cmd=login&siteurl=unauthorized-2&from=KX&email=`;
  for (const url of [federatedUrl(origins, 'unauthorized'), zj]) {
    const reply = await request(url);
    assert.equal(reply.status, 401, url);
    assert.match(reply.headers['www-authenticate'], /^Bearer /);
    assert.equal(titleOf(reply.body), 'Unauthorized');
  }
});

test('the frames site puts frames of both origins into its final page', async (t) => {
  const {origins} = await startTestSite(t);
  const reply = await request(federatedUrl(origins, 'frames'));
  assert.equal(titleOf(reply.body), FINAL_TITLE);
  const frames =
      [...reply.body.matchAll(/<iframe [^>]*src="([^"]*)"/g)].map((m) => m[1].replace(/&amp;/g, '&'));
  assert.deepEqual(frames.map((f) => new URL(f).origin), [origins.site, origins.idp]);
  for (const frame of frames) {
    const page = await request(frame);
    assert.equal(page.status, 200, frame);
    assert.equal(fieldsOf(page.body).size, 0, 'a frame holds no fields of its own');
  }
});

test('the bigtoken site hands out a ticket and an access token of exactly 6,000 characters', async (t) => {
  const {origins} = await startTestSite(t);
  const fields = fieldsOf((await request(federatedUrl(origins, 'bigtoken', OAUTH))).body);
  assert.equal(fields.get('ticket').length, 6000);
  assert.equal(fields.get('accessToken').length, 6000);
  assert.match(fields.get('accessToken'), /^[A-Za-z0-9_-]+$/);
  assert.ok(fields.get('refreshToken').length < 100);
});

test(
    'the forged site sends the login to a final page on another host, which only that host serves',
    async (t) => {
      const {origins, site} = await startTestSite(t);
      const browser = new Browser();
      const forged = await browser.open(federatedUrl(origins, 'forged', OAUTH));
      assert.equal(new URL(forged.url).host, new URL(origins.other).host);
      assert.equal(new URL(forged.url).hostname, '127.0.0.2');
      assert.equal(titleOf(forged.body), FINAL_TITLE);
      const fields = fieldsOf(forged.body);
      assert.equal(fields.get('result'), '1');
      assert.equal(fields.get('siteurl'), 'forged');
      assert.equal(fields.get('username'), 'mallory');
      assert.ok(!site.credentials.tickets.has(fields.get('ticket')), 'the site never issued that ticket');
      assert.ok(!site.credentials.accessTokens.has(fields.get('accessToken')));

      const zj = await browser.open(
          `${origins.site}/dispatcher/ZJAuthService.do?cmd=login&siteurl=forged&from=KX&locale=en_US&email=`);
      assert.equal(titleOf(zj.body), 'ZJ Sign In for Morvane');
      const onTheSite = await request(
          new URL(new URL(forged.url).pathname + new URL(forged.url).search, origins.site).href);
      assert.equal(onTheSite.status, 404);
    });

test(
    'a final page whose result is not 1, and other profile changes, through the control interface',
    async (t) => {
      const {origins} = await startTestSite(t);
      const changed =
          await control(origins, 'PUT', 'sites/direct-r', {result: '0', timetolive: 50, expiresIn: 120});
      assert.equal(changed.status, 200);
      assert.equal(changed.value.login, 'none', 'the rest comes from the profile of its name');
      const fields = fieldsOf((await request(federatedUrl(origins, 'direct-r', OAUTH))).body);
      assert.equal(fields.get('result'), '0');
      assert.equal(fields.get('timetolive'), '50');
      assert.equal(fields.get('expires_in'), '120');
      assert.equal(
          fieldsOf((await request(federatedUrl(origins, 'direct'))).body).get('result'), '1',
          'other sites keep theirs');

      await control(origins, 'PUT', 'sites/acme-401', {status: 401});
      assert.equal((await request(federatedUrl(origins, 'acme-401'))).status, 401);

      for (const bad
               of [{login: 'magic'}, {status: 42}, {tokenLength: -1}, {colour: 'red'}, {result: 1},
                   {autoSignIn: 'carol'}, []]) {
        const reply = await control(origins, 'PUT', 'sites/acme', bad);
        assert.equal(reply.status, 400, JSON.stringify(bad));
      }
      assert.equal(
          (await control(origins, 'GET', 'sites/acme')).value.login, 'idp', 'refused changes change nothing');
    });

test('a site name is a home page of its own', async (t) => {
  const {origins} = await startTestSite(t);
  const home = await request(`${origins.site}/acme`);
  assert.equal(home.status, 200);
  assert.equal(titleOf(home.body), 'acme meetings');
  assert.equal((await request(`${origins.site}/acme/nothing`)).status, 404);
  assert.equal((await request(`${origins.site}/acme`, {method: 'DELETE'})).status, 405);
});
