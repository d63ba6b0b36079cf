'use strict';
// How each site behaves at sign-in. A site name picks its profile: the name itself, else the part
// before its first "-" (so "frames-7" behaves as "frames", and tests can take names of their own),
// else the default. Tests may change a site's profile through the control interface.
//
//   login        "idp": the identity provider's form, a redirect and an auto-posted SAMLResponse;
//                "form": the site's own sign-in form; "none": the user is signed in already
//   user         who is signed in for login "none"
//   status       200, or the HTTP status that the login pages answer instead (401)
//   frames       the final page holds frames from both origins
//   forged       the login pages send the browser to a final page on another host
//   result       the final page's "result" field ("1": signed in)
//   tokenLength  0, or the exact length of the ticket and the access token
//   timetolive   the ticket's lifetime in seconds
//   expiresIn    the access token's lifetime in seconds
//   autoSignIn   '', or a test user whom the identity provider's form signs in by itself: the
//                form comes filled with that user's name and password and submits itself once
//                loaded, so that a scripted run passes through the real form
//
// The site's queries and its OAuth endpoints (routes/url_api.js, xml_service.js, oauth.js):
//   supportSso     the "supportsso" value of the single-sign-on support query (1: supported)
//   siteType       the site type of the XML site-type query (1 identity service, 2 single sign-on,
//                  3 neither)
//   supportOAuth   the feature configuration says that desktop OAuth is supported
//   enableWebView2 the feature configuration's toggle "EnableWebView2": sign in through WebView2
//   tokensExpired  every access token counts as expired when it comes to this site, whatever its
//                  lifetime: each request with one gets the expired-token reply
//   rotateRefreshTokens
//                  a refresh-token grant hands out a new refresh token and spends the old one;
//                  false: its reply has no "refresh_token" and the old one keeps working
//   grantDelayMs   a grant waits this long before the site works it; a client that goes away
//                  meanwhile has its grant dropped, unworked
//   grantReplyDelayMs
//                  the site works a grant at once and holds its reply back this long (a client
//                  that goes away meanwhile never learns its new tokens)
//   refreshError, passwordError, swapError
//                  '', or the error text with which every refresh-token grant, password grant or
//                  session-ticket swap of the site fails

const {findUser} = require('./users');

const DEFAULT_PROFILE = Object.freeze({
  login: 'idp',
  user: 'alice',
  status: 200,
  frames: false,
  forged: false,
  result: '1',
  tokenLength: 0,
  timetolive: 3600,
  expiresIn: 3600,
  autoSignIn: '',
  supportSso: 1,
  siteType: 2,
  supportOAuth: true,
  enableWebView2: false,
  tokensExpired: false,
  rotateRefreshTokens: true,
  grantDelayMs: 0,
  grantReplyDelayMs: 0,
  refreshError: '',
  passwordError: '',
  swapError: '',
});

const BUILT_IN = Object.freeze({
  acme: {},
  direct: {login: 'none'},
  form: {login: 'form'},
  unauthorized: {status: 401},
  frames: {login: 'none', frames: true},
  bigtoken: {login: 'none', tokenLength: 6000},
  forged: {login: 'none', forged: true},
  scripted: {autoSignIn: 'alice'},
  nonsso: {supportSso: 0, siteType: 3},
  zj: {siteType: 1},
});

const SITE_NAME = /^[A-Za-z0-9][A-Za-z0-9_.-]{0,63}$/;
const LOGINS = new Set(['idp', 'form', 'none']);
const MAX_TOKEN_LENGTH = 100000;
const MAX_GRANT_DELAY_MS = 10 * 60 * 1000;
const OAUTH_ERROR = /^[a-z_]{1,64}$/;

class ProfileError extends Error {}

function isSiteName(name) { return typeof name === 'string' && SITE_NAME.test(name); }

function validate(changes) {
  if (typeof changes !== 'object' || changes === null || Array.isArray(changes)) {
    throw new ProfileError('a profile must be an object');
  }
  for (const [key, value] of Object.entries(changes)) {
    if (!(key in DEFAULT_PROFILE)) throw new ProfileError(`a profile has no key "${key}"`);
    const expected = typeof DEFAULT_PROFILE[key];
    if (typeof value !== expected) throw new ProfileError(`"${key}" must be of type ${expected}`);
  }
  if (changes.login !== undefined && !LOGINS.has(changes.login)) {
    throw new ProfileError(`unknown login "${changes.login}"`);
  }
  if (changes.status !== undefined &&
      !(Number.isInteger(changes.status) && changes.status >= 200 && changes.status <= 599)) {
    throw new ProfileError('"status" must be an HTTP status');
  }
  if (changes.tokenLength !== undefined &&
      !(Number.isInteger(changes.tokenLength) && changes.tokenLength >= 0 &&
        changes.tokenLength <= MAX_TOKEN_LENGTH)) {
    throw new ProfileError(`"tokenLength" must be a whole number up to ${MAX_TOKEN_LENGTH}`);
  }
  if (changes.autoSignIn !== undefined && changes.autoSignIn !== '' && !findUser(changes.autoSignIn)) {
    throw new ProfileError(`"autoSignIn" names no test user: "${changes.autoSignIn}"`);
  }
  for (const key of ['grantDelayMs', 'grantReplyDelayMs']) {
    if (changes[key] !== undefined &&
        !(Number.isInteger(changes[key]) && changes[key] >= 0 && changes[key] <= MAX_GRANT_DELAY_MS)) {
      throw new ProfileError(`"${key}" must be a whole number of milliseconds up to ${MAX_GRANT_DELAY_MS}`);
    }
  }
  for (const key of ['refreshError', 'passwordError', 'swapError']) {
    if (changes[key] !== undefined && changes[key] !== '' && !OAUTH_ERROR.test(changes[key])) {
      throw new ProfileError(`"${key}" must be '' or an OAuth error text such as "invalid_grant"`);
    }
  }
  for (const key of ['timetolive', 'expiresIn', 'supportSso', 'siteType']) {
    if (changes[key] !== undefined && !Number.isInteger(changes[key])) {
      throw new ProfileError(`"${key}" must be a whole number`);
    }
  }
}

class SiteProfiles {
  constructor() { this.changes = new Map(); }

  resolve(name) {
    const base = BUILT_IN[name] ?? BUILT_IN[String(name).split('-')[0]] ?? {};
    return {...DEFAULT_PROFILE, ...base, ...this.changes.get(name)};
  }

  // Throws a ProfileError for changes that are not understood.
  change(name, changes) {
    validate(changes);
    this.changes.set(name, {...this.changes.get(name), ...changes});
    return this.resolve(name);
  }

  clear() { this.changes.clear(); }
}

module.exports = {
  SiteProfiles,
  ProfileError,
  isSiteName,
  DEFAULT_PROFILE,
  BUILT_IN
};
