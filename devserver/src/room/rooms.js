'use strict';
// Rooms, their actors and the two keep times: an inactive actor is kept for the room's player
// keep time, a room without an active actor for its empty-room time. Timers are cleared as soon
// as they stop mattering and never hold the process open.

const log = require('../log');
const { typedEquals } = require('./values');

// Bounds that keep one client from holding the service's memory: keep times, the rooms a user
// has created that are still open, and the rooms in all.
const MAX_PLAYER_TTL_MS = 300000; // also what "forever" (-1) means
const MAX_EMPTY_ROOM_TTL_MS = 300000;
const MAX_ROOMS_PER_USER = 4;
const MAX_ROOMS = 1000;

class Actor {
  constructor(actorNr, userId, conn) {
    this.actorNr = actorNr;
    this.userId = userId;
    this.conn = conn; // null while inactive
    this.timer = null; // removal of an inactive actor
  }

  get active() {
    return this.conn !== null;
  }
}

class Room {
  constructor(name, props, lobbyProps, options, creator) {
    this.name = name;
    this.creator = creator; // userId
    this.props = props; // [[key, typed], ...] in the creator's order
    this.lobbyProps = lobbyProps;
    this.maxPlayers = options.maxPlayers;
    this.playerTtl = options.playerTtl;
    this.emptyRoomTtl = options.emptyRoomTtl;
    this.publishUserId = options.publishUserId;
    this.visible = options.visible;
    this.open = options.open;
    this.actors = new Map(); // actorNr -> Actor, in joining order
    this.lastActorNr = 0;
    this.emptyTimer = null;
  }

  activeActors() {
    return [...this.actors.values()].filter((a) => a.active);
  }

  actorOf(userId) {
    for (const a of this.actors.values()) if (a.userId === userId) return a;
    return null;
  }

  lobbyValue(key) {
    if (!this.lobbyProps.includes(key)) return undefined;
    const entry = this.props.find(([k]) => k === key);
    return entry ? entry[1] : undefined;
  }

  actorView(a, showUserIds = this.publishUserId) {
    return { actorNr: a.actorNr, userId: showUserIds ? a.userId : '', active: a.active };
  }

  // The room as one receiver sees it.
  view(myActorNr) {
    return {
      name: this.name,
      props: this.props,
      lobbyProps: this.lobbyProps,
      maxPlayers: this.maxPlayers,
      playerTtl: this.playerTtl,
      emptyRoomTtl: this.emptyRoomTtl,
      open: this.open,
      visible: this.visible,
      actors: [...this.actors.values()].map((a) => this.actorView(a)),
      myActorNr,
    };
  }
}

function send(conn, cb, fields) {
  conn.socket.emit('cb', { cb, ...fields });
}

class Rooms {
  // cfg is read live: POST /debug/config may change the keep-time cap at any time.
  constructor(cfg) {
    this.cfg = cfg;
    this.rooms = new Map(); // name -> Room, in creation order
    this.lastGenerated = 0;
  }

  get(name) {
    return this.rooms.get(name);
  }

  freeName() {
    let name;
    do {
      this.lastGenerated += 1;
      name = `room-${this.lastGenerated}`;
    } while (this.rooms.has(name));
    return name;
  }

  create(name, props, lobbyProps, options, creator) {
    const room = new Room(name, props, lobbyProps, options, creator);
    this.rooms.set(name, room);
    return room;
  }

  count() {
    return this.rooms.size;
  }

  // Rooms still open that `userId` created.
  createdBy(userId) {
    let n = 0;
    for (const room of this.rooms.values()) if (room.creator === userId) n += 1;
    return n;
  }

  // The first room in creation order that takes this user and holds every expected lobby value.
  findRandom(userId, expected) {
    for (const room of this.rooms.values()) {
      if (!room.open || !room.visible || room.actors.size >= room.maxPlayers) continue;
      if (room.actorOf(userId)) continue;
      const matches = expected.every(([key, want]) => {
        const have = room.lobbyValue(key);
        return have !== undefined && typedEquals(have, want);
      });
      if (matches) return room;
    }
    return null;
  }

  // Keep time of an inactive actor, after the test cap; "forever" is the longest keep time.
  effectiveTtl(room) {
    const ttl = room.playerTtl < 0 ? MAX_PLAYER_TTL_MS : room.playerTtl;
    const cap = this.cfg.roomPlayerTtlCap;
    return cap === null || cap === undefined ? ttl : Math.min(ttl, cap);
  }

  // Puts conn into room as a new actor; the others hear of it.
  addActor(room, conn) {
    room.lastActorNr += 1;
    const actor = new Actor(room.lastActorNr, conn.userId, conn);
    for (const other of room.activeActors()) send(other.conn, 'playerEntered', { actor: room.actorView(actor) });
    room.actors.set(actor.actorNr, actor);
    this.bind(room, actor, conn);
    return actor;
  }

  // Makes an existing actor active on conn; the others hear it returned.
  reactivate(room, actor, conn) {
    clearTimeout(actor.timer);
    actor.timer = null;
    const others = room.activeActors().filter((a) => a !== actor);
    this.bind(room, actor, conn);
    for (const other of others) send(other.conn, 'playerReturned', { actorNr: actor.actorNr });
  }

  bind(room, actor, conn) {
    actor.conn = conn;
    conn.room = room;
    conn.actor = actor;
    clearTimeout(room.emptyTimer);
    room.emptyTimer = null;
  }

  // conn's actor leaves: removed at once when forGood or the keep time is 0, else inactive.
  release(conn, forGood) {
    const { room, actor } = conn;
    if (!room || !actor) return;
    conn.room = null;
    conn.actor = null;
    actor.conn = null;
    const ttl = forGood ? 0 : this.effectiveTtl(room);
    if (ttl === 0) {
      room.actors.delete(actor.actorNr);
    } else if (ttl > 0) {
      actor.timer = setTimeout(() => this.expire(room, actor), ttl);
      actor.timer.unref();
    }
    this.tellLeft(room, actor, ttl !== 0);
    this.checkEmpty(room);
  }

  expire(room, actor) {
    actor.timer = null;
    if (this.rooms.get(room.name) !== room || room.actors.get(actor.actorNr) !== actor || actor.active) return;
    room.actors.delete(actor.actorNr);
    log.info(`room ${JSON.stringify(room.name)}: actor ${actor.actorNr} removed after its keep time`);
    this.tellLeft(room, actor, false);
  }

  tellLeft(room, actor, inactive) {
    const userId = room.publishUserId ? actor.userId : '';
    for (const other of room.activeActors()) send(other.conn, 'playerLeft', { actorNr: actor.actorNr, userId, inactive });
  }

  checkEmpty(room) {
    if (room.activeActors().length > 0 || room.emptyTimer) return;
    if (room.emptyRoomTtl === 0) {
      this.close(room, 'empty');
      return;
    }
    room.emptyTimer = setTimeout(() => {
      room.emptyTimer = null;
      if (this.rooms.get(room.name) === room && room.activeActors().length === 0) this.close(room, 'empty');
    }, room.emptyRoomTtl);
    room.emptyTimer.unref();
  }

  close(room, why) {
    clearTimeout(room.emptyTimer);
    room.emptyTimer = null;
    for (const a of room.actors.values()) {
      clearTimeout(a.timer);
      a.timer = null;
      if (a.conn) {
        a.conn.room = null;
        a.conn.actor = null;
        a.conn = null;
      }
    }
    room.actors.clear();
    if (this.rooms.get(room.name) === room) this.rooms.delete(room.name);
    log.info(`room ${JSON.stringify(room.name)} closed (${why})`);
  }

  closeAll(why) {
    const all = [...this.rooms.values()];
    for (const room of all) this.close(room, why);
    return all.length;
  }

  // What GET /debug/rooms shows: every room and actor, user ids included.
  list() {
    return [...this.rooms.values()].map((room) => {
      const { myActorNr, ...rest } = room.view(undefined);
      return { ...rest, actors: [...room.actors.values()].map((a) => room.actorView(a, true)) };
    });
  }
}

module.exports = { Rooms, send, MAX_PLAYER_TTL_MS, MAX_EMPTY_ROOM_TTL_MS, MAX_ROOMS_PER_USER, MAX_ROOMS };
