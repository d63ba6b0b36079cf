'use strict';
// Records under random ids that lapse after a while: sessions, sign-ins under way, one-time codes.

const crypto = require('node:crypto');

const SWEEP_SIZE = 1000;

class ExpiringStore {
  constructor(lifetimeMs) {
    this.lifetimeMs = lifetimeMs;
    this.records = new Map();
  }

  put(value) {
    if (this.records.size >= SWEEP_SIZE) this.sweep();
    const id = crypto.randomBytes(18).toString('base64url');
    this.records.set(id, {value, expires: Date.now() + this.lifetimeMs});
    return id;
  }

  // put() under an id that the caller chose (one already random, such as a SAML message id).
  set(id, value) {
    if (this.records.size >= SWEEP_SIZE) this.sweep();
    this.records.set(id, {value, expires: Date.now() + this.lifetimeMs});
  }

  get(id) {
    const record = typeof id === 'string' ? this.records.get(id) : undefined;
    if (!record) return undefined;
    if (record.expires <= Date.now()) {
      this.records.delete(id);
      return undefined;
    }
    return record.value;
  }

  // get() that also removes the record: for what may be used once.
  take(id) {
    const value = this.get(id);
    if (value !== undefined) this.records.delete(id);
    return value;
  }

  clear() { this.records.clear(); }

  sweep() {
    const now = Date.now();
    for (const [id, record] of this.records) {
      if (record.expires <= now) this.records.delete(id);
    }
  }
}

module.exports = {ExpiringStore};
