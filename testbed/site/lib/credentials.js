'use strict';
// What a signed-in user takes away: the session ticket and, for OAuth logins, an access token and
// a refresh token. Issued tokens are kept, so that the site can tell its own from made-up ones.

const crypto = require('node:crypto');

const DEFAULT_TOKEN_BYTES = 32;
const TOKEN_SCOPE = 'meeting:read meeting:write user:profile';

// Random URL-safe text; exactly `length` characters when length is not 0.
function randomToken(length = 0) {
  if (!length) return crypto.randomBytes(DEFAULT_TOKEN_BYTES).toString('base64url');
  return crypto.randomBytes(Math.ceil((length * 3) / 4) + 3).toString('base64url').slice(0, length);
}

class CredentialIssuer {
  constructor() {
    this.tickets = new Map();
    this.accessTokens = new Map();
    this.refreshTokens = new Map();
  }

  // { ticket, timetolive, createtime }; createtime in milliseconds since 1970 (UTC).
  issueTicket(siteName, user, profile) {
    const ticket = randomToken(profile.tokenLength);
    const record = {site: siteName, user: user.name, timetolive: profile.timetolive, createtime: Date.now()};
    this.tickets.set(ticket, record);
    return {ticket, timetolive: String(record.timetolive), createtime: String(record.createtime)};
  }

  // { accessToken, refreshToken, scope, expires_in, token_type }.
  issueTokens(siteName, user, clientId, profile) {
    const accessToken = randomToken(profile.tokenLength);
    const refreshToken = randomToken();
    const record = {site: siteName, user: user.name, clientId, scope: TOKEN_SCOPE, issued: Date.now()};
    this.accessTokens.set(accessToken, {...record, expires: record.issued + profile.expiresIn * 1000});
    this.refreshTokens.set(refreshToken, record);
    return {
      accessToken,
      refreshToken,
      scope: TOKEN_SCOPE,
      expires_in: String(profile.expiresIn),
      token_type: 'Bearer',
    };
  }

  clear() {
    this.tickets.clear();
    this.accessTokens.clear();
    this.refreshTokens.clear();
  }
}

module.exports = {
  CredentialIssuer,
  randomToken
};
