'use strict';
// The identity provider on the second origin. It signs users in with a real form (user and
// password), then redirects, and answers the site in one of two ways: for SAML, a page that
// auto-posts the SAMLResponse to the site's assertion consumer; for the outside-account login, a
// redirect back to the site with a one-time code.

const {checkPassword, findUser} = require('../lib/users');
const {readAuthnRequest, buildResponse} = require('../lib/saml');
const {sessionCookie} = require('../lib/cookies');
const {errorPage, redirect, htmlReply} = require('../lib/reply');
const {escapeHtml, page, hiddenInputs} = require('../lib/html');
const {PATHS: SITE_PATHS} = require('./site_login');
const {PROVIDERS, SITE_CLIENT_ID, isCallbackUrl} = require('./third_party');

const SESSION_COOKIE = 'kx_idp_session';
const PATHS = Object.freeze({
  sso: '/idp/sso',
  authorize: '/idp/authorize',
  login: '/idp/login',
  resume: '/idp/continue',
  frame: '/idp/frame',
});
const MAX_STATE_LENGTH = 128;

function isState(value) {
  return typeof value === 'string' && value.length > 0 && value.length <= MAX_STATE_LENGTH;
}

function sessionUser(request, site) {
  const session = site.idpSessions.get(request.cookies.get(SESSION_COOKIE));
  return session ? findUser(session.user) : undefined;
}

// The site that a sign-in under way is for, for the request log.
function noteSite(request, site, pending) {
  if (pending?.kind === 'saml') request.entry.site = site.relays.get(pending.relayState)?.siteName ?? null;
}

// Posted once the page has loaded, as providers commonly do, so that the browser completes this
// page (with its SAMLResponse field) before it goes on.
function autoPostPage(acsUrl, fields) {
  const body = `<form method="post" action="${escapeHtml(acsUrl)}">\n${hiddenInputs(fields)}\n` +
      '<noscript><button type="submit">Continue</button></noscript>\n</form>';
  return htmlReply(200, page({title: 'Signing in', body, onload: 'document.forms[0].submit()'}));
}

// The provider's answer to the site once it knows the user.
function complete(site, pending, user) {
  if (pending.kind === 'saml') {
    const response = buildResponse({
      issuer: site.origins.idp,
      audience: site.origins.site,
      acsUrl: pending.acsUrl,
      inResponseTo: pending.requestId,
      email: user.email,
    });
    site.issuedResponses.set(
        response.id, {encoded: response.encoded, user: user.name, inResponseTo: pending.requestId});
    return autoPostPage(pending.acsUrl, [
      ['SAMLResponse', response.encoded],
      ['RelayState', pending.relayState],
    ]);
  }
  const code = site.codes.put(
      {user: user.name, provider: pending.provider, redirectUri: pending.redirectUri, state: pending.state});
  const target = new URL(pending.redirectUri);
  target.searchParams.set('code', code);
  target.searchParams.set('state', pending.state);
  return redirect(target.href);
}

function begin(request, site, pending) {
  noteSite(request, site, pending);
  const user = sessionUser(request, site);
  if (user) return complete(site, pending, user);
  return redirect(`${PATHS.login}?pending=${site.idpPending.put(pending)}`);
}

async function singleSignOn(request, site) {
  const authn = readAuthnRequest(request.query.get('SAMLRequest'));
  const relayState = request.query.get('RelayState');
  if (!authn || !isState(relayState)) {
    return errorPage(400, 'Bad request', 'The sign-in request cannot be read.');
  }
  if (authn.acsUrl !== site.origins.site + SITE_PATHS.acs) {
    return errorPage(400, 'Unknown service', 'This identity provider does not serve that site.');
  }
  return begin(request, site, {
    kind: 'saml',
    requestId: authn.id,
    acsUrl: authn.acsUrl,
    relayState,
    loginHint: request.query.get('login_hint') || '',
  });
}

async function authorize(request, site) {
  const query = request.query;
  const redirectUri = query.get('redirect_uri');
  if (query.get('response_type') !== 'code' || query.get('client_id') !== SITE_CLIENT_ID ||
      !isCallbackUrl(redirectUri, site) || !PROVIDERS.has(query.get('provider')) ||
      !isState(query.get('state'))) {
    return errorPage(400, 'Bad request', 'The authorization request is not valid.');
  }
  return begin(
      request, site,
      {kind: 'oauth', provider: query.get('provider'), redirectUri, state: query.get('state')});
}

// The test user whom the form signs in by itself, if any: for SAML the site's profile names one, for
// an outside-account sign-in the provider's (PUT /_kx/providers/NAME).
function autoSignInUser(site, pending) {
  if (pending.kind === 'oauth') {
    const name = site.providers.get(pending.provider)?.autoSignIn;
    return name ? findUser(name) : undefined;
  }
  if (pending.kind !== 'saml') return undefined;
  const siteName = site.relays.get(pending.relayState)?.siteName;
  if (siteName === undefined) return undefined;
  const name = site.profiles.resolve(siteName).autoSignIn;
  return name ? findUser(name) : undefined;
}

// autoUser: a user whose name and password the form carries and submits once loaded.
function loginFormPage(pendingId, pending, login, message, autoUser) {
  const title = pending.kind === 'oauth' ? `Sign in with ${pending.provider}` : 'Sign in - Identity provider';
  const user = escapeHtml(autoUser ? autoUser.name : login);
  const password = autoUser ? ` value="${escapeHtml(autoUser.password)}"` : '';
  const body = `<h1>${escapeHtml(title)}</h1>\n` +
      (message ? `<p class="error">${escapeHtml(message)}</p>\n` : '') +
      `<form method="post" action="${PATHS.login}">\n${hiddenInputs([['pending', pendingId]])}\n` +
      `<label>User <input type="text" name="user" value="${user}" autocomplete="username"></label>\n` +
      `<label>Password <input type="password" name="password"${password} autocomplete="current-password">` +
      '</label>\n<button type="submit">Sign in</button>\n</form>';
  return htmlReply(200, page({title, body, onload: autoUser ? 'document.forms[0].submit()' : undefined}));
}

async function loginForm(request, site) {
  const pendingId = request.query.get('pending');
  const pending = site.idpPending.get(pendingId);
  if (!pending) return errorPage(400, 'Sign-in expired', 'This sign-in is not known or has expired.');
  noteSite(request, site, pending);
  return loginFormPage(pendingId, pending, pending.loginHint || '', '', autoSignInUser(site, pending));
}

async function loginPost(request, site) {
  const pendingId = request.form.get('pending');
  const pending = site.idpPending.get(pendingId);
  if (!pending) return errorPage(400, 'Sign-in expired', 'This sign-in is not known or has expired.');
  noteSite(request, site, pending);
  const user = checkPassword(request.form.get('user'), request.form.get('password'));
  if (!user) {
    return loginFormPage(
        pendingId, pending, request.form.get('user') || '', 'The user name or password is not right.');
  }
  const cookie = sessionCookie(SESSION_COOKIE, site.idpSessions.put({user: user.name}));
  return redirect(`${PATHS.resume}?pending=${pendingId}`, 303, {'Set-Cookie': cookie});
}

async function resume(request, site) {
  const pendingId = request.query.get('pending');
  const pending = site.idpPending.get(pendingId);
  if (!pending) return errorPage(400, 'Sign-in expired', 'This sign-in is not known or has expired.');
  noteSite(request, site, pending);
  const user = sessionUser(request, site);
  if (!user) return redirect(`${PATHS.login}?pending=${pendingId}`);
  site.idpPending.take(pendingId);
  return complete(site, pending, user);
}

async function framePage() {
  return htmlReply(200, page({title: 'Identity provider status', body: '<p>Signed in.</p>'}));
}

function addIdentityProviderRoutes(table) {
  return table.add('GET', PATHS.sso, singleSignOn)
      .add('GET', PATHS.authorize, authorize)
      .add('GET', PATHS.login, loginForm)
      .add('POST', PATHS.login, loginPost)
      .add('GET', PATHS.resume, resume)
      .add('GET', PATHS.frame, framePage);
}

module.exports = {
  addIdentityProviderRoutes,
  SESSION_COOKIE,
  PATHS
};
