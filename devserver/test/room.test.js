'use strict';
// Room service against a server started in this process, over real sockets on loopback.

const { describe, it, before, after, afterEach } = require('node:test');
const assert = require('node:assert/strict');
const { io } = require('socket.io-client');
const support = require('./support');
const config = require('../src/config');
const { start } = require('../src/main');
const { RoomTickets } = require('../src/tickets');
const { Rooms } = require('../src/room/rooms');

const { captureServerLog, Inbox, DevServer, sleep, until } = support;

const logText = captureServerLog('ROOM_TEST_LOG');

// The fixtures connect users without logging in; the server hands out their tickets.
const dev = new DevServer({ debugTickets: true });
const clients = [];

class Client {
  constructor(path = '/room/') {
    this.socket = io(dev.base, { path, transports: ['websocket'], reconnection: false, forceNew: true });
    this.inbox = new Inbox(this.socket, 'cb', 'cb');
    this.gone = new Promise((resolve) => this.socket.on('disconnect', resolve));
    clients.push(this);
  }

  op(op, fields = {}) {
    this.socket.emit('op', { op, ...fields });
  }

  // The next callback, which must be `name` when given.
  next(name, ms = 2000) {
    return this.inbox.next(name, ms, 'client');
  }

  // Ops are handled in order and every callback to this socket is sent in order, so anything
  // owed to this client so far would arrive before this answer.
  async nothingPending() {
    this.op('joinLobby');
    await this.next('joinedLobby');
  }

  close() {
    this.socket.disconnect();
  }
}

// The fields of a connect, as the game sends them.
const auth = (userId, token) => ({ userId, authType: 'custom', authParams: { username: userId, Token: token }, gameVersion: '0.1' });

async function ticket(userId) {
  const r = await dev.http('POST', '/debug/room-ticket', { userId });
  assert.equal(r.status, 200);
  return r.body.roomToken;
}

async function user(userId) {
  const c = new Client();
  c.op('connect', auth(userId, await ticket(userId)));
  await c.next('connected');
  await c.next('connectedToMaster');
  return c;
}

const t = (type, v) => (v === undefined ? { t: type } : { t: type, v });

const PROPS = [
  ['tbl', t('int', 0)],
  ['isAvailable', t('bool', true)],
  ['tableId', t('int', 123456789)],
  ['pooltype', t('string', '8ballpool')],
  ['bootvalue', t('double', 100)],
  ['leveltype', t('string', 'Bronze')],
];
const LOBBY = PROPS.map(([k]) => k);
// every lobby property but "tableId"
const MATCH = Object.fromEntries(PROPS.filter(([k]) => k !== 'tableId'));
const OPTIONS = { maxPlayers: 2, playerTtl: 120000, emptyRoomTtl: 0, publishUserId: true, visible: true, open: true };

function createOp(fields = {}) {
  const { options, ...rest } = fields;
  return { props: PROPS, lobbyProps: LOBBY, ...rest, options: { ...OPTIONS, ...options } };
}

async function create(c, fields) {
  c.op('create', createOp(fields));
  const created = await c.next('roomCreated');
  const joined = await c.next('joinedRoom');
  assert.deepEqual(created.room, joined.room);
  return joined.room;
}

// a creates a room, b joins it at random.
async function pair(fields, names = ['ann', 'bob']) {
  const a = await user(names[0]);
  const room = await create(a, fields);
  const b = await user(names[1]);
  b.op('joinRandom', { expected: MATCH });
  const joined = await b.next('joinedRoom');
  assert.equal(joined.room.name, room.name);
  await a.next('playerEntered');
  return { a, b, room: joined.room };
}

const rooms = async () => (await dev.http('GET', '/debug/rooms')).body;
const setCap = (ms) => dev.http('POST', '/debug/config', { roomPlayerTtlCap: ms });


// The limit is for the whole suite; each wait for a callback has its own of 2 s.
describe('room service', { timeout: 120000 }, () => {
  dev.hooks(clients);

  describe('connect', () => {
    it('answers connected, then connectedToMaster, then joinedLobby', async () => {
      const c = await user('ann');
      await c.nothingPending();
    });

    const badUserIds = [['empty', ''], ['65 characters', 'x'.repeat(65)], ['a number', 7], ['absent', undefined]];
    for (const [what, userId] of badUserIds) {
      it(`refuses a userId that is ${what} and closes the socket`, async () => {
        const c = new Client();
        c.op('connect', auth(userId, await ticket('ann')));
        assert.deepEqual(await c.next(), { cb: 'disconnected', cause: 'InvalidAuthentication' });
        await c.gone;
      });
    }

    const badFields = [
      ['authType', { authType: 'oauth' }],
      ['authParams not an object', { authParams: 'x' }],
      ['authParams with a number', { authParams: { username: 1 } }],
      ['gameVersion', { gameVersion: undefined }],
    ];
    for (const [what, patch] of badFields) {
      it(`answers "error" to a bad ${what} and lets the socket connect afterwards`, async () => {
        const c = new Client();
        const good = auth('ann', await ticket('ann'));
        c.op('connect', { ...good, ...patch });
        const e = await c.next('error');
        assert.equal(e.op, 'connect');
        c.op('connect', good);
        await c.next('connected');
        await c.next('connectedToMaster');
      });
    }

    it('refuses a second connect on the same socket', async () => {
      const c = await user('ann');
      c.op('connect', auth('ann', await ticket('ann')));
      assert.equal((await c.next('error')).op, 'connect');
    });

    it('refuses every other op before connect, and malformed ops at any time', async () => {
      const c = new Client();
      const ops = ['joinLobby', 'joinRandom', 'create', 'raise', 'setPlayerTtl', 'leave', 'rejoin', 'disconnect', 'nosuchop'];
      for (const op of ops) c.op(op, { code: 1, ms: 0, roomName: 'x', expected: {}, ...createOp() });
      for (const op of ops) assert.equal((await c.next('error')).op, op);
      for (const bad of [null, 'create', [1], { op: 5 }]) {
        c.socket.emit('op', bad);
        assert.deepEqual({ ...(await c.next('error')), message: undefined }, { cb: 'error', op: null, message: undefined });
      }
      assert.deepEqual(await rooms(), []);
    });

    it('lets a second connection take the userId over: the old socket is closed and its actor dropped', async () => {
      const { a, b, room } = await pair();
      const a2 = await user('ann');
      assert.deepEqual(await a.next(), { cb: 'disconnected', cause: 'TakenOver' });
      await a.gone;
      assert.deepEqual(await b.next('playerLeft'), { cb: 'playerLeft', actorNr: 1, userId: 'ann', inactive: true });
      // the new connection takes the actor back by rejoining
      a2.op('rejoin', { roomName: room.name });
      const back = await a2.next('joinedRoom');
      assert.equal(back.room.myActorNr, 1);
      assert.deepEqual(back.room.actors, [{ actorNr: 1, userId: 'ann', active: true }, { actorNr: 2, userId: 'bob', active: true }]);
      assert.deepEqual(await b.next(), { cb: 'playerReturned', actorNr: 1 });
    });

    it('keeps authParams values and payloads out of the log', async () => {
      const from = logText.length;
      const c = new Client();
      const token = await ticket('ann');
      c.op('connect', { ...auth('ann', token), authParams: { username: 'ann', Token: token, extra: 'tok-5ecr3t' } });
      await c.next('connected');
      const { a, b } = await pair({}, ['cyd', 'dan']);
      a.op('raise', { code: 3, payload: t('string', 'payload-text-77') });
      await b.next('event');
      a.op('create', createOp({ props: [['k', t('string', 'prop-text-88')]], options: { maxPlayers: 0 } }));
      await a.next('error');
      const text = logText.slice(from).join('');
      assert.match(text, /room op "raise" user="cyd" room="room-\d+" bytes=\d+/);
      for (const secret of [token, 'tok-5ecr3t', 'payload-text-77', 'prop-text-88']) assert.ok(!text.includes(secret), secret);
    });
  });

  describe('tickets', () => {
    const setConfig = async (patch) => assert.equal((await dev.http('POST', '/debug/config', patch)).status, 200);
    const refusedLines = (from) => logText.slice(from).filter((l) => / error /.test(l));
    const anotherKey = new RoomTickets('the key of another server');
    const claims = (userId) => Buffer.from(JSON.stringify({ u: userId, e: Date.now() + 60000 })).toString('base64url');

    // [what, the Token of a connect as "ann" (undefined: none)]
    const impostors = [
      ['no Token', async () => undefined],
      ['an empty Token', async () => ''],
      ['a Token that is no ticket', async () => 'tok-5ecr3t'],
      ['the ticket of bob', () => ticket('bob')],
      ['the ticket of bob made out to ann', async () => `${claims('ann')}.${(await ticket('bob')).split('.')[1]}`],
      ['a ticket signed with another key', async () => anotherKey.issue('ann', 60000)],
      ['a ticket that ran out', async () => {
        await setConfig({ roomTicketTtlMs: 1 });
        const old = await ticket('ann');
        await sleep(5);
        return old;
      }],
    ];
    for (const [what, token] of impostors) {
      it(`refuses a connect as ann with ${what} in one line, and leaves ann's connection alone`, async () => {
        const { a, b } = await pair();
        const connect = auth('ann', await token());
        if (connect.authParams.Token === undefined) delete connect.authParams.Token;
        const from = logText.length;
        const c = new Client();
        c.op('connect', connect);
        assert.deepEqual(await c.next(), { cb: 'disconnected', cause: 'InvalidAuthentication' });
        await c.gone;
        const lines = refusedLines(from);
        assert.equal(lines.length, 1, lines.join(''));
        assert.match(lines[0], /room op "connect" .* refused: .*for user id "ann"/);
        // not taken over: ann is still in her room and bob saw nobody leave
        await a.nothingPending();
        await b.nothingPending();
        a.op('raise', { code: 5 });
        assert.equal((await b.next('event')).sender, 1);
      });
    }

    it('lets a login\'s name in with the ticket of its "SP", and no other name', async () => {
      const ann = await support.login(dev, clients, 'Ann');
      const token = ann.sp.roomToken;
      assert.equal(typeof token, 'string');
      const other = new Client();
      other.op('connect', auth('Bob', token));
      assert.equal((await other.next()).cause, 'InvalidAuthentication');
      const c = new Client();
      c.op('connect', auth(ann.name, token));
      await c.next('connected');
      await c.next('connectedToMaster');
      // A second account registered as "Ann" gets a name of its own, and a ticket for that one.
      const twin = await support.login(dev, clients, 'Ann-2', { fn: 'Ann' });
      assert.notEqual(twin.name, ann.name);
      const d = new Client();
      d.op('connect', auth(ann.name, twin.sp.roomToken));
      assert.equal((await d.next()).cause, 'InvalidAuthentication');
      await c.nothingPending();
      // The ticket is a secret: not in the log, the request record or the configuration.
      const requests = JSON.stringify((await dev.http('GET', '/debug/requests')).body);
      const settings = JSON.stringify((await dev.http('GET', '/debug/config')).body);
      for (const [where, text] of [['log', logText.join('')], ['record', requests], ['config', settings]]) {
        assert.ok(!text.includes(token), where);
      }
      assert.ok(!settings.includes('roomTicketSecret'));
    });

    it('hands out tickets over HTTP only in a server started for test fixtures', async () => {
      const plain = start({ ...config.defaults(), port: 0 }, { exitOnError: false });
      const port = await plain.ready;
      const r = await fetch(`http://127.0.0.1:${port}/debug/room-ticket`, { method: 'POST', body: '{"userId":"ann"}' });
      assert.equal(r.status, 404);
      await plain.stop();
    });

    it('signs with ROOM_TICKET_SECRET when it is set, and refuses a short one', () => {
      assert.throws(() => config.parseArgs([], { ROOM_TICKET_SECRET: 'short' }), /at least 16 bytes/);
      const { roomTicketSecret } = config.parseArgs([], { ROOM_TICKET_SECRET: 'a development secret' });
      const issued = new RoomTickets(roomTicketSecret).issue('ann', 60000);
      assert.equal(new RoomTickets(roomTicketSecret).refusal(issued, 'ann'), null, 'a restart with the same key');
      assert.equal(new RoomTickets('').refusal(issued, 'ann'), 'bad signature', 'a key made up at start');
    });
  });

  describe('create', () => {
    it('reads every property back in order with its exact type and value', async () => {
      const props = [
        ['z-first', t('null')],
        ['b', t('bool', false)],
        ['i', t('int', -2147483648)],
        ['l', t('long', 9007199254740991)],
        ['f', t('float', 0.1)],
        ['d', t('double', 100)],
        ['s', t('string', 'héllo')],
        ['v', t('vec3', [1, -2.5, 1 / 3])],
        ['q', t('quat', [0, 0, 0, 1])],
        ['a', t('array', [t('int', 1), t('array', [t('float', 2.5)])])],
      ];
      const c = await user('ann');
      const room = await create(c, { props, lobbyProps: ['d'] });
      // floats come back as the shortest text of their single-precision value
      const expected = props.map(([k, v]) => [k, v]);
      expected[7] = ['v', t('vec3', [1, -2.5, 0.33333334])];
      assert.deepEqual(room.props, expected);
      assert.ok(JSON.stringify(room.props).includes('["d",{"t":"double","v":100}]'));
      assert.deepEqual({ ...room, props: undefined }, {
        name: room.name, props: undefined, lobbyProps: ['d'], maxPlayers: 2, playerTtl: 120000, emptyRoomTtl: 0,
        open: true, visible: true, actors: [{ actorNr: 1, userId: 'ann', active: true }], myActorNr: 1,
      });
    });

    it('uses the given name, refuses a taken one, and hides user ids unless published', async () => {
      const a = await user('ann');
      const room = await create(a, { name: 'table-1', options: { publishUserId: false } });
      assert.equal(room.name, 'table-1');
      assert.deepEqual(room.actors, [{ actorNr: 1, userId: '', active: true }]);
      const b = await user('bob');
      b.op('create', createOp({ name: 'table-1' }));
      assert.equal((await b.next('createRoomFailed')).cb, 'createRoomFailed');
      const other = await create(b, {});
      assert.notEqual(other.name, 'table-1');
    });

    const bad = [
      ['maxPlayers 0', { options: { maxPlayers: 0 } }],
      ['maxPlayers 17', { options: { maxPlayers: 17 } }],
      ['maxPlayers 1.5', { options: { maxPlayers: 1.5 } }],
      ['playerTtl -2', { options: { playerTtl: -2 } }],
      ['playerTtl beyond a timer', { options: { playerTtl: 2 ** 31 } }],
      ['playerTtl beyond 5 minutes', { options: { playerTtl: 300001 } }],
      ['emptyRoomTtl -1', { options: { emptyRoomTtl: -1 } }],
      ['emptyRoomTtl beyond 5 minutes', { options: { emptyRoomTtl: 300001 } }],
      ['props over 128 KiB', { props: [['k', t('array', Array(4096).fill(t('string', 'x'.repeat(30))))]] }],
      ['visible absent', { options: { visible: undefined } }],
      ['open as text', { options: { open: 'yes' } }],
      ['options absent', { options: null }],
      ['name empty', { name: '' }],
      ['props not a list', { props: {} }],
      ['a prop not a pair', { props: [['k']] }],
      ['a repeated key', { props: [['k', t('int', 1)], ['k', t('int', 2)]] }],
      ['lobbyProps with a number', { lobbyProps: [1] }],
      ['int beyond 32 bits', { props: [['k', t('int', 2 ** 31)]] }],
      ['int with a fraction', { props: [['k', t('int', 1.5)]] }],
      ['long beyond 53 bits', { props: [['k', t('long', 2 ** 53)]] }],
      ['float beyond single range', { props: [['k', t('float', 1e39)]] }],
      ['double as text', { props: [['k', t('double', '1')]] }],
      ['null with a value', { props: [['k', t('null', 0)]] }],
      ['string over 4096 bytes', { props: [['k', t('string', 'é'.repeat(2049))]] }],
      ['vec3 of two', { props: [['k', t('vec3', [1, 2])]] }],
      ['quat with text', { props: [['k', t('quat', [1, 2, 3, 'w'])]] }],
      ['array of 4097', { props: [['k', t('array', Array(4097).fill(t('bool', true)))]] }],
      ['array nested 5 deep', { props: [['k', t('array', [t('array', [t('array', [t('array', [t('array', [])])])])])]] }],
      ['array of bare values', { props: [['k', t('array', [1])]] }],
      ['unknown type', { props: [['k', t('color', 1)]] }],
    ];
    for (const [what, fields] of bad) {
      it(`refuses ${what} and creates nothing`, async () => {
        const c = await user('ann');
        const op = createOp(fields);
        if (fields.options === null) delete op.options;
        c.op('create', op);
        assert.equal((await c.next('error')).op, 'create');
        assert.deepEqual(await rooms(), []);
      });
    }

    it('takes the limits themselves', async () => {
      const c = await user('ann');
      const deep = t('array', [t('array', [t('array', [t('array', [t('int', 1)])])])]);
      const props = [
        ['s', t('string', 'é'.repeat(2048))],
        ['a', t('array', Array(4096).fill(t('bool', true)))],
        ['deep', deep],
        ['f', t('float', 3.4028234663852886e38)],
      ];
      const room = await create(c, { props, options: { maxPlayers: 16, playerTtl: -1, emptyRoomTtl: 300000 } });
      assert.deepEqual(room.props[2], ['deep', deep]);
      assert.equal(room.props[3][1].v, 3.4028235e38);
    });
  });

  describe('joinRandom', () => {
    it('joins the first open, visible, non-full room whose lobby properties match', async () => {
      const variants = [
        { name: 'full', options: { maxPlayers: 1 } },
        { name: 'hidden', options: { visible: false } },
        { name: 'closed', options: { open: false } },
        { name: 'not-lobby', lobbyProps: ['tbl'] },
        { name: 'other-type', props: PROPS.map(([k, v]) => (k === 'bootvalue' ? [k, t('int', 100)] : [k, v])) },
        { name: 'other-value', props: PROPS.map(([k, v]) => (k === 'leveltype' ? [k, t('string', 'Silver')] : [k, v])) },
        { name: 'match', props: PROPS.map(([k, v]) => (k === 'tableId' ? [k, t('int', 555)] : [k, v])) },
        { name: 'later-match' },
      ];
      // one maker per room: creating while in a room leaves it
      for (const [i, v] of variants.entries()) {
        await create(await user(`maker${i}`), v);
      }
      assert.deepEqual((await rooms()).map((r) => r.name), variants.map((v) => v.name));
      const b = await user('bob');
      b.op('joinRandom', { expected: MATCH });
      const joined = await b.next('joinedRoom');
      assert.equal(joined.room.name, 'match');
      assert.equal(joined.room.myActorNr, 2);
    });

    it('tells the others who entered and answers joinRandomFailed once the room is full', async () => {
      const a = await user('ann');
      await create(a, { options: { maxPlayers: 3 } });
      const b = await user('bob');
      b.op('joinRandom', { expected: {} });
      await b.next('joinedRoom');
      assert.deepEqual(await a.next(), { cb: 'playerEntered', actor: { actorNr: 2, userId: 'bob', active: true } });
      const c = await user('cyd');
      c.op('joinRandom', { expected: { tbl: t('int', 0) } });
      await c.next('joinedRoom');
      await a.next('playerEntered');
      assert.deepEqual(await b.next(), { cb: 'playerEntered', actor: { actorNr: 3, userId: 'cyd', active: true } });
      const d = await user('dan');
      d.op('joinRandom', { expected: {} });
      assert.deepEqual(await d.next(), { cb: 'joinRandomFailed', message: 'No match found' });
    });

    it('counts inactive actors as taking a place', async () => {
      const { a, b } = await pair();
      b.close();
      await a.next('playerLeft');
      const c = await user('cyd');
      c.op('joinRandom', { expected: MATCH });
      assert.equal((await c.next()).cb, 'joinRandomFailed');
    });

    it('refuses a bad expected value', async () => {
      const c = await user('ann');
      await create(c, {});
      const b = await user('bob');
      for (const expected of [undefined, [], { tbl: 0 }, { tbl: t('int', 0.5) }]) {
        b.op('joinRandom', { expected });
        assert.equal((await b.next('error')).op, 'joinRandom');
      }
      assert.equal((await rooms())[0].actors.length, 1);
    });
  });

  describe('events', () => {
    const payloads = [
      ['none', undefined],
      ['null', t('null')],
      ['bool', t('bool', true)],
      ['int', t('int', -7)],
      ['long', t('long', -9007199254740991)],
      ['float', t('float', 2.5)],
      ['double', t('double', 0.1)],
      ['string', t('string', 'ok')],
      ['vec3', t('vec3', [1.5, 0, -3])],
      ['quat', t('quat', [0, 0.5, 0, 0.75])],
      ['array of vec3', t('array', [t('vec3', [1, 2, 3]), t('vec3', [4, 5, 6])])],
      ['array of mixed', t('array', [t('vec3', [0, 0, 1]), t('float', 0.25), t('array', [t('string', 'x')])])],
    ];

    it('relays every kind of payload to the other actor, in order, and not back to the sender', async () => {
      const { a, b } = await pair();
      for (const [i, [, payload]] of payloads.entries()) a.op('raise', { code: i, payload });
      b.op('raise', { code: 255, payload: t('float', 1.1) });
      for (const [i, [kind, payload]] of payloads.entries()) {
        const expect = payload === undefined ? { cb: 'event', code: i, sender: 1 } : { cb: 'event', code: i, payload, sender: 1 };
        assert.deepEqual(await b.next(), expect, kind);
      }
      assert.deepEqual(await a.next(), { cb: 'event', code: 255, payload: t('float', 1.1), sender: 2 });
      await a.nothingPending();
      await b.nothingPending();
    });

    it('goes only to active actors and is not replayed on rejoin', async () => {
      const { a, b, room } = await pair({ options: { maxPlayers: 3 } });
      const c = await user('cyd');
      c.op('joinRandom', { expected: {} });
      await c.next('joinedRoom');
      await a.next('playerEntered');
      await b.next('playerEntered');
      c.close();
      await a.next('playerLeft');
      await b.next('playerLeft');
      a.op('raise', { code: 9 });
      await b.next('event');
      const c2 = await user('cyd');
      c2.op('rejoin', { roomName: room.name });
      await c2.next('joinedRoom');
      await c2.nothingPending();
    });

    const refused = [
      ['code 256', { code: 256 }],
      ['code -1', { code: -1 }],
      ['code 1.5', { code: 1.5 }],
      ['code absent', {}],
      ['a bare payload', { code: 1, payload: 5 }],
      ['a payload of the wrong type', { code: 1, payload: t('bool', 1) }],
      ['a payload over 256 KiB', { code: 1, payload: t('array', Array(4096).fill(t('string', 'x'.repeat(60)))) }],
    ];
    for (const [what, fields] of refused) {
      it(`refuses ${what} and relays nothing`, async () => {
        const { a, b } = await pair();
        a.op('raise', fields);
        assert.equal((await a.next('error')).op, 'raise');
        await a.nothingPending();
        await b.nothingPending();
      });
    }

    it('drops a raise outside a room without an answer', async () => {
      const c = await user('ann');
      c.op('raise', { code: 23 });
      await c.nothingPending();
    });
  });

  describe('leave and drops', () => {
    it('removes the actor at once when the keep time is 0', async () => {
      const { a, b, room } = await pair();
      a.op('setPlayerTtl', { ms: 0 });
      a.op('leave');
      assert.deepEqual(await a.next(), { cb: 'leftRoom' });
      assert.deepEqual(await b.next(), { cb: 'playerLeft', actorNr: 1, userId: 'ann', inactive: false });
      assert.deepEqual((await rooms())[0].actors, [{ actorNr: 2, userId: 'bob', active: true }]);
      a.op('rejoin', { roomName: room.name });
      assert.equal((await a.next()).cb, 'rejoinFailed');
    });

    it('keeps the actor inactive when the keep time is above 0, and lets it rejoin', async () => {
      const { a, b, room } = await pair();
      a.op('leave');
      await a.next('leftRoom');
      assert.deepEqual(await b.next(), { cb: 'playerLeft', actorNr: 1, userId: 'ann', inactive: true });
      assert.deepEqual((await rooms())[0].actors[0], { actorNr: 1, userId: 'ann', active: false });
      a.op('rejoin', { roomName: room.name });
      assert.equal((await a.next('joinedRoom')).room.myActorNr, 1);
      assert.deepEqual(await b.next(), { cb: 'playerReturned', actorNr: 1 });
    });

    it('refuses leave and setPlayerTtl outside a room, and a bad ms', async () => {
      const c = await user('ann');
      c.op('leave');
      assert.equal((await c.next('error')).op, 'leave');
      c.op('setPlayerTtl', { ms: 5 });
      assert.equal((await c.next('error')).op, 'setPlayerTtl');
      await create(c, {});
      for (const ms of [-2, 0.5, '0', 300001, 2 ** 31]) {
        c.op('setPlayerTtl', { ms });
        assert.equal((await c.next('error')).op, 'setPlayerTtl');
      }
      assert.equal((await rooms())[0].playerTtl, 120000);
    });

    const drops = [
      ['the socket going away', async (a) => a.close()],
      ['POST /debug/room-drop', async () => assert.deepEqual((await dev.http('POST', '/debug/room-drop', { userId: 'ann' })).body, { dropped: 1 })],
      ['the disconnect op', async (a) => {
        a.op('disconnect');
        assert.deepEqual(await a.next(), { cb: 'disconnected', cause: 'ClientRequest' });
        await a.gone;
      }],
      ['a take-over', async () => user('ann')],
    ];
    for (const [how, drop] of drops) {
      it(`turns the actor inactive on ${how}, and removes it when its keep time runs out`, async () => {
        await setCap(150);
        const { a, b } = await pair();
        await drop(a);
        assert.deepEqual(await b.next(), { cb: 'playerLeft', actorNr: 1, userId: 'ann', inactive: true });
        assert.equal((await rooms())[0].actors[0].active, false);
        assert.deepEqual(await b.next(), { cb: 'playerLeft', actorNr: 1, userId: 'ann', inactive: false });
        assert.deepEqual((await rooms())[0].actors.map((x) => x.actorNr), [2]);
      });
    }

    it('lets a dropped user rejoin within the keep time but not after it', async () => {
      await setCap(250);
      const { a, b, room } = await pair();
      a.close();
      await b.next('playerLeft');
      const a2 = await user('ann');
      a2.op('rejoin', { roomName: room.name });
      await a2.next('joinedRoom');
      assert.deepEqual(await b.next(), { cb: 'playerReturned', actorNr: 1 });
      a2.close();
      await b.next('playerLeft');
      await b.next('playerLeft'); // removed
      const a3 = await user('ann');
      a3.op('rejoin', { roomName: room.name });
      const notAMember = await a3.next();
      assert.equal(notAMember.cb, 'rejoinFailed');
      a3.op('rejoin', { roomName: 'no-such-room' });
      assert.deepEqual(await a3.next(), notAMember, 'a stranger cannot tell which rooms exist');
      a3.op('rejoin', {});
      assert.equal((await a3.next('error')).op, 'rejoin');
    });

    it('removes a dropped actor at once when the keep time is 0', async () => {
      const { a, b } = await pair({ options: { playerTtl: 0 } });
      a.close();
      assert.deepEqual(await b.next(), { cb: 'playerLeft', actorNr: 1, userId: 'ann', inactive: false });
    });

    it('leaves the old room for good, with leftRoom first, when creating, joining or rejoining elsewhere', async () => {
      const { a, b, room } = await pair({ options: { maxPlayers: 3, emptyRoomTtl: 5000 } });
      a.op('create', createOp({ name: 'mine' }));
      assert.deepEqual([(await a.next()).cb, (await a.next()).cb, (await a.next()).cb], ['leftRoom', 'roomCreated', 'joinedRoom']);
      // removed although the room keeps dropped actors
      assert.deepEqual(await b.next(), { cb: 'playerLeft', actorNr: 1, userId: 'ann', inactive: false });
      const c = await user('cyd');
      c.op('joinRandom', { expected: {} });
      assert.equal((await c.next('joinedRoom')).room.name, room.name);
      await b.next('playerEntered');
      c.op('joinRandom', { expected: {} });
      await c.next('leftRoom');
      assert.equal((await c.next('joinedRoom')).room.name, 'mine');
      await b.next('playerLeft');
      b.op('leave');
      await b.next('leftRoom');
      b.op('create', createOp({ name: 'third' }));
      await b.next('roomCreated');
      await b.next('joinedRoom');
      b.op('rejoin', { roomName: room.name });
      await b.next('leftRoom');
      assert.equal((await b.next('joinedRoom')).room.name, room.name);
      assert.deepEqual((await rooms()).map((r) => [r.name, r.actors.map((x) => x.userId)]), [[room.name, ['bob']], ['mine', ['ann', 'cyd']]]);
    });
  });

  describe('room lifetime', () => {
    it('closes a room at once when its last active actor goes and emptyRoomTtl is 0', async () => {
      const { a, b } = await pair();
      a.close();
      await b.next('playerLeft');
      assert.equal((await rooms()).length, 1);
      b.close();
      await until(async () => (await rooms()).length === 0, 'closed');
    });

    it('keeps an empty room for emptyRoomTtl, inactive actors or not, and a rejoin restarts both keep times', async () => {
      // x: alone in a room kept 300 ms once empty; y: dropped next to an active player, kept 300 ms
      const x = await user('xia');
      const lone = await create(x, { name: 'lone', options: { maxPlayers: 1, playerTtl: -1, emptyRoomTtl: 300 } });
      const { a: y, b: watcher } = await pair({ name: 'pair', options: { playerTtl: 300 } }, ['yan', 'wes']);
      const dropAndRejoin = async () => {
        for (const u of ['xia', 'yan']) await dev.http('POST', '/debug/room-drop', { userId: u });
        await watcher.next('playerLeft');
        const x2 = await user('xia');
        const y2 = await user('yan');
        x2.op('rejoin', { roomName: lone.name });
        y2.op('rejoin', { roomName: 'pair' });
        await x2.next('joinedRoom');
        await y2.next('joinedRoom');
        await watcher.next('playerReturned');
      };
      assert.ok(x && y);
      await dropAndRejoin();
      await sleep(150);
      for (const u of ['xia', 'yan']) await dev.http('POST', '/debug/room-drop', { userId: u });
      assert.deepEqual(await watcher.next(), { cb: 'playerLeft', actorNr: 1, userId: 'yan', inactive: true });
      await sleep(200); // past the first keep times, within the restarted ones
      const list = await rooms();
      assert.deepEqual(list.map((r) => [r.name, r.actors.map((u) => u.active)]), [['lone', [false]], ['pair', [false, true]]]);
      assert.deepEqual(await watcher.next(), { cb: 'playerLeft', actorNr: 1, userId: 'yan', inactive: false });
      await until(async () => (await rooms()).length === 1, 'closed');
      assert.equal((await rooms())[0].name, 'pair');
    });
  });

  describe('limits', () => {
    it('lets a user have at most 4 open rooms it created, and the service 1000 in all', async () => {
      const a = await user('ann');
      for (let i = 0; i < 4; i++) {
        a.op('create', createOp({ options: { emptyRoomTtl: 60000 } })); // the one left stays open
        if (i > 0) await a.next('leftRoom');
        await a.next('roomCreated');
        await a.next('joinedRoom');
      }
      a.op('create', createOp());
      assert.deepEqual(await a.next(), { cb: 'createRoomFailed', message: 'Too many rooms of this user' });
      assert.equal((await rooms()).length, 4);
      await a.nothingPending(); // still in its last room
      a.op('raise', { code: 1 });
      await create(await user('bob'), {});
      const svc = dev.server.ctx.rooms;
      for (let i = svc.rooms.count(); i < 1000; i++) svc.rooms.create(`filler-${i}`, [], [], OPTIONS, 'filler');
      const c = await user('cyd');
      c.op('create', createOp());
      assert.deepEqual(await c.next(), { cb: 'createRoomFailed', message: 'Too many rooms' });
    });

    it('keeps an inactive actor of a "forever" room for 5 minutes', (t) => {
      // Only the timers of this test are mocked: the hooks after it close real sockets.
      t.mock.timers.enable({ apis: ['setTimeout'] });
      try {
        const conn = (userId) => ({ userId, room: null, actor: null, socket: { emit() {} } });
        const [x, y] = [conn('x'), conn('y')];
        const list = new Rooms({ roomPlayerTtlCap: null });
        const room = list.create('r', [], [], { ...OPTIONS, playerTtl: -1 }, 'x');
        list.addActor(room, x);
        list.addActor(room, y);
        list.release(x, false);
        t.mock.timers.tick(299999);
        assert.deepEqual([...room.actors.values()].map((a) => a.active), [false, true]);
        t.mock.timers.tick(1);
        assert.deepEqual([...room.actors.values()].map((a) => a.userId), ['y']);
      } finally {
        t.mock.timers.reset();
      }
    });
  });

  describe('debug HTTP', () => {
    it('lists rooms with their actors and closes them on reset', async () => {
      const { a } = await pair({ name: 't1', options: { publishUserId: false } });
      assert.deepEqual(await rooms(), [{
        name: 't1', props: PROPS, lobbyProps: LOBBY, maxPlayers: 2, playerTtl: 120000, emptyRoomTtl: 0, open: true, visible: true,
        actors: [{ actorNr: 1, userId: 'ann', active: true }, { actorNr: 2, userId: 'bob', active: true }],
      }]);
      assert.equal((await dev.http('POST', '/debug/reset')).status, 200);
      assert.deepEqual(await rooms(), []);
      a.op('leave');
      assert.equal((await a.next('error')).op, 'leave');
    });

    it('refuses bad room-drop and cap requests', async () => {
      assert.equal((await dev.http('POST', '/debug/room-drop', {})).status, 400);
      assert.deepEqual((await dev.http('POST', '/debug/room-drop', { userId: 'nobody' })).body, { dropped: 0 });
      for (const cap of [-1, 1.5, '10']) assert.equal((await setCap(cap)).status, 400);
      assert.equal((await setCap(null)).status, 200);
      assert.equal((await setCap(50)).body.roomPlayerTtlCap, 50);
    });

    it('serves the backend socket and the room socket side by side on one port', async () => {
      const backend = new Client('/socket.io/');
      const heartbeat = () => new Promise((resolve) => {
        backend.socket.once('res', resolve);
        backend.socket.emit('req', { en: 'HB', data: {} });
      });
      assert.equal((await heartbeat()).en, 'HB');
      const c = await user('ann');
      assert.equal((await heartbeat()).en, 'HB');
      await c.nothingPending();
    });
  });
});
