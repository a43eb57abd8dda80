'use strict';
// Results and leaving: "WD" settles a table once, "POOLL" leaves it for good, "WUL" tells the
// remaining player when the absent one is gone for good.

const log = require('../log');
const { STATUS } = require('../tables');
const { send, sendTo } = require('./reply');
const { account, ownUid, text, refuse, tableOf } = require('./check');
const { resultRefusal } = require('./verdict');
const absence = require('./absence');

const RUNNING = [STATUS.seated, STATUS.playing];

// The answer counts for a win by absence only if the opponent was not seen back since the "WUL".
function answerWul(ctx, t, seat) {
  seat.wulAnswered = !seat.opponentBack;
  sendTo(ctx, seat.uid, 'WUL', {});
}

// A request from a player in the match (a rejoin included) shows it is back: a result its
// opponent reports later is an ordinary one again, not a win by absence.
function seenInMatch(ctx, t, uid) {
  const other = ctx.tables.otherSeat(t, uid);
  if (other) {
    other.wulAnswered = false;
    other.opponentBack = true;
  }
}

// The player leaves the table for good. An opponent already waiting on "WUL" hears at once; a
// table both players left is closed without a result.
function forfeit(ctx, t, seat) {
  ctx.tables.forfeit(t, seat);
  ctx.stakes.forfeit(ctx.port(), t.tbid, seat.uid);
  const other = ctx.tables.otherSeat(t, seat.uid);
  if (other && !other.forfeited && other.wulTimer) {
    clearTimeout(other.wulTimer);
    other.wulTimer = null;
    answerWul(ctx, t, other);
  }
  if (ctx.tables.present(t).length === 0) {
    ctx.stakes.release(ctx.port(), t.tbid);
    ctx.tables.remove(t);
    log.info(`table ${t.tbid}: both players left, closed without a result`);
  } else {
    absence.watch(ctx, t);
  }
}

function playerEntry(ctx, uid) {
  const acc = ctx.accounts.byId(uid);
  return { uid, name: acc ? acc.name : '', chips: acc ? acc.chips : 0, image: acc ? acc.image : '' };
}

function settle(ctx, t, winner, reporter) {
  const other = ctx.tables.otherSeat(t, winner.uid);
  const isLeft = !other || other.forfeited || winner.wulAnswered;
  // Balances before the prize: the result screen shows them first, then the winner's total.
  const players = t.seats.map((s) => playerEntry(ctx, s.uid));
  // The prize and the end of the held fees in one go: a table is settled once, in any run.
  const totalChips = ctx.store.atomically(() => {
    const [total] = ctx.accounts.addChips([[winner.uid, t.prize]]);
    ctx.stakes.release(ctx.port(), t.tbid);
    return total;
  });
  const to = isLeft ? [winner] : ctx.tables.present(t);
  ctx.tables.removeSettled(t);
  const data = { uid: winner.uid, chips: t.prize, totalChips, isLeft, players };
  for (const s of to) sendTo(ctx, s.uid, 'WD', data);
  for (const s of to) sendTo(ctx, s.uid, 'UC', { chips: ctx.accounts.byId(s.uid).chips });
  log.info(`WD ${t.tbid}: ${winner.uid} wins ${t.prize} (reported by ${reporter}, isLeft ${isLeft}), told ${to.length}`);
}

const handlers = {
  WD(ctx, socket, d) {
    const acc = account(ctx, socket);
    const winnerId = text(d.uid, 'uid', { min: 1 });
    const claimed = d.t_id === undefined ? undefined : text(d.t_id, 't_id');
    if (d.boot !== undefined) text(d.boot, 'boot', { max: 16 });
    const late = ctx.tables.settled.get(acc._id);
    if (!ctx.tables.ofUser(acc._id) && late !== undefined && (!claimed || claimed === late)) {
      return log.info(`WD ${late}: already settled, report of ${acc._id} ignored`);
    }
    const t = tableOf(ctx, acc, RUNNING, claimed);
    const winner = ctx.tables.seatOf(t, winnerId) || refuse('winner is not a player of this table');
    if (winner.forfeited) refuse('winner has left the table');
    // A win by the opponent's absence stands on the forfeit or the WUL answer (the latter only in
    // the winner's own report: a report from the opponent shows the opponent is there); any other
    // result must agree with the table.
    const other = ctx.tables.otherSeat(t, winner.uid);
    const byAbsence = !other || other.forfeited || (winner.wulAnswered && acc._id === winner.uid);
    const refusal = byAbsence ? null : resultRefusal(t, winner.uid);
    if (refusal !== null) refuse(`result does not agree with the table: ${refusal}`);
    seenInMatch(ctx, t, acc._id);
    return settle(ctx, t, winner, acc._id);
  },

  POOLL(ctx, socket, d) {
    const acc = account(ctx, socket);
    ownUid(d, acc);
    const t = ctx.tables.ofUser(acc._id);
    if (t && t.status === STATUS.waiting) ctx.tables.remove(t);
    else if (t && t.status === STATUS.stranded) ctx.tables.unlink(t, acc._id); // its fee still comes back
    else if (t) forfeit(ctx, t, ctx.tables.seatOf(t, acc._id));
    // Answered even without a table: the client leaves the match scene only on this reply.
    send(socket, 'POOLL', { uid: acc._id });
    log.info(`POOLL ${acc._id}: ${t ? `left ${t.tbid}` : 'not at a table'}`);
  },

  WUL(ctx, socket, d) {
    const acc = account(ctx, socket);
    ownUid(d, acc);
    const t = tableOf(ctx, acc, RUNNING);
    const seat = ctx.tables.seatOf(t, acc._id);
    const other = ctx.tables.otherSeat(t, acc._id) || refuse('no opponent at this table');
    clearTimeout(seat.wulTimer);
    seat.wulTimer = null;
    seat.opponentBack = false;
    if (other.forfeited) {
      answerWul(ctx, t, seat);
      return log.info(`WUL ${acc._id} at ${t.tbid}: opponent left for good, answered`);
    }
    // The room keeps a dropped player for a while; the answer waits until it cannot come back.
    seat.wulTimer = setTimeout(() => {
      seat.wulTimer = null;
      answerWul(ctx, t, seat);
      log.info(`WUL ${acc._id} at ${t.tbid}: keep time over, answered`);
    }, ctx.cfg.wulWaitMs);
    seat.wulTimer.unref();
    return log.info(`WUL ${acc._id} at ${t.tbid}: answer in ${ctx.cfg.wulWaitMs} ms`);
  },
};

module.exports = { handlers, forfeit, seenInMatch };
