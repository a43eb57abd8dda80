'use strict';
// Sending "res" replies, with the test switch that breaks a chosen reply on purpose.

const log = require('../log');

function send(socket, en, data, extra) {
  const msg = { en };
  if (data !== undefined) msg.data = data;
  if (extra) Object.assign(msg, extra);
  socket.emit('res', msg);
  if (en !== 'HB') log.info(`-> ${socket.id} ${log.cut(JSON.stringify(log.redact(msg)))}`);
}

// The connected socket of a player's newest login, or null while the player is away.
function socketOf(ctx, uid) {
  const sid = ctx.state.sockets.get(uid);
  const socket = sid === undefined ? undefined : ctx.io.sockets.sockets.get(sid);
  return socket && socket.connected ? socket : null;
}

// Sends to a player wherever it is logged in now; a player away misses it (as the client would).
function sendTo(ctx, uid, en, data, extra) {
  const socket = socketOf(ctx, uid);
  if (socket) send(socket, en, data, extra);
  return socket !== null;
}

// Sends the broken form of a reply: a raw packet that is not valid Socket.IO, a payload that is a
// string of broken JSON, or a bare number.
function sendMalformed(socket, en, kind) {
  log.info(`-> ${socket.id} malformed (${kind}) reply to ${en}`);
  switch (kind) {
    case 'string':
      socket.emit('res', `{"en":"${en}","data":{`);
      break;
    case 'number':
      socket.emit('res', 42);
      break;
    default:
      // Engine.IO message packet carrying a truncated Socket.IO event.
      socket.conn.write(`2["res",{"en":"${en}"`);
      break;
  }
}

module.exports = { send, sendTo, socketOf, sendMalformed };
