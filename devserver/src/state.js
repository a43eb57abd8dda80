'use strict';
// In-memory state of the dev backend: the record of received requests and the accounts.
// The tables of cash matches and their timers live beside it, in tables.js.

const crypto = require('crypto');
const { redact } = require('./log');

const MAX_RECORDS = 10000;

class State {
  constructor() {
    this.reset();
  }

  reset() {
    this.requests = [];
    this.seq = 0;
    this.accounts = new Map(); // account key -> account
    this.byId = new Map(); // account id -> account
    this.verified = new Set(); // "deviceId|contact|countryCode" proven by VOTP
    this.sockets = new Map(); // account id -> socket id of the newest login
  }

  // Every request is kept (secrets masked) so tests can check what arrived and in which order.
  record(socketId, en, payload) {
    this.seq += 1;
    this.requests.push({ seq: this.seq, at: Date.now(), socket: socketId, en, payload: redact(payload) });
    if (this.requests.length > MAX_RECORDS) this.requests.shift();
  }

  // Finds or creates the account behind a login key. Ids are fixed-length and names unique.
  account(key, init) {
    let a = this.accounts.get(key);
    if (!a) {
      const id = crypto.randomBytes(12).toString('hex');
      a = {
        _id: id,
        name: init.name || `Player${id.slice(-6)}`,
        chips: init.chips,
        image: '',
        contact: init.contact || '',
        loginType: init.loginType,
        enableMusic: true,
        enableSound: true,
        enableVibration: true,
        passwordHash: init.passwordHash || null,
      };
      this.accounts.set(key, a);
      this.byId.set(id, a);
    }
    return a;
  }

  bindSocket(accountId, socketId) {
    this.sockets.set(accountId, socketId);
  }

  accountById(id) {
    return this.byId.get(id) || null;
  }

  accountOfSocket(socketId) {
    for (const [id, sid] of this.sockets) if (sid === socketId) return this.accountById(id);
    return null;
  }
}

module.exports = { State };
