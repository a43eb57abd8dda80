'use strict';
// Seating ("PLAYPOOL") and the rejoin snapshot ("RPOOL"). Both clients of a room send PLAYPOOL
// with the room's table id; seats go in arrival order and the second seat starts the table: the
// fee is taken from both and both hear "SET".

const log = require('../log');
const { STATUS } = require('../tables');
const { send, sendTo } = require('./reply');
const { tierOfFee } = require('./lobby');
const { forfeit, seenInMatch } = require('./results');
const { account, ownUid, text, refuse, tableOf } = require('./check');

const POOLTYPES = ['8ballpool', '9ballpool', ''];

function seatEntry(ctx, seat) {
  const acc = ctx.accounts.byId(seat.uid);
  return { name: acc ? acc.name : '', uid: seat.uid, image: acc ? acc.image : '', chips: acc ? acc.chips : 0, si: seat.si };
}

// A player at another table has left it for this one: a waiting seat is dropped, a started
// table counts as left for good (the opponent then wins by the player's absence).
function leavePrevious(ctx, uid, tbid) {
  const old = ctx.tables.ofUser(uid);
  if (!old || old.tbid === tbid) return;
  if (old.status === STATUS.stranded) {
    // Nothing to leave: its match cannot go on, and its fee still comes back when it closes.
    ctx.tables.unlink(old, uid);
    log.info(`PLAYPOOL ${uid}: stranded table ${old.tbid} let go`);
  } else if (old.status === STATUS.waiting) {
    ctx.tables.remove(old);
    log.info(`PLAYPOOL ${uid}: stale waiting seat at ${old.tbid} dropped`);
  } else {
    forfeit(ctx, old, ctx.tables.seatOf(old, uid));
    log.info(`PLAYPOOL ${uid}: unfinished table ${old.tbid} counted as left`);
  }
}

function startTable(ctx, t) {
  // The fees and their record in one go: what a later run of the server finds is what was taken.
  const chips = ctx.store.atomically(() => {
    const after = ctx.accounts.addChips(t.seats.map((s) => [s.uid, -t.bv]));
    ctx.stakes.hold(ctx.port(), t);
    return after;
  });
  t.status = STATUS.seated;
  const pi = t.seats.map((s) => seatEntry(ctx, s));
  for (const s of t.seats) sendTo(ctx, s.uid, 'SET', { tbid: t.tbid, pi });
  t.seats.forEach((s, i) => sendTo(ctx, s.uid, 'UC', { chips: chips[i] }));
}

// After a login: a waiting seat is stale (the client starts again from the lobby); an unfinished
// table is named in the "SP" reply so the client can come back to it.
function onLogin(ctx, uid) {
  const t = ctx.tables.ofUser(uid);
  if (t && t.status === STATUS.waiting) {
    ctx.tables.remove(t);
    log.info(`login ${uid}: stale waiting seat at ${t.tbid} dropped`);
  }
  return ctx.tables.unfinishedOf(uid);
}

function snapshot(ctx, t) {
  const out = { tbid: t.tbid, pooltype: t.pooltype, leveltype: t.leveltype, pi: t.seats.map((s) => seatEntry(ctx, s)) };
  const s = t.snapshot;
  if (s) {
    Object.assign(out, {
      turnId: t.turnId,
      isballdecided: s.isballdecided,
      allballs: s.finalballposlist,
      potedballList: s.potedballList,
      solidballList: s.solidballList,
      stripesballList: s.stripesballList,
      availableballList: s.availableballList,
      solidballuserid: s.solidballuserid,
      stripesballuserid: s.stripesballuserid,
    });
  }
  return out;
}

const handlers = {
  PLAYPOOL(ctx, socket, d) {
    const acc = account(ctx, socket);
    ownUid(d, acc);
    const tbid = text(d.tbid, 'tbid', { min: 1 });
    if (!Number.isInteger(d.bv)) refuse('bv must be a whole number');
    const tier = tierOfFee(d.bv) || refuse(`bv ${d.bv} is not the fee of a table tier`);
    const leveltype = text(d.leveltype, 'leveltype', { max: 32 });
    const pooltype = text(d.pooltype, 'pooltype', { max: 16 });
    if (!POOLTYPES.includes(pooltype)) refuse('pooltype must be "8ballpool", "9ballpool" or ""');

    let t = ctx.tables.get(tbid);
    if (t) {
      const mine = ctx.tables.seatOf(t, acc._id);
      if (mine && mine.forfeited) refuse(`sender has left table ${tbid}`);
      if (mine) {
        send(socket, 'PJT', { uinfo: [seatEntry(ctx, mine)] });
        return log.info(`PLAYPOOL ${acc._id} at ${tbid}: already seated, si=${mine.si}`);
      }
      if (t.status !== STATUS.waiting) refuse(`table ${tbid} is full`);
      if (t.bv !== tier.fee || t.pooltype !== pooltype) refuse(`fee or game differs from table ${tbid}`);
    }
    leavePrevious(ctx, acc._id, tbid);
    if (acc.chips < tier.fee) {
      send(socket, 'POP', undefined, { msg: 'You do not have enough chips for this table.' });
      return log.info(`PLAYPOOL ${acc._id} at ${tbid}: ${acc.chips} chips, fee ${tier.fee}: not seated`);
    }
    if (!t) t = ctx.tables.create(tbid, { pooltype, leveltype, bv: tier.fee, prize: tier.prize });
    const seat = ctx.tables.seat(t, acc._id);
    send(socket, 'PJT', { uinfo: [seatEntry(ctx, seat)] });
    if (t.seats.length === 2) startTable(ctx, t);
    return log.info(`PLAYPOOL ${acc._id} at ${tbid}: si=${seat.si}${t.status === STATUS.seated ? ', table set' : ', waiting'}`);
  },

  RPOOL(ctx, socket, d) {
    const acc = account(ctx, socket);
    const id = text(d._id, '_id');
    if (d.gt !== undefined) text(d.gt, 'gt', { max: 16 });
    // A stranded table answers its seats only: the client finds no room to go back to.
    const t = tableOf(ctx, acc, [STATUS.seated, STATUS.playing, STATUS.stranded], id);
    seenInMatch(ctx, t, acc._id);
    send(socket, 'RPOOL', snapshot(ctx, t));
    log.info(`RPOOL ${acc._id} at ${t.tbid}: turn ${t.turnId || 'not started'}`);
  },
};

module.exports = { handlers, onLogin, seatEntry };
