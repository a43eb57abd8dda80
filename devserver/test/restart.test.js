'use strict';
// The dev backend stopped mid-match and started again on the same port and database: the tables
// of the earlier run are gone with their rooms, and what they held is settled once.

const { describe, it, afterEach } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const support = require('./support');
const config = require('../src/config');
const { start } = require('../src/main');

const { captureServerLog, DevServer, until } = support;

const logText = captureServerLog('RESTART_TEST_LOG');

const TBID = '555000111';
const playpool = (p, tbid = TBID) => ({ uid: p.id, bv: 100, tbid, leveltype: 'Bronze', pooltype: '8ballpool' });
const BALLS = ['CueBall', '8'].map((ballName, i) => ({ ballName, x: i, y: 6.08, z: 0, rotx: 0, roty: 0, rotz: 0 }));
const turnpass = (tid) => ({
  tid, isballdecided: false, finalballposlist: BALLS, potedballList: [], solidballList: [], stripesballList: [],
  availableballList: [], solidballuserid: '', stripesballuserid: '',
});

// One run of the server over `file`: `port` 0 picks one; `keepMs` is the abandoned table's keep time.
class Run extends DevServer {
  static async start(file, port = 0, keepMs = 300) {
    const run = new Run();
    const cfg = { ...config.defaults(), debugOtp: true, db: file, port, abandonedTableMs: keepMs };
    run.server = start(cfg, { exitOnError: false });
    run.port = await run.server.ready;
    run.base = `http://127.0.0.1:${run.port}`;
    run.clients = [];
    return run;
  }

  login(name, options) {
    return support.login(this, this.clients, name, options);
  }

  async tables() {
    return (await this.http('GET', '/debug/tables')).body;
  }

  async chips(p) {
    return (await this.http('GET', `/debug/account?id=${p.id}`)).body.chips;
  }

  stop() {
    for (const c of this.clients.splice(0)) c.close();
    return this.server.stop();
  }
}

// Ann and Bob at one table, the first turn passed.
async function playing(run, tbid = TBID, names = ['Ann', 'Bob'], register = true) {
  const [a, b] = [await run.login(names[0], { register }), await run.login(names[1], { register })];
  a.req('PLAYPOOL', playpool(a, tbid));
  await a.next('PJT');
  b.req('PLAYPOOL', playpool(b, tbid));
  await b.next('PJT');
  for (const p of [a, b]) {
    await p.next('SET');
    assert.deepEqual((await p.next('UC')).data, { chips: 4900 });
  }
  a.req('TURNPASS', turnpass(b.id));
  await b.next('TURNPASS');
  return { a, b };
}

describe('restart mid-match', { timeout: 60000 }, () => {
  let dir;
  let runs = [];
  const file = () => path.join(dir, 'dev.sqlite');
  const open = async (port, keepMs) => {
    if (!dir) dir = fs.mkdtempSync(path.join(os.tmpdir(), 'devserver-restart-'));
    const r = await Run.start(file(), port, keepMs);
    runs.push(r);
    return r;
  };
  const restart = async (run, keepMs) => {
    await run.stop();
    runs = runs.filter((r) => r !== run);
    return open(run.port, keepMs);
  };

  afterEach(async () => {
    await Promise.all(runs.map((r) => r.stop()));
    runs = [];
    fs.rmSync(dir, { recursive: true, force: true });
    dir = undefined;
  });

  it('names the stranded table at login, settles no result for it and refunds each fee once after the keep time', async () => {
    const first = await open(0);
    const { a, b } = await playing(first);
    // A keep time longer than the test: what it sees is not raced by the close.
    const second = await restart(first, 600000);
    const [t] = await second.tables();
    assert.deepEqual([t.tbid, t.status, t.abandoned, t.seats.map((s) => s.uid)], [TBID, 'stranded', true, [a.id, b.id]]);

    // The player hears of the table and asks for it: seats only, no room to go back to.
    const a2 = await second.login('Ann', { register: false });
    assert.equal(a2.sp.tbid, TBID);
    a2.req('RPOOL', { _id: TBID, gt: '8ballpool' });
    const rpool = (await a2.next('RPOOL')).data;
    assert.deepEqual(rpool.pi.map((s) => s.uid), [a.id, b.id]);
    assert.equal(rpool.turnId, undefined);
    // Nothing of the match goes on: no turn, no strike, no result, no leave by absence.
    const refused = logText.filter((l) => / error /.test(l)).length;
    a2.req('TURNPASS', turnpass(a.id));
    a2.req('TAKESHORT', { uid: a.id, shortdirectionX: 1, shortdirectionY: 0, shortdirectionZ: 0, shortForce: 1 });
    a2.req('WUL', { uid: a.id });
    a2.req('WD', { uid: a.id, t_id: TBID, boot: '100' });
    await a2.nothingPending();
    assert.equal(logText.filter((l) => / error /.test(l)).length, refused + 4);
    // A login does not stop its keep time; a player who sits down elsewhere keeps the refund.
    const b2 = await second.login('Bob', { register: false });
    b2.req('PLAYPOOL', playpool(b2, 'another'));
    await b2.next('PJT');
    const kept = (await second.tables()).find((x) => x.tbid === TBID);
    assert.deepEqual([kept.abandoned, kept.seats.length], [true, 2]);
    assert.deepEqual([await second.chips(a), await second.chips(b)], [4900, 4900]);

    // Stopped again before it closed: the next run takes it over and closes it.
    const third = await restart(second);
    await until(async () => (await third.tables()).length === 0, 'closed', 5000);
    assert.deepEqual([await third.chips(a), await third.chips(b)], [5000, 5000]);

    // A further restart finds nothing left to hand back.
    const fourth = await restart(third);
    await support.sleep(400);
    assert.deepEqual(await fourth.tables(), []);
    assert.deepEqual([await fourth.chips(a), await fourth.chips(b)], [5000, 5000]);
  });

  it('leaves settled tables, a fee forfeited, and the tables of a server on another port alone', async () => {
    const first = await open(0);
    const other = await open(0);
    // On the other port: a match under way on the same file.
    const live = await playing(other, 'elsewhere', ['Cat', 'Dan']);
    // Here: one table settled by a win by absence, one where Bob left for good before the stop.
    const settled = await playing(first);
    settled.a.req('POOLL', { uid: settled.a.id });
    await settled.a.next('POOLL');
    settled.b.req('WUL', { uid: settled.b.id });
    await settled.b.next('WUL');
    settled.b.req('WD', { uid: settled.b.id, t_id: TBID, boot: '100' });
    assert.equal((await settled.b.next('WD')).data.totalChips, 5080);
    const left = await playing(first, 'second', ['Eve', 'Fay']);
    left.b.req('POOLL', { uid: left.b.id });
    await left.b.next('POOLL');

    const again = await restart(first, 1500);
    assert.deepEqual((await again.tables()).map((t) => [t.tbid, t.status]), [['second', 'stranded']]);
    await until(async () => (await again.tables()).length === 0, 'closed', 5000);
    assert.deepEqual(
      await Promise.all([settled.a, settled.b, left.a, left.b, live.a, live.b].map((p) => again.chips(p))),
      [4900, 5080, 5000, 4900, 4900, 4900],
    );
    assert.equal((await other.tables())[0].status, 'playing', 'the other server\'s match goes on');
  });
});
