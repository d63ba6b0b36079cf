'use strict';
// The site's OAuth endpoints, form posts that answer JSON:
//
//   POST /authorization/oauth/token
//     grant_type=refresh_token&client_id=ID&refresh_token=TOKEN
//     grant_type=password&client_id=ID&password=P&site=SITE&username=USER
//   POST /authorization/oauth/swap/sk
//     sk=SESSION_TICKET&client_id=ID&site=SITE        (a session ticket for tokens)
//
// A grant answers 200 { access_token, token_type, expires_in, refresh_token, scope, user_name }, or
// 400 { error, message } with the error texts that the desktop module tells apart
// ("invalid_refresh_token", "invalid_username_or_password", "invalid_session_ticket", ...).
// Refresh tokens rotate: a refresh-token grant spends the one it was given, which no grant takes
// again. Every grant is recorded per site in the grant ledger (lib/grant_ledger.js) and in its
// request's log entry as "grant"; its site is the one it names, or the site that the refresh token
// or session ticket was issued for.

const {jsonReply} = require('../lib/reply');
const {checkPassword, findUser} = require('../lib/users');
const {isSiteName} = require('../lib/site_profiles');

const PATHS = Object.freeze({token: '/authorization/oauth/token', swap: '/authorization/oauth/swap/sk'});
const CLIENT_GONE_STATUS = 499;

class GrantRefused extends Error {
  constructor(error, message) {
    super(message);
    this.error = error;
  }
}

function refuse(error, message) { throw new GrantRefused(error, message); }

// Resolves to true after ms, or to false as soon as the client's connection has closed.
function waitUnlessGone(ms, req) {
  const socket = req.socket;
  if (socket.destroyed) return Promise.resolve(false);
  if (!ms) return Promise.resolve(true);
  return new Promise((resolve) => {
    const onClose = () => {
      clearTimeout(timer);
      resolve(false);
    };
    const timer = setTimeout(() => {
      socket.off('close', onClose);
      resolve(true);
    }, ms);
    socket.once('close', onClose);
  });
}

function tokenReply(tokens, withRefreshToken, user) {
  const reply = {
    access_token: tokens.accessToken,
    token_type: tokens.token_type,
    expires_in: Number(tokens.expires_in),
    scope: tokens.scope,
    user_name: user.name,
  };
  if (withRefreshToken) reply.refresh_token = tokens.refreshToken;
  return reply;
}

function checkClient(form, site) {
  const clientId = form.get('client_id');
  if (!clientId) refuse('missing_client_id', 'The request names no client.');
  if (clientId !== site.options.clientId) refuse('invalid_client_id', 'This site does not know that client.');
}

function checkSite(siteName) {
  if (!siteName) refuse('missing_site', 'The request names no site.');
  if (!isSiteName(siteName)) refuse('invalid_site_url', 'There is no such site.');
}

// What a grant asks for, before the site works it: { type, siteName, user, work }. work() issues
// the tokens (or throws GrantRefused) and returns the reply's JSON.
function refreshTokenGrant(form, site) {
  const token = form.get('refresh_token');
  const issued = token ? site.credentials.refreshTokens.get(token) : undefined;
  const known = issued ?? (token ? site.grants.spentRecord(token) : undefined);
  return {
    type: 'refresh_token',
    siteName: known?.site ?? null,
    user: known?.user ?? null,
    work(profile) {
      checkClient(form, site);
      if (!token) refuse('missing_refresh_token', 'The request carries no refresh token.');
      // Looked up again: another grant may have spent it while this one waited.
      const record = site.credentials.refreshTokens.get(token);
      if (!record) {
        refuse(
            'invalid_refresh_token',
            site.grants.spentRecord(token) ? 'The refresh token has been used already.' :
                                             'The refresh token is not known.');
      }
      const user = findUser(record.user);
      if (profile.refreshError) refuse(profile.refreshError, 'The site refused the refresh token.');
      const tokens = site.credentials.issueTokens(record.site, user, record.clientId, profile);
      if (profile.rotateRefreshTokens) {
        site.credentials.refreshTokens.delete(token);
        site.grants.spend(token, record);
      } else {
        site.credentials.refreshTokens.delete(tokens.refreshToken);
      }
      return tokenReply(tokens, profile.rotateRefreshTokens, user);
    },
  };
}

function passwordGrant(form, site) {
  const siteName = form.get('site');
  return {
    type: 'password',
    siteName: isSiteName(siteName) ? siteName : null,
    user: findUser(form.get('username'))?.name ?? null,
    work(profile) {
      checkClient(form, site);
      checkSite(siteName);
      const user = checkPassword(form.get('username'), form.get('password'));
      if (!user) refuse('invalid_username_or_password', 'The user name or password is not right.');
      if (profile.passwordError) refuse(profile.passwordError, 'The site refused the sign-in.');
      return tokenReply(
          site.credentials.issueTokens(siteName, user, site.options.clientId, profile), true, user);
    },
  };
}

function sessionTicketSwap(form, site) {
  const ticket = form.get('sk');
  const issued = ticket ? site.credentials.tickets.get(ticket) : undefined;
  const siteName = form.get('site');
  return {
    type: 'sk',
    siteName: isSiteName(siteName) ? siteName : issued?.site ?? null,
    user: issued?.user ?? null,
    work(profile) {
      if (!ticket) refuse('invalid_session_ticket', 'The request carries no session ticket.');
      checkClient(form, site);
      checkSite(siteName);
      const lapsed = issued && issued.createtime + issued.timetolive * 1000 <= Date.now();
      if (!issued || issued.site !== siteName || lapsed) {
        refuse('invalid_session_ticket', 'The session ticket is not valid for this site.');
      }
      if (profile.swapError) refuse(profile.swapError, 'The site refused the session ticket.');
      const user = findUser(issued.user);
      return tokenReply(
          site.credentials.issueTokens(siteName, user, site.options.clientId, profile), true, user);
    },
  };
}

const GRANT_TYPES = Object.freeze({refresh_token: refreshTokenGrant, password: passwordGrant});

async function runGrant(request, site, grant) {
  const {entry, req} = request;
  entry.site = grant.siteName;
  const profile = site.profiles.resolve(grant.siteName ?? '');
  const record = site.grants.record(grant.siteName, {
    seq: entry.seq,
    time: entry.time,
    type: grant.type,
    user: grant.user,
    granted: false,
    error: '',
    outcome: 'refused',
  });
  entry.grant = record;
  if (!(await waitUnlessGone(profile.grantDelayMs, req))) {
    record.outcome = 'abandoned';
    return jsonReply(CLIENT_GONE_STATUS, {error: 'client_gone', message: 'The client went away.'});
  }
  let status = 200;
  let value;
  try {
    value = grant.work(profile);
    Object.assign(record, {granted: true, outcome: 'granted', user: value.user_name});
  } catch (err) {
    if (!(err instanceof GrantRefused)) throw err;
    record.error = err.error;
    status = 400;
    value = {error: err.error, message: err.message};
  }
  if (!(await waitUnlessGone(profile.grantReplyDelayMs, req))) record.replyLost = true;
  return jsonReply(status, value);
}

async function tokenEndpoint(request, site) {
  const grantType = request.form.get('grant_type');
  const make = Object.hasOwn(GRANT_TYPES, grantType) ? GRANT_TYPES[grantType] : null;
  const grant = make ? make(request.form, site) : {
    type: grantType ?? '',
    siteName: null,
    user: null,
    work() {
      if (!grantType) refuse('missing_grant_type', 'The request names no grant type.');
      refuse('unsupported_grant_type', 'The site does not grant that type.');
    },
  };
  return runGrant(request, site, grant);
}

async function swapEndpoint(request, site) {
  return runGrant(request, site, sessionTicketSwap(request.form, site));
}

function addOAuthRoutes(table) {
  return table.add('POST', PATHS.token, tokenEndpoint).add('POST', PATHS.swap, swapEndpoint);
}

module.exports = {
  addOAuthRoutes,
  tokenReply,
  PATHS
};
