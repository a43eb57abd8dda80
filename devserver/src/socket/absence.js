'use strict';
// Players away from their table. A closed socket is not leaving: the player may log in again and
// go back to the match. A table at which no player is connected any more closes after the keep
// time without a result; the fee goes back to each player who had not left it for good.
// A table stranded by an earlier run of the server closes the same way, after the keep time from
// this run's start, whoever logs in meanwhile: its room is gone, so nobody can go back to it.

const log = require('../log');
const { STATUS } = require('../tables');
const { socketOf } = require('./reply');

function anyoneThere(ctx, t) {
  return ctx.tables.present(t).some((s) => socketOf(ctx, s.uid) !== null);
}

function closeAbandoned(ctx, t) {
  const stranded = t.status === STATUS.stranded;
  if (ctx.tables.get(t.tbid) !== t || (!stranded && anyoneThere(ctx, t))) return;
  const feeTaken = stranded || t.status === STATUS.seated || t.status === STATUS.playing;
  const refunded = feeTaken ? ctx.tables.present(t) : [];
  // The refund and the end of the held fees in one go: a fee comes back once.
  ctx.store.atomically(() => {
    ctx.accounts.addChips(refunded.map((s) => [s.uid, t.bv]));
    ctx.stakes.release(ctx.port(), t.tbid);
  });
  ctx.tables.remove(t);
  const why = stranded ? 'its match went with an earlier run' : 'nobody came back within the keep time';
  log.info(`table ${t.tbid}: ${why}, closed without a result, ${refunded.length} fee(s) refunded`);
}

function arm(ctx, t) {
  ctx.tables.armAbandon(t, ctx.cfg.abandonedTableMs, () => closeAbandoned(ctx, t));
}

// Starts the keep time of a table nobody is at any more; a table with a player there is left alone.
function watch(ctx, t) {
  if (!t || t.abandonTimer !== null || anyoneThere(ctx, t)) return;
  arm(ctx, t);
  log.info(`table ${t.tbid}: no player connected, closes in ${ctx.cfg.abandonedTableMs} ms unless one comes back`);
}

// The socket of a player's newest login closed; an older socket of a player who logged in again
// says nothing about the player.
function onDisconnect(ctx, socket) {
  const id = ctx.state.accountIdOfSocket(socket.id);
  if (id !== null) watch(ctx, ctx.tables.ofUser(id));
}

// The player logged in again: its table is no longer abandoned.
function onReturn(ctx, uid) {
  const t = ctx.tables.ofUser(uid);
  if (t && t.abandonTimer !== null && t.status !== STATUS.stranded) {
    ctx.tables.stopAbandon(t);
    log.info(`table ${t.tbid}: ${uid} is back, stays open`);
  }
}

// At start: the tables an earlier run on this port left with fees held come back as stranded.
function takeOverStranded(ctx) {
  const held = ctx.stakes.heldAt(ctx.port());
  for (const h of held) {
    if (ctx.tables.get(h.tbid)) continue;
    arm(ctx, ctx.tables.restore(h));
    log.info(`table ${h.tbid}: left open by an earlier run, fees back in ${ctx.cfg.abandonedTableMs} ms`);
  }
  return held.length;
}

module.exports = { watch, onDisconnect, onReturn, takeOverStranded };
