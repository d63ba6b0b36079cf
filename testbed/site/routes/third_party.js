'use strict';
// Sign-in with an outside account: /thirdparty/login sends the browser to the identity provider,
// which plays the outside provider, and the provider redirects back to /thirdparty/callback with a
// one-time code. The final page carries OAuth tokens for the user's home site.

const {findUser} = require('../lib/users');
const {errorPage, redirect} = require('../lib/reply');
const {finalPage} = require('./final_pages');

const PROVIDERS = new Set(['Google', 'Office365', 'Facebook']);
const PATHS = Object.freeze({login: '/thirdparty/login', callback: '/thirdparty/callback'});
const OAUTH_TOKEN_TYPE = 'OAuth';
// How the site presents itself to the provider.
const SITE_CLIENT_ID = 'morvane-site';

// The callback on the origin that the browser used: the site's own, or its public login name
// (--login-host), which a browser of the testbed maps onto the site's port.
function callbackUrl(request, site) {
  const loginHost = site.options.loginHost;
  const origin = loginHost && request.req.headers.host === loginHost ? `https://${loginHost}` : site.origins.site;
  return origin + PATHS.callback;
}

// The callbacks that the provider may send a browser back to.
function isCallbackUrl(url, site) {
  const loginHost = site.options.loginHost;
  return url === site.origins.site + PATHS.callback || (!!loginHost && url === `https://${loginHost}${PATHS.callback}`);
}

async function thirdPartyLogin(request, site) {
  const query = request.query;
  const provider = query.get('ClientType');
  if (!PROVIDERS.has(provider)) {
    return errorPage(400, 'Unsupported provider', 'This site cannot sign you in with that provider.');
  }
  if (query.get('tavroClientID') !== site.options.clientId ||
      query.get('tavroTokenType') !== OAUTH_TOKEN_TYPE) {
    return errorPage(400, 'Unknown client', 'This site does not know that client.');
  }
  const redirectUri = callbackUrl(request, site);
  const state = site.relays.put({provider, clientId: query.get('tavroClientID'), redirectUri});
  const target = new URL(`${site.origins.idp}/idp/authorize`);
  target.search = new URLSearchParams({
                    response_type: 'code',
                    provider,
                    client_id: SITE_CLIENT_ID,
                    redirect_uri: redirectUri,
                    state,
                  }).toString();
  return redirect(target.href);
}

async function thirdPartyCallback(request, site) {
  const state = request.query.get('state');
  const relay = site.relays.take(state);
  if (!relay) return errorPage(400, 'Sign-in expired', 'This sign-in is not known or has expired.');
  const grant = site.codes.take(request.query.get('code'));
  if (!grant || grant.state !== state || grant.redirectUri !== relay.redirectUri ||
      grant.provider !== relay.provider) {
    return errorPage(403, 'Sign-in refused', 'The provider did not grant this sign-in.');
  }
  const user = findUser(grant.user);
  request.entry.site = user.site;
  const profile = site.profiles.resolve(user.site);
  return finalPage(
      'thirdparty', site, {siteName: user.site, user, profile, oauth: true, clientId: relay.clientId});
}

function addThirdPartyRoutes(table) {
  return table.add('GET', PATHS.login, thirdPartyLogin).add('GET', PATHS.callback, thirdPartyCallback);
}

module.exports = {
  addThirdPartyRoutes,
  isCallbackUrl,
  PROVIDERS,
  SITE_CLIENT_ID
};
