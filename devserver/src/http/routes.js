'use strict';
// HTTP side: the server choice under /api/ and the test control endpoints under /debug/.

const log = require('../log');
const config = require('../config');
const { socketOf } = require('../socket/reply');

const MAX_BODY = 64 * 1024;

function sendJson(res, status, value) {
  const body = JSON.stringify(value);
  res.writeHead(status, { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(body) });
  res.end(body);
}

function readBody(req) {
  return new Promise((resolve, reject) => {
    let size = 0;
    const chunks = [];
    req.on('data', (c) => {
      size += c.length;
      if (size > MAX_BODY) {
        reject(new Error('body too large'));
        req.destroy();
        return;
      }
      chunks.push(c);
    });
    req.on('end', () => resolve(Buffer.concat(chunks).toString('utf8')));
    req.on('error', reject);
  });
}

function chooseServerAnswer(ctx, query) {
  const { cfg } = ctx;
  const port = ctx.port();
  const offered = cfg.update !== 'none';
  const answer = {
    host: '127.0.0.1',
    port,
    MM: cfg.maintenance,
    MM_MSG: cfg.maintenance ? cfg.maintenanceMessage : '',
    showVersionUpdate: offered,
    forcefulUpdate: cfg.update === 'forced',
    config: {
      BASE_URL: `http://127.0.0.1:${port}/`,
      ANDROID_VERSION: cfg.storeVersion,
      IOS_VERSION: cfg.storeVersion,
      ANDROID_STORE_LINK: cfg.androidStoreLink,
      IOS_STORE_LINK: cfg.iosStoreLink,
    },
  };
  for (const path of cfg.omitFields) {
    const parts = String(path).split('.');
    let o = answer;
    for (let i = 0; i < parts.length - 1 && o; i++) o = o[parts[i]];
    if (o && typeof o === 'object') delete o[parts[parts.length - 1]];
  }
  log.info(`chooseServer det=${query.get('det')} appVersion=${query.get('appVersion')} -> MM=${answer.MM} update=${cfg.update}`);
  return answer;
}

function chooseServer(ctx, url, res) {
  const det = url.searchParams.get('det');
  const appVersion = url.searchParams.get('appVersion');
  if (det !== 'android' && det !== 'ios') return sendJson(res, 400, { error: 'det must be android or ios' });
  if (appVersion === null || !/^\d+(\.\d+)?$/.test(appVersion)) return sendJson(res, 400, { error: 'appVersion must be a decimal number' });
  ctx.state.record('http', 'chooseServer', { det, appVersion });
  return sendJson(res, 200, chooseServerAnswer(ctx, url.searchParams));
}

// The development sign-in provider: a test account's provider id, name, e-mail and token.
// "outcome" plays the provider's other answers: "cancelled" (the player closed its page) and
// "failed" (it could not be reached).
function socialSignIn(ctx, url, res) {
  const provider = url.searchParams.get('provider');
  const outcome = url.searchParams.get('outcome') || 'ok';
  if (outcome === 'cancelled') return sendJson(res, 200, { cancelled: true });
  if (outcome === 'failed') return sendJson(res, 503, { error: 'sign-in provider unavailable' });
  if (outcome !== 'ok') return sendJson(res, 400, { error: 'outcome must be ok, cancelled or failed' });
  const { profile, refusal } = ctx.social.signIn(provider, url.searchParams.get('account'));
  if (refusal) {
    log.error(`dev-social sign-in refused: ${refusal}`);
    return sendJson(res, 400, { error: refusal });
  }
  log.info(`dev-social sign-in: ${profile.provider} account ${profile.id}`);
  return sendJson(res, 200, profile);
}

// The "userId" of a JSON body, or null once a refusal has been answered.
async function bodyUserId(req, res, route) {
  let userId;
  try {
    ({ userId } = JSON.parse(await readBody(req)) || {});
  } catch (e) {
    log.error(`debug ${route} refused: ${e.message}`);
    sendJson(res, 400, { error: e.message });
    return null;
  }
  if (typeof userId !== 'string') {
    log.error(`debug ${route} refused: userId must be a string`);
    sendJson(res, 400, { error: 'userId must be a string' });
    return null;
  }
  return userId;
}

async function debugRoute(ctx, req, url, res) {
  const route = `${req.method} ${url.pathname}`;
  switch (route) {
    case 'GET /debug/requests':
      return sendJson(res, 200, ctx.state.requests);
    case 'POST /debug/reset':
      ctx.tables.reset();
      ctx.state.reset();
      ctx.store.clear();
      ctx.otps.reset();
      ctx.registrations.reset();
      ctx.resetConfig();
      ctx.rooms.closeAll();
      return sendJson(res, 200, { ok: true });
    case 'GET /debug/config':
      return sendJson(res, 200, config.publicView(ctx.cfg));
    case 'POST /debug/config': {
      let patch;
      try {
        patch = JSON.parse(await readBody(req));
        const { dropConnections, ...rest } = patch || {};
        config.applyPatch(ctx.cfg, rest);
        if (dropConnections === true) ctx.dropAll();
      } catch (e) {
        log.error(`debug config refused: ${e.message}`);
        return sendJson(res, 400, { error: e.message });
      }
      return sendJson(res, 200, config.publicView(ctx.cfg));
    }
    case 'POST /debug/drop':
      return sendJson(res, 200, { dropped: ctx.dropAll() });
    case 'GET /debug/tables':
      return sendJson(res, 200, ctx.tables.list((uid) => socketOf(ctx, uid) !== null));
    case 'GET /debug/account': {
      // An account's chips as the database holds them (a match runner checks what was settled).
      const acc = ctx.accounts.byId(url.searchParams.get('id') || '');
      return acc ? sendJson(res, 200, { _id: acc._id, name: acc.name, chips: acc.chips }) : sendJson(res, 404, { error: 'no such account' });
    }
    case 'GET /debug/rooms':
      return sendJson(res, 200, ctx.rooms.list());
    case 'POST /debug/room-drop': {
      const userId = await bodyUserId(req, res, 'room-drop');
      return userId === null ? undefined : sendJson(res, 200, { dropped: ctx.rooms.dropUser(userId) });
    }
    case 'POST /debug/room-ticket': {
      // Only in a server started for test fixtures that connect raw room clients.
      if (!ctx.cfg.debugTickets) return sendJson(res, 404, { error: 'not found' });
      const userId = await bodyUserId(req, res, 'room-ticket');
      if (userId === null) return undefined;
      log.info(`debug room ticket for ${JSON.stringify(userId.slice(0, 64))}`);
      return sendJson(res, 200, { roomToken: ctx.tickets.issue(userId, ctx.cfg.roomTicketTtlMs) });
    }
    case 'GET /debug/otps':
      // Only in a server started for tests that sign in with the codes it makes up.
      if (!ctx.cfg.debugOtp) return sendJson(res, 404, { error: 'not found' });
      return sendJson(res, 200, ctx.otps.list());
    case 'GET /debug/blob': {
      // A body of a chosen size, for the HTTP client's size cap.
      const bytes = Math.min(Number(url.searchParams.get('bytes') || 0), 64 * 1024 * 1024);
      if (url.searchParams.get('chunked') === '1') {
        res.writeHead(200, { 'Content-Type': 'text/plain' });
        for (let left = bytes; left > 0; left -= 1000) res.write(Buffer.alloc(Math.min(left, 1000), 'x'));
        return res.end();
      }
      res.writeHead(200, { 'Content-Type': 'text/plain', 'Content-Length': bytes });
      return res.end(Buffer.alloc(bytes, 'x'));
    }
    default:
      return sendJson(res, 404, { error: 'not found' });
  }
}

// Returns the request listener; Socket.IO takes its own path before this runs.
function createHandler(ctx) {
  return (req, res) => {
    let url;
    try {
      url = new URL(req.url, 'http://127.0.0.1');
    } catch {
      return sendJson(res, 400, { error: 'bad url' });
    }
    if (req.method === 'GET' && url.pathname === '/api/chooseServer') return chooseServer(ctx, url, res);
    if (req.method === 'GET' && url.pathname === '/dev-social/sign-in') return socialSignIn(ctx, url, res);
    if (url.pathname.startsWith('/debug/')) {
      return debugRoute(ctx, req, url, res).catch((e) => {
        log.error(`debug route failed: ${e.message}`);
        if (!res.headersSent) sendJson(res, 500, { error: 'internal error' });
      });
    }
    return sendJson(res, 404, { error: 'not found' });
  };
}

module.exports = { createHandler, chooseServerAnswer };
