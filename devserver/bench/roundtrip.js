'use strict';
// Round trips of the heartbeat request with the npm socket.io-client, for comparison with our
// client. Usage: node bench/roundtrip.js --port N [--count 10000]: prints one JSON line.
// With --rounds it stays connected and reads one round size a line on stdin ("2000"), answering
// each with one JSON line: that round's samples in µs and the process's CPU time over the round;
// "ready" first, once connected.

const readline = require('readline');
const { io } = require('socket.io-client');

function arg(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

const port = Number(arg('--port', '3000'));
const count = Number(arg('--count', '10000'));
const rounds = process.argv.includes('--rounds');
const warmup = 200;

const socket = io(`http://127.0.0.1:${port}`, { transports: ['websocket'], reconnection: false });
let samples = [];
let sent = 0n;
let n = 0;
let wanted = 0;
let done = null;

function next() {
  sent = process.hrtime.bigint();
  socket.emit('req', { en: 'HB' });
}

// Runs `total` round trips, keeping the last `keep` samples, then calls `then`.
function run(total, keep, then) {
  samples = [];
  n = 0;
  wanted = total;
  done = () => then(samples.slice(total - keep));
  next();
}

socket.on('res', () => {
  samples.push(Number(process.hrtime.bigint() - sent) / 1000);
  n += 1;
  if (n < wanted) return next();
  done();
});

function oneShot() {
  run(count + warmup, count, (kept) => {
    kept.sort((a, b) => a - b);
    const at = (q) => kept[Math.min(kept.length - 1, Math.floor(q * kept.length))];
    process.stdout.write(`${JSON.stringify({ count: kept.length, median_us: at(0.5), p99_us: at(0.99) })}\n`);
    socket.close();
    process.exit(0);
  });
}

function serve() {
  const lines = readline.createInterface({ input: process.stdin });
  const queue = [];
  let busy = false;
  const pump = () => {
    if (busy || queue.length === 0) return;
    busy = true;
    const size = queue.shift();
    const cpu = process.cpuUsage();
    run(size, size, (kept) => {
      const used = process.cpuUsage(cpu);
      process.stdout.write(`${JSON.stringify({ samples_us: kept, cpu_us: used.user + used.system })}\n`);
      busy = false;
      pump();
    });
  };
  lines.on('line', (line) => {
    const size = Number(line.trim());
    if (Number.isInteger(size) && size > 0) queue.push(size);
    pump();
  });
  lines.on('close', () => {
    socket.close();
    process.exit(0);
  });
  process.stdout.write('ready\n');
}

socket.once('connect', rounds ? serve : oneShot);
socket.on('connect_error', (e) => {
  process.stderr.write(`connect error: ${e.message}\n`);
  process.exit(1);
});
