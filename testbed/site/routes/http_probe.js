'use strict';
// Pages that show what an HTTP client sent and how it copes with answers, under /probe/. Each
// takes GET and POST (and the echo any method the route table knows).
//
//   /probe/echo, /probe/p.php       JSON { method, path, query, headers, body } of the request
//   /probe/redirect/STATUS?to=URL   STATUS (301, 302, 303, 307, 308) with Location: URL as given
//   /probe/chain/N                  302 to /probe/chain/N-1 ... and /probe/chain/0 echoes
//   /probe/status/CODE              CODE with the text "status CODE"
//   /probe/auth                     401 with a Basic challenge unless Authorization came; then echo
//   /probe/big?bytes=N              N bytes (at most 64 MiB) of bigBody(N)
//   /probe/utf8                     utf8Body(): multi-byte characters across 2048 and 8192 bytes
//
// Slow, late and cut replies come from the control interface's scripts.

const {jsonReply, redirect} = require('../lib/reply');

const REDIRECTS = new Set([301, 302, 303, 307, 308]);
const MAX_BIG_BYTES = 64 << 20;
const PATTERN = '0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ<>&"\'\n';

function echo(request) {
  return jsonReply(200, {
    method: request.req.method,
    path: request.url.pathname,
    query: Object.fromEntries(request.query),
    headers: request.req.headers,
    body: request.body.toString('utf8'),
  });
}

// Byte i of the big reply is PATTERN[i % PATTERN.length].
function bigBody(bytes) {
  const unit = Buffer.from(PATTERN, 'ascii');
  const body = Buffer.alloc(bytes);
  for (let at = 0; at < bytes; at += unit.length) unit.copy(body, at, 0, Math.min(unit.length, bytes - at));
  return body;
}

// "x" * 2047, "€", "y" * 6141, "€", "z": each euro sign's three bytes straddle a read boundary.
function utf8Body() { return 'x'.repeat(2047) + '\u20ac' + 'y'.repeat(6141) + '\u20ac' + 'z'; }

const text = (status, body) => ({status, headers: {'Content-Type': 'text/plain; charset=utf-8'}, body});

async function redirectTo(request) {
  const status = Number(request.params.status);
  const to = request.query.get('to');
  if (!REDIRECTS.has(status) || !to) return text(400, 'a redirect needs a status of 301 to 308 and ?to=');
  return redirect(to, status);
}

async function chain(request) {
  const left = Number(request.params.n);
  if (!Number.isInteger(left) || left < 0) return text(400, 'not a count');
  return left === 0 ? echo(request) : redirect(`/probe/chain/${left - 1}`, 302);
}

async function status(request) {
  const code = Number(request.params.code);
  if (!Number.isInteger(code) || code < 200 || code > 599) return text(400, 'not a status');
  return text(code, `status ${code}`);
}

async function auth(request) {
  if (request.req.headers.authorization) return echo(request);
  return {status: 401, headers: {'WWW-Authenticate': 'Basic realm="probe"', 'Content-Type': 'text/plain'},
          body: 'who are you'};
}

async function big(request) {
  const bytes = Number(request.query.get('bytes'));
  if (!Number.isInteger(bytes) || bytes < 0 || bytes > MAX_BIG_BYTES) return text(400, 'bytes: 0 to 64 MiB');
  return {status: 200, headers: {'Content-Type': 'application/octet-stream'}, body: bigBody(bytes)};
}

async function utf8() { return text(200, utf8Body()); }

function addHttpProbeRoutes(table) {
  const routes = [
    ['/probe/echo', async (request) => echo(request)],
    ['/probe/p.php', async (request) => echo(request)],
    ['/probe/redirect/:status', redirectTo],
    ['/probe/chain/:n', chain],
    ['/probe/status/:code', status],
    ['/probe/auth', auth],
    ['/probe/big', big],
    ['/probe/utf8', utf8],
  ];
  for (const [path, handler] of routes) {
    for (const method of ['GET', 'POST']) table.add(method, path, handler);
  }
  for (const method of ['PUT', 'DELETE']) table.add(method, '/probe/echo', async (request) => echo(request));
  return table;
}

module.exports = {addHttpProbeRoutes, bigBody, utf8Body};
