'use strict';
// Controls for the OAuth endpoints and the XML service, part of the control interface:
//
//   POST /_kx/sites/NAME/tokens         {"user": "alice"} -> 201 a token reply of the token
//                                       endpoint's form, issued for the site without a grant (to
//                                       store as a credential, or to hand to the sibling module's
//                                       stand-in as its sign-in reply)
//   POST /_kx/sites/NAME/tickets        {"user": "alice"} -> 201 { ticket, timetolive, createtime }:
//                                       a session ticket of the site
//   POST /_kx/sites/NAME/expire-tokens  the site's access tokens issued so far count as expired
//                                       -> { expired: N }
//   GET  /_kx/sites/NAME/grants         { grants: [...], granted: N }: the site's grants, oldest
//                                       first (lib/grant_ledger.js)

const {jsonReply} = require('../lib/reply');
const {jsonOf} = require('../lib/request_body');
const {isSiteName} = require('../lib/site_profiles');
const {findUser} = require('../lib/users');
const {expireSiteTokens} = require('../lib/access_tokens');
const {tokenReply} = require('./oauth');

function siteAndUser(request) {
  const siteName = request.params.name;
  if (!isSiteName(siteName)) return {error: 'not a site name'};
  const asked = jsonOf(request.body);
  const user = findUser(asked?.user);
  if (!user || Object.keys(asked).some((key) => key !== 'user')) return {error: 'give {"user": a test user}'};
  return {siteName, user};
}

async function issueTokens(request, site) {
  const {siteName, user, error} = siteAndUser(request);
  if (error) return jsonReply(400, {error});
  const profile = site.profiles.resolve(siteName);
  return jsonReply(
      201,
      tokenReply(site.credentials.issueTokens(siteName, user, site.options.clientId, profile), true, user));
}

async function issueTicket(request, site) {
  const {siteName, user, error} = siteAndUser(request);
  if (error) return jsonReply(400, {error});
  return jsonReply(201, site.credentials.issueTicket(siteName, user, site.profiles.resolve(siteName)));
}

async function expireTokens(request, site) {
  const siteName = request.params.name;
  if (!isSiteName(siteName)) return jsonReply(400, {error: 'not a site name'});
  return jsonReply(200, {expired: expireSiteTokens(site, siteName)});
}

async function listGrants(request, site) {
  const siteName = request.params.name;
  if (!isSiteName(siteName)) return jsonReply(400, {error: 'not a site name'});
  const grants = site.grants.list(siteName);
  return jsonReply(200, {grants, granted: grants.filter((g) => g.granted).length});
}

const OAUTH_CONTROLS = Object.freeze([
  ['POST', '/_kx/sites/:name/tokens', issueTokens],
  ['POST', '/_kx/sites/:name/tickets', issueTicket],
  ['POST', '/_kx/sites/:name/expire-tokens', expireTokens],
  ['GET', '/_kx/sites/:name/grants', listGrants],
]);

module.exports = {OAUTH_CONTROLS};
