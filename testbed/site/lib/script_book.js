'use strict';
// Scripted behaviour: a test names the requests it means (origin, method, path, query values) and
// what they get instead of the page: a reply of its own, a delay, a cut connection, or a mix
// (a delay before the reply, a cut after part of it). The newest matching script wins; a script
// with "times" lapses after that many requests.
//
//   {
//     "match": { "origin": "site"|"idp"|"untrusted", "method": "GET", "path": "/x", "query": { "k": "v" } },
//     "delayMs": 2000,
//     "reply": { "status": 500, "headers": { "X": "y" }, "body": "text" | "bodyBase64": "..." },
//     "cut": true,                  cut the connection instead of replying
//     "cutAfterBytes": 100,         or send the headers and this much of the body, then cut
//     "times": 1
//   }
// Without "reply" the request gets its normal page (after the delay, and cut if asked).

const ORIGINS = new Set(['site', 'idp', 'untrusted']);
const SCRIPT_KEYS = new Set(['match', 'delayMs', 'reply', 'cut', 'cutAfterBytes', 'times']);
const MATCH_KEYS = new Set(['origin', 'method', 'path', 'query']);
const REPLY_KEYS = new Set(['status', 'headers', 'body', 'bodyBase64']);
const MAX_DELAY_MS = 10 * 60 * 1000;

class ScriptError extends Error {}

// allowed: the keys the object may have, or null for any.
function checkKeys(object, allowed, what) {
  if (typeof object !== 'object' || object === null || Array.isArray(object)) {
    throw new ScriptError(`${what} must be an object`);
  }
  if (!allowed) return;
  for (const key of Object.keys(object)) {
    if (!allowed.has(key)) throw new ScriptError(`${what} has no key "${key}"`);
  }
}

function isCount(value, max = Number.MAX_SAFE_INTEGER) {
  return Number.isInteger(value) && value >= 0 && value <= max;
}

function validate(asked) {
  checkKeys(asked, SCRIPT_KEYS, 'a script');
  const match = asked.match ?? {};
  checkKeys(match, MATCH_KEYS, '"match"');
  if (match.origin !== undefined && !ORIGINS.has(match.origin)) {
    throw new ScriptError(`unknown origin "${match.origin}"`);
  }
  for (const key of ['method', 'path']) {
    if (match[key] !== undefined && typeof match[key] !== 'string') {
      throw new ScriptError(`"match.${key}" must be text`);
    }
  }
  if (match.query !== undefined) {
    checkKeys(match.query, null, '"match.query"');
    for (const value of Object.values(match.query)) {
      if (typeof value !== 'string') throw new ScriptError('"match.query" values must be text');
    }
  }
  if (asked.delayMs !== undefined && !isCount(asked.delayMs, MAX_DELAY_MS)) {
    throw new ScriptError(`"delayMs" must be a whole number of milliseconds up to ${MAX_DELAY_MS}`);
  }
  if (asked.times !== undefined && (!isCount(asked.times) || asked.times === 0)) {
    throw new ScriptError('"times" must be a positive whole number');
  }
  if (asked.cut !== undefined && typeof asked.cut !== 'boolean') {
    throw new ScriptError('"cut" must be true or false');
  }
  if (asked.cutAfterBytes !== undefined && !isCount(asked.cutAfterBytes)) {
    throw new ScriptError('"cutAfterBytes" must be a whole number');
  }
  if (asked.cut && asked.cutAfterBytes !== undefined) {
    throw new ScriptError('"cut" and "cutAfterBytes" exclude each other');
  }
  let reply = null;
  if (asked.reply !== undefined) {
    checkKeys(asked.reply, REPLY_KEYS, '"reply"');
    const {status = 200, headers = {}, body, bodyBase64} = asked.reply;
    if (!Number.isInteger(status) || status < 100 || status > 999) {
      throw new ScriptError('"reply.status" must be an HTTP status');
    }
    checkKeys(headers, null, '"reply.headers"');
    for (const value of Object.values(headers)) {
      if (typeof value !== 'string') throw new ScriptError('"reply.headers" values must be text');
    }
    if (body !== undefined && bodyBase64 !== undefined) {
      throw new ScriptError('"body" and "bodyBase64" exclude each other');
    }
    if (body !== undefined && typeof body !== 'string') throw new ScriptError('"reply.body" must be text');
    if (bodyBase64 !== undefined && typeof bodyBase64 !== 'string') {
      throw new ScriptError('"reply.bodyBase64" must be text');
    }
    reply = {
      status,
      headers: {'Cache-Control': 'no-store', ...headers},
      body: bodyBase64 !== undefined ? Buffer.from(bodyBase64, 'base64') : body ?? '',
    };
  }
  if (!reply && !asked.cut && asked.cutAfterBytes === undefined && asked.delayMs === undefined) {
    throw new ScriptError('a script needs a reply, a delay or a cut');
  }
  return {
    match: {
      origin: match.origin ?? null,
      method: match.method?.toUpperCase() ?? null,
      path: match.path ?? null,
      query: match.query ?? {},
    },
    delayMs: asked.delayMs ?? 0,
    reply,
    cut: asked.cut === true,
    cutAfterBytes: asked.cutAfterBytes ?? null,
    times: asked.times ?? null,
    used: 0,
  };
}

class ScriptBook {
  constructor() {
    this.scripts = [];
    this.nextId = 1;
  }

  // Throws a ScriptError for a script that is not understood. Returns the script with its id.
  add(asked) {
    const script = {id: String(this.nextId++), ...validate(asked)};
    this.scripts.unshift(script);
    return script;
  }

  // The script for this request, counted as used, or null.
  take(origin, method, url) {
    const script = this.scripts.find((s) => matches(s.match, origin, method, url));
    if (!script) return null;
    script.used++;
    if (script.times !== null && script.used >= script.times) this.remove(script.id);
    return script;
  }

  remove(id) {
    const before = this.scripts.length;
    this.scripts = this.scripts.filter((s) => s.id !== id);
    return this.scripts.length !== before;
  }

  list() {
    return this.scripts.map(
        ({reply, ...rest}) => ({
          ...rest,
          reply: reply && {status: reply.status, headers: reply.headers, bodyBytes: reply.body.length},
        }));
  }

  clear() { this.scripts = []; }
}

function matches(match, origin, method, url) {
  if (match.origin && match.origin !== origin) return false;
  if (match.method && match.method !== method) return false;
  if (match.path !== null && match.path !== url.pathname) return false;
  return Object.entries(match.query).every(([name, value]) => url.searchParams.get(name) === value);
}

module.exports = {
  ScriptBook,
  ScriptError
};
