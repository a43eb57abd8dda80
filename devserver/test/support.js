'use strict';
// What the dev services' tests share: the server's log captured to a buffer, and a socket's
// incoming messages waited for one at a time.

const crypto = require('crypto');
const { before, after, afterEach } = require('node:test');
const assert = require('node:assert/strict');
const { io } = require('socket.io-client');
const config = require('../src/config');
const { start } = require('../src/main');

// Server log lines go to the returned list instead of stderr (unless the environment variable
// `showVar` is set); anything else on stderr passes through.
function captureServerLog(showVar) {
  const lines = [];
  const realWrite = process.stderr.write.bind(process.stderr);
  process.stderr.write = (chunk, ...rest) => {
    const text = String(chunk);
    const isLogLine = /^\d{4}-\d\d-\d\dT\S+ (info|error) /.test(text);
    if (isLogLine) lines.push(text);
    return !isLogLine || process.env[showVar] ? realWrite(chunk, ...rest) : true;
  };
  return lines;
}

// Messages of one event on one socket, in arrival order.
class Inbox {
  constructor(socket, event, key) {
    this.key = key; // the field that names a message ("en", "cb")
    this.items = [];
    this.wake = null;
    socket.on(event, (m) => {
      this.items.push(m);
      if (this.wake) this.wake();
    });
  }

  // The next message, which must be named `name` when given.
  async next(name, ms, who) {
    if (this.items.length === 0) {
      await new Promise((resolve, reject) => {
        const t = setTimeout(() => {
          this.wake = null;
          reject(new Error(`${who}: nothing${name ? ` "${name}"` : ''} within ${ms} ms`));
        }, ms);
        this.wake = () => {
          clearTimeout(t);
          this.wake = null;
          resolve();
        };
      });
    }
    const m = this.items.shift();
    if (name) assert.equal(m[this.key], name, `${who}: expected "${name}", got ${JSON.stringify(m)}`);
    return m;
  }
}

// A dev server started in this process on a free port, for one suite of tests. `settings`
// override start-up values of the configuration; the one-time passwords it makes up can be read.
class DevServer {
  constructor(settings = {}) {
    this.settings = { debugOtp: true, ...settings };
    this.codesSeen = []; // every one-time password read, to look for in the log
    this.server = null;
    this.base = null; // "http://127.0.0.1:PORT" once started
  }

  // Starts it before the suite, stops it after; after each test closes `clients` and resets it.
  hooks(clients) {
    before(async () => {
      const cfg = { ...config.defaults(), ...this.settings };
      cfg.port = 0;
      this.server = start(cfg, { exitOnError: false });
      this.base = `http://127.0.0.1:${await this.server.ready}`;
    });
    after(() => this.server.stop());
    afterEach(async () => {
      for (const c of clients.splice(0)) c.close();
      await this.http('POST', '/debug/reset');
    });
  }

  async http(method, path, body) {
    const res = await fetch(this.base + path, { method, body: body === undefined ? undefined : JSON.stringify(body) });
    return { status: res.status, body: await res.json() };
  }

  // The live one-time password for `purpose` ("login", "register", "reset") and `address`.
  async otp(purpose, address) {
    const live = (await this.http('GET', '/debug/otps')).body;
    const code = live.find((c) => c.purpose === purpose && c.address === address);
    assert.ok(code, `no ${purpose} code for ${address} in ${JSON.stringify(live.map((c) => [c.purpose, c.address]))}`);
    this.codesSeen.push(code.otp);
    return code.otp;
  }
}

// A client of the backend socket; `clients` collects it for closing after the test.
class Player {
  constructor(dev, clients) {
    this.socket = io(dev.base, { transports: ['websocket'], reconnection: false, forceNew: true });
    this.inbox = new Inbox(this.socket, 'res', 'en');
    clients.push(this);
  }

  req(en, data) {
    this.socket.emit('req', data === undefined ? { en } : { en, data });
  }

  // The next reply, which must be `en` when given.
  next(en, ms = 2000) {
    return this.inbox.next(en, ms, this.name || 'client');
  }

  // Replies to one socket go out in order, so anything owed to it so far comes before this one.
  async nothingPending() {
    this.req('HB');
    await this.next('HB');
  }

  close() {
    this.socket.disconnect();
  }
}

const password = (name) => `pw-${name}-secret`;
const emailOf = (name) => `${name.toLowerCase()}@dev.test`;
// A mobile number of ten digits of its own for each test name.
const mobileOf = (name) => String(parseInt(crypto.createHash('sha256').update(name).digest('hex').slice(0, 12), 16) % 1e10).padStart(10, '0');

// Logs in on a new socket: a registration proven by its one-time password, or (`register` false)
// the username login of an earlier one. `fn` is the first name registered (the display name is
// "fn Test", unless another account has it).
async function login(dev, clients, name, { register = true, fn = name } = {}) {
  const p = new Player(dev, clients);
  if (register) {
    const mobileNo = mobileOf(name);
    p.req('REG', { fn, ln: 'Test', mobile_no: mobileNo, ue: emailOf(name), pwd: password(name) });
    await p.next('REG');
    p.req('VMOBILE', { mobile_no: mobileNo, otp: await dev.otp('register', mobileNo) });
  } else {
    p.req('FLGN', { username: emailOf(name), password: password(name), deviceId: 'dev', serialNumber: '', deviceType: 'android', appVersion: '1.0' });
  }
  const sp = await p.next('SP');
  p.id = sp.data._id;
  p.name = sp.data.name;
  p.sp = sp.data;
  return p;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Polls `check` until it holds; fails the test after `ms`.
async function until(check, what, ms = 2000, step = 5) {
  for (const end = Date.now() + ms; Date.now() < end; await sleep(step)) if (await check()) return;
  assert.fail(`not ${what} within ${ms} ms`);
}

module.exports = { captureServerLog, Inbox, DevServer, Player, login, password, emailOf, mobileOf, sleep, until };
