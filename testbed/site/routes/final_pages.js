'use strict';
// The last page of each login: its title and the named fields that the desktop module reads.

const {escapeHtml, page, hiddenInputs} = require('../lib/html');
const {htmlReply} = require('../lib/reply');

const TITLES = Object.freeze({
  federated: 'Single Sign On for Morvane',
  zj: 'ZJ Sign In for Morvane',
  thirdparty: 'Sign in with third party account for Morvane',
});

// Site facts that the final pages report beside the ticket.
const SITE_FACTS = Object.freeze({
  roletype: '1',
  tp_support: 'false',
  productversion: '45.6.0',
  mytavrooption: '1',
  applications: 'meetings,events,training',
  languageid: '1',
  timezoneid: '4',
  userservicetype: 'meetings',
});

// A stable number for a site name.
function siteIdOf(siteName) {
  let hash = 0;
  for (const ch of siteName) hash = (hash * 31 + ch.codePointAt(0)) % 900000;
  return String(100000 + hash);
}

function ticketFields(kind, {siteName, user, profile}, ticket) {
  const fields = [
    ['result', profile.result],
    ['ticket', ticket.ticket],
    ['timetolive', ticket.timetolive],
    ['createtime', ticket.createtime],
    ['userid', user.userid],
    ['username', user.name],
    ['roletype', SITE_FACTS.roletype],
    ['email', user.email],
    ['siteid', siteIdOf(siteName)],
  ];
  if (kind === 'federated') fields.push(['tp_support', SITE_FACTS.tp_support]);
  fields.push(['siteurl', siteName], ['productversion', SITE_FACTS.productversion]);
  if (kind === 'federated') fields.push(['mytavrooption', SITE_FACTS.mytavrooption]);
  fields.push(['applications', SITE_FACTS.applications]);
  if (kind === 'federated') {
    fields.push(
        ['languageid', SITE_FACTS.languageid], ['timezoneid', SITE_FACTS.timezoneid],
        ['userservicetype', SITE_FACTS.userservicetype]);
  }
  return fields;
}

function tokenFields(tokens) {
  return [
    ['accessToken', tokens.accessToken],
    ['refreshToken', tokens.refreshToken],
    ['scope', tokens.scope],
    ['expires_in', tokens.expires_in],
    ['token_type', tokens.token_type],
  ];
}

// A frame of this site and one of the identity provider.
function framesHtml(site, siteName) {
  const sources = [
    ['status', `${site.origins.site}/dispatcher/frame.do?siteurl=${encodeURIComponent(siteName)}`],
    ['provider', `${site.origins.idp}/idp/frame`],
  ];
  return sources.map(([name, src]) => `<iframe name="${name}" src="${escapeHtml(src)}"></iframe>`).join('\n');
}

// kind: "federated", "zj" or "thirdparty". login: { siteName, user, profile, oauth, clientId }.
// issuer: who makes the ticket and tokens (the site's own, unless a page forges them).
function finalPage(kind, site, login, issuer = site.credentials) {
  const {siteName, user, profile} = login;
  let fields;
  if (kind === 'thirdparty') {
    const tokens = issuer.issueTokens(siteName, user, login.clientId, profile);
    fields = [
      ['result', profile.result],
      ...tokenFields(tokens),
      ['username', user.name],
      ['email', user.email],
      ['sitefullurl', `${site.origins.site}/${siteName}`],
    ];
  } else {
    fields = ticketFields(kind, login, issuer.issueTicket(siteName, user, profile));
    if (login.oauth) fields.push(...tokenFields(issuer.issueTokens(siteName, user, login.clientId, profile)));
  }
  const signedIn = profile.result === '1';
  const body = `<h1>${signedIn ? 'You are signed in' : 'Your sign-in did not complete'}</h1>\n` +
      `<p>${escapeHtml(user.displayName)}, ${escapeHtml(siteName)}</p>\n` +
      `<form id="signed-in">\n${hiddenInputs(fields)}\n</form>` +
      (profile.frames ? `\n${framesHtml(site, siteName)}` : '');
  return htmlReply(200, page({title: TITLES[kind], body}));
}

module.exports = {
  finalPage,
  TITLES,
  siteIdOf
};
