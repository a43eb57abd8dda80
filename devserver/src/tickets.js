'use strict';
// Room tickets: the backend signs one at every login for the player's room-service user id (the
// display name), and the room service accepts a `connect` only with a ticket for that id that has
// not run out. A ticket is a signed token (signer.js) with the claims {"u": userId, "e": expiry}.

const { Signer } = require('./signer');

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
    this.signer = new Signer(secret ? Buffer.from(secret) : null);
  }

  issue(userId, ttlMs, now = Date.now()) {
    return this.signer.issue({ u: userId }, ttlMs, now);
  }

  // Why `ticket` does not let `userId` in, or null when it does. The reason never quotes the ticket.
  refusal(ticket, userId, now = Date.now()) {
    const { claims, refusal } = this.signer.open(ticket, now);
    if (refusal) return refusal.replace('token', 'ticket');
    return claims.u === userId ? null : 'ticket of another user';
  }
}

module.exports = { RoomTickets, checkSecret };
