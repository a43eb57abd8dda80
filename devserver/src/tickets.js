'use strict';
// Room tickets: the backend signs one at every login for the player's room-service user id (the
// display name), and the room service accepts a `connect` only with a ticket for that id that has
// not run out. A ticket is "<claims>.<signature>", both base64url; the claims are
// {"u": userId, "e": expiry in ms since the epoch} and the signature their HMAC-SHA256.

const crypto = require('crypto');

const MAX_TICKET_CHARS = 1024;
const MIN_SECRET_BYTES = 16;

function checkSecret(secret) {
  if (secret && Buffer.byteLength(secret) < MIN_SECRET_BYTES) {
    throw new Error(`ROOM_TICKET_SECRET must be at least ${MIN_SECRET_BYTES} bytes`);
  }
}

class RoomTickets {
  // `secret`: text of at least 16 bytes, or empty for a random one of this run.
  constructor(secret) {
    checkSecret(secret);
    this.key = secret ? Buffer.from(secret) : crypto.randomBytes(32);
  }

  sign(claims) {
    return crypto.createHmac('sha256', this.key).update(claims).digest();
  }

  issue(userId, ttlMs, now = Date.now()) {
    const claims = Buffer.from(JSON.stringify({ u: userId, e: now + ttlMs })).toString('base64url');
    return `${claims}.${this.sign(claims).toString('base64url')}`;
  }

  // Why `ticket` does not let `userId` in, or null when it does. The reason never quotes the ticket.
  refusal(ticket, userId, now = Date.now()) {
    if (typeof ticket !== 'string' || ticket === '') return 'no ticket';
    if (ticket.length > MAX_TICKET_CHARS) return 'malformed ticket';
    const parts = ticket.split('.');
    if (parts.length !== 2) return 'malformed ticket';
    const [claims, signature] = parts;
    const given = Buffer.from(signature, 'base64url');
    const expected = this.sign(claims);
    if (given.length !== expected.length || !crypto.timingSafeEqual(given, expected)) return 'bad signature';
    let c;
    try {
      c = JSON.parse(Buffer.from(claims, 'base64url').toString('utf8'));
    } catch {
      return 'malformed ticket';
    }
    if (!c || c.u !== userId) return 'ticket of another user';
    if (!Number.isFinite(c.e) || c.e <= now) return 'ticket expired';
    return null;
  }
}

module.exports = { RoomTickets, checkSecret };
