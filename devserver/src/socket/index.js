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
const register = require('./register');
const settings = require('./settings');
const friends = require('./friends');
const { Refused } = require('./check');
const absence = require('./absence');

const heartbeat = {
  HB(ctx, socket) {
    if (ctx.cfg.answerHeartbeats) send(socket, 'HB');
  },
};

const handlers = {
  ...heartbeat,
  ...login.handlers,
  ...register.handlers,
  ...settings.handlers,
  ...lobby.handlers,
  ...friends.handlers,
  ...seating.handlers,
  ...play.handlers,
  ...results.handlers,
  ...chat.handlers,
};

// The largest request served, well below what the transport lets through (maxHttpBufferSize):
// the longest real one, a TURNPASS of 16 balls, is about 2 KB.
const MAX_REQUEST_BYTES = 64 * 1024;

// Size of a request as JSON text; one too deep to write out counts as too large.
function requestBytes(msg) {
  try {
    return msg === undefined ? 0 : Buffer.byteLength(JSON.stringify(msg) ?? '');
  } catch {
    return Infinity;
  }
}

function onRequest(ctx, socket, msg) {
  const isEnvelope = msg && typeof msg === 'object' && !Array.isArray(msg) && typeof msg.en === 'string';
  const bytes = requestBytes(msg);
  if (bytes > MAX_REQUEST_BYTES) {
    const en = isEnvelope ? msg.en.slice(0, 32) : null;
    log.error(`request ${JSON.stringify(en)} from ${socket.id} refused: ${bytes} bytes, more than ${MAX_REQUEST_BYTES}`);
    ctx.state.recordRefused(socket.id, en, bytes);
    return;
  }
  if (!isEnvelope) {
    log.error(`malformed request from ${socket.id}: payload is not {"en": code, ...}`);
    ctx.state.record(socket.id, null, msg === undefined ? null : msg, bytes);
    return;
  }
  const { en } = msg;
  const data = msg.data && typeof msg.data === 'object' && !Array.isArray(msg.data) ? msg.data : {};
  const shown = ctx.state.record(socket.id, en, msg, bytes);
  if (en !== 'HB') log.info(`<- ${socket.id} ${log.cut(JSON.stringify(shown))}`);

  if (ctx.cfg.dropOn && ctx.cfg.dropOn === en) {
    log.info(`dropping ${socket.id} on ${en}`);
    socket.disconnect(true);
    return;
  }
  if (ctx.cfg.malformedReplyTo && ctx.cfg.malformedReplyTo === en) {
    sendMalformed(socket, en, ctx.cfg.malformedKind);
    return;
  }
  if (!Object.hasOwn(handlers, en)) return undefined; // codes not served here: recorded, not answered
  return run(ctx, socket, en, data);
}

async function run(ctx, socket, en, data) {
  try {
    await handlers[en](ctx, socket, data);
  } catch (e) {
    if (!(e instanceof Refused)) return log.error(`handler ${en} failed: ${e.message}`);
    log.error(`${en.slice(0, 32)} from ${socket.id} refused: ${e.message}`);
    if (e.reply && socket.connected) send(socket, e.reply.en, e.reply.data, e.reply.extra);
  }
  return undefined;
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
    // A socket's requests are served one after the other, so its replies keep their order even when
    // one waits for a password hash.
    let served = Promise.resolve();
    socket.on('req', (msg) => {
      served = served.then(() => onRequest(ctx, socket, msg)).catch((e) => log.error(`request from ${socket.id} failed: ${e.message}`));
    });
    socket.on('disconnect', (reason) => {
      log.info(`socket ${socket.id} disconnected: ${reason}`);
      absence.onDisconnect(ctx, socket);
    });
  });
  return io;
}

module.exports = { attach, MAX_REQUEST_BYTES };
