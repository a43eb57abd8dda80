'use strict';
// Round trips of the heartbeat request with the npm socket.io-client, for comparison with our
// client. Usage: node bench/roundtrip.js --port N [--count 10000]. Prints one JSON line.

const { io } = require('socket.io-client');

function arg(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

const port = Number(arg('--port', '3000'));
const count = Number(arg('--count', '10000'));
const warmup = 200;

const socket = io(`http://127.0.0.1:${port}`, { transports: ['websocket'], reconnection: false });
const samples = [];
let sent = 0n;
let n = 0;

function next() {
  sent = process.hrtime.bigint();
  socket.emit('req', { en: 'HB' });
}

socket.on('res', () => {
  const us = Number(process.hrtime.bigint() - sent) / 1000;
  if (n >= warmup) samples.push(us);
  n += 1;
  if (n < count + warmup) return next();
  samples.sort((a, b) => a - b);
  const at = (q) => samples[Math.min(samples.length - 1, Math.floor(q * samples.length))];
  process.stdout.write(`${JSON.stringify({ count: samples.length, median_us: at(0.5), p99_us: at(0.99) })}\n`);
  socket.close();
  process.exit(0);
});
socket.on('connect', next);
socket.on('connect_error', (e) => {
  process.stderr.write(`connect error: ${e.message}\n`);
  process.exit(1);
});
