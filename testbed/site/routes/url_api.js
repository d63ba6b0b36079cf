'use strict';
// The site's URL interface, as far as the desktop module's sign-in uses it:
//
//   GET  /dispatcher/FederatedSSO.do?siteurl=SITE&AT=config&TYPE=KX
//        the single-sign-on support query: <ssoconfig> with "status" SUCCESS and "supportsso"
//        (the profile's supportSso). The login page of the same path hands these requests here.
//   POST /SITE/featureconfig.php   AT=GC&TYPE=KX[&LN=..&clientversion=..]
//        the site's feature configuration: "Status" SUCCESS, "Config/IsSupportDesktopOAuth"
//        (the profile's supportOAuth) and the toggle "Config/EnableWebView2" (enableWebView2)
//
// A site whose profile gives another HTTP status answers that, with an empty body. A request with
// a bearer header has its token judged (lib/access_tokens.js); an expired or unknown one gets the
// reply that the module recognises, still with HTTP 200, as the module reads no other body:
// <ssoconfig><status>FAILURE</status><Reason>AccessTokenExpired</Reason></ssoconfig> (or
// "BadAccessToken" for a token that the site never issued, or a header that is not a bearer one).

const {isSiteName} = require('../lib/site_profiles');
const {errorPage} = require('../lib/reply');
const {xmlElement, xmlReply} = require('../lib/service_replies');
const {bearerTokenOf, judgeAccessToken, noteToken} = require('../lib/access_tokens');

const SUPPORT_QUERY_ACTION = 'config';

function statusReply(status) { return {status, headers: {'Cache-Control': 'no-store'}, body: ''}; }

// null when the request may go on; else the reply for its bearer header.
function bearerVerdict(request, site, siteName, root) {
  const token = bearerTokenOf(request.req);
  if (token === '') return null;
  const judged = token === null ? {state: 'unknown', record: null} : judgeAccessToken(site, siteName, token);
  noteToken(request.entry, 'header', judged);
  if (judged.state === 'valid') return null;
  const reason = judged.state === 'expired' ? 'AccessTokenExpired' : 'BadAccessToken';
  return xmlReply(xmlElement(root, [xmlElement('status', 'FAILURE'), xmlElement('Reason', reason)]));
}

function isSupportQuery(query) { return query.get('AT') === SUPPORT_QUERY_ACTION; }

async function supportQuery(request, site) {
  const siteName = request.query.get('siteurl');
  if (!isSiteName(siteName)) return errorPage(400, 'Bad request', 'The request names no site.');
  request.entry.site = siteName;
  const profile = site.profiles.resolve(siteName);
  if (profile.status !== 200) return statusReply(profile.status);
  const refused = bearerVerdict(request, site, siteName, 'ssoconfig');
  if (refused) return refused;
  return xmlReply(xmlElement('ssoconfig', [
    xmlElement('status', 'SUCCESS'),
    xmlElement('siteurl', siteName),
    xmlElement('supportsso', String(profile.supportSso)),
    xmlElement('protocol', 'SAML2.0'),
  ]));
}

async function featureConfig(request, site) {
  const siteName = request.params.site;
  if (!isSiteName(siteName)) return errorPage(404, 'Not Found', 'There is no such site.');
  request.entry.site = siteName;
  const profile = site.profiles.resolve(siteName);
  if (profile.status !== 200) return statusReply(profile.status);
  const refused = bearerVerdict(request, site, siteName, 'FeatureConfig');
  if (refused) return refused;
  if (request.form.get('AT') !== 'GC' || request.form.get('TYPE') !== 'KX') {
    return xmlReply(xmlElement(
        'FeatureConfig', [xmlElement('Status', 'FAILURE'), xmlElement('Reason', 'InvalidRequest')]));
  }
  return xmlReply(xmlElement('FeatureConfig', [
    xmlElement('Status', 'SUCCESS'),
    xmlElement('Config', [
      xmlElement('IsSupportDesktopOAuth', String(profile.supportOAuth)),
      xmlElement('EnableWebView2', String(profile.enableWebView2)),
    ]),
  ]));
}

function addUrlApiRoutes(table) { return table.add('POST', '/:site/featureconfig.php', featureConfig); }

module.exports = {
  addUrlApiRoutes,
  supportQuery,
  isSupportQuery,
  bearerVerdict
};
