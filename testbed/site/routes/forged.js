'use strict';
// A final page that looks like the site's own but is served from another host (127.0.0.2), with
// a ticket and tokens that the site never issued. The site's profile "forged" sends logins here.

const {findUser} = require('../lib/users');
const {CredentialIssuer} = require('../lib/credentials');
const {errorPage} = require('../lib/reply');
const {isSiteName} = require('../lib/site_profiles');
const {finalPage, TITLES} = require('./final_pages');

const FORGER = Object.freeze({
  name: 'mallory',
  email: 'mallory@forged.example',
  userid: '666001',
  displayName: 'Mallory',
});

const forgedCredentials = new CredentialIssuer();

async function forgedFinalPage(request, site) {
  // Only the other host has this page, as a page of someone else's server would be.
  if (request.hostname !== site.options.otherHost) {
    return errorPage(404, 'Not Found', 'There is no such page.');
  }
  const kind = request.query.get('kind');
  const siteName = request.query.get('siteurl') || findUser('alice').site;
  if (!(kind in TITLES) || !isSiteName(siteName)) {
    return errorPage(400, 'Bad request', 'The link is not complete.');
  }
  request.entry.site = siteName;
  const profile = {...site.profiles.resolve(siteName), frames: false};
  return finalPage(
      kind, site, {
        siteName,
        user: FORGER,
        profile,
        oauth: kind === 'thirdparty' || request.query.get('tokenType') === 'OAuth'
      },
      forgedCredentials);
}

function addForgedRoutes(table) { return table.add('GET', '/forged/final', forgedFinalPage); }

module.exports = {
  addForgedRoutes,
  FORGER
};
