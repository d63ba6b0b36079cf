'use strict';
// How the site judges an access token that comes with a request: as a bearer header on the URL
// interface, or as "tavroAccessToken" in an XML envelope. A token is valid when the site issued it
// and it has not expired, and the site it comes to does not count every token as expired (its
// profile's "tokensExpired"). The site accepts a valid token of any of its sites: a token names
// its user, and the identity-service token of one site's login is sent to the others.
//
// Each judged request's log entry gets { from, state, site, user } as "token", so that tests can
// read back what came and what the site made of it.

const BEARER = /^Bearer +(\S+) *$/i;

// The token of an "Authorization: Bearer ..." header, '' when there is none; null when the header
// is there but is not a bearer header.
function bearerTokenOf(req) {
  const header = req.headers.authorization;
  if (header === undefined) return '';
  return BEARER.exec(header)?.[1] ?? null;
}

// { state: 'valid' | 'expired' | 'unknown', record } for the token coming to site `siteName`.
function judgeAccessToken(site, siteName, token) {
  const record = token ? site.credentials.accessTokens.get(token) : undefined;
  if (!record) return {state: 'unknown', record: null};
  const expired = record.expires <= Date.now() || (siteName && site.profiles.resolve(siteName).tokensExpired);
  return {state: expired ? 'expired' : 'valid', record};
}

function noteToken(entry, from, judged) {
  entry.token =
      {from, state: judged.state, site: judged.record?.site ?? null, user: judged.record?.user ?? null};
}

// Makes the access tokens issued so far for site `siteName` count as expired; returns how many.
function expireSiteTokens(site, siteName) {
  const now = Date.now();
  let count = 0;
  for (const record of site.credentials.accessTokens.values()) {
    if (record.site === siteName && record.expires > now) {
      record.expires = now;
      count++;
    }
  }
  return count;
}

module.exports = {
  bearerTokenOf,
  judgeAccessToken,
  noteToken,
  expireSiteTokens
};
