'use strict';
// The test site in one process: the site's HTTPS origin (login pages and the control interface),
// the identity provider's origin, and optionally the site again under a certificate that the
// client does not trust. Each listens on the loopback addresses only.

const https = require('node:https');
const {listenOnLoopback, closeServers} = require('./listeners');
const {makeDispatcher} = require('./dispatcher');
const {RouteTable} = require('./route_table');
const {RequestLog} = require('./request_log');
const {ScriptBook} = require('./script_book');
const {SiteProfiles} = require('./site_profiles');
const {CredentialIssuer} = require('./credentials');
const {ExpiringStore} = require('./expiring_store');
const {ASSERTION_LIFETIME_MS} = require('./saml');
const {addSiteLoginRoutes} = require('../routes/site_login');
const {addThirdPartyRoutes} = require('../routes/third_party');
const {addForgedRoutes} = require('../routes/forged');
const {addIdentityProviderRoutes} = require('../routes/idp');

const HOST = 'localhost';
const OTHER_HOST = '127.0.0.2';
const SESSION_LIFETIME_MS = 8 * 60 * 60 * 1000;
const SIGN_IN_LIFETIME_MS = 10 * 60 * 1000;
const CODE_LIFETIME_MS = 60 * 1000;

function siteRoutes() {
  const table = new RouteTable();
  addSiteLoginRoutes(table);
  addThirdPartyRoutes(table);
  addForgedRoutes(table);
  require('../routes/http_probe').addHttpProbeRoutes(table);
  require('../routes/url_api').addUrlApiRoutes(table);
  require('../routes/xml_service').addXmlServiceRoutes(table);
  require('../routes/oauth').addOAuthRoutes(table);
  return table;
}

function identityProviderRoutes() { return addIdentityProviderRoutes(new RouteTable()); }

function newState(options) {
  return {
    options: {...options, host: HOST, otherHost: OTHER_HOST},
    origins: null,
    log: new RequestLog(),
    book: new ScriptBook(),
    profiles: new SiteProfiles(),
    // Outside providers' settings by name: { autoSignIn }.
    providers: new Map(),
    credentials: new CredentialIssuer(),
    siteSessions: new ExpiringStore(SESSION_LIFETIME_MS),
    idpSessions: new ExpiringStore(SESSION_LIFETIME_MS),
    // The site's sign-ins under way (SAML relay states, outside-account states).
    relays: new ExpiringStore(SIGN_IN_LIFETIME_MS),
    // The provider's sign-ins under way, and what it issued.
    idpPending: new ExpiringStore(SIGN_IN_LIFETIME_MS),
    issuedResponses: new ExpiringStore(ASSERTION_LIFETIME_MS),
    codes: new ExpiringStore(CODE_LIFETIME_MS),
    // The OAuth endpoints' grants per site and the refresh tokens they spent.
    grants: new (require('./grant_ledger').GrantLedger)(),
  };
}

// options: { port, idpPort, cert, key, clientId, untrusted: null | { port, cert, key },
// requestLog: a stream for one line per request, or none } (PEM texts). Port 0 picks a free port. Resolves
// to { origins, site, close() } once all listen.
async function startSite(options) {
  const site = newState(options);
  const table = siteRoutes();
  const dispatch = makeDispatcher(site, {site: table, untrusted: table, idp: identityProviderRoutes()});
  const serverFor = (origin, tls) => () => https.createServer(tls, (req, res) => dispatch(origin, req, res));
  const tls = {cert: options.cert, key: options.key};
  const groups = [];
  try {
    groups.push(await listenOnLoopback(serverFor('site', tls), options.port));
    groups.push(await listenOnLoopback(serverFor('idp', tls), options.idpPort));
    if (options.untrusted) {
      const untrustedTls = {cert: options.untrusted.cert, key: options.untrusted.key};
      groups.push(await listenOnLoopback(serverFor('untrusted', untrustedTls), options.untrusted.port));
    }
  } catch (err) {
    await closeServers(groups.flatMap((g) => g.servers));
    throw err;
  }
  const [main, idp, untrusted] = groups;
  site.origins = {
    site: `https://${HOST}:${main.port}`,
    idp: `https://${HOST}:${idp.port}`,
    other: `https://${OTHER_HOST}:${main.port}`,
    untrusted: untrusted ? `https://${HOST}:${untrusted.port}` : null,
  };
  return {origins: site.origins, site, close: () => closeServers(groups.flatMap((g) => g.servers))};
}

module.exports = {startSite};
