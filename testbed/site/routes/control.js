'use strict';
// The control interface, on the site's origin under /_kx/, for tests: script replies, delays and
// cut connections; read back (and forget) the requests received; change a site's profile; reset
// everything. Requests to it are not recorded. JSON in, JSON out.
//
//   GET    /_kx/ping                   { ok, origins }
//   POST   /_kx/scripts                a script (lib/script_book.js) -> 201 { id }
//   GET    /_kx/scripts                the scripts, newest first
//   DELETE /_kx/scripts[/ID]           remove all scripts, or one
//   GET    /_kx/requests?origin=&method=&path=&site=&since=SEQ
//                                      { requests: [...], last: SEQ }
//   DELETE /_kx/requests               forget the requests received
//   GET    /_kx/sites/NAME             the site's profile (lib/site_profiles.js)
//   PUT    /_kx/sites/NAME             change some of its values -> the profile
//   GET    /_kx/providers/NAME         an outside provider's settings (Google, Office365, Facebook)
//   PUT    /_kx/providers/NAME         {"autoSignIn": USER or ""}: its form signs USER in by itself
//   POST   /_kx/reset                  scripts, requests, profiles, sessions and sign-ins back to the start
//   and the controls of the OAuth endpoints (routes/oauth_control.js): tokens, tickets,
//   expire-tokens and grants under /_kx/sites/NAME/

const {RouteTable} = require('../lib/route_table');
const {jsonReply} = require('../lib/reply');
const {jsonOf} = require('../lib/request_body');
const {ScriptError} = require('../lib/script_book');
const {ProfileError, isSiteName} = require('../lib/site_profiles');
const {findUser} = require('../lib/users');
const {PROVIDERS} = require('./third_party');

const CONTROL_PREFIX = '/_kx/';

function badRequest(message) { return jsonReply(400, {error: message}); }

function siteName(request) {
  const name = request.params.name;
  return isSiteName(name) ? name : null;
}

const ok = () => jsonReply(200, {ok: true});

async function ping(request, site) { return jsonReply(200, {ok: true, origins: site.origins}); }

async function addScript(request, site) {
  return jsonReply(201, {id: site.book.add(jsonOf(request.body)).id});
}

async function listScripts(request, site) { return jsonReply(200, {scripts: site.book.list()}); }

async function removeScripts(request, site) {
  site.book.clear();
  return ok();
}

async function removeScript(request, site) {
  return site.book.remove(request.params.id) ? ok() : jsonReply(404, {error: 'no such script'});
}

async function listRequests(request, site) {
  const filter = Object.fromEntries(request.query);
  return jsonReply(200, {requests: site.log.list(filter), last: site.log.nextSeq - 1});
}

async function forgetRequests(request, site) {
  site.log.clear();
  return ok();
}

async function getProfile(request, site) {
  const name = siteName(request);
  return name ? jsonReply(200, site.profiles.resolve(name)) : badRequest('not a site name');
}

async function changeProfile(request, site) {
  const name = siteName(request);
  return name ? jsonReply(200, site.profiles.change(name, jsonOf(request.body))) :
                badRequest('not a site name');
}

function providerSettings(site, name) { return {autoSignIn: '', ...site.providers.get(name)}; }

async function getProvider(request, site) {
  const name = request.params.name;
  return PROVIDERS.has(name) ? jsonReply(200, providerSettings(site, name)) : badRequest('not a provider');
}

async function changeProvider(request, site) {
  const name = request.params.name;
  if (!PROVIDERS.has(name)) return badRequest('not a provider');
  const changes = jsonOf(request.body);
  const user = changes?.autoSignIn;
  if (typeof changes !== 'object' || changes === null || Object.keys(changes).some((k) => k !== 'autoSignIn') ||
      typeof user !== 'string' || (user !== '' && !findUser(user))) {
    return badRequest('a provider takes {"autoSignIn": a test user or ""}');
  }
  site.providers.set(name, {autoSignIn: user});
  return jsonReply(200, providerSettings(site, name));
}

async function reset(request, site) {
  const stores =
      [site.siteSessions, site.idpSessions, site.relays, site.idpPending, site.issuedResponses, site.codes];
  for (const part of [site.book, site.log, site.profiles, site.providers, site.credentials, ...stores]) {
    part.clear();
  }
  site.grants.clear();
  return ok();
}

const CONTROLS = [
  ['GET', '/_kx/ping', ping],
  ['POST', '/_kx/scripts', addScript],
  ['GET', '/_kx/scripts', listScripts],
  ['DELETE', '/_kx/scripts', removeScripts],
  ['DELETE', '/_kx/scripts/:id', removeScript],
  ['GET', '/_kx/requests', listRequests],
  ['DELETE', '/_kx/requests', forgetRequests],
  ['GET', '/_kx/sites/:name', getProfile],
  ['PUT', '/_kx/sites/:name', changeProfile],
  ['GET', '/_kx/providers/:name', getProvider],
  ['PUT', '/_kx/providers/:name', changeProvider],
  ['POST', '/_kx/reset', reset],
  ...require('./oauth_control').OAUTH_CONTROLS,
];

const controlTable = new RouteTable();
for (const [method, path, handler] of CONTROLS) controlTable.add(method, path, handler);

// The reply to a control request (its path begins with CONTROL_PREFIX).
async function controlReply(request, site) {
  const found = controlTable.find(request.req.method, request.url.pathname);
  if (!found) return jsonReply(404, {error: 'no such control'});
  if (!found.handler) return jsonReply(405, {error: `use ${found.allowed.join(' or ')}`});
  try {
    return await found.handler({...request, params: found.params}, site);
  } catch (err) {
    if (err instanceof ScriptError || err instanceof ProfileError || err instanceof SyntaxError) {
      return badRequest(err.message);
    }
    throw err;
  }
}

module.exports = {
  controlReply,
  CONTROL_PREFIX
};
