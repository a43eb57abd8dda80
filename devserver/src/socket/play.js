'use strict';
// The shot cycle: turn results ("TURNPASS"), strikes ("TAKESHORT") and the watcher's rest report,
// relayed between the two players of the sender's table, and the turn clock. The clock runs on
// whether or not its player is connected: a player coming back relies on the opponent's turn
// after "TIMEOUT".

const log = require('../log');
const { STATUS } = require('../tables');
const { sendTo } = require('./reply');
const { seenInMatch } = require('./results');
const { account, ownUid, text, finite, bool, ballNames, ballStates, refuse, tableOf } = require('./check');

const RUNNING = [STATUS.seated, STATUS.playing];

function relayToOther(ctx, t, uid, en, data) {
  const other = ctx.tables.otherSeat(t, uid);
  return other && !other.forfeited ? sendTo(ctx, other.uid, en, data) : false;
}

function armClock(ctx, t, kind, uid) {
  const ms = kind === 'turn' ? ctx.cfg.turnClockMs : ctx.cfg.shotSettleMs;
  ctx.tables.armClock(t, kind, uid, ms, () => {
    for (const s of ctx.tables.present(t)) sendTo(ctx, s.uid, 'TIMEOUT', { timeout: uid });
    log.info(`TIMEOUT ${t.tbid}: ${kind} clock of ${uid} ran out`);
  });
}

// A group owner is "" until the groups are decided, then a player of the table.
function groupOwner(t, v, name) {
  const uid = text(v, name);
  if (uid !== '' && !t.seats.some((s) => s.uid === uid)) refuse(`${name} is not a player of this table`);
  return uid;
}

// Rest report codes and the one list each carries.
const REST_REPORTS = {
  FINALBALLSPOS: ['finalballposlist', ballStates],
  POTEDBALL: ['potedballList', ballNames],
  STRIPSBALL: ['stripesballList', ballNames],
  SOLIDBALL: ['solidballList', ballNames],
};

const handlers = {
  TURNPASS(ctx, socket, d) {
    const acc = account(ctx, socket);
    const t = tableOf(ctx, acc, RUNNING);
    const tid = text(d.tid, 'tid', { min: 1 });
    if (!ctx.tables.seatOf(t, tid)) refuse('tid is not a player of this table');
    const snap = {
      isballdecided: bool(d.isballdecided, 'isballdecided'),
      finalballposlist: ballStates(d.finalballposlist, 'finalballposlist'),
      potedballList: ballNames(d.potedballList, 'potedballList'),
      solidballList: ballNames(d.solidballList, 'solidballList'),
      stripesballList: ballNames(d.stripesballList, 'stripesballList'),
      availableballList: ballNames(d.availableballList, 'availableballList'),
      solidballuserid: groupOwner(t, d.solidballuserid, 'solidballuserid'),
      stripesballuserid: groupOwner(t, d.stripesballuserid, 'stripesballuserid'),
    };
    seenInMatch(ctx, t, acc._id);
    t.status = STATUS.playing;
    t.turnId = tid;
    t.snapshot = snap;
    // The client reads the positions as "allballs" and the turn as "turnId".
    const relayed = relayToOther(ctx, t, acc._id, 'TURNPASS', {
      tid, turnId: tid, isballdecided: snap.isballdecided, allballs: snap.finalballposlist, ...snap,
    });
    armClock(ctx, t, 'turn', tid);
    const balls = snap.finalballposlist.length;
    log.info(`TURNPASS ${t.tbid}: from ${acc._id}, turn of ${tid}, ${balls} balls${relayed ? '' : ', opponent away'}`);
  },

  TAKESHORT(ctx, socket, d) {
    const acc = account(ctx, socket);
    ownUid(d, acc);
    const t = tableOf(ctx, acc, [STATUS.playing]);
    if (t.turnId !== acc._id) refuse('strike out of turn');
    const shot = { uid: acc._id };
    for (const k of ['shortdirectionX', 'shortdirectionY', 'shortdirectionZ', 'shortForce']) shot[k] = finite(d[k], k);
    seenInMatch(ctx, t, acc._id);
    t.lastShot = { shooter: acc._id, before: t.snapshot }; // what a result must agree with
    const relayed = relayToOther(ctx, t, acc._id, 'TAKESHORT', shot);
    // The turn is played out; if the turn result never comes, the settle clock passes it on.
    armClock(ctx, t, 'shot', acc._id);
    log.info(`TAKESHORT ${t.tbid}: ${acc._id} strikes${relayed ? '' : ', opponent away'}`);
  },

  BALLSTABLE(ctx, socket, d) {
    const acc = account(ctx, socket);
    ownUid(d, acc);
    const t = tableOf(ctx, acc, [STATUS.playing]);
    seenInMatch(ctx, t, acc._id);
    const relayed = relayToOther(ctx, t, acc._id, 'BALLSTABLE', { uid: acc._id });
    log.info(`BALLSTABLE ${t.tbid}: ${acc._id} at rest${relayed ? '' : ', shooter away'}`);
  },
};

// Kept on the seat for inspection; the snapshot comes from TURNPASS alone.
for (const [en, [field, check]] of Object.entries(REST_REPORTS)) {
  handlers[en] = (ctx, socket, d) => {
    const acc = account(ctx, socket);
    ownUid(d, acc);
    const t = tableOf(ctx, acc, [STATUS.playing]);
    const list = check(d[field], field);
    seenInMatch(ctx, t, acc._id);
    ctx.tables.seatOf(t, acc._id).reports[en] = list;
    log.info(`${en} ${t.tbid}: ${acc._id}, ${list.length} entries`);
  };
}

module.exports = { handlers };
