'use strict';
// The site's sign-in pages. Federated sign-on and the identity-service login send a user who is not
// signed in to the identity provider (or to the site's own form, as the site's profile says) and
// show the final page once the user is signed in. The assertion consumer takes the provider's
// auto-posted SAMLResponse. Also the sites' home pages and a page for frames.

const http = require('node:http');
const {findUser, checkPassword} = require('../lib/users');
const {isSiteName} = require('../lib/site_profiles');
const {buildAuthnRequest, responseIdOf} = require('../lib/saml');
const {sessionCookie} = require('../lib/cookies');
const {errorPage, redirect, htmlReply} = require('../lib/reply');
const {escapeHtml, page, hiddenInputs} = require('../lib/html');
const {finalPage} = require('./final_pages');
const {supportQuery, isSupportQuery} = require('./url_api');

const SESSION_COOKIE = 'kx_site_session';
const PATHS = Object.freeze({
  federated: '/dispatcher/FederatedSSO.do',
  zj: '/dispatcher/ZJAuthService.do',
  acs: '/dispatcher/SAML2.do',
  login: '/dispatcher/Login.do',
  frame: '/dispatcher/frame.do',
});
const OAUTH_TOKEN_TYPE = 'OAuth';
const ZJ_LOGIN_COMMAND = 'login';

// A path on this site, so that "next" cannot send the browser elsewhere.
function isLocalPath(path) {
  return typeof path === 'string' && path.startsWith('/') && !path.startsWith('//') && !path.includes('\\');
}

function signedInUser(request, site, siteName, profile) {
  if (profile.login === 'none') return findUser(profile.user);
  const session = site.siteSessions.get(request.cookies.get(SESSION_COOKIE));
  return session && session.sites.has(siteName) ? findUser(session.user) : undefined;
}

// The Set-Cookie value that records the sign-in, or null when the browser's session holds it now.
function signIn(request, site, user, siteName) {
  const session = site.siteSessions.get(request.cookies.get(SESSION_COOKIE));
  if (session && session.user === user.name) {
    session.sites.add(siteName);
    return null;
  }
  return sessionCookie(SESSION_COOKIE, site.siteSessions.put({user: user.name, sites: new Set([siteName])}));
}

function statusPage(status, siteName) {
  const headers = status === 401 ? {'WWW-Authenticate': `Bearer realm="${siteName}"`} : {};
  return errorPage(
      status, http.STATUS_CODES[status] || `Status ${status}`, 'You cannot sign in to this site now.',
      headers);
}

function sendToIdentityProvider(site, siteName, returnTo, loginHint) {
  const destination = `${site.origins.idp}/idp/sso`;
  const authn =
      buildAuthnRequest({issuer: site.origins.site, acsUrl: site.origins.site + PATHS.acs, destination});
  const target = new URL(destination);
  target.searchParams.set('SAMLRequest', authn.encoded);
  target.searchParams.set('RelayState', site.relays.put({siteName, returnTo, requestId: authn.id}));
  if (loginHint) target.searchParams.set('login_hint', loginHint);
  return redirect(target.href);
}

// kind: "federated" or "zj".
function loginEntry(kind) {
  return async (request, site) => {
    const query = request.query;
    if (kind === 'zj' && query.get('cmd') !== ZJ_LOGIN_COMMAND) {
      return errorPage(400, 'Bad request', 'The identity service knows no such command.');
    }
    // The same page answers the URL interface's single-sign-on support query.
    if (kind === 'federated' && isSupportQuery(query)) return supportQuery(request, site);
    const siteName = query.get('siteurl');
    if (!isSiteName(siteName)) return errorPage(400, 'Bad request', 'The request names no site.');
    request.entry.site = siteName;
    const oauth = query.get('tokenType') === OAUTH_TOKEN_TYPE;
    const clientId = query.get('clientId');
    if (oauth && clientId !== site.options.clientId) {
      return errorPage(400, 'Unknown client', 'This site does not know that client.');
    }
    const profile = site.profiles.resolve(siteName);
    if (profile.status !== 200) return statusPage(profile.status, siteName);
    if (profile.forged) return redirect(`${site.origins.other}/forged/final?kind=${kind}&${query}`);
    const user = signedInUser(request, site, siteName, profile);
    if (user) return finalPage(kind, site, {siteName, user, profile, oauth, clientId});
    const returnTo = request.url.pathname + request.url.search;
    if (profile.login === 'form') {
      return redirect(`${PATHS.login}?${new URLSearchParams({siteurl: siteName, next: returnTo})}`);
    }
    return sendToIdentityProvider(site, siteName, returnTo, kind === 'zj' ? query.get('email') : null);
  };
}

async function assertionConsumer(request, site) {
  const relay = site.relays.take(request.form.get('RelayState'));
  if (!relay) return errorPage(400, 'Sign-in expired', 'This sign-in is not known or has expired.');
  request.entry.site = relay.siteName;
  const encoded = request.form.get('SAMLResponse') || '';
  const issued = site.issuedResponses.take(responseIdOf(encoded));
  if (!issued || issued.encoded !== encoded || issued.inResponseTo !== relay.requestId) {
    return errorPage(403, 'Sign-in refused', 'The identity provider did not issue this assertion.');
  }
  const cookie = signIn(request, site, findUser(issued.user), relay.siteName);
  return redirect(relay.returnTo, 303, cookie ? {'Set-Cookie': cookie} : {});
}

function loginFormPage(siteName, next, message) {
  const body = `<h1>Sign in to ${escapeHtml(siteName)}</h1>\n` +
      (message ? `<p class="error">${escapeHtml(message)}</p>\n` : '') +
      `<form method="post" action="${PATHS.login}">\n` +
      `${hiddenInputs([['siteurl', siteName], ['next', next]])}\n` +
      '<label>User <input type="text" name="user" autocomplete="username"></label>\n' +
      '<label>Password <input type="password" name="password" autocomplete="current-password"></label>\n' +
      '<button type="submit">Sign in</button>\n</form>';
  return htmlReply(200, page({title: 'Sign In', body}));
}

async function loginForm(request) {
  const siteName = request.query.get('siteurl');
  const next = request.query.get('next');
  if (!isSiteName(siteName) || !isLocalPath(next)) {
    return errorPage(400, 'Bad request', 'The sign-in link is not complete.');
  }
  request.entry.site = siteName;
  return loginFormPage(siteName, next, '');
}

async function loginPost(request, site) {
  const form = request.form;
  const siteName = form.get('siteurl');
  const next = form.get('next');
  if (!isSiteName(siteName) || !isLocalPath(next)) {
    return errorPage(400, 'Bad request', 'The sign-in form is not complete.');
  }
  request.entry.site = siteName;
  const user = checkPassword(form.get('user'), form.get('password'));
  if (!user) return loginFormPage(siteName, next, 'The user name or password is not right.');
  const cookie = signIn(request, site, user, siteName);
  return redirect(next, 303, cookie ? {'Set-Cookie': cookie} : {});
}

async function framePage(request) {
  const siteName = request.query.get('siteurl');
  if (isSiteName(siteName)) request.entry.site = siteName;
  return htmlReply(200, page({title: 'Meeting status', body: '<p>No meeting is running.</p>'}));
}

async function homePage(request) {
  const siteName = request.params.site;
  if (!isSiteName(siteName)) return errorPage(404, 'Not Found', 'There is no such site.');
  request.entry.site = siteName;
  return htmlReply(
      200, page({title: `${siteName} meetings`, body: `<h1>${escapeHtml(siteName)} meetings</h1>`}));
}

function addSiteLoginRoutes(table) {
  return table.add('GET', PATHS.federated, loginEntry('federated'))
      .add('GET', PATHS.zj, loginEntry('zj'))
      .add('POST', PATHS.acs, assertionConsumer)
      .add('GET', PATHS.login, loginForm)
      .add('POST', PATHS.login, loginPost)
      .add('GET', PATHS.frame, framePage)
      .add('GET', '/:site', homePage);
}

module.exports = {
  addSiteLoginRoutes,
  SESSION_COOKIE,
  PATHS
};
