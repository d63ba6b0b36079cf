'use strict';
// The pages of one origin: method and path to a handler. A path is exact, or has ":name"
// segments that match one segment each (given to the handler as params.name). Exact paths win
// over patterns; among patterns the first added wins.
//
// A handler is async (request, site) => reply (lib/reply.js); request holds req, url, query, form,
// cookies, params and entry (the request's record in the log).

class RouteTable {
  constructor() {
    this.exact = new Map();
    this.patterns = [];
  }

  add(method, path, handler) {
    const key = `${method} ${path}`;
    if (!path.includes('/:')) {
      if (this.exact.has(key)) throw new Error(`route ${key} is there already`);
      this.exact.set(key, handler);
    } else {
      this.patterns.push({method, segments: path.split('/'), handler});
    }
    return this;
  }

  // { handler, params }, { allowed } when the path exists for other methods only, or null.
  find(method, pathname) {
    const handler = this.exact.get(`${method} ${pathname}`);
    if (handler) return {handler, params: {}};
    const segments = pathname.split('/');
    const allowed = new Set();
    for (const [key] of this.exact) {
      const [m, p] = key.split(' ');
      if (p === pathname) allowed.add(m);
    }
    for (const route of this.patterns) {
      const params = matchSegments(route.segments, segments);
      if (!params) continue;
      if (route.method === method) return {handler: route.handler, params};
      allowed.add(route.method);
    }
    return allowed.size ? {allowed: [...allowed]} : null;
  }
}

function matchSegments(pattern, segments) {
  if (pattern.length !== segments.length) return null;
  const params = {};
  for (let i = 0; i < pattern.length; i++) {
    if (pattern[i].startsWith(':')) {
      if (!segments[i]) return null;
      try {
        params[pattern[i].slice(1)] = decodeURIComponent(segments[i]);
      } catch {
        return null;
      }
    } else if (pattern[i] !== segments[i]) {
      return null;
    }
  }
  return params;
}

module.exports = {RouteTable};
