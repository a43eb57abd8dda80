'use strict';
// Accounts through a server started in this process: mobile login by one-time password,
// registration and its proof, password recovery, the development sign-in provider, the lobby,
// settings and friends, what is refused, and the database kept in a file across a restart.

const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const support = require('./support');
const config = require('../src/config');
const { start } = require('../src/main');

const { captureServerLog, DevServer, Player, password, emailOf, mobileOf } = support;

const logText = captureServerLog('ACCOUNTS_TEST_LOG');

const dev = new DevServer();
const clients = [];

const login = (name, options) => support.login(dev, clients, name, options);
const player = (name) => Object.assign(new Player(dev, clients), { name });
const errorLines = () => logText.filter((l) => / error /.test(l));

// Every row of every table: what a refused request must leave as it was.
function dbRows() {
  const { db } = dev.server.ctx.store;
  const tables = db.prepare("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name").all().map((t) => t.name);
  return Object.fromEntries(tables.map((t) => [t, db.prepare(`SELECT * FROM ${t}`).all()]));
}

// Sends `en` with `data` from `p`, expects exactly one error line naming the request and, when
// `reply` is given, that answer (nothing else); the database does not change.
async function refused(p, en, data, reply = null, what = en) {
  const before = dbRows();
  const errors = errorLines().length;
  p.req(en, data);
  if (reply) assert.equal((await p.next()).en, reply, what);
  await p.nothingPending();
  const lines = errorLines().slice(errors);
  assert.equal(lines.length, 1, `${what}: ${lines.join('')}`);
  assert.match(lines[0], new RegExp(`${en} from \\S+ refused`), what);
  assert.deepEqual(dbRows(), before, what);
}

const NUMBER = { contact: '9876543210', countryCode: '+91' };
const mlgn = (fields = {}) => ({
  deviceId: 'dev-1', name: '', image: '', ...NUMBER, deviceType: 'android', appVersion: 1, token: '', ...fields,
});
const votp = (otp, fields = {}) => ({
  otp, deviceId: 'dev-1', serialNumber: '', deviceType: 'android', ...NUMBER, appVersion: 1, devicetoken: '', ...fields,
});
const autoSp = (fields = {}) => ({
  deviceId: 'dev-1', ...NUMBER, deviceType: 'android', appVersion: 1, token: '', loginType: 'guest', ...fields,
});

async function mobileLogin(p, fields = {}) {
  p.req('MLGN', mlgn(fields));
  await p.next('MLGN');
  const number = { ...NUMBER, ...fields };
  p.req('VOTP', votp(await dev.otp('login', `${number.countryCode} ${number.contact}`), fields));
  return (await p.next('SP')).data;
}

const socialSp = (profile, fields = {}) => ({
  deviceType: 'android', deviceId: 'dev-1', os: 'Linux PC', appVersion: 1, speed: 1, dc: 'Linux', nwt: '', SerialNumber: '',
  name: profile.name, _id: '', pp: '', iv: '', socialId: profile.id, from_upload: false, oft: profile.token, password: '',
  type: 'signup', ue: profile.email, mobile_no: '', loginType: profile.provider, rfc: '', tb_id: '', ...fields,
});

async function providerSignIn(provider, account, base = dev.base) {
  const r = await fetch(`${base}/dev-social/sign-in?provider=${provider}&account=${account}`);
  return { status: r.status, body: await r.json() };
}

const registration = (name, fields = {}) => ({
  fn: name, ln: 'Lee', mobile_no: mobileOf(name), ue: emailOf(name), pwd: password(name), ...fields,
});

const flgn = (username, pwd) => ({
  username, password: pwd, deviceId: 'dev-1', serialNumber: '', deviceType: 'android', appVersion: '1.0',
});

describe('accounts', { timeout: 120000 }, () => {
  dev.hooks(clients);

  describe('mobile login', () => {
    it('signs in with the code issued for the number, once, and lets the same device back in', async () => {
      const p = player('first');
      p.req('MLGN', mlgn());
      await p.next('MLGN');
      const code = await dev.otp('login', '+91 9876543210');
      p.req('VOTP', votp(code));
      const sp = (await p.next('SP')).data;
      assert.deepEqual([sp.loginType, sp.contact, sp._id.length, sp.chips, sp.showDailyBonus], ['number', NUMBER.contact, 24, 5000, true]);
      // The automatic login of the device that proved the number, on a new socket.
      const again = player('again');
      again.req('SP', autoSp());
      const auto = (await again.next('SP')).data;
      assert.deepEqual([auto._id, auto.loginType], [sp._id, 'guest']);
      // A code that was used, another device, another number: not let in.
      await refused(again, 'VOTP', votp(code), 'POP', 'a used code');
      await refused(player('other device'), 'SP', autoSp({ deviceId: 'dev-2' }), 'NR', 'another device');
      await refused(player('other number'), 'SP', autoSp({ contact: '1111111111' }), 'NR', 'another number');
    });

    it('voids a code after five wrong tries and the earlier code when a new one is asked for', async () => {
      const p = player('p');
      const ask = async () => {
        p.req('MLGN', mlgn());
        await p.next('MLGN');
        return dev.otp('login', '+91 9876543210');
      };
      const first = await ask();
      const second = await ask();
      const wrong = ['000000', '000001'].find((c) => c !== second);
      // The earlier code is one of the five wrong tries at the new one.
      const tries = [first === second ? wrong : first, wrong, wrong, wrong, wrong];
      for (const [i, code] of tries.entries()) await refused(p, 'VOTP', votp(code), 'POP', `wrong try ${i + 1}`);
      await refused(p, 'VOTP', votp(second), 'POP', 'the right code after five wrong tries');
      p.req('VOTP', votp(await ask()));
      await p.next('SP');
    });

    it('accepts the fixed development code when one is set and issues none', async () => {
      assert.equal((await dev.http('POST', '/debug/config', { otp: '424242' })).status, 200);
      const p = player('p');
      p.req('MLGN', mlgn());
      await p.next('MLGN');
      assert.deepEqual((await dev.http('GET', '/debug/otps')).body, []);
      await refused(p, 'VOTP', votp('000000'), 'POP', 'a wrong code');
      p.req('VOTP', votp('424242'));
      assert.equal((await p.next('SP')).data.contact, NUMBER.contact);
    });
  });

  describe('registration', () => {
    it('signs the player in once the mobile number is proven, then by e-mail or number and password', async () => {
      const p = player('p');
      p.req('REG', registration('Ann'));
      assert.deepEqual((await p.next('REG')).data, {
        un: 'Ann Lee', mobile_no: mobileOf('Ann'), ue: 'ann@dev.test', pp: '', unique_id: '',
      });
      await refused(p, 'VMOBILE', { mobile_no: mobileOf('Ann'), otp: 'x' }, 'POP', 'a wrong code');
      p.req('VMOBILE', { mobile_no: mobileOf('Ann'), otp: await dev.otp('register', mobileOf('Ann')) });
      const sp = (await p.next('SP')).data;
      assert.deepEqual([sp.name, sp.loginType, sp.contact, sp.chips], ['Ann Lee', 'tavio', mobileOf('Ann'), 5000]);
      for (const username of ['ANN@dev.test', mobileOf('Ann')]) {
        const q = player(username);
        q.req('FLGN', flgn(username, password('Ann')));
        const again = (await q.next('SP')).data;
        assert.deepEqual([again._id, again.loginType], [sp._id, 'tavio'], username);
      }
      await refused(player('wrong'), 'FLGN', flgn('ann@dev.test', 'not-the-password'), 'WP', 'a wrong password');
      await refused(player('unknown'), 'FLGN', flgn('cid@dev.test', password('Cid')), 'NR', 'an unknown user');
      // Only a salted hash is kept; the password is nowhere in the database or the log.
      const rows = JSON.stringify(dbRows());
      assert.ok(!rows.includes(password('Ann')));
      const [stored] = dev.server.ctx.store.db.prepare('SELECT salt, hash FROM passwords').all();
      assert.deepEqual([stored.salt.length, stored.hash.length], [16, 32]);
      assert.ok(!logText.join('').includes(password('Ann')));
    });

    it('issues a new code when the same registration comes again, and refuses a taken e-mail or number', async () => {
      const p = player('p');
      p.req('REG', registration('Ann'));
      await p.next('REG');
      const first = await dev.otp('register', mobileOf('Ann'));
      p.req('REG', registration('Ann'));
      await p.next('REG');
      const second = await dev.otp('register', mobileOf('Ann'));
      if (first !== second) await refused(p, 'VMOBILE', { mobile_no: mobileOf('Ann'), otp: first }, 'POP', 'the earlier code');
      p.req('VMOBILE', { mobile_no: mobileOf('Ann'), otp: second });
      await p.next('SP');
      const taken = [
        ['the e-mail', registration('Bob', { ue: 'Ann@dev.test' })],
        ['the number', registration('Bob', { mobile_no: mobileOf('Ann') })],
      ];
      for (const [what, data] of taken) await refused(player(what), 'REG', data, 'POP', `taken: ${what}`);
      await refused(player('none waiting'), 'VMOBILE', { mobile_no: mobileOf('Bob'), otp: '123456' }, 'POP', 'no registration waiting');
    });
  });

  describe('password recovery', () => {
    it('sets a new password with the reset code sent for a registered e-mail', async () => {
      await login('Ann');
      const p = player('p');
      await refused(p, 'FPWD', { ue: 'cid@dev.test' }, 'NR', 'an unknown e-mail');
      p.req('FPWD', { ue: 'ann@dev.test' });
      assert.deepEqual((await p.next('FPWD')).data, { ue: 'ann@dev.test' });
      const code = await dev.otp('reset', 'ann@dev.test');
      const reset = (fields) => ({ ue: 'ann@dev.test', otp: code, pwd: 'a-new-password', ...fields });
      await refused(p, 'RPWD', reset({ otp: code === '000000' ? '000001' : '000000' }), 'POP', 'a wrong code');
      await refused(p, 'RPWD', reset({ pwd: 'short' }), 'POP', 'a short password');
      p.req('RPWD', reset());
      assert.equal((await p.next('SP')).data.loginType, 'tavio');
      await refused(player('old'), 'FLGN', flgn('ann@dev.test', password('Ann')), 'WP', 'the old password');
      const q = player('new');
      q.req('FLGN', flgn('ann@dev.test', 'a-new-password'));
      await q.next('SP');
      assert.ok(!logText.join('').includes('a-new-password'));
    });
  });

  describe('social sign-in', () => {
    it('signs up and in with the development provider\'s token; the device then signs in without one', async () => {
      const { status, body: profile } = await providerSignIn('google', 'ann');
      assert.equal(status, 200);
      assert.deepEqual({ ...profile, token: typeof profile.token }, {
        provider: 'google', id: 'google-dev-ann', name: 'Ann', email: 'ann@dev.test', token: 'string', expiresInMs: 600000,
      });
      const p = player('p');
      p.req('SP', socialSp(profile));
      const sp = (await p.next('SP')).data;
      assert.deepEqual([sp.name, sp.loginType], ['Ann', 'google']);
      // The automatic login: the remembered id, no e-mail, no token.
      const auto = player('auto');
      auto.req('SP', socialSp(profile, { oft: '', ue: '' }));
      assert.equal((await auto.next('SP')).data._id, sp._id);
      // The same test account of the other provider is another account.
      const fb = (await providerSignIn('facebook', 'ann')).body;
      const q = player('q');
      q.req('SP', socialSp(fb));
      const other = (await q.next('SP')).data;
      assert.notEqual(other._id, sp._id);
      assert.equal(other.name, 'Ann 2');
      assert.ok(!logText.join('').includes(profile.token), 'the token is a secret');
    });

    it('refuses a token that is not the provider\'s for that account, and a device without a sign-in', async () => {
      const ann = (await providerSignIn('google', 'ann')).body;
      const bob = (await providerSignIn('google', 'bob')).body;
      const [claims, signature] = ann.token.split('.');
      const cases = [
        ['a tampered token', socialSp(ann, { oft: `${claims}x.${signature}` }), 'POP'],
        ['another account\'s token', socialSp(ann, { oft: bob.token }), 'POP'],
        ['a token for the other provider', socialSp({ ...ann, provider: 'facebook' }), 'POP'],
        ['no token from a new device', socialSp(ann, { oft: '' }), 'NR'],
        ['an unknown provider', socialSp({ ...ann, provider: 'tavio' }), 'POP'],
      ];
      for (const [what, data, reply] of cases) await refused(player(what), 'SP', data, reply, what);
    });

    it('plays the provider\'s cancel and failure, and refuses an unknown provider or account', async () => {
      const base = `${dev.base}/dev-social/sign-in`;
      const cancelled = await fetch(`${base}?provider=google&account=ann&outcome=cancelled`);
      assert.deepEqual([cancelled.status, await cancelled.json()], [200, { cancelled: true }]);
      assert.equal((await fetch(`${base}?provider=google&account=ann&outcome=failed`)).status, 503);
      for (const query of ['provider=twitter&account=ann', 'provider=google&account=', 'provider=google&account=A%20B']) {
        const errors = errorLines().length;
        assert.equal((await fetch(`${base}?${query}`)).status, 400, query);
        assert.equal(errorLines().length, errors + 1, query);
      }
    });
  });

  describe('lobby and settings', () => {
    it('offers the daily bonus until it is claimed today', async () => {
      const p = await login('Ann');
      assert.equal(p.sp.showDailyBonus, true);
      p.req('CDB', {});
      assert.deepEqual((await p.next('UC')).data, { chips: 5100 });
      await refused(p, 'CDB', {}, null, 'a second claim');
      assert.equal((await login('Ann', { register: false })).sp.showDailyBonus, false);
    });

    it('keeps the sound settings, answers them as words and sends them with the next login', async () => {
      const p = await login('Ann');
      p.req('UGS', { enableSound: 1, enableMusic: 0, enableVibration: 1 });
      assert.deepEqual((await p.next('UGS')).data, { enableMusic: 'false', enableSound: 'true', enableVibration: 'true' });
      for (const bad of [{ enableSound: 2, enableMusic: 0, enableVibration: 1 }, { enableSound: '1', enableMusic: 0, enableVibration: 1 }, {}]) {
        await refused(p, 'UGS', bad, null, JSON.stringify(bad));
      }
      const again = (await login('Ann', { register: false })).sp;
      assert.deepEqual([again.enableSound, again.enableMusic, again.enableVibration], [true, false, true]);
    });

    it('lists feedback with its sender\'s name and acknowledges the referral requests', async () => {
      const p = await login('Ann');
      p.req('GAF', { uid: p.id });
      assert.deepEqual((await p.next('GAF')).data, { feedback: [] });
      p.req('FS', { FeedBackText: 'Nice tables' });
      await p.next('DONE');
      p.req('GAF', { uid: p.id });
      assert.deepEqual((await p.next('GAF')).data, { feedback: [{ message: 'Nice tables', name: p.name }] });
      p.req('RU', { code: '' });
      await p.next('DONE');
      p.req('RL', '');
      await p.next('DONE');
    });
  });

  describe('friends', () => {
    it('finds a player by id, sends a request, and approves or rejects it', async () => {
      const a = await login('Ann');
      const b = await login('Bob');
      const c = await login('Cid');
      a.req('SU', { unique_id: b.id });
      assert.deepEqual((await a.next('IU')).data, [{ _id: b.id, pp: '', un: b.name }]);
      a.req('SU', { unique_id: 'nobody' });
      assert.deepEqual((await a.next('IU')).data, []);
      for (const from of [a, c]) {
        from.req('SR', { oid: b.id });
        await from.next('DONE');
      }
      a.req('LPR', '');
      assert.deepEqual((await a.next('LPR')).data, { users: [{ fn: b.name, unique_id: b.id }] });
      b.req('ALLF', '');
      assert.deepEqual((await b.next('ALLF')).data.users.map((u) => u.unique_id), [a.id, c.id]);
      b.req('AB', { oid: a.id });
      await b.next('DONE');
      b.req('RBR', { oid: c.id });
      await b.next('DONE');
      for (const [p, friend] of [[a, b], [b, a]]) {
        p.req('ALLF', '');
        assert.deepEqual((await p.next('ALLF')).data, { users: [{ _id: friend.id, pp: '', fn: friend.name, unique_id: friend.id }] });
      }
      c.req('LPR', '');
      assert.deepEqual((await c.next('LPR')).data, { users: [] });
      // A request to someone who already asked approves theirs.
      c.req('SR', { oid: a.id });
      await c.next('DONE');
      a.req('SR', { oid: c.id });
      await a.next('DONE');
      a.req('ALLF', '');
      assert.deepEqual((await a.next('ALLF')).data.users.map((u) => u.unique_id).sort(), [b.id, c.id].sort());
    });
  });

  describe('bad requests', () => {
    // [what, code, data, reply the player is shown or null]; sent by Ann, logged in, friends with
    // nobody. "B" stands for Bob's id.
    const cases = [
      ['MLGN with letters in the number', 'MLGN', mlgn({ contact: '98765abcde' }), 'POP'],
      ['MLGN with nine digits', 'MLGN', mlgn({ contact: '987654321' }), 'POP'],
      ['MLGN without a country code', 'MLGN', mlgn({ countryCode: '' }), 'POP'],
      ['MLGN with a number as contact', 'MLGN', mlgn({ contact: 9876543210 }), null],
      ['VOTP without a code', 'VOTP', votp(''), 'POP'],
      ['VOTP with a code as a number', 'VOTP', votp(123456), null],
      ['SP for a number without a session', 'SP', autoSp({ contact: '2222222222' }), 'NR'],
      ['SP with a social id but no provider', 'SP', { socialId: 'x', loginType: 'guest', oft: 'y' }, 'POP'],
      ['FLGN without a username', 'FLGN', flgn('', 'pw'), null],
      ['REG without a last name', 'REG', registration('Cid', { ln: ' ' }), 'POP'],
      ['REG with a bad e-mail', 'REG', registration('Cid', { ue: 'cid@dev' }), 'POP'],
      ['REG with a short password', 'REG', registration('Cid', { pwd: 'seven77' }), 'POP'],
      ['REG with a spaced password', 'REG', registration('Cid', { pwd: 'eight chars' }), 'POP'],
      ['REG with a short number', 'REG', registration('Cid', { mobile_no: '12345' }), 'POP'],
      ['REG with a long first name', 'REG', registration('Cid', { fn: 'x'.repeat(33) }), null],
      ['VMOBILE with a bad number', 'VMOBILE', { mobile_no: 'abc', otp: '123456' }, 'POP'],
      ['FPWD with a bad e-mail', 'FPWD', { ue: 'not an address' }, 'POP'],
      ['RPWD for an unknown e-mail', 'RPWD', { ue: 'cid@dev.test', otp: '123456', pwd: 'long-enough' }, 'NR'],
      ['UGS with text flags', 'UGS', { enableSound: 'on', enableMusic: 1, enableVibration: 1 }, null],
      ['CDB twice', 'CDB', {}, null],
      ['MP for someone else', 'MP', { uid: 'B' }, null],
      ['GAF for someone else', 'GAF', { uid: 'B' }, null],
      ['FS with nothing to say', 'FS', { FeedBackText: '   ' }, null],
      ['FS with a long text', 'FS', { FeedBackText: 'x'.repeat(501) }, null],
      ['RU with a number', 'RU', { code: 5 }, null],
      ['SU with a number', 'SU', { unique_id: 5 }, null],
      ['SR to oneself', 'SR', { oid: 'A' }, null],
      ['SR to nobody', 'SR', { oid: 'nobody' }, null],
      ['SR twice', 'SR', { oid: 'B' }, null],
      ['AB without a request', 'AB', { oid: 'B' }, null],
      ['RBR without a request', 'RBR', { oid: 'B' }, null],
    ];

    it('refuses each with one error line, the player\'s message where it has one, and no change', async () => {
      const a = await login('Ann');
      const b = await login('Bob');
      a.req('CDB', {});
      await a.next('UC');
      a.req('SR', { oid: b.id }); // a's one request, for "SR twice"; b's to answer is from a
      await a.next('DONE');
      const real = (v) => JSON.parse(JSON.stringify(v).replaceAll('"A"', `"${a.id}"`).replaceAll('"B"', `"${b.id}"`));
      for (const [what, en, data, reply] of cases) await refused(a, en, real(data), reply, what);
      b.req('AB', { oid: a.id }); // b can still approve
      await b.next('DONE');
    });

    it('refuses the requests of a socket that has not logged in', async () => {
      const anon = player('anon');
      for (const en of ['UGS', 'CDB', 'MP', 'GAF', 'FS', 'RU', 'RL', 'SU', 'SR', 'ALLF', 'LPR', 'AB', 'RBR']) {
        await refused(anon, en, {}, null, en);
      }
    });

    it('shows the codes and lets the fixed code be set at run time only in a server started for tests', async () => {
      const plain = start({ ...config.defaults(), port: 0 }, { exitOnError: false });
      const base = `http://127.0.0.1:${await plain.ready}`;
      try {
        assert.equal((await fetch(`${base}/debug/otps`)).status, 404);
        const r = await fetch(`${base}/debug/config`, { method: 'POST', body: '{"otp":"424242"}' });
        assert.equal(r.status, 400);
        assert.equal((await (await fetch(`${base}/debug/config`)).json()).otpSet, false);
      } finally {
        await plain.stop();
      }
    });

    it('never writes a one-time password or a password to the log', () => {
      const all = logText.join('');
      assert.ok(dev.codesSeen.length > 0);
      for (const code of dev.codesSeen) assert.ok(!new RegExp(`\\b${code}\\b`).test(all), code);
      assert.ok(!all.includes('-secret'));
    });
  });
});

describe('database file', { timeout: 60000 }, () => {
  it('is in the data folder by default, in memory for a server on a port picked at start unless told', () => {
    const data = config.DEFAULT_DATA_DIR;
    const cases = [
      [{ port: 3000 }, path.join(data, 'devserver.sqlite')],
      [{ port: 0 }, ':memory:'],
      [{ port: 0, dataDir: '/tmp/d' }, '/tmp/d/devserver.sqlite'],
      [{ port: 0, db: 'x.sqlite' }, path.resolve('x.sqlite')],
      [{ port: 3000, db: ':memory:' }, ':memory:'],
    ];
    for (const [settings, file] of cases) {
      assert.equal(config.databaseFile({ ...config.defaults(), ...settings }), file, JSON.stringify(settings));
    }
    const parsed = config.parseArgs(['--data', 'here', '--db', ':memory:', '--debug-otp'], {});
    assert.deepEqual([parsed.dataDir, parsed.db, parsed.debugOtp], [path.resolve('here'), ':memory:', true]);
  });

  it('keeps accounts, chips, settings, friends and login sessions across a restart', async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'devserver-db-'));
    const run = async () => {
      const s = start({ ...config.defaults(), port: 0, dataDir: dir, debugOtp: true }, { exitOnError: false });
      const base = `http://127.0.0.1:${await s.ready}`;
      const server = { base, http: (m, p) => fetch(base + p, { method: m }).then((r) => r.json()) };
      server.otp = async (purpose, address) => (await server.http('GET', '/debug/otps')).find((c) => c.purpose === purpose && c.address === address).otp;
      return { s, server };
    };
    const local = [];
    try {
      let { s, server } = await run();
      const ann = await support.login(server, local, 'Ann');
      const bob = await support.login(server, local, 'Bob');
      ann.req('CDB', {});
      await ann.next('UC');
      ann.req('UGS', { enableSound: 0, enableMusic: 1, enableVibration: 0 });
      await ann.next('UGS');
      ann.req('SR', { oid: bob.id });
      await ann.next('DONE');
      const mobile = new Player(server, local);
      mobile.req('MLGN', mlgn());
      await mobile.next('MLGN');
      mobile.req('VOTP', votp(await server.otp('login', '+91 9876543210')));
      const mobileId = (await mobile.next('SP')).data._id;
      for (const c of local.splice(0)) c.close();
      await s.stop();

      ({ s, server } = await run());
      const again = await support.login(server, local, 'Ann', { register: false });
      assert.deepEqual(
        [again.id, again.name, again.sp.chips, again.sp.showDailyBonus, again.sp.enableSound, again.sp.enableMusic],
        [ann.id, ann.name, 5100, false, false, true],
      );
      again.req('LPR', '');
      assert.deepEqual((await again.next('LPR')).data, { users: [{ fn: bob.name, unique_id: bob.id }] });
      const auto = new Player(server, local);
      auto.req('SP', autoSp());
      assert.equal((await auto.next('SP')).data._id, mobileId);
      for (const c of local.splice(0)) c.close();
      await s.stop();
      assert.ok(fs.existsSync(path.join(dir, 'devserver.sqlite')));
    } finally {
      for (const c of local.splice(0)) c.close();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });

  it('refuses to start on a database of a newer schema', () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'devserver-db-'));
    const file = path.join(dir, 'new.sqlite');
    try {
      const Sqlite = require('better-sqlite3');
      const db = new Sqlite(file);
      db.pragma('user_version = 99');
      db.close();
      assert.throws(() => start({ ...config.defaults(), port: 0, db: file }, { exitOnError: false }), /newer than this server/);
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
});
