'use strict';
// A scripted room service for the room client's robustness tests, on raw `ws` (from devserver/).
// Usage: node RoomScriptedService.js --mode MODE [--port N]. Prints "listening on PORT" when ready.
// Modes:
//   bad   answers the connect op with a run of broken and out-of-place callbacks mixed with good
//         ones; a raise of code 200 is answered with "disconnected" of a cause nobody knows
//   mute  completes the Socket.IO handshake and never answers an op

const { arg, serve } = require('./ScriptedServerSupport');

const mode = arg('--mode', 'bad');

const t = (type, v) => (v === undefined ? { t: type } : { t: type, v });
const actor = (actorNr, userId, active = true) => ({ actorNr, userId, active });
const room = (fields = {}) => ({
  name: 'room-1',
  props: [['tbl', t('int', 0)], ['bootvalue', t('double', 100)]],
  lobbyProps: ['tbl', 'bootvalue'],
  maxPlayers: 2,
  playerTtl: 120000,
  emptyRoomTtl: 0,
  open: true,
  visible: true,
  actors: [actor(1, 'ann'), actor(2, 'bob')],
  myActorNr: 1,
  ...fields,
});

// Each entry is one "cb" argument; BAD ones must be logged and ignored by the client.
const GOOD = (x) => ({ good: x });
const SCRIPT = [
  GOOD({ cb: 'connected' }),
  GOOD({ cb: 'connectedToMaster' }),
  'not an object',
  { cb: 5 },
  { nocb: 'joinedLobby' },
  { cb: 'teleport' },
  { cb: 'connected' }, // not expected a second time
  { cb: 'joinRandomFailed', message: 5 },
  { cb: 'error', op: 'raise' },
  { cb: 'leftRoom' }, // not in a room
  { cb: 'event', code: 1, sender: 2 }, // not in a room
  { cb: 'playerEntered', actor: actor(3, 'cyd') }, // not in a room
  { cb: 'joinedRoom' },
  { cb: 'joinedRoom', room: room({ props: [['tbl', t('int', 'SECRETPAYLOAD')]] }) },
  { cb: 'joinedRoom', room: room({ myActorNr: 7 }) },
  { cb: 'joinedRoom', room: room({ maxPlayers: 'two' }) },
  { cb: 'joinedRoom', room: room({ actors: [actor(1, 'ann'), actor(1, 'ann')] }) },
  { cb: 'roomCreated', room: room({ name: 5 }) },
  GOOD({ cb: 'joinedRoom', room: room() }),
  { cb: 'event', code: 256, sender: 2 },
  { cb: 'event', code: '1', sender: 2 },
  { cb: 'event', code: 1, sender: 1 }, // our own, echoed
  { cb: 'event', code: 1, sender: 9 }, // nobody in the room
  { cb: 'event', code: 1, sender: 2, payload: t('string', 'SECRETPAYLOAD'.repeat(400)) }, // over 4096 bytes
  { cb: 'event', code: 1, sender: 2, payload: { t: 'float', v: 'SECRETPAYLOAD' } },
  { cb: 'playerLeft', actorNr: 9, userId: '', inactive: true },
  { cb: 'playerLeft', actorNr: 2, userId: 'bob', inactive: 'yes' },
  { cb: 'playerLeft', actorNr: 1, userId: 'ann', inactive: false }, // ourselves
  { cb: 'playerEntered', actor: { actorNr: 3, userId: 'cyd' } },
  { cb: 'playerEntered', actor: actor(2, 'bob') }, // already there
  { cb: 'playerReturned', actorNr: 7 },
  GOOD({ cb: 'event', code: 4, sender: 2, payload: t('quat', [0, 0.5, 0, 0.75]) }),
  GOOD({ cb: 'playerLeft', actorNr: 2, userId: 'bob', inactive: true }),
];

function send(ws, payload) {
  ws.send(`42${JSON.stringify(['cb', payload])}`);
}

const wss = serve('/room/');

wss.on('connection', (ws) => {
  ws.send(`0${JSON.stringify({ sid: 'eio-room', upgrades: [], pingInterval: 25000, pingTimeout: 20000, maxPayload: 1000000 })}`);
  ws.on('message', (data, isBinary) => {
    const text = isBinary ? '' : data.toString();
    if (text.startsWith('40')) {
      ws.send('40{"sid":"sio-room"}');
      return;
    }
    if (mode !== 'bad' || !text.startsWith('42')) return;
    let op;
    try {
      op = JSON.parse(text.slice(2))[1];
    } catch {
      return;
    }
    if (op.op === 'connect') {
      for (const entry of SCRIPT) send(ws, entry && entry.good ? entry.good : entry);
    } else if (op.op === 'raise' && op.code === 200) {
      send(ws, { cb: 'disconnected', cause: 'Banana' });
    }
  });
});
