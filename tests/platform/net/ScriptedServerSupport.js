'use strict';
// What the scripted test servers share: `ws` from devserver/, the command line, and the ready line.

const path = require('path');
const { createRequire } = require('module');

const devRequire = createRequire(path.join(__dirname, '../../../devserver/package.json'));
const { WebSocketServer } = devRequire('ws');

function arg(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

// A WebSocket server on loopback at `--port` (0: any free one) and `urlPath`, which prints
// "listening on PORT" once ready and ends on SIGTERM.
function serve(urlPath) {
  const wss = new WebSocketServer({ host: '127.0.0.1', port: Number(arg('--port', '0')), path: urlPath });
  wss.on('listening', () => process.stdout.write(`listening on ${wss.address().port}\n`));
  process.on('SIGTERM', () => process.exit(0));
  return wss;
}

module.exports = { arg, serve };
