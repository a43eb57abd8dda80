'use strict';
// Registrations waiting for the proof of their mobile number, kept in memory like the one-time
// passwords that prove them, and for as long.

const { OTP_TTL_MS } = require('./otps');

const MAX_WAITING = 1000; // the oldest go first

class Registrations {
  constructor() {
    this.byMobile = new Map(); // mobile number -> { fn, ln, ue, password, expires }
  }

  reset() {
    this.byMobile.clear();
  }

  // Keeps `reg` for its number, in place of one waiting before.
  add(mobileNo, reg, now = Date.now()) {
    this.byMobile.delete(mobileNo);
    this.byMobile.set(mobileNo, { ...reg, expires: now + OTP_TTL_MS });
    for (const k of this.byMobile.keys()) {
      if (this.byMobile.size <= MAX_WAITING) break;
      this.byMobile.delete(k);
    }
  }

  // The registration waiting for `mobileNo`, or null.
  get(mobileNo, now = Date.now()) {
    const reg = this.byMobile.get(mobileNo);
    if (reg && reg.expires > now) return reg;
    this.byMobile.delete(mobileNo);
    return null;
  }

  remove(mobileNo) {
    this.byMobile.delete(mobileNo);
  }
}

module.exports = { Registrations };
