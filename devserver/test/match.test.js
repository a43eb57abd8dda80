'use strict';
// Two backend clients play cash matches through a server started in this process: lobby,
// seating, the shot cycle and its clocks, results, leaving, rejoin and chat.

const { describe, it, before, after, afterEach } = require('node:test');
const assert = require('node:assert/strict');
const support = require('./support');

const { captureServerLog, DevServer, until } = support;

const logText = captureServerLog('MATCH_TEST_LOG');

const dev = new DevServer();
const clients = [];

const login = (name, options) => support.login(dev, clients, name, options);

const TBID = '123456789';
const playpool = (p, fields = {}) => ({ uid: p.id, bv: 100, tbid: TBID, leveltype: 'Bronze', pooltype: '8ballpool', ...fields });

// Both players at one table, in the given arrival order; every reply of the seating taken.
// `table`: PLAYPOOL fields other than the defaults (the game, the fee).
async function seated(order = ['a', 'b'], table = {}) {
  const a = await login('Ann');
  const b = await login('Bob');
  const who = { a, b };
  const [first, second] = order.map((k) => who[k]);
  first.req('PLAYPOOL', playpool(first, table));
  const pjt1 = await first.next('PJT');
  second.req('PLAYPOOL', playpool(second, table));
  const pjt2 = await second.next('PJT');
  const sets = [await first.next('SET'), await second.next('SET')];
  const ucs = [await first.next('UC'), await second.next('UC')];
  return { a, b, first, second, pjt: [pjt1, pjt2], sets, ucs };
}

const BALLS = ['CueBall', ...Array.from({ length: 15 }, (_, i) => String(i + 1))].map((ballName, i) => ({
  ballName, x: i * 0.25, y: 6.08, z: -1.5 + i * 0.1, rotx: 0, roty: i * 10, rotz: 359.5,
}));

const turnpass = (tid, fields = {}) => ({
  tid, isballdecided: false, finalballposlist: BALLS, potedballList: ['3'], solidballList: [], stripesballList: [],
  availableballList: [], solidballuserid: '', stripesballuserid: '', ...fields,
});

const shot = (p) => ({ uid: p.id, shortdirectionX: 0.5, shortdirectionY: 0, shortdirectionZ: -0.86, shortForce: 0.75 });

// A match under way: a opened with the first turn, b has it.
async function playing(order, table) {
  const m = await seated(order, table);
  m.a.req('TURNPASS', turnpass(m.a.id));
  await m.b.next('TURNPASS');
  return m;
}

// Groups decided, the shooter on solids with all of them down: only the 8 is left for it.
const onTheEight = (shooter, other) => ({
  isballdecided: true, potedballList: ['1', '2', '3', '4', '5', '6', '7'], solidballList: [],
  stripesballList: ['9', '10', '11', '12', '13', '14', '15'], solidballuserid: shooter.id, stripesballuserid: other.id,
});

// `sender` reports the turn for `shooter` (fields `table`), and the shooter strikes.
async function turnAndStrike(sender, shooter, watcher, table) {
  sender.req('TURNPASS', turnpass(shooter.id, table));
  await (sender === shooter ? watcher : shooter).next('TURNPASS');
  shooter.req('TAKESHORT', shot(shooter));
  await watcher.next('TAKESHORT');
}

const tables = async () => (await dev.http('GET', '/debug/tables')).body;
const setConfig = async (patch) => assert.equal((await dev.http('POST', '/debug/config', patch)).status, 200);


// The limit is for the whole suite; each wait for a message has its own of 2 s.
describe('cash match', { timeout: 120000 }, () => {
  dev.hooks(clients);

  describe('lobby', () => {
    it('lists the tiers with whole-number fees for either game', async () => {
      const p = await login('Ann');
      p.req('BVL', '');
      const { data } = await p.next('BVL');
      assert.equal(data.category.length, 8);
      assert.deepEqual(data.category[0], { leveltype: 'bronze', prize: 180, fee: 100 });
      for (const t of data.category) {
        assert.ok(Number.isInteger(t.fee) && t.fee > 0 && t.prize > t.fee, JSON.stringify(t));
      }
    });

    it('credits the daily bonus once a day and answers the own profile', async () => {
      const p = await login('Ann');
      p.req('CDB', {});
      assert.deepEqual((await p.next('UC')).data, { chips: 5100 });
      p.req('CDB', {});
      await p.nothingPending();
      p.req('MP', { uid: p.id });
      assert.deepEqual((await p.next('MP')).data, { name: p.name, userId: p.id, chips: 5100 });
    });
  });

  describe('seating', () => {
    for (const order of [['a', 'b'], ['b', 'a']]) {
      it(`seats ${order.join(' then ')} in arrival order, takes the fee and sets the table for both`, async () => {
        const { first, second, pjt, sets, ucs } = await seated(order);
        assert.deepEqual(pjt[0].data, { uinfo: [{ name: first.name, uid: first.id, image: '', chips: 5000, si: 0 }] });
        assert.deepEqual(pjt[1].data, { uinfo: [{ name: second.name, uid: second.id, image: '', chips: 5000, si: 1 }] });
        const pi = [
          { name: first.name, uid: first.id, image: '', chips: 4900, si: 0 },
          { name: second.name, uid: second.id, image: '', chips: 4900, si: 1 },
        ];
        for (const set of sets) assert.deepEqual(set.data, { tbid: TBID, pi });
        for (const uc of ucs) assert.deepEqual(uc.data, { chips: 4900 });
        const [t] = await tables();
        assert.equal(t.status, 'seated');
        assert.deepEqual(t.seats.map((s) => [s.uid, s.si, s.connected]), [[first.id, 0, true], [second.id, 1, true]]);
        await first.nothingPending();
        await second.nothingPending();
      });
    }

    it('refuses a seat without enough chips with "POP"', async () => {
      const p = await login('Ann');
      p.req('PLAYPOOL', playpool(p, { bv: 20000, leveltype: 'God' }));
      assert.equal(typeof (await p.next('POP')).msg, 'string');
      assert.deepEqual(await tables(), []);
    });

    it('drops a stale waiting seat on a new PLAYPOOL and on a new login', async () => {
      const a = await login('Ann');
      const b = await login('Bob');
      a.req('PLAYPOOL', playpool(a, { tbid: 't1' }));
      await a.next('PJT');
      a.req('PLAYPOOL', playpool(a, { tbid: 't2' }));
      await a.next('PJT');
      assert.deepEqual((await tables()).map((t) => [t.tbid, t.seats.map((s) => s.uid)]), [['t2', [a.id]]]);
      // t1 is a new table now: b waits alone at it.
      b.req('PLAYPOOL', playpool(b, { tbid: 't1' }));
      assert.equal((await b.next('PJT')).data.uinfo[0].si, 0);
      await b.nothingPending();
      const again = await login('Ann', { register: false });
      assert.equal(again.sp.tbid, '');
      assert.deepEqual((await tables()).map((t) => t.tbid), ['t1']);
    });

    it('keeps a full table as it is when a third player arrives', async () => {
      const { a, b } = await seated();
      const c = await login('Cid');
      c.req('PLAYPOOL', playpool(c));
      await c.nothingPending();
      const [t] = await tables();
      assert.deepEqual(t.seats.map((s) => s.uid), [a.id, b.id]);
      await a.nothingPending();
      await b.nothingPending();
    });
  });

  describe('shot cycle', () => {
    it('relays the turn result, the strike and the rest report to the other player only', async () => {
      const { a, b } = await seated();
      a.req('TURNPASS', turnpass(a.id));
      const first = await b.next('TURNPASS');
      assert.deepEqual(first.data, {
        tid: a.id, turnId: a.id, isballdecided: false, allballs: BALLS, ...turnpass(a.id),
      });
      let [t] = await tables();
      assert.equal(t.status, 'playing');
      assert.equal(t.turnId, a.id);
      assert.deepEqual([t.clock.kind, t.clock.uid], ['turn', a.id]);

      a.req('TAKESHORT', shot(a));
      assert.deepEqual((await b.next('TAKESHORT')).data, shot(a));
      [t] = await tables();
      assert.deepEqual([t.clock.kind, t.clock.uid], ['shot', a.id]);

      // The watcher's rest report: only BALLSTABLE is passed on, to the shooter.
      b.req('FINALBALLSPOS', { finalballposlist: BALLS });
      b.req('POTEDBALL', { uid: b.id, potedballList: ['3'] });
      b.req('STRIPSBALL', { uid: b.id, stripesballList: [] });
      b.req('SOLIDBALL', { uid: b.id, solidballList: [] });
      b.req('BALLSTABLE', { uid: b.id });
      assert.deepEqual((await a.next('BALLSTABLE')).data, { uid: b.id });

      const groups = {
        isballdecided: true, solidballList: ['1', '2'], stripesballList: ['9'], solidballuserid: a.id, stripesballuserid: b.id,
      };
      a.req('TURNPASS', turnpass(b.id, groups));
      const second = await b.next('TURNPASS');
      assert.equal(second.data.turnId, b.id);
      assert.equal(second.data.isballdecided, true);
      assert.equal(second.data.solidballuserid, a.id);
      [t] = await tables();
      assert.deepEqual([t.turnId, t.clock.kind, t.clock.uid], [b.id, 'turn', b.id]);
      await a.nothingPending();
      await b.nothingPending();
    });

    const clocks = [
      ['turn clock after a TURNPASS', { turnClockMs: 30 }, (m) => m.b.id, async () => {}],
      ['shot-settle clock after a TAKESHORT', { turnClockMs: 100000, shotSettleMs: 30 }, (m) => m.b.id, async (m) => {
        m.b.req('TAKESHORT', shot(m.b));
        await m.a.next('TAKESHORT');
      }],
    ];
    for (const [what, patch, expired, act] of clocks) {
      it(`sends "TIMEOUT" to both players when the ${what} runs out`, async () => {
        await setConfig(patch);
        const m = await seated();
        m.a.req('TURNPASS', turnpass(m.b.id));
        await m.b.next('TURNPASS');
        await act(m);
        for (const p of [m.a, m.b]) assert.deepEqual((await p.next('TIMEOUT')).data, { timeout: expired(m) });
        assert.equal((await tables())[0].clock, null);
      });
    }

    it('does not relay a strike out of turn', async () => {
      const { a, b } = await playing();
      b.req('TAKESHORT', shot(b));
      await a.nothingPending();
      await b.nothingPending();
      assert.equal((await tables())[0].clock.kind, 'turn');
    });
  });

  describe('results and leaving', () => {
    it('settles on the first WD, credits the prize and ignores the second', async () => {
      const { a, b } = await playing();
      await turnAndStrike(a, a, b, onTheEight(a, b));
      a.req('WD', { uid: a.id, t_id: TBID, boot: '100' });
      const players = [
        { uid: a.id, name: a.name, chips: 4900, image: '' },
        { uid: b.id, name: b.name, chips: 4900, image: '' },
      ];
      for (const p of [a, b]) {
        assert.deepEqual((await p.next('WD')).data, { uid: a.id, chips: 180, totalChips: 5080, isLeft: false, players });
      }
      assert.deepEqual((await a.next('UC')).data, { chips: 5080 });
      assert.deepEqual((await b.next('UC')).data, { chips: 4900 });
      const errors = logText.filter((l) => / error /.test(l)).length;
      b.req('WD', { uid: b.id, t_id: TBID, boot: '100' }); // b's own judgement, too late
      await b.nothingPending();
      assert.equal(logText.filter((l) => / error /.test(l)).length, errors, 'a late report is no error');
      await a.nothingPending();
      assert.deepEqual(await tables(), []);
      assert.equal((await login('Bob', { register: false })).sp.tbid, '');
    });

    it('answers POOLL to the leaver and the opponent\'s WUL at once; the result goes to the remaining player', async () => {
      const { a, b } = await playing();
      a.req('POOLL', { uid: a.id });
      assert.deepEqual((await a.next('POOLL')).data, { uid: a.id });
      b.req('WUL', { uid: b.id });
      assert.deepEqual((await b.next('WUL')).data, {});
      b.req('WD', { uid: b.id, t_id: TBID, boot: '100' });
      const wd = await b.next('WD');
      assert.equal(wd.data.isLeft, true);
      assert.equal(wd.data.totalChips, 5080);
      assert.deepEqual((await b.next('UC')).data, { chips: 5080 });
      await a.nothingPending();
      assert.equal((await login('Ann', { register: false })).sp.tbid, '');
    });

    it('answers WUL after the keep time when nobody forfeited, and at once when the absent player forfeits', async () => {
      await setConfig({ wulWaitMs: 200 });
      const first = await playing();
      first.b.req('WUL', { uid: first.b.id });
      await first.b.nothingPending(); // not yet
      await first.b.next('WUL');
      first.b.req('WD', { uid: first.b.id, t_id: '', boot: '100' });
      assert.equal((await first.b.next('WD')).data.isLeft, true);
      await first.a.nothingPending();
      for (const c of clients.splice(0)) c.close();
      await dev.http('POST', '/debug/reset');

      const { a, b } = await playing();
      b.req('WUL', { uid: b.id });
      await b.nothingPending();
      a.req('POOLL', { uid: a.id });
      await a.next('POOLL');
      await b.next('WUL');
    });

    it('settles an ordinary result when the opponent came back after the WUL answer', async () => {
      await setConfig({ wulWaitMs: 0 });
      const { a, b } = await playing();
      b.req('WUL', { uid: b.id });
      await b.next('WUL');
      await turnAndStrike(a, b, a, onTheEight(b, a)); // a is back in the match
      b.req('WD', { uid: b.id, t_id: TBID, boot: '100' });
      for (const p of [a, b]) assert.equal((await p.next('WD')).data.isLeft, false);
    });

    // The opponent drops and comes back with a new login and "RPOOL", sending nothing else, while
    // the remaining player's "WUL" is answered before or after the return.
    const returns = [
      ['after the WUL answer', 0, async (b) => b.next('WUL'), async () => {}],
      ['while the WUL answer waits', 150, async () => {}, async (b) => b.next('WUL', 3000)],
    ];
    for (const [when, wulWaitMs, beforeReturn, afterReturn] of returns) {
      it(`does not settle as left an opponent who rejoined ${when}`, async () => {
        await setConfig({ wulWaitMs });
        const { a, b } = await playing();
        a.close();
        await until(async () => (await tables())[0].seats[0].connected === false, 'seen as away');
        b.req('WUL', { uid: b.id });
        await beforeReturn(b);
        const a2 = await login('Ann', { register: false });
        assert.equal(a2.sp.tbid, TBID);
        a2.req('RPOOL', { _id: TBID, gt: '8ballpool' });
        await a2.next('RPOOL');
        await afterReturn(b);
        const errors = logText.filter((l) => / error /.test(l)).length;
        b.req('WD', { uid: b.id, t_id: TBID, boot: '100' });
        await b.nothingPending();
        const lines = logText.filter((l) => / error /.test(l)).slice(errors);
        assert.equal(lines.length, 1, lines.join(''));
        assert.match(lines[0], /WD from \S+ refused: result does not agree with the table/);
        assert.equal((await tables()).length, 1);
        await a2.nothingPending();
      });
    }
  });

  describe('abandoned tables', () => {
    const refusedLines = () => logText.filter((l) => / error /.test(l));

    it('closes a table nobody is connected to after the keep time and gives the fees back', async () => {
      await setConfig({ abandonedTableMs: 100 });
      const { a, b } = await playing();
      a.close();
      await until(async () => (await tables())[0].seats[0].connected === false, 'seen as away');
      assert.equal((await tables())[0].abandoned, false, 'one player is still there');
      b.close();
      await until(async () => (await tables()).length === 0, 'closed', 3000);
      const errors = refusedLines().length;
      for (const name of ['Ann', 'Bob']) {
        const p = await login(name, { register: false });
        assert.deepEqual([p.sp.tbid, p.sp.chips], ['', 5000], name);
      }
      assert.equal(refusedLines().length, errors);
    });

    it('keeps the table of a player who comes back within the keep time', async () => {
      await setConfig({ abandonedTableMs: 300 });
      const { a, b } = await playing();
      a.close();
      b.close();
      await until(async () => (await tables())[0]?.abandoned === true, 'seen as abandoned');
      const a2 = await login('Ann', { register: false });
      assert.equal(a2.sp.tbid, TBID);
      assert.equal((await tables())[0].abandoned, false);
      await support.sleep(400);
      assert.equal((await tables()).length, 1);
      a2.req('RPOOL', { _id: TBID, gt: '8ballpool' });
      assert.equal((await a2.next('RPOOL')).data.tbid, TBID);
    });

    it('closes the table when the player left behind by a forfeit is away too', async () => {
      await setConfig({ abandonedTableMs: 100 });
      const { a, b } = await playing();
      b.close();
      await until(async () => (await tables())[0].seats[1].connected === false, 'seen as away');
      a.req('POOLL', { uid: a.id });
      await a.next('POOLL');
      await until(async () => (await tables()).length === 0, 'closed', 3000);
      // The fee comes back only to the player who did not leave for good.
      assert.equal((await login('Bob', { register: false })).sp.chips, 5000);
      assert.equal((await login('Ann', { register: false })).sp.chips, 4900);
    });
  });

  describe('result checks', () => {
    const errorLines = () => logText.filter((l) => / error /.test(l));
    const opening = async (m) => {
      m.a.req('TURNPASS', turnpass(m.a.id));
      await m.b.next('TURNPASS');
    };
    const strike = (m, table) => turnAndStrike(m.a, m.a, m.b, table);
    // [what, game, what happens after seating, winner, settles]; a opens and shoots.
    const cases = [
      ['before any turn', '8ballpool', async () => {}, 'a', false],
      ['on the opening table before a strike', '8ballpool', opening, 'a', false],
      ['for the shooter striking without a group', '8ballpool', (m) => strike(m), 'a', false],
      ['for its opponent after that strike (the 8 with the cue ball)', '8ballpool', (m) => strike(m), 'b', true],
      ['for the shooter striking at the 8 after its group', '8ballpool', (m) => strike(m, onTheEight(m.a, m.b)), 'a', true],
      ['after a later turn result with the 8 still up', '8ballpool', async (m) => {
        await strike(m, onTheEight(m.a, m.b));
        m.a.req('TURNPASS', turnpass(m.b.id, onTheEight(m.a, m.b)));
        await m.b.next('TURNPASS');
      }, 'b', false],
      ['after a later turn result with the 8 down (an early 8)', '8ballpool', async (m) => {
        await strike(m);
        m.a.req('TURNPASS', turnpass(m.b.id, { potedballList: ['3', '8'] }));
        await m.b.next('TURNPASS');
      }, 'b', true],
      ['by the opponent\'s forfeit before any turn', '8ballpool', async (m) => {
        m.a.req('POOLL', { uid: m.a.id });
        await m.a.next('POOLL');
      }, 'b', true],
      ['for the nine-ball shooter', '9ballpool', (m) => strike(m), 'a', true],
      ['for the nine-ball shooter\'s opponent', '9ballpool', (m) => strike(m), 'b', false],
    ];
    for (const [what, pooltype, steps, winnerKey, settles] of cases) {
      it(`${settles ? 'settles' : 'refuses'} a result ${what}`, async () => {
        const m = await seated(['a', 'b'], { pooltype });
        await steps(m);
        const before = (await tables()).map(({ clock, ...t }) => t);
        const errors = errorLines().length;
        const winner = m[winnerKey];
        winner.req('WD', { uid: winner.id, t_id: TBID, boot: '100' });
        if (settles) {
          assert.equal((await winner.next('WD')).data.uid, winner.id);
          assert.deepEqual(await tables(), []);
          return;
        }
        await winner.nothingPending();
        const lines = errorLines().slice(errors);
        assert.equal(lines.length, 1, lines.join(''));
        assert.match(lines[0], /WD from \S+ refused: result does not agree with the table/);
        assert.deepEqual((await tables()).map(({ clock, ...t }) => t), before);
        await m.a.nothingPending();
        await m.b.nothingPending();
      });
    }
  });

  describe('rejoin', () => {
    it('names the table in the next login, answers RPOOL with the snapshot and relays to the new socket', async () => {
      await setConfig({ turnClockMs: 40 });
      const { a, b } = await seated();
      const groups = {
        isballdecided: true, potedballList: ['3', '11'], solidballList: ['1'], stripesballList: ['9'],
        solidballuserid: a.id, stripesballuserid: b.id,
      };
      a.req('TURNPASS', turnpass(b.id, groups));
      await b.next('TURNPASS');
      b.close();
      // The clock runs on while b is away.
      assert.deepEqual((await a.next('TIMEOUT')).data, { timeout: b.id });
      await until(async () => (await tables())[0].seats[1].connected === false, 'seen as away');

      const b2 = await login('Bob', { register: false });
      assert.equal(b2.sp.tbid, TBID);
      assert.equal(b2.sp.gt, '8ballpool');
      b2.req('RPOOL', { _id: 'another table', gt: '8ballpool' });
      await b2.nothingPending();
      b2.req('RPOOL', { _id: TBID, gt: '8ballpool' });
      const { data } = await b2.next('RPOOL');
      assert.deepEqual(data, {
        tbid: TBID, pooltype: '8ballpool', leveltype: 'Bronze',
        pi: [
          { name: a.name, uid: a.id, image: '', chips: 4900, si: 0 },
          { name: b.name, uid: b.id, image: '', chips: 4900, si: 1 },
        ],
        turnId: b.id, isballdecided: true, allballs: BALLS, potedballList: ['3', '11'], solidballList: ['1'],
        stripesballList: ['9'], availableballList: [], solidballuserid: a.id, stripesballuserid: b.id,
      });
      // a takes the turn on the time-out; its result resumes b.
      a.req('TURNPASS', turnpass(a.id, groups));
      assert.equal((await b2.next('TURNPASS')).data.turnId, a.id);
    });

    it('answers RPOOL before the first turn with the seats only', async () => {
      const { b } = await seated();
      b.close();
      const b2 = await login('Bob', { register: false });
      assert.equal(b2.sp.tbid, TBID);
      b2.req('RPOOL', { _id: TBID, gt: '8ballpool' });
      assert.deepEqual(Object.keys((await b2.next('RPOOL')).data), ['tbid', 'pooltype', 'leveltype', 'pi']);
    });
  });

  describe('chat', () => {
    it('sends the quick list to the asker and messages and emoji to both players', async () => {
      const { a, b } = await seated();
      a.req('GQCM', '');
      const list = (await a.next('GQCM')).data.list;
      assert.ok(list.length > 0 && list.every((e) => typeof e.message === 'string'));
      a.req('SMT', { msg: list[0].message });
      for (const p of [a, b]) assert.deepEqual((await p.next('SMIT')).data, { fu: a.name, text: list[0].message });
      b.req('SEMOJI', { t_id: '', eid: 5 });
      for (const p of [a, b]) assert.deepEqual((await p.next('SEMOJI')).data, { fu: b.name, eid: 5 });
    });
  });

  describe('bad input', () => {
    // [what, sender ("a", "b" or "anon": not logged in), code, data]; a holds the turn.
    const cases = [
      ['PLAYPOOL before login', 'anon', 'PLAYPOOL', { uid: '', bv: 100, tbid: 't9', leveltype: 'Bronze', pooltype: '8ballpool' }],
      ['PLAYPOOL with a text fee', 'a', 'PLAYPOOL', { bv: '100', tbid: 't9', leveltype: 'Bronze', pooltype: '8ballpool' }],
      ['PLAYPOOL with an unknown fee', 'a', 'PLAYPOOL', { bv: 123, tbid: 't9', leveltype: 'Bronze', pooltype: '8ballpool' }],
      ['PLAYPOOL with an empty table id', 'a', 'PLAYPOOL', { bv: 100, tbid: '', leveltype: 'Bronze', pooltype: '8ballpool' }],
      ['PLAYPOOL with a huge table id', 'a', 'PLAYPOOL', { bv: 100, tbid: 'x'.repeat(65), leveltype: 'Bronze', pooltype: '8ballpool' }],
      ['PLAYPOOL with an unknown game', 'a', 'PLAYPOOL', { bv: 100, tbid: 't9', leveltype: 'Bronze', pooltype: 'snooker' }],
      ['PLAYPOOL for someone else', 'a', 'PLAYPOOL', { uid: 'someone', bv: 100, tbid: 't9', leveltype: 'Bronze', pooltype: '8ballpool' }],
      ['TURNPASS to a stranger', 'a', 'TURNPASS', turnpass('stranger')],
      ['TURNPASS without positions', 'a', 'TURNPASS', turnpass('B', { finalballposlist: 'none' })],
      ['TURNPASS with a text coordinate', 'a', 'TURNPASS', turnpass('B', { finalballposlist: [{ ...BALLS[0], x: '1' }] })],
      ['TURNPASS with too many balls', 'a', 'TURNPASS', turnpass('B', { finalballposlist: Array(40).fill(BALLS[0]) })],
      ['TURNPASS with a number flag', 'a', 'TURNPASS', turnpass('B', { isballdecided: 1 })],
      ['TURNPASS with a stranger owning solids', 'a', 'TURNPASS', turnpass('B', { solidballuserid: 'stranger' })],
      ['TAKESHORT with a text force', 'a', 'TAKESHORT', { shortdirectionX: 0, shortdirectionY: 0, shortdirectionZ: 1, shortForce: 'max' }],
      ['TAKESHORT without a direction', 'a', 'TAKESHORT', { shortForce: 1 }],
      ['BALLSTABLE for someone else', 'b', 'BALLSTABLE', { uid: 'someone' }],
      ['POTEDBALL with objects', 'b', 'POTEDBALL', { potedballList: [{}] }],
      ['WD for a stranger', 'a', 'WD', { uid: 'stranger', t_id: TBID, boot: '100' }],
      ['WD for another table', 'a', 'WD', { uid: 'A', t_id: '999', boot: '100' }],
      ['WD before login', 'anon', 'WD', { uid: 'A', t_id: TBID, boot: '100' }],
      ['WUL for someone else', 'b', 'WUL', { uid: 'someone' }],
      ['RPOOL without a table id', 'a', 'RPOOL', {}],
      ['SMT with a number', 'a', 'SMT', { msg: 5 }],
      ['SMT with a long text', 'a', 'SMT', { msg: 'x'.repeat(201) }],
      ['SEMOJI out of range', 'a', 'SEMOJI', { t_id: TBID, eid: 6 }],
      ['SEMOJI for another table', 'a', 'SEMOJI', { t_id: '999', eid: 1 }],
      ['CDB before login', 'anon', 'CDB', {}],
      ['MP for someone else', 'a', 'MP', { uid: 'someone' }],
      ['data as an array', 'a', 'TURNPASS', [1, 2]],
    ];

    it('refuses each with one error line, answers nobody and leaves the table as it was', async () => {
      const m = await playing();
      const anon = new support.Player(dev, clients);
      const who = { a: m.a, b: m.b, anon };
      const view = async () => (await tables()).map(({ clock, ...t }) => ({ ...t, clock: clock && clock.kind }));
      const before = await view();
      // "A" and "B" stand for the players' ids, which the fixtures cannot know.
      const real = (v) => JSON.parse(JSON.stringify(v).replaceAll('"A"', `"${m.a.id}"`).replaceAll('"B"', `"${m.b.id}"`));
      for (const [what, sender, en, data] of cases) {
        const errors = logText.filter((l) => / error /.test(l)).length;
        who[sender].req(en, real(data));
        for (const p of [m.a, m.b, anon]) await p.nothingPending();
        const lines = logText.filter((l) => / error /.test(l)).slice(errors);
        assert.equal(lines.length, 1, `${what}: ${lines.join('')}`);
        assert.match(lines[0], new RegExp(`${en} from \\S+ refused`), what);
      }
      assert.deepEqual(await view(), before);
      // The match goes on.
      m.a.req('TAKESHORT', shot(m.a));
      await m.b.next('TAKESHORT');
    });

    it('survives envelopes that are not requests', async () => {
      const p = await login('Ann');
      for (const bad of ['PLAYPOOL', null, 7, [1], { en: 5 }, { en: 'WD', data: 'x' }]) p.socket.emit('req', bad);
      await p.nothingPending();
    });
  });

  describe('request size', () => {
    const requests = async () => (await dev.http('GET', '/debug/requests')).body;
    const newLines = (from) => logText.slice(from);

    it('refuses a request over 64 KiB with one short line, keeps its code and size only, and serves on', async () => {
      const p = await login('Ann');
      const oversized = [
        ['a long message', () => p.req('SMT', { msg: 'x'.repeat(70000) }), 'SMT'],
        ['a long text that is no envelope', () => p.socket.emit('req', 'y'.repeat(70000)), null],
      ];
      for (const [what, send, en] of oversized) {
        const from = logText.length;
        send();
        await p.nothingPending();
        const lines = newLines(from).filter((l) => / error /.test(l));
        assert.equal(lines.length, 1, `${what}: ${lines.join('')}`);
        assert.ok(lines[0].length < 300, `${what}: ${lines[0].length} characters`);
        const last = (await requests()).filter((r) => r.en !== 'HB').pop();
        assert.deepEqual({ ...last, seq: 0, at: 0, bytes: last.bytes > 65536 },
          { seq: 0, at: 0, socket: p.socket.id, en, payload: null, bytes: true, refused: 'too large' }, what);
      }
      // Nesting too deep for the transport's parser closes that connection only.
      const gone = new Promise((resolve) => p.socket.on('disconnect', resolve));
      p.socket.io.engine.write(`42["req",{"en":"TURNPASS","data":${'['.repeat(100000)}${']'.repeat(100000)}}]`);
      await gone;
      await (await login('Bob')).nothingPending();
    });

    it('cuts payloads in the log', async () => {
      const p = await login('Ann');
      const from = logText.length;
      p.req('UNSERVED', { uid: p.id, note: 'z'.repeat(60000) });
      await p.nothingPending();
      const lines = newLines(from);
      assert.ok(lines.some((l) => l.includes('<- ') && l.includes('UNSERVED')), lines.join(''));
      for (const l of lines) assert.ok(l.length < 1000, `${l.length} characters`);
      assert.equal((await requests()).find((r) => r.en === 'UNSERVED').payload.data.note.length, 60000);
    });

    it('bounds the request record in bytes, dropping the oldest', async () => {
      const p = await login('Ann');
      for (let i = 0; i < 100; i++) p.req('UNSERVED', { uid: p.id, n: i, note: 'z'.repeat(60000) });
      await p.nothingPending();
      const kept = (await requests()).filter((r) => r.en === 'UNSERVED');
      const bytes = (await requests()).reduce((sum, r) => sum + (r.payload === null ? 0 : r.bytes), 0);
      assert.ok(bytes <= 4 * 1024 * 1024, `${bytes} bytes kept`);
      assert.ok(kept.length > 0 && kept.length < 100, `${kept.length} kept`);
      assert.equal(kept.at(-1).payload.data.n, 99);
    });
  });

  describe('debug HTTP and the log', () => {
    it('refuses bad clock settings and clears tables on reset', async () => {
      for (const bad of [{ turnClockMs: -1 }, { shotSettleMs: 1.5 }, { wulWaitMs: '10' }]) {
        assert.equal((await dev.http('POST', '/debug/config', bad)).status, 400);
      }
      await setConfig({ turnClockMs: 20000 });
      await playing();
      assert.equal((await tables()).length, 1);
      assert.equal((await dev.http('POST', '/debug/reset')).status, 200);
      assert.deepEqual(await tables(), []);
      assert.equal((await dev.http('GET', '/debug/config')).body.turnClockMs, 31000);
    });

    it('never writes a password to the log', () => {
      assert.ok(logText.length > 0);
      assert.ok(!logText.some((l) => l.includes('-secret')));
    });
  });
});
