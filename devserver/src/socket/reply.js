'use strict';
// Sending "res" replies, with the test switch that breaks a chosen reply on purpose.

const log = require('../log');

function send(socket, en, data, extra) {
  const msg = { en };
  if (data !== undefined) msg.data = data;
  if (extra) Object.assign(msg, extra);
  socket.emit('res', msg);
  if (en !== 'HB') log.info(`-> ${socket.id} ${JSON.stringify(log.redact(msg))}`);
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

module.exports = { send, sendMalformed };
