'use strict';
// Federated sign-on and the identity-service login through the identity provider: its form, the
// redirect, the auto-posted SAMLResponse, and the final page that the desktop module reads.

const test = require('node:test');
const assert = require('node:assert/strict');
const {startTestSite, Browser, request, control, titleOf, fieldsOf, formOf, DEFAULTS} =
    require('./site_fixture');
const {findUser} = require('../lib/users');

const FEDERATED_FIELDS = [
  'result',
  'ticket',
  'timetolive',
  'createtime',
  'userid',
  'username',
  'roletype',
  'email',
  'siteid',
  'tp_support',
  'siteurl',
  'productversion',
  'mytavrooption',
  'applications',
  'languageid',
  'timezoneid',
  'userservicetype',
];
const ZJ_FIELDS = [
  'result',
  'ticket',
  'timetolive',
  'createtime',
  'userid',
  'username',
  'roletype',
  'email',
  'siteid',
  'siteurl',
  'productversion',
  'applications',
];
const TOKEN_FIELDS = ['accessToken', 'refreshToken', 'scope', 'expires_in', 'token_type'];

function federatedUrl(origins, site, extra = '') {
  return `${origins.site}/dispatcher/FederatedSSO.do?siteurl=${site}&TYPE=KX&LO=en_US&OS=vista${extra}`;
}

function zjUrl(origins, site, email, extra = '') {
  const query = `cmd=login${extra}&siteurl=${site}&from=KX&locale=en_US&email=${encodeURIComponent(email)}`;
  return `${origins.site}/dispatcher/ZJAuthService.do?${query}`;
}

// Opens url and signs in at the provider's form; resolves to { final, autoPost, loginPage }.
async function signInThroughProvider(browser, origins, url, user = 'alice', password = 'alice-pass-1') {
  const loginPage = await browser.open(url);
  assert.ok(
      loginPage.url.startsWith(`${origins.idp}/idp/login?`), `the provider's form, not ${loginPage.url}`);
  const autoPost = await browser.submit(loginPage, {user, password});
  const final = await browser.submit(autoPost);
  return {final, autoPost, loginPage};
}

test('federated sign-on goes through the provider and ends on the final page', async (t) => {
  const {origins} = await startTestSite(t);
  const browser = new Browser();
  const {final, autoPost, loginPage} =
      await signInThroughProvider(browser, origins, federatedUrl(origins, 'acme'));

  assert.equal(titleOf(loginPage.body), 'Sign in - Identity provider');
  assert.deepEqual(
      Object.keys(formOf(loginPage.body, loginPage.url).fields).sort(), ['password', 'pending', 'user']);
  // The provider redirects after the form, then posts the assertion to the site by script.
  assert.ok(browser.visited.some((u) => u.startsWith(`${origins.idp}/idp/continue?`)));
  const post = formOf(autoPost.body, autoPost.url);
  assert.equal(post.action, `${origins.site}/dispatcher/SAML2.do`);
  assert.equal(post.method, 'POST');
  assert.match(autoPost.body, /<body onload="document\.forms\[0\]\.submit\(\)">/);
  assert.match(
      Buffer.from(post.fields.SAMLResponse, 'base64').toString(), /<saml:NameID [^>]*>alice@acme\.example</);
  assert.notEqual(titleOf(autoPost.body), 'Single Sign On for Morvane');

  assert.equal(final.status, 200);
  assert.equal(final.url, federatedUrl(origins, 'acme'));
  assert.equal(titleOf(final.body), 'Single Sign On for Morvane');
  assert.match(final.headers['cache-control'], /no-store/);
  const fields = fieldsOf(final.body);
  assert.deepEqual([...fields.keys()], FEDERATED_FIELDS);
  assert.equal(fields.get('result'), '1');
  assert.equal(fields.get('siteurl'), 'acme');
  assert.equal(fields.get('username'), 'alice');
  assert.equal(fields.get('email'), 'alice@acme.example');
  assert.equal(fields.get('timetolive'), '3600');
  assert.ok(fields.get('ticket').length >= 40);
  assert.ok(
      Math.abs(Number(fields.get('createtime')) - Date.now()) < 60000, 'createtime is now, in milliseconds');
});

test('a second login in the same browser needs no form; a new browser needs it again', async (t) => {
  const {origins} = await startTestSite(t);
  const browser = new Browser();
  const first = (await signInThroughProvider(browser, origins, federatedUrl(origins, 'acme'))).final;
  const again = await browser.open(federatedUrl(origins, 'acme'));
  assert.equal(titleOf(again.body), 'Single Sign On for Morvane');
  assert.notEqual(
      fieldsOf(again.body).get('ticket'), fieldsOf(first.body).get('ticket'), 'every login has its ticket');
  // Another site of the same provider: no form, the provider posts the assertion at once.
  const autoPost = await browser.open(federatedUrl(origins, 'acme-2'));
  assert.equal(titleOf(autoPost.body), 'Signing in');
  const other = await browser.submit(autoPost);
  assert.equal(titleOf(other.body), 'Single Sign On for Morvane');
  assert.equal(fieldsOf(other.body).get('siteurl'), 'acme-2');
  const fresh = await new Browser().open(federatedUrl(origins, 'acme'));
  assert.ok(fresh.url.startsWith(`${origins.idp}/idp/login?`));
});

test('a wrong password shows the form again with a message', async (t) => {
  const {origins} = await startTestSite(t);
  const browser = new Browser();
  const loginPage = await browser.open(federatedUrl(origins, 'acme'));
  const retry = await browser.submit(loginPage, {user: 'alice', password: 'wrong'});
  assert.equal(retry.status, 200);
  assert.equal(titleOf(retry.body), 'Sign in - Identity provider');
  assert.match(retry.body, /not right/);
  assert.equal(fieldsOf(retry.body).get('user'), 'alice');
  const autoPost = await browser.submit(retry, {password: 'alice-pass-1'});
  const final = await browser.submit(autoPost);
  assert.equal(titleOf(final.body), 'Single Sign On for Morvane');
});

test('the OAuth form of both logins adds the token fields; an unknown client id is refused', async (t) => {
  const {origins} = await startTestSite(t);
  const oauth = `&tokenType=OAuth&clientId=${DEFAULTS.clientId}`;
  const federated =
      (await signInThroughProvider(new Browser(), origins, federatedUrl(origins, 'acme', oauth))).final;
  assert.deepEqual([...fieldsOf(federated.body).keys()], [...FEDERATED_FIELDS, ...TOKEN_FIELDS]);
  const zj = (await signInThroughProvider(
                  new Browser(), origins, zjUrl(origins, 'acme', 'alice@acme.example', oauth)))
                 .final;
  assert.deepEqual([...fieldsOf(zj.body).keys()], [...ZJ_FIELDS, ...TOKEN_FIELDS]);
  const fields = fieldsOf(zj.body);
  assert.equal(fields.get('token_type'), 'Bearer');
  assert.equal(fields.get('expires_in'), '3600');
  assert.notEqual(fields.get('accessToken'), fields.get('refreshToken'));

  for (const bad of ['&tokenType=OAuth&clientId=someone-else', '&tokenType=OAuth']) {
    const reply = await request(federatedUrl(origins, 'acme', bad));
    assert.equal(reply.status, 400, bad);
  }
});

test(
    'the identity-service login has its own title and passes the e-mail address to the provider',
    async (t) => {
      const {origins} = await startTestSite(t);
      const browser = new Browser();
      const {final, loginPage} = await signInThroughProvider(
          browser, origins, zjUrl(origins, 'acme', 'bob@acme.example'), 'bob', 'bob-pass-2');
      assert.equal(fieldsOf(loginPage.body).get('user'), 'bob@acme.example');
      assert.equal(titleOf(final.body), 'ZJ Sign In for Morvane');
      const fields = fieldsOf(final.body);
      assert.deepEqual([...fields.keys()], ZJ_FIELDS);
      assert.equal(fields.get('username'), 'bob');

      const wrongCommand =
          await request(`${origins.site}/dispatcher/ZJAuthService.do?cmd=logout&siteurl=acme`);
      assert.equal(wrongCommand.status, 400);
    });

test('the site takes an assertion once, as the provider issued it, for the sign-in it started', async (t) => {
  const {origins} = await startTestSite(t);
  const browser = new Browser();
  const assertionPost = async () => {
    const page = await browser.open(federatedUrl(origins, 'acme'));
    const autoPost = page.url.startsWith(`${origins.idp}/idp/login?`) ?
        await browser.submit(page, {user: 'alice', password: 'alice-pass-1'}) :
        page;
    return formOf(autoPost.body, autoPost.url);
  };
  const first = await assertionPost();
  const xml = Buffer.from(first.fields.SAMLResponse, 'base64').toString();
  const tampered = Buffer.from(xml.replace('alice@', 'bob@')).toString('base64');
  assert.equal((await request(first.action, {form: {...first.fields, SAMLResponse: tampered}})).status, 403);

  const second = await assertionPost();
  const third = await assertionPost();
  const crossed = {SAMLResponse: second.fields.SAMLResponse, RelayState: third.fields.RelayState};
  assert.equal((await request(third.action, {form: crossed})).status, 403, 'another sign-in\'s assertion');

  const fourth = await assertionPost();
  assert.equal((await request(fourth.action, {form: fourth.fields})).status, 303);
  assert.equal((await request(fourth.action, {form: fourth.fields})).status, 400, 'a replay is refused');
});

test('the provider serves only the site as service provider', async (t) => {
  const {origins} = await startTestSite(t);
  const start = await request(federatedUrl(origins, 'acme'));
  const location = new URL(start.headers.location);
  const zlib = require('node:zlib');
  const xml = zlib.inflateRawSync(Buffer.from(location.searchParams.get('SAMLRequest'), 'base64')).toString();
  const elsewhere = xml.replace(
      /AssertionConsumerServiceURL="[^"]*"/, 'AssertionConsumerServiceURL="https://127.0.0.2:1/steal"');
  location.searchParams.set('SAMLRequest', zlib.deflateRawSync(Buffer.from(elsewhere)).toString('base64'));
  assert.equal((await request(location.href)).status, 400);
  location.searchParams.set('SAMLRequest', 'not a request');
  assert.equal((await request(location.href)).status, 400);
});

test('a login page without a site name is a bad request', async (t) => {
  const {origins} = await startTestSite(t);
  for (const query of ['', '?siteurl=', '?siteurl=a%20b', '?siteurl=%2E%2E']) {
    assert.equal((await request(`${origins.site}/dispatcher/FederatedSSO.do${query}`)).status, 400, query);
  }
});

test('a scripted site\'s provider form carries its test user and submits itself', async (t) => {
  const {origins} = await startTestSite(t);
  await control(origins, 'PUT', 'sites/scripted-bob', {autoSignIn: 'bob'});
  for (const [site, user] of [['scripted', 'alice'], ['scripted-bob', 'bob']]) {
    const browser = new Browser();
    const loginPage = await browser.open(federatedUrl(origins, site));
    assert.ok(loginPage.url.startsWith(`${origins.idp}/idp/login?`), site);
    assert.match(loginPage.body, /<body onload="document\.forms\[0\]\.submit\(\)">/, site);
    const {fields} = formOf(loginPage.body, loginPage.url);
    assert.equal(fields.user, user, site);
    assert.equal(fields.password, findUser(user).password, site);
    // What the page's script does: submit the form as it stands.
    const final = await browser.submit(await browser.submit(loginPage));
    assert.equal(titleOf(final.body), 'Single Sign On for Morvane', site);
    assert.equal(fieldsOf(final.body).get('username'), user, site);
  }
  // Other sites' forms wait for the user, and a wrong password shows the form again without script.
  const browser = new Browser();
  const plain = await browser.open(federatedUrl(origins, 'acme'));
  assert.doesNotMatch(plain.body, /onload=/);
  assert.equal(formOf(plain.body, plain.url).fields.password, '');
  const scripted = await browser.open(federatedUrl(origins, 'scripted-2'));
  const retry = await browser.submit(scripted, {password: 'nope'});
  assert.match(retry.body, /not right/);
  assert.doesNotMatch(retry.body, /onload=/);
  assert.equal(formOf(retry.body, retry.url).fields.password, '');
});
