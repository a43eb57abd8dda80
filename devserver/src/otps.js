'use strict';
// One-time passwords, kept in memory: a code of six digits per purpose ("login", "register",
// "reset") and address, issued anew on each request, good for a few minutes and a few tries, used
// once. A fixed development code (the `otp` setting) is accepted instead when one is set, and no
// code is made then. Codes never reach the log; tests read them through GET /debug/otps, which
// only a server started with --debug-otp has.

const crypto = require('crypto');

const OTP_TTL_MS = 5 * 60 * 1000;
const MAX_TRIES = 5;
const MAX_CODES = 10000; // the oldest go first

const sameText = (a, b) => {
  const x = Buffer.from(String(a));
  const y = Buffer.from(String(b));
  return x.length === y.length && crypto.timingSafeEqual(x, y);
};

class Otps {
  // `fixed()`: the development code of the moment ("" for none).
  constructor(fixed) {
    this.fixed = fixed;
    this.codes = new Map(); // "purpose|address" -> { purpose, address, code, expires, tries }
  }

  reset() {
    this.codes.clear();
  }

  // Makes a new code for `address`; the one before is void. Nothing is made while a fixed code is set.
  issue(purpose, address, now = Date.now()) {
    const key = `${purpose}|${address}`;
    this.codes.delete(key);
    if (this.fixed()) return;
    this.codes.set(key, { purpose, address, code: String(crypto.randomInt(0, 1e6)).padStart(6, '0'), expires: now + OTP_TTL_MS, tries: 0 });
    for (const k of this.codes.keys()) {
      if (this.codes.size <= MAX_CODES) break;
      this.codes.delete(k);
    }
  }

  // Whether `code` is good for `address`; a good one is used up, and so is one tried too often.
  take(purpose, address, code, now = Date.now()) {
    if (typeof code !== 'string' || code === '') return false;
    if (this.fixed()) return sameText(code, this.fixed());
    const key = `${purpose}|${address}`;
    const c = this.codes.get(key);
    if (!c || c.expires <= now) {
      this.codes.delete(key);
      return false;
    }
    if (sameText(code, c.code)) {
      this.codes.delete(key);
      return true;
    }
    c.tries += 1;
    if (c.tries >= MAX_TRIES) this.codes.delete(key);
    return false;
  }

  // What GET /debug/otps shows: the live codes.
  list(now = Date.now()) {
    return [...this.codes.values()].filter((c) => c.expires > now)
      .map(({ purpose, address, code, expires }) => ({ purpose, address, otp: code, msLeft: expires - now }));
  }
}

module.exports = { Otps, OTP_TTL_MS, MAX_TRIES };
