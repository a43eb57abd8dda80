'use strict';
// The ops of the room wire. Each handler checks every field before it changes anything; a
// refused op throws OpError and the dispatcher answers "error". A handler returns a short
// outcome for the log line.

const { OpError, AuthRefused, isPlainObject, parseTyped, jsonBytes, MAX_PAYLOAD_BYTES } = require('./values');
const { send, MAX_PLAYER_TTL_MS, MAX_EMPTY_ROOM_TTL_MS, MAX_ROOMS_PER_USER, MAX_ROOMS } = require('./rooms');

const MAX_NAME_CHARS = 64;
// Room properties and their lobby keys, as JSON text: room for every typed value at its limits;
// the game's own take about 200 bytes.
const MAX_PROPS_BYTES = 128 * 1024;

function chars(s) {
  return Array.from(s).length;
}

function isName(x) {
  return typeof x === 'string' && chars(x) >= 1 && chars(x) <= MAX_NAME_CHARS;
}

function intIn(x, min, max, where) {
  if (!Number.isInteger(x) || x < min || x > max) throw new OpError(`${where} must be an integer from ${min} to ${max}`);
  return x;
}

function bool(x, where) {
  if (typeof x !== 'boolean') throw new OpError(`${where} must be true or false`);
  return x;
}

function needRoom(conn) {
  if (!conn.room) throw new OpError('not in a room');
  return conn.room;
}

function joined(conn) {
  send(conn, 'joinedRoom', { room: conn.room.view(conn.actor.actorNr) });
}

function parseCreate(msg) {
  if (!Array.isArray(msg.props)) throw new OpError('props must be a list of [key, typed value]');
  const seen = new Set();
  const props = msg.props.map((entry, i) => {
    if (!Array.isArray(entry) || entry.length !== 2 || typeof entry[0] !== 'string') {
      throw new OpError(`props[${i}] must be [key, typed value]`);
    }
    if (seen.has(entry[0])) throw new OpError(`props[${i}] repeats a key`);
    seen.add(entry[0]);
    return [entry[0], parseTyped(entry[1], `props[${i}]`)];
  });
  if (!Array.isArray(msg.lobbyProps) || !msg.lobbyProps.every((k) => typeof k === 'string')) {
    throw new OpError('lobbyProps must be a list of keys');
  }
  if (jsonBytes(props) + jsonBytes(msg.lobbyProps) > MAX_PROPS_BYTES) {
    throw new OpError(`props and lobbyProps are larger than ${MAX_PROPS_BYTES} bytes`);
  }
  const o = msg.options;
  if (!isPlainObject(o)) throw new OpError('options must be an object');
  const options = {
    maxPlayers: intIn(o.maxPlayers, 1, 16, 'options.maxPlayers'),
    playerTtl: intIn(o.playerTtl, -1, MAX_PLAYER_TTL_MS, 'options.playerTtl'),
    emptyRoomTtl: intIn(o.emptyRoomTtl, 0, MAX_EMPTY_ROOM_TTL_MS, 'options.emptyRoomTtl'),
    publishUserId: bool(o.publishUserId, 'options.publishUserId'),
    visible: bool(o.visible, 'options.visible'),
    open: bool(o.open, 'options.open'),
  };
  const name = msg.name === undefined || msg.name === null ? null : msg.name;
  if (name !== null && !isName(name)) throw new OpError(`name must be 1 to ${MAX_NAME_CHARS} characters`);
  return { props, lobbyProps: [...msg.lobbyProps], options, name };
}

const ops = {
  connect(svc, conn, msg) {
    if (conn.userId !== null) throw new OpError('already connected');
    if (!isName(msg.userId)) throw new AuthRefused(`userId must be 1 to ${MAX_NAME_CHARS} characters`);
    if (msg.authType !== 'custom') throw new OpError('authType must be "custom"');
    const p = msg.authParams;
    if (!isPlainObject(p) || !Object.values(p).every((v) => typeof v === 'string')) {
      throw new OpError('authParams must be an object of strings');
    }
    if (typeof msg.gameVersion !== 'string') throw new OpError('gameVersion must be a string');
    // Only the holder of a login's ticket for this user id gets in (and can take it over).
    const refusal = svc.tickets.refusal(p.Token, msg.userId);
    if (refusal !== null) throw new AuthRefused(`${refusal} for user id ${JSON.stringify(msg.userId)}`);
    const old = svc.users.get(msg.userId);
    if (old) {
      send(old, 'disconnected', { cause: 'TakenOver' });
      svc.detach(old);
      old.socket.disconnect(true);
    }
    conn.userId = msg.userId;
    svc.users.set(conn.userId, conn);
    send(conn, 'connected', {});
    send(conn, 'connectedToMaster', {});
    return old ? 'connectedToMaster (took over)' : 'connectedToMaster';
  },

  joinLobby(svc, conn) {
    send(conn, 'joinedLobby', {});
    return 'joinedLobby';
  },

  joinRandom(svc, conn, msg) {
    if (!isPlainObject(msg.expected)) throw new OpError('expected must be an object of typed values');
    const expected = Object.entries(msg.expected).map(([k, v], i) => [k, parseTyped(v, `expected value ${i}`)]);
    const room = svc.rooms.findRandom(conn.userId, expected);
    if (!room) {
      send(conn, 'joinRandomFailed', { message: 'No match found' });
      return 'joinRandomFailed';
    }
    svc.leaveForGood(conn);
    svc.rooms.addActor(room, conn);
    joined(conn);
    return 'joinedRoom';
  },

  create(svc, conn, msg) {
    const c = parseCreate(msg);
    const failed = (message) => {
      send(conn, 'createRoomFailed', { message });
      return `createRoomFailed (${message})`;
    };
    if (c.name !== null && svc.rooms.get(c.name)) return failed('A room with this name exists');
    if (svc.rooms.createdBy(conn.userId) >= MAX_ROOMS_PER_USER) return failed('Too many rooms of this user');
    if (svc.rooms.count() >= MAX_ROOMS) return failed('Too many rooms');
    svc.leaveForGood(conn);
    const room = svc.rooms.create(c.name ?? svc.rooms.freeName(), c.props, c.lobbyProps, c.options, conn.userId);
    const actor = svc.rooms.addActor(room, conn);
    send(conn, 'roomCreated', { room: room.view(actor.actorNr) });
    joined(conn);
    return 'joinedRoom';
  },

  raise(svc, conn, msg) {
    const code = intIn(msg.code, 0, 255, 'code');
    let payload;
    if (msg.payload !== undefined && msg.payload !== null) {
      if (jsonBytes(msg.payload) > MAX_PAYLOAD_BYTES) throw new OpError(`payload is larger than ${MAX_PAYLOAD_BYTES} bytes`);
      payload = parseTyped(msg.payload, 'payload');
    }
    if (!conn.room) return 'dropped (not in a room)';
    const event = payload === undefined ? { code, sender: conn.actor.actorNr } : { code, payload, sender: conn.actor.actorNr };
    const others = conn.room.activeActors().filter((a) => a !== conn.actor);
    for (const a of others) send(a.conn, 'event', event);
    return `event to ${others.length}`;
  },

  setPlayerTtl(svc, conn, msg) {
    const ms = intIn(msg.ms, -1, MAX_PLAYER_TTL_MS, 'ms');
    needRoom(conn).playerTtl = ms;
    return 'playerTtl set';
  },

  leave(svc, conn) {
    needRoom(conn);
    svc.rooms.release(conn, false);
    send(conn, 'leftRoom', {});
    return 'leftRoom';
  },

  rejoin(svc, conn, msg) {
    if (typeof msg.roomName !== 'string') throw new OpError('roomName must be a string');
    const room = svc.rooms.get(msg.roomName);
    const actor = room ? room.actorOf(conn.userId) : null;
    if (!actor) {
      // The same answer either way: a stranger learns nothing of which rooms exist.
      send(conn, 'rejoinFailed', { message: 'No room to rejoin' });
      return room ? 'rejoinFailed (not a member)' : 'rejoinFailed (no such room)';
    }
    if (actor.conn === conn) {
      joined(conn);
      return 'joinedRoom (already active)';
    }
    if (conn.room !== room) svc.leaveForGood(conn);
    if (actor.conn) svc.takeOverActor(actor);
    svc.rooms.reactivate(room, actor, conn);
    joined(conn);
    return 'joinedRoom';
  },

  disconnect(svc, conn) {
    send(conn, 'disconnected', { cause: 'ClientRequest' });
    svc.detach(conn);
    conn.socket.disconnect(true);
    return 'disconnected ClientRequest';
  },
};

module.exports = { ops };
