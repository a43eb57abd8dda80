'use strict';
// What the dev services' tests share: the server's log captured to a buffer, and a socket's
// incoming messages waited for one at a time.

const { before, after, afterEach } = require('node:test');
const assert = require('node:assert/strict');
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

// A dev server started in this process on a free port, for one suite of tests.
class DevServer {
  constructor() {
    this.server = null;
    this.base = null; // "http://127.0.0.1:PORT" once started
  }

  // Starts it before the suite, stops it after; after each test closes `clients` and resets it.
  hooks(clients) {
    before(async () => {
      const cfg = config.defaults();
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
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Polls `check` until it holds; fails the test after `ms`.
async function until(check, what, ms = 2000, step = 5) {
  for (const end = Date.now() + ms; Date.now() < end; await sleep(step)) if (await check()) return;
  assert.fail(`not ${what} within ${ms} ms`);
}

module.exports = { captureServerLog, Inbox, DevServer, sleep, until };
