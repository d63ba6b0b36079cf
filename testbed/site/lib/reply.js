'use strict';
// A reply is a plain object { status, headers, body }: route handlers return one and the
// dispatcher sends it, so that a scripted cut can apply to any reply.

const {escapeHtml, page} = require('./html');

const HTML_HEADERS = Object.freeze({
  'Content-Type': 'text/html; charset=utf-8',
  // Login pages carry tickets; nothing may keep them.
  'Cache-Control': 'no-store',
});

function htmlReply(status, html, headers = {}) {
  return {status, headers: {...HTML_HEADERS, ...headers}, body: html};
}

function errorPage(status, title, message, headers = {}) {
  return htmlReply(
      status, page({title, body: `<h1>${escapeHtml(title)}</h1>\n<p>${escapeHtml(message)}</p>`}), headers);
}

function redirect(location, status = 302, headers = {}) {
  return {status, headers: {'Cache-Control': 'no-store', ...headers, Location: location}, body: ''};
}

function jsonReply(status, value) {
  return {
    status,
    headers: {'Content-Type': 'application/json; charset=utf-8', 'Cache-Control': 'no-store'},
    body: JSON.stringify(value),
  };
}

// cut: null, or { afterBytes } to end the connection after that many bytes of the body.
function sendReply(res, reply, cut = null) {
  const body = Buffer.isBuffer(reply.body) ? reply.body : Buffer.from(reply.body ?? '', 'utf8');
  const headers = {...reply.headers};
  if (!Object.keys(headers).some((name) => name.toLowerCase() === 'content-length')) {
    headers['Content-Length'] = body.length;
  }
  res.writeHead(reply.status, headers);
  if (cut) {
    res.write(body.subarray(0, cut.afterBytes), () => res.socket?.destroy());
    return;
  }
  res.end(body);
}

module.exports = {
  htmlReply,
  errorPage,
  redirect,
  jsonReply,
  sendReply
};
