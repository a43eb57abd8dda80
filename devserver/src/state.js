'use strict';
// In-memory state of the dev backend: the record of received requests and the accounts.
// The tables of cash matches and their timers live beside it, in tables.js.

const crypto = require('crypto');
const { redact } = require('./log');

const MAX_RECORDS = 10000;
const MAX_NAME_CHARS = 56; // room user ids have at most 64, room for a number after a taken name
// The record is kept in memory for the tests; it is bounded in bytes as well as in entries.
const MAX_RECORD_BYTES = 4 * 1024 * 1024;

class State {
  constructor() {
    this.reset();
  }

  reset() {
    this.requests = [];
    this.recordBytes = 0;
    this.seq = 0;
    this.accounts = new Map(); // account key -> account
    this.names = new Set(); // display names in use
    this.byId = new Map(); // account id -> account
    this.verified = new Set(); // "deviceId|contact|countryCode" proven by VOTP
    this.sockets = new Map(); // account id -> socket id of the newest login
  }

  // Every request is kept (secrets masked) so tests can check what arrived and in which order;
  // the oldest go first once the record is full. `bytes`: the request's size as JSON text.
  // Returns the masked payload.
  record(socketId, en, payload, bytes = Buffer.byteLength(JSON.stringify(payload) ?? '')) {
    const shown = redact(payload);
    this.keep({ socket: socketId, en, payload: shown, bytes });
    return shown;
  }

  // A request too large to keep: its code and size only.
  recordRefused(socketId, en, bytes) {
    this.keep({ socket: socketId, en, payload: null, bytes, refused: 'too large' });
  }

  keep(entry) {
    this.seq += 1;
    this.requests.push({ seq: this.seq, at: Date.now(), ...entry });
    this.recordBytes += entry.payload === null ? 0 : entry.bytes;
    while (this.requests.length > MAX_RECORDS || this.recordBytes > MAX_RECORD_BYTES) {
      const old = this.requests.shift();
      this.recordBytes -= old.payload === null ? 0 : old.bytes;
    }
  }

  // Finds or creates the account behind a login key. Ids are fixed-length and names unique.
  account(key, init) {
    let a = this.accounts.get(key);
    if (!a) {
      const id = crypto.randomBytes(12).toString('hex');
      a = {
        _id: id,
        name: this.uniqueName(init.name || `Player${id.slice(-6)}`),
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

  // The display name is the player's user id at the room service, whose room ticket is signed for
  // it: two accounts must never share one. A taken name gets a number; every name fits a user id.
  uniqueName(wanted) {
    const base = Array.from(wanted).slice(0, MAX_NAME_CHARS).join('');
    let name = base;
    for (let n = 2; this.names.has(name); n++) name = `${base} ${n}`;
    this.names.add(name);
    return name;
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

module.exports = { State, MAX_RECORDS, MAX_RECORD_BYTES };
