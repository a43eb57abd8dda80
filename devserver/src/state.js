'use strict';
// In-memory state of the dev backend: the record of received requests and which socket each
// player's newest login is on. Accounts live in the database (store/), the tables of cash matches
// and their timers in tables.js.

const { redact } = require('./log');

const MAX_RECORDS = 10000;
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
    this.sockets = new Map(); // account id -> socket id of the newest login
    this.accountIds = new Map(); // socket id -> the account id logged in on it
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

  bindSocket(accountId, socketId) {
    const old = this.sockets.get(accountId);
    if (old !== undefined) this.accountIds.delete(old);
    const other = this.accountIds.get(socketId); // the socket logged in as someone else before
    if (other !== undefined && other !== accountId) this.sockets.delete(other);
    this.sockets.set(accountId, socketId);
    this.accountIds.set(socketId, accountId);
  }

  // The account id of the newest login on this socket, or null.
  accountIdOfSocket(socketId) {
    return this.accountIds.get(socketId) ?? null;
  }
}

module.exports = { State, MAX_RECORDS, MAX_RECORD_BYTES };
