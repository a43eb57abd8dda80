'use strict';
// Dev backend entry: one process, one port, loopback only. Prints "listening on PORT" when ready.

const http = require('http');
const config = require('./config');
const log = require('./log');
const { State } = require('./state');
const { Tables } = require('./tables');
const routes = require('./http/routes');
const sockets = require('./socket');
const absence = require('./socket/absence');
const room = require('./room');
const { RoomTickets } = require('./tickets');
const { Store } = require('./store');
const { Otps } = require('./otps');
const { Registrations } = require('./registrations');
const { DevSocialProvider } = require('./social');

// exitOnError: false lets an in-process caller (the tests) see a listen failure through `ready`
// instead of the process ending. A database that cannot be opened throws here.
function start(cfg, { exitOnError = true } = {}) {
  const startup = JSON.parse(JSON.stringify(cfg));
  const store = new Store(config.databaseFile(cfg));
  log.info(`database ${store.file}`);
  const ctx = {
    cfg, state: new State(), tables: new Tables(), tickets: new RoomTickets(cfg.roomTicketSecret), io: null,
    store, accounts: store.accounts, stakes: store.stakes, sessions: store.sessions, friends: store.friends, feedback: store.feedback,
    otps: new Otps(() => cfg.otp), registrations: new Registrations(), social: new DevSocialProvider(),
    port: () => server.address().port,
  };
  // POST /debug/reset puts the switches back to their start-up values.
  ctx.resetConfig = () => Object.assign(cfg, JSON.parse(JSON.stringify(startup)));
  const server = http.createServer(routes.createHandler(ctx));
  ctx.io = sockets.attach(ctx, server);
  ctx.rooms = room.attach(ctx, server);
  ctx.dropAll = () => {
    const all = [...ctx.io.sockets.sockets.values()];
    for (const s of all) s.disconnect(true);
    log.info(`dropped ${all.length} socket(s)`);
    return all.length;
  };
  const ready = new Promise((resolve, reject) => {
    server.on('error', (e) => {
      log.error(`server error: ${e.message}`);
      if (exitOnError) process.exit(1);
      reject(e);
    });
    server.listen(cfg.port, '127.0.0.1', () => {
      absence.takeOverStranded(ctx);
      process.stdout.write(`listening on ${server.address().port}\n`);
      resolve(server.address().port);
    });
  });
  ready.catch(() => {}); // seen through `ready` by callers that wait for it
  // Stops both Socket.IO servers, the room and match timers and the http server, then closes the
  // database.
  const stop = () => {
    ctx.tables.reset();
    return Promise.allSettled([ctx.io.close(), ctx.rooms.close()]).then(() => new Promise((resolve) => {
      server.closeAllConnections();
      server.close(() => resolve());
    })).finally(() => store.close());
  };
  return { server, ctx, ready, stop };
}

if (require.main === module) {
  let cfg;
  let running;
  try {
    cfg = config.parseArgs(process.argv.slice(2), process.env);
    running = start(cfg);
  } catch (e) {
    log.error(e.message);
    process.exit(2);
  }
  const stop = () => {
    running.stop().then(() => process.exit(0));
    setTimeout(() => process.exit(0), 500).unref();
  };
  process.on('SIGTERM', stop);
  process.on('SIGINT', stop);
}

module.exports = { start };
