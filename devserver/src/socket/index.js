'use strict';
// Socket.IO side: every request arrives as event "req" {"en", "data"}; the handler table maps
// request codes to concern modules. A handler that refuses a request throws Refused: one error
// line, no answer.

const { Server } = require('socket.io');
const log = require('../log');
const { send, sendMalformed } = require('./reply');
const login = require('./login');
const lobby = require('./lobby');
const seating = require('./seating');
const play = require('./play');
const results = require('./results');
const chat = require('./chat');
const { Refused } = require('./check');

const heartbeat = {
  HB(ctx, socket) {
    if (ctx.cfg.answerHeartbeats) send(socket, 'HB');
  },
};

const handlers = {
  ...heartbeat,
  ...login.handlers,
  ...lobby.handlers,
  ...seating.handlers,
  ...play.handlers,
  ...results.handlers,
  ...chat.handlers,
};

function onRequest(ctx, socket, msg) {
  if (!msg || typeof msg !== 'object' || Array.isArray(msg) || typeof msg.en !== 'string') {
    log.error(`malformed request from ${socket.id}: payload is not {"en": code, ...}`);
    ctx.state.record(socket.id, null, msg === undefined ? null : msg);
    return;
  }
  const { en } = msg;
  const data = msg.data && typeof msg.data === 'object' && !Array.isArray(msg.data) ? msg.data : {};
  ctx.state.record(socket.id, en, msg);
  if (en !== 'HB') log.info(`<- ${socket.id} ${JSON.stringify(log.redact(msg))}`);

  if (ctx.cfg.dropOn && ctx.cfg.dropOn === en) {
    log.info(`dropping ${socket.id} on ${en}`);
    socket.disconnect(true);
    return;
  }
  if (ctx.cfg.malformedReplyTo && ctx.cfg.malformedReplyTo === en) {
    sendMalformed(socket, en, ctx.cfg.malformedKind);
    return;
  }
  if (!Object.hasOwn(handlers, en)) return; // codes not served here: recorded, not answered
  try {
    handlers[en](ctx, socket, data);
  } catch (e) {
    if (e instanceof Refused) log.error(`${en.slice(0, 32)} from ${socket.id} refused: ${e.message}`);
    else log.error(`handler ${en} failed: ${e.message}`);
  }
}

function attach(ctx, httpServer) {
  const io = new Server(httpServer, {
    pingInterval: ctx.cfg.pingInterval,
    pingTimeout: ctx.cfg.pingTimeout,
    maxHttpBufferSize: ctx.cfg.maxPayload,
    serveClient: false,
    cors: { origin: false },
    // The room service's server shares this http server; neither may end the other's upgrades.
    destroyUpgrade: false,
  });
  io.on('connection', (socket) => {
    log.info(`socket ${socket.id} connected`);
    socket.on('req', (msg) => onRequest(ctx, socket, msg));
    socket.on('disconnect', (reason) => log.info(`socket ${socket.id} disconnected: ${reason}`));
  });
  return io;
}

module.exports = { attach };
