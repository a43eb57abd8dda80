'use strict';
// What the database costs a request, seen by a client over the socket: round trips of "HB"
// (touches nothing), "MP" (reads the account) and "UGS" (writes it) against a server with an
// in-memory database and one with a file, interleaved, in repeats. Then the heartbeat's round
// trip while another socket logs in with passwords (scrypt runs off the main thread).
// Usage: node bench/accounts.js [--count 300] [--repeats 7] 2>/dev/null (each wrong password is
// an error line). Prints one JSON line per figure.

const fs = require('fs');
const os = require('os');
const path = require('path');
const { io } = require('socket.io-client');
const config = require('../src/config');
const { start } = require('../src/main');
const log = require('../src/log');

function arg(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 && i + 1 < process.argv.length ? Number(process.argv[i + 1]) : fallback;
}

const count = arg('--count', 300);
const repeats = arg('--repeats', 7);

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const pct = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(xs.length * p))];

class Client {
  constructor(base) {
    this.socket = io(base, { transports: ['websocket'], reconnection: false, forceNew: true });
    this.waiting = [];
    this.socket.on('res', (m) => this.waiting.shift()?.(m));
  }

  ask(en, data) {
    return new Promise((resolve) => {
      this.waiting.push(resolve);
      this.socket.emit('req', data === undefined ? { en } : { en, data });
    });
  }

  async timed(en, data) {
    const t = process.hrtime.bigint();
    await this.ask(en, data);
    return Number(process.hrtime.bigint() - t) / 1000;
  }
}

async function server(kind, dir) {
  const cfg = { ...config.defaults(), port: 0, otp: '424242', db: kind === 'memory' ? ':memory:' : path.join(dir, 'bench.sqlite') };
  const s = start(cfg, { exitOnError: false });
  const base = `http://127.0.0.1:${await s.ready}`;
  const c = new Client(base);
  const number = { deviceId: 'bench', contact: '9876543210', countryCode: '+91' };
  await c.ask('MLGN', number);
  const sp = await c.ask('VOTP', { ...number, otp: '424242' });
  return { kind, s, base, c, uid: sp.data._id };
}

async function main() {
  log.setQuiet(true);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'devserver-bench-'));
  const servers = [await server('memory', dir), await server('file', dir)];
  const requests = {
    HB: () => undefined,
    MP: (srv) => ({ uid: srv.uid }),
    UGS: (srv, i) => ({ enableSound: i % 2, enableMusic: 1, enableVibration: 1 }),
  };
  const runs = {}; // "kind code" -> medians of each repeat
  for (let r = 0; r < repeats; r++) {
    for (const srv of servers) {
      for (const [en, data] of Object.entries(requests)) {
        const samples = [];
        for (let i = 0; i < count; i++) samples.push(await srv.c.timed(en, data(srv, i)));
        (runs[`${srv.kind} ${en}`] ||= []).push(median(samples));
      }
    }
  }
  for (const [key, medians] of Object.entries(runs)) {
    const [db, en] = key.split(' ');
    console.log(JSON.stringify({ db, request: en, roundTripUs: Math.round(median(medians)), repeatMedians: medians.map(Math.round) }));
  }

  // Heartbeats of one player while four other sockets send password logins back to back (a
  // socket's requests are served in turn).
  const srv = servers[0];
  const loginer = new Client(srv.base);
  const others = Array.from({ length: 4 }, () => new Client(srv.base));
  await loginer.ask('REG', { fn: 'Bench', ln: 'Mark', mobile_no: '1234567890', ue: 'bench@dev.test', pwd: 'bench-password' });
  await loginer.ask('VMOBILE', { mobile_no: '1234567890', otp: '424242' });
  const quiet = [];
  for (let i = 0; i < count; i++) quiet.push(await srv.c.timed('HB'));
  let busy = true;
  const logins = (async () => {
    let n = 0;
    const t = process.hrtime.bigint();
    while (busy) {
      await Promise.all(others.map((o) => o.ask('FLGN', { username: 'bench@dev.test', password: 'wrong-password' })));
      n += 4;
    }
    return { n, ms: Number(process.hrtime.bigint() - t) / 1e6 };
  })();
  const loaded = [];
  for (let i = 0; i < count; i++) loaded.push(await srv.c.timed('HB'));
  busy = false;
  const { n, ms } = await logins;
  console.log(JSON.stringify({
    heartbeatUs: { quiet: { p50: Math.round(pct(quiet, 0.5)), p99: Math.round(pct(quiet, 0.99)) },
      duringLogins: { p50: Math.round(pct(loaded, 0.5)), p99: Math.round(pct(loaded, 0.99)) } },
    passwordChecksPerSecond: Math.round(n / (ms / 1000)),
  }));

  for (const o of [loginer, ...others]) o.socket.close();
  for (const s of servers) {
    s.c.socket.close();
    await s.s.stop();
  }
  fs.rmSync(dir, { recursive: true, force: true });
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
