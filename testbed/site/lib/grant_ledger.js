'use strict';
// What the OAuth endpoints did, per site: every grant request with its outcome, so that a test can
// read back how many grants a site had (one, when sixteen processes needed a token at once), and
// the refresh tokens that were spent, so that a second use is told apart from a token never issued.
//
// A grant: { seq (of the request in the request log), time, type ("refresh_token", "password",
// "sk"), user, granted, error, outcome }; outcome is "granted", "refused" or "abandoned" (the client
// went away before the site worked the grant).

const MAX_GRANTS_PER_SITE = 1000;

class GrantLedger {
  constructor() {
    this.bySite = new Map();
    this.spent = new Map();
  }

  // siteName: null when the request named no site the site knows.
  record(siteName, grant) {
    const key = siteName ?? '';
    if (!this.bySite.has(key)) this.bySite.set(key, []);
    const grants = this.bySite.get(key);
    grants.push(grant);
    if (grants.length > MAX_GRANTS_PER_SITE) grants.splice(0, grants.length - MAX_GRANTS_PER_SITE);
    return grant;
  }

  list(siteName) { return this.bySite.get(siteName ?? '') ?? []; }

  // A refresh token that a grant used up, with the record it had.
  spend(token, record) { this.spent.set(token, {...record, spentAt: Date.now()}); }

  spentRecord(token) { return this.spent.get(token); }

  clear() {
    this.bySite.clear();
    this.spent.clear();
  }
}

module.exports = {GrantLedger};
