'use strict';
// Players away from their table. A closed socket is not leaving: the player may log in again and
// go back to the match. A table at which no player is connected any more closes after the keep
// time without a result; the fee goes back to each player who had not left it for good.

const log = require('../log');
const { STATUS } = require('../tables');
const { socketOf } = require('./reply');

function anyoneThere(ctx, t) {
  return ctx.tables.present(t).some((s) => socketOf(ctx, s.uid) !== null);
}

function closeAbandoned(ctx, t) {
  if (ctx.tables.get(t.tbid) !== t || anyoneThere(ctx, t)) return;
  const feeTaken = t.status === STATUS.seated || t.status === STATUS.playing;
  const refunded = feeTaken ? ctx.tables.present(t) : [];
  ctx.accounts.addChips(refunded.map((s) => [s.uid, t.bv]));
  ctx.tables.remove(t);
  log.info(`table ${t.tbid}: nobody came back within the keep time, closed without a result, ${refunded.length} fee(s) refunded`);
}

// Starts the keep time of a table nobody is at any more; a table with a player there is left alone.
function watch(ctx, t) {
  if (!t || t.abandonTimer !== null || anyoneThere(ctx, t)) return;
  ctx.tables.armAbandon(t, ctx.cfg.abandonedTableMs, () => closeAbandoned(ctx, t));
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
  if (t && t.abandonTimer !== null) {
    ctx.tables.stopAbandon(t);
    log.info(`table ${t.tbid}: ${uid} is back, stays open`);
  }
}

module.exports = { watch, onDisconnect, onReturn };
