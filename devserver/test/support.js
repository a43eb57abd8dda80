'use strict';
// What the dev services' tests share: the server's log captured to a buffer, and a socket's
// incoming messages waited for one at a time.

const assert = require('node:assert/strict');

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

module.exports = { captureServerLog, Inbox };
