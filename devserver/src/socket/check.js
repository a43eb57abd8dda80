'use strict';
// Checks shared by the request handlers. A failed check throws Refused: the request table logs
// one error line and sends nothing but the refusal's own reply, if it has one (the message a
// player is shown), so bad input never reaches the state half-applied.

class Refused extends Error {
  // `reply`: { en, data, extra } sent to the sender, or null.
  constructor(msg, reply = null) {
    super(msg);
    this.reply = reply;
  }
}

const MAX_ID = 64;
const MAX_BALLS = 32; // 16 on an eight-ball table, 10 on nine-ball
const MAX_BALL_NAME = 16;

function refuse(msg, reply = null) {
  throw new Refused(msg, reply);
}

// Replies a refusal can carry: the alert pop-up with a text, and "not registered".
const popUp = (text) => ({ en: 'POP', extra: { msg: text } });
const NOT_REGISTERED = Object.freeze({ en: 'NR', data: {} });

const isPlainObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);

function text(v, name, { min = 0, max = MAX_ID } = {}) {
  if (typeof v !== 'string') refuse(`${name} must be a string`);
  if (v.length < min || v.length > max) refuse(`${name} must have ${min} to ${max} characters`);
  return v;
}

function finite(v, name) {
  if (typeof v !== 'number' || !Number.isFinite(v)) refuse(`${name} must be a number`);
  return v;
}

function bool(v, name) {
  if (typeof v !== 'boolean') refuse(`${name} must be true or false`);
  return v;
}

function ballNames(v, name) {
  if (!Array.isArray(v) || v.length > MAX_BALLS) refuse(`${name} must be an array of at most ${MAX_BALLS} ball names`);
  return v.map((n, i) => text(n, `${name}[${i}]`, { min: 1, max: MAX_BALL_NAME }));
}

// Copies only the known fields, so a relay never carries extras a client slipped in.
function ballStates(v, name) {
  if (!Array.isArray(v) || v.length > MAX_BALLS) refuse(`${name} must be an array of at most ${MAX_BALLS} ball states`);
  return v.map((b, i) => {
    if (!isPlainObject(b)) refuse(`${name}[${i}] must be an object`);
    const out = { ballName: text(b.ballName, `${name}[${i}].ballName`, { min: 1, max: MAX_BALL_NAME }) };
    for (const k of ['x', 'y', 'z', 'rotx', 'roty', 'rotz']) out[k] = finite(b[k], `${name}[${i}].${k}`);
    return out;
  });
}

// The account behind this socket's newest login.
function account(ctx, socket) {
  const id = ctx.state.accountIdOfSocket(socket.id);
  return (id !== null && ctx.accounts.byId(id)) || refuse('not logged in');
}

// The account named by an "oid" or "unique_id": another player's.
function otherAccount(ctx, me, v, name) {
  const other = ctx.accounts.byId(text(v, name, { min: 1 }));
  if (!other) refuse(`${name} is not a player`);
  if (other._id === me._id) refuse(`${name} is the sender`);
  return other;
}

// A "uid" naming the sender must be the sender's own id; it is never used to pick the player.
function ownUid(d, acc) {
  if (d.uid !== undefined && d.uid !== acc._id) refuse('uid is not the sender\'s');
}

// The sender's table in one of `statuses`; a table id the client sent must agree with it.
function tableOf(ctx, acc, statuses, claimedTbid) {
  const t = ctx.tables.ofUser(acc._id);
  if (!t || !statuses.includes(t.status)) refuse('sender is not at a running table');
  if (claimedTbid !== undefined && claimedTbid !== '' && claimedTbid !== t.tbid) refuse('table id is not the sender\'s table');
  return t;
}

module.exports = {
  Refused, refuse, popUp, NOT_REGISTERED, isPlainObject, text, finite, bool, ballNames, ballStates, account, otherAccount,
  ownUid, tableOf, MAX_ID,
};
