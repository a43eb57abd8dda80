'use strict';
// A scripted Engine.IO/Socket.IO server for the socket client's close and shutdown tests, on raw
// `ws` (from devserver/). Usage: node SocketScriptedServer.js --mode MODE [--port N]. Prints
// "listening on PORT" when ready. Modes (each starts with a normal handshake):
//   flood      sends events without pause for as long as the client reads them
//   freeze     then reads and sends nothing more, as a stopped process would (the kernel still
//              accepts what the client writes, so a close handshake waits for its time-out)
//   reset      then resets the TCP connection
//   oversized  then sends one frame far over any sane cap
//   resetonclose, oversizedonclose, freezeonclose
//              the same, once the client starts to close (on its Socket.IO disconnect packet)

const { arg, serve } = require('./ScriptedServerSupport');

const mode = arg('--mode', 'flood');

function flood(ws) {
  let n = 0;
  const more = () => {
    if (ws.readyState !== ws.OPEN) return;
    // Keep a little in flight without filling the server's memory (and a dead socket, whose
    // buffer never grows, from looping here for ever).
    for (let i = 0; i < 100 && ws.bufferedAmount < 64 * 1024; i++) ws.send(`42["tick",${n++}]`);
    setImmediate(more);
  };
  more();
}

const wss = serve('/socket.io/');

wss.on('connection', (ws) => {
  ws.send(`0${JSON.stringify({ sid: 'eio-s', upgrades: [], pingInterval: 25000, pingTimeout: 20000, maxPayload: 1000000 })}`);
  ws.on('message', (data, isBinary) => {
    const text = isBinary ? '' : data.toString();
    if (text.startsWith('40')) {
      ws.send('40{"sid":"sio-s"}');
      if (mode === 'flood') flood(ws);
      if (mode === 'freeze') setTimeout(() => ws._socket.pause(), 50);
      if (mode === 'reset') setTimeout(() => ws._socket.resetAndDestroy(), 100);
      if (mode === 'oversized') setTimeout(() => ws.send(`42["res",{"blob":"${'x'.repeat(4 * 1024 * 1024)}"}]`), 100);
      return;
    }
    if (text === '41' && mode === 'resetonclose') ws._socket.resetAndDestroy();
    if (text === '41' && mode === 'oversizedonclose') ws.send(`42["res",{"blob":"${'x'.repeat(4 * 1024 * 1024)}"}]`);
    if (text === '41' && mode === 'freezeonclose') {
      // Stop reading, and never answer the close frame even when it came in the same read as
      // this packet (ws resumes the socket and replies to a close frame on its own).
      ws._socket.pause();
      ws._socket.resume = () => ws._socket;
      ws.close = () => {};
    }
  });
});
