'use strict';
// Run-time configuration. Start-up values come from flags and the environment; tests change the
// behaviour switches later through POST /debug/config.

const path = require('path');
const log = require('./log');
const { checkSecret } = require('./tickets');

const DEFAULT_DATA_DIR = path.join(__dirname, '..', 'data');
const DB_FILE = 'devserver.sqlite';

function defaults() {
  return {
    port: 3000,
    pingInterval: 25000,
    pingTimeout: 20000,
    maxPayload: 1e6,
    // Start-up only. The key that signs room tickets (ROOM_TICKET_SECRET); empty: a random one
    // for this run. Never logged, never shown.
    roomTicketSecret: '',
    // Start-up only: POST /debug/room-ticket hands out tickets for any user id (test fixtures).
    debugTickets: false,
    // Start-up only: GET /debug/otps shows the one-time passwords issued (tests).
    debugOtp: false,
    // Start-up only. The database: a file path, or ":memory:" for one that keeps nothing. See
    // databaseFile() for the default.
    db: '',
    dataDir: DEFAULT_DATA_DIR,
    // Behaviour switches (all changeable at run time).
    maintenance: false,
    maintenanceMessage: 'Server under maintenance. Please try again later.',
    update: 'none', // "none" | "offered" | "forced"
    storeVersion: 1.0,
    androidStoreLink: '',
    iosStoreLink: '',
    omitFields: [], // server-choice fields to leave out of the answer (tests of the client's checks)
    answerHeartbeats: true,
    dropOn: '', // request code that makes the server disconnect the sender
    malformedReplyTo: '', // request code answered with a broken reply instead of the real one
    malformedKind: 'packet', // "packet" | "string" | "number"
    otp: '', // one-time password accepted by VOTP; empty: every VOTP fails
    startChips: 5000,
    roomPlayerTtlCap: null, // ms; caps every room's inactive-player keep time (tests), null: no cap
    // Match clocks (ms). The turn clock is the client's 30 s ring plus a second of grace; the WUL
    // wait is the room's 120 s keep time of a dropped player plus a margin.
    turnClockMs: 31000,
    shotSettleMs: 30000,
    wulWaitMs: 125000,
    // A table at which no player is connected closes after this, without a result (the same keep
    // time: a player still away then cannot come back to the room).
    abandonedTableMs: 125000,
    // How long a room ticket from a login lets its player connect to the room service. A room
    // rejoin reuses the ticket of the last login, so it outlasts a long match.
    roomTicketTtlMs: 12 * 3600 * 1000,
  };
}

const RUNTIME_KEYS = new Set([
  'maintenance', 'maintenanceMessage', 'update', 'storeVersion', 'androidStoreLink', 'iosStoreLink',
  'omitFields', 'answerHeartbeats', 'dropOn', 'malformedReplyTo', 'malformedKind', 'otp', 'startChips',
  'roomPlayerTtlCap', 'turnClockMs', 'shotSettleMs', 'wulWaitMs', 'abandonedTableMs', 'roomTicketTtlMs',
]);

const CLOCK_KEYS = ['turnClockMs', 'shotSettleMs', 'wulWaitMs', 'abandonedTableMs'];
const MAX_TIMER_MS = 2147483647; // setTimeout fires at once above this
const MAX_TICKET_TTL_MS = 7 * 24 * 3600 * 1000;

function parseArgs(argv, env) {
  const cfg = defaults();
  if (env.PORT !== undefined) cfg.port = Number(env.PORT);
  if (env.DEV_OTP) cfg.otp = env.DEV_OTP;
  if (env.ROOM_TICKET_SECRET) cfg.roomTicketSecret = env.ROOM_TICKET_SECRET;
  if (env.PING_INTERVAL) cfg.pingInterval = Number(env.PING_INTERVAL);
  if (env.PING_TIMEOUT) cfg.pingTimeout = Number(env.PING_TIMEOUT);
  if (env.DEVSERVER_DATA) cfg.dataDir = path.resolve(env.DEVSERVER_DATA);
  if (env.DEVSERVER_DB) cfg.db = env.DEVSERVER_DB;
  const value = (i) => {
    if (i + 1 >= argv.length) throw new Error(`missing value after ${argv[i]}`);
    return argv[i + 1];
  };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    switch (a) {
      case '--port': cfg.port = Number(value(i)); i++; break;
      case '--ping-interval': cfg.pingInterval = Number(value(i)); i++; break;
      case '--ping-timeout': cfg.pingTimeout = Number(value(i)); i++; break;
      case '--max-payload': cfg.maxPayload = Number(value(i)); i++; break;
      case '--maintenance': cfg.maintenance = true; break;
      case '--update': cfg.update = value(i); i++; break;
      case '--no-heartbeat': cfg.answerHeartbeats = false; break;
      case '--drop-on': cfg.dropOn = value(i); i++; break;
      case '--malformed-reply': cfg.malformedReplyTo = value(i); i++; break;
      case '--malformed-kind': cfg.malformedKind = value(i); i++; break;
      case '--otp': cfg.otp = value(i); i++; break;
      case '--debug-tickets': cfg.debugTickets = true; break;
      case '--debug-otp': cfg.debugOtp = true; break;
      case '--data': cfg.dataDir = path.resolve(value(i)); i++; break;
      case '--db': cfg.db = value(i); i++; break;
      case '--quiet': log.setQuiet(true); break;
      // Tests: the room keeps a dropped player MS, and the WUL answer and the abandoned table's
      // close follow 5 s later, as the 120 s keep time and its margin do.
      case '--keep-time': {
        const ms = Number(value(i)); i++;
        if (!Number.isInteger(ms) || ms < 0 || ms > 300000) throw new Error('--keep-time must be a whole number of ms from 0 to 300000');
        Object.assign(cfg, { roomPlayerTtlCap: ms, wulWaitMs: ms + 5000, abandonedTableMs: ms + 5000 });
        break;
      }
      default: throw new Error(`unknown option ${a}`);
    }
  }
  const numeric = ['port', 'pingInterval', 'pingTimeout', 'maxPayload'];
  for (const k of numeric) {
    if (!Number.isInteger(cfg[k]) || cfg[k] < 0) throw new Error(`${k} must be a non-negative integer`);
  }
  if (cfg.port > 65535) throw new Error('port out of range');
  checkSecret(cfg.roomTicketSecret);
  validate(cfg);
  return cfg;
}

function validate(cfg) {
  if (!['none', 'offered', 'forced'].includes(cfg.update)) throw new Error('update must be none, offered or forced');
  if (!['packet', 'string', 'number'].includes(cfg.malformedKind)) throw new Error('malformedKind must be packet, string or number');
  if (!Array.isArray(cfg.omitFields)) throw new Error('omitFields must be an array');
  const cap = cfg.roomPlayerTtlCap;
  if (cap !== null && (!Number.isInteger(cap) || cap < 0 || cap > MAX_TIMER_MS)) {
    throw new Error(`roomPlayerTtlCap must be null or a whole number of ms from 0 to ${MAX_TIMER_MS}`);
  }
  const ttl = cfg.roomTicketTtlMs;
  if (!Number.isInteger(ttl) || ttl < 1 || ttl > MAX_TICKET_TTL_MS) {
    throw new Error(`roomTicketTtlMs must be a whole number of ms from 1 to ${MAX_TICKET_TTL_MS}`);
  }
  for (const k of CLOCK_KEYS) {
    if (!Number.isInteger(cfg[k]) || cfg[k] < 0 || cfg[k] > MAX_TIMER_MS) {
      throw new Error(`${k} must be a whole number of ms from 0 to ${MAX_TIMER_MS}`);
    }
  }
}

// The database to open. Given (--db, DEVSERVER_DB), it is that; otherwise the file in the data
// folder, except for a server on a port picked at start (--port 0): nothing finds such a one again
// after a restart, and every test fixture starts one, so it keeps nothing unless told where.
function databaseFile(cfg) {
  if (cfg.db) return cfg.db === ':memory:' ? cfg.db : path.resolve(cfg.db);
  if (cfg.port === 0 && cfg.dataDir === DEFAULT_DATA_DIR) return ':memory:';
  return path.join(cfg.dataDir, DB_FILE);
}

// Applies a patch from the control endpoint; unknown keys and bad values are refused whole.
function applyPatch(cfg, patch) {
  if (!patch || typeof patch !== 'object' || Array.isArray(patch)) throw new Error('config must be a JSON object');
  const next = { ...cfg };
  for (const [k, v] of Object.entries(patch)) {
    if (!RUNTIME_KEYS.has(k)) throw new Error(`unknown config key ${k}`);
    // Whoever sets the code can sign in as any number: only test fixtures may, not a caller on loopback.
    if (k === 'otp' && !cfg.debugOtp && !cfg.debugTickets) throw new Error('otp can be set at run time only with --debug-otp or --debug-tickets');
    const nullable = k === 'roomPlayerTtlCap' && (v === null || typeof v === 'number');
    if (typeof v !== typeof defaults()[k] && !(k === 'omitFields' && Array.isArray(v)) && !nullable) {
      throw new Error(`config key ${k} has the wrong type`);
    }
    next[k] = v;
  }
  validate(next);
  Object.assign(cfg, next);
}

// What the control endpoint shows: the OTP and the ticket key stay out of it.
function publicView(cfg) {
  const { otp, roomTicketSecret, ...rest } = cfg;
  return { ...rest, otpSet: otp !== '' };
}

module.exports = { defaults, parseArgs, applyPatch, publicView, databaseFile, DEFAULT_DATA_DIR };
