'use strict';
// Cookies of the site and of the identity provider. Browsers keep cookies per host, not per port,
// so the two origins use different cookie names.

function parseCookies(header) {
  const cookies = new Map();
  for (const part of (header || '').split(';')) {
    const at = part.indexOf('=');
    if (at <= 0) continue;
    const name = part.slice(0, at).trim();
    if (!cookies.has(name)) cookies.set(name, part.slice(at + 1).trim());
  }
  return cookies;
}

function sessionCookie(name, value) { return `${name}=${value}; Path=/; Secure; HttpOnly; SameSite=Lax`; }

module.exports = {
  parseCookies,
  sessionCookie
};
