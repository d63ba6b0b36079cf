'use strict';
// Every request the site and the identity provider received, apart from the control interface's
// own, in arrival order, for tests to read back.

const MAX_ENTRIES = 10000;

class RequestLog {
  constructor() {
    this.entries = [];
    this.nextSeq = 1;
  }

  // Returns the entry; the dispatcher completes its site, script and status later.
  record({origin, req, url, body}) {
    const entry = {
      seq: this.nextSeq++,
      time: new Date().toISOString(),
      origin,
      method: req.method,
      url: url.pathname + url.search,
      path: url.pathname,
      query: Object.fromEntries(url.searchParams),
      host: req.headers.host || '',
      headers: {...req.headers},
      body: body.toString('utf8'),
      site: null,
      script: null,
      status: null,
    };
    this.entries.push(entry);
    if (this.entries.length > MAX_ENTRIES) this.entries.splice(0, this.entries.length - MAX_ENTRIES);
    return entry;
  }

  // filter: { origin, method, path, site, since } (since: only entries with a larger seq).
  list(filter = {}) {
    const since = Number(filter.since) || 0;
    return this.entries.filter(
        (e) => e.seq > since && (!filter.origin || e.origin === filter.origin) &&
            (!filter.method || e.method === filter.method) && (!filter.path || e.path === filter.path) &&
            (!filter.site || e.site === filter.site));
  }

  clear() { this.entries = []; }
}

module.exports = {RequestLog};
