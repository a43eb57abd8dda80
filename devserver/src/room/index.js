'use strict';
// The room service: a second Socket.IO server on the backend's port, path "/room/". Clients send
// event "op" {"op": NAME, ...} and get event "cb" {"cb": NAME, ...}. See ROOM.md for the wire.

const { Server } = require('socket.io');
const log = require('../log');
const { OpError, AuthRefused, isPlainObject, jsonBytes } = require('./values');
const { Rooms, send } = require('./rooms');
const { ops } = require('./ops');

// Above the largest event payload (256 KiB) so that one too big is answered, not cut off.
const MAX_MESSAGE_BYTES = 1024 * 1024;

class RoomService {
  // `tickets`: the backend's room tickets, which `connect` must present.
  constructor(cfg, tickets) {
    this.tickets = tickets;
    this.rooms = new Rooms(cfg);
    this.users = new Map(); // userId -> connection of the newest connect
    this.io = null;
    this.closed = false;
  }

  attach(httpServer, cfg) {
    this.io = new Server(httpServer, {
      path: '/room/',
      pingInterval: cfg.pingInterval,
      pingTimeout: cfg.pingTimeout,
      maxHttpBufferSize: MAX_MESSAGE_BYTES,
      serveClient: false,
      cors: { origin: false },
      // The backend's server shares this http server; neither may end the other's upgrades.
      destroyUpgrade: false,
    });
    this.io.on('connection', (socket) => {
      const conn = { socket, userId: null, room: null, actor: null };
      log.info(`room socket ${socket.id} connected`);
      socket.on('op', (msg) => this.onOp(conn, msg));
      socket.onAny((event) => {
        if (event !== 'op') log.error(`room socket ${socket.id}: unknown event ignored`);
      });
      socket.on('disconnect', (reason) => {
        log.info(`room socket ${socket.id} disconnected: ${reason}`);
        if (!this.closed) this.detach(conn);
      });
    });
    return this;
  }

  onOp(conn, msg) {
    const name = isPlainObject(msg) && typeof msg.op === 'string' ? msg.op : null;
    const shownName = JSON.stringify(name === null ? null : name.slice(0, 64));
    const userBefore = conn.userId;
    const roomBefore = conn.room ? conn.room.name : null;
    let outcome;
    let refused = null;
    try {
      if (name === null) throw new OpError('an op must be an object {"op": NAME, ...}');
      if (!Object.hasOwn(ops, name)) throw new OpError('unknown op');
      if (name !== 'connect' && conn.userId === null) throw new OpError('connect first');
      outcome = ops[name](this, conn, msg);
    } catch (e) {
      refused = e instanceof OpError ? e.message : 'internal error';
      if (!(e instanceof OpError)) log.error(`room op ${shownName} failed: ${e.message}`);
      if (e instanceof AuthRefused) {
        send(conn, 'disconnected', { cause: 'InvalidAuthentication' });
        conn.socket.disconnect(true);
      } else {
        send(conn, 'error', { op: name, message: refused });
      }
    }
    // Names, sizes and outcomes only: payloads and authParams stay out of the log.
    const user = conn.userId ?? userBefore;
    const room = conn.room ? conn.room.name : roomBefore;
    const line = `room op ${shownName} user=${JSON.stringify(user)} `
      + `room=${JSON.stringify(room)} bytes=${jsonBytes(msg)}`;
    if (refused !== null) log.error(`${line} refused: ${refused}`);
    else log.info(`${line} -> ${outcome}`);
  }

  // conn's actor leaves its room at once, as after a keep time of 0; conn hears "leftRoom".
  leaveForGood(conn) {
    if (!conn.room) return;
    this.rooms.release(conn, true);
    send(conn, 'leftRoom', {});
  }

  // conn stops being the user's connection; its actor is treated as dropped.
  detach(conn) {
    this.rooms.release(conn, false);
    if (conn.userId !== null && this.users.get(conn.userId) === conn) this.users.delete(conn.userId);
    conn.userId = null;
  }

  // An actor active on another socket moves to a new one: that socket is told and closed.
  takeOverActor(actor) {
    const old = actor.conn;
    old.room = null;
    old.actor = null;
    actor.conn = null;
    send(old, 'disconnected', { cause: 'TakenOver' });
    this.detach(old);
    old.socket.disconnect(true);
  }

  // POST /debug/room-drop: the user's socket goes as a lost connection would.
  dropUser(userId) {
    const conn = this.users.get(userId);
    if (!conn) return 0;
    this.detach(conn);
    conn.socket.conn.close();
    return 1;
  }

  list() {
    return this.rooms.list();
  }

  closeAll() {
    return this.rooms.closeAll('reset');
  }

  close() {
    this.closed = true;
    this.rooms.closeAll('shutdown');
    this.users.clear();
    return this.io.close();
  }
}

function attach(ctx, httpServer) {
  return new RoomService(ctx.cfg, ctx.tickets).attach(httpServer, ctx.cfg);
}

module.exports = { attach, RoomService };
