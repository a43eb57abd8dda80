'use strict';
// A misbehaving Engine.IO/Socket.IO server for the client's robustness tests, built on raw `ws`.
// Usage: node test/badserver.js --mode MODE [--port N]. Prints "listening on PORT" when ready.
// Modes:
//   echo       plain WebSocket echo of text and binary frames (no Engine.IO)
//   pingecho   echo, with a WebSocket ping every 2 ms that the client's pongs must not cut into frames
//   silent     accepts the WebSocket and never sends the Engine.IO open packet
//   badopen    sends an open packet that is not JSON
//   noping     completes the handshake, then never pings (client must detect the silence)
//   oversized  completes the handshake, then sends one frame far over any sane cap
//   malformed  completes the handshake, sends a run of broken packets, then one good event
//   midframe   completes the handshake, then dies halfway through a frame
//   sioerror   answers the namespace connect with a connect error (44)

const { WebSocketServer } = require('ws');

function arg(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

const mode = arg('--mode', 'echo');
const port = Number(arg('--port', '0'));
const pingInterval = 300;
const pingTimeout = 200;

function handshake(ws, onJoined) {
  ws.send(`0${JSON.stringify({ sid: 'eio-bad', upgrades: [], pingInterval, pingTimeout, maxPayload: 1000000 })}`);
  ws.on('message', (data, isBinary) => {
    const text = isBinary ? '' : data.toString();
    if (text.startsWith('40')) {
      if (mode === 'sioerror') {
        ws.send('44{"message":"not authorized"}');
        return;
      }
      ws.send('40{"sid":"sio-bad"}');
      onJoined();
    }
  });
}

const MALFORMED = [
  '', // empty frame
  '9', // unknown Engine.IO type
  '4', // message with no Socket.IO type
  '4x', // unknown Socket.IO type
  '42', // event without payload
  '42[', // truncated JSON
  '42{"en":"res"}', // payload not an array
  '42[]', // no event name
  '42[7,{}]', // event name not a string
  '42["res",{"a":' + '['.repeat(5000) + ']'.repeat(5000) + '}]', // deep nesting
  '0{"sid":"again"}', // a second open packet
  '451-["res",{"_placeholder":true,"num":0}]', // binary attachment announcement
];

const wss = new WebSocketServer({ host: '127.0.0.1', port, path: mode.endsWith('echo') ? undefined : '/socket.io/' });

wss.on('connection', (ws) => {
  switch (mode) {
    case 'echo':
      ws.on('message', (data, isBinary) => ws.send(data, { binary: isBinary }));
      break;
    case 'pingecho': {
      ws.on('message', (data, isBinary) => ws.send(data, { binary: isBinary }));
      const pinger = setInterval(() => ws.ping(), 2);
      ws.on('close', () => clearInterval(pinger));
      break;
    }
    case 'silent':
      break;
    case 'badopen':
      ws.send('0{this is not json');
      break;
    case 'noping':
    case 'sioerror':
      handshake(ws, () => {});
      break;
    case 'oversized':
      handshake(ws, () => ws.send(`42["res",{"blob":"${'x'.repeat(4 * 1024 * 1024)}"}]`));
      break;
    case 'malformed':
      handshake(ws, () => {
        for (const p of MALFORMED) ws.send(p);
        ws.send(Buffer.from([1, 2, 3]), { binary: true }); // the attachment announced above
        ws.send(Buffer.from([4, 5, 6]), { binary: true }); // a stray binary frame
        ws.send('42["res",{"en":"OK"}]');
        ws.send('2'); // a ping after all that must still get its pong
      });
      ws.on('message', (data, isBinary) => {
        if (!isBinary && data.toString() === '3') ws.send('42["res",{"en":"PONGED"}]');
      });
      break;
    case 'midframe':
      handshake(ws, () => {
        // Text frame header announcing 300 bytes, then only a few of them, then the socket dies.
        ws._socket.write(Buffer.from([0x81, 0x7e, 0x01, 0x2c, 0x34, 0x32, 0x5b]));
        setTimeout(() => ws._socket.destroy(), 50);
      });
      break;
    default:
      process.stderr.write(`unknown mode ${mode}\n`);
      process.exit(2);
  }
});

wss.on('listening', () => process.stdout.write(`listening on ${wss.address().port}\n`));
process.on('SIGTERM', () => process.exit(0));
