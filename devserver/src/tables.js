'use strict';
// Tables of cash matches: seats, status, the last turn snapshot and the timers of each table.
// A table is keyed by the room's "tbid"; a player is at one table at a time (a forfeited seat no
// longer counts as the player's table). Timers never keep the process alive.

// waiting: one seat; seated: both seats, fees taken ("SET" sent); playing: first turn passed;
// stranded: seated or playing when an earlier run of the server on this port ended, so its room
// and its balls went with that run and the match cannot go on (only its fees are known, from the
// database). Settled tables are removed at once, so "finished" is only ever seen by code holding one.
const STATUS = Object.freeze({
  waiting: 'waiting', seated: 'seated', playing: 'playing', stranded: 'stranded', finished: 'finished',
});

class Tables {
  constructor() {
    this.byId = new Map(); // tbid -> table
    this.byUser = new Map(); // uid -> tbid of the table the player is at
    this.settled = new Map(); // uid -> tbid of the player's last settled table
  }

  reset() {
    for (const t of this.byId.values()) this.stopTimers(t);
    this.byId.clear();
    this.byUser.clear();
    this.settled.clear();
  }

  get(tbid) {
    return this.byId.get(tbid) || null;
  }

  ofUser(uid) {
    const tbid = this.byUser.get(uid);
    return tbid === undefined ? null : this.get(tbid);
  }

  // The table the player should be sent back to after a new login: both seats taken, neither
  // settled nor left by this player (a stranded one too: the player hears it cannot go back).
  unfinishedOf(uid) {
    const t = this.ofUser(uid);
    return t && [STATUS.seated, STATUS.playing, STATUS.stranded].includes(t.status) ? t : null;
  }

  create(tbid, { pooltype, leveltype, bv, prize }) {
    const t = {
      tbid, pooltype, leveltype, bv, prize,
      status: STATUS.waiting,
      seats: [],
      turnId: '',
      snapshot: null, // fields of the last TURNPASS
      lastShot: null, // { shooter, before: the snapshot the shot was played from }, from TAKESHORT
      clock: null, // { kind: "turn" | "shot", uid, deadline, timer }
      abandonTimer: null, // runs while no player of the table is connected
      createdAt: Date.now(),
    };
    this.byId.set(tbid, t);
    return t;
  }

  seat(t, uid) {
    // wulAnswered: the seat's "WUL" was answered while its opponent stayed away; opponentBack: the
    // opponent was seen in the match since the seat's last "WUL".
    const s = {
      uid, si: t.seats.length, forfeited: false, wulTimer: null, wulAnswered: false, opponentBack: false, reports: {},
    };
    t.seats.push(s);
    this.byUser.set(uid, t.tbid);
    return s;
  }

  // A table an earlier run left open, from its held fees: `seats` [{ uid, si, forfeited }].
  restore({ tbid, pooltype, leveltype, bv, prize, seats }) {
    const t = this.create(tbid, { pooltype, leveltype, bv, prize });
    t.status = STATUS.stranded;
    for (const { uid, si, forfeited } of seats) {
      const s = this.seat(t, uid);
      s.si = si;
      if (forfeited) this.forfeit(t, s);
    }
    return t;
  }

  // The player is no longer at the table, its seat (and what it is owed) stays.
  unlink(t, uid) {
    if (this.byUser.get(uid) === t.tbid) this.byUser.delete(uid);
  }

  seatOf(t, uid) {
    return t.seats.find((s) => s.uid === uid) || null;
  }

  otherSeat(t, uid) {
    return t.seats.find((s) => s.uid !== uid) || null;
  }

  // Seats of players still at the table.
  present(t) {
    return t.seats.filter((s) => !s.forfeited);
  }

  forfeit(t, seat) {
    seat.forfeited = true;
    clearTimeout(seat.wulTimer);
    seat.wulTimer = null;
    this.unlink(t, seat.uid);
  }

  // Removes a table whose result is in; the other device's late report is then recognised.
  removeSettled(t) {
    for (const s of t.seats) this.settled.set(s.uid, t.tbid);
    this.remove(t);
  }

  remove(t) {
    this.stopTimers(t);
    t.status = STATUS.finished;
    for (const s of t.seats) this.unlink(t, s.uid);
    this.byId.delete(t.tbid);
  }

  armClock(t, kind, uid, ms, onExpire) {
    this.stopClock(t);
    const clock = { kind, uid, deadline: Date.now() + ms, timer: null };
    clock.timer = setTimeout(() => {
      if (t.clock === clock) t.clock = null;
      onExpire(clock);
    }, ms);
    clock.timer.unref();
    t.clock = clock;
  }

  stopClock(t) {
    if (t.clock) clearTimeout(t.clock.timer);
    t.clock = null;
  }

  // `onExpire` runs once `ms` have passed, unless stopAbandon comes first; arming again restarts it.
  armAbandon(t, ms, onExpire) {
    this.stopAbandon(t);
    t.abandonTimer = setTimeout(() => {
      t.abandonTimer = null;
      onExpire();
    }, ms);
    t.abandonTimer.unref();
  }

  stopAbandon(t) {
    clearTimeout(t.abandonTimer);
    t.abandonTimer = null;
  }

  stopTimers(t) {
    this.stopClock(t);
    this.stopAbandon(t);
    for (const s of t.seats) {
      clearTimeout(s.wulTimer);
      s.wulTimer = null;
    }
  }

  // What GET /debug/tables shows: no ball data, no secrets.
  list(isConnected) {
    const now = Date.now();
    return [...this.byId.values()].map((t) => ({
      tbid: t.tbid,
      pooltype: t.pooltype,
      leveltype: t.leveltype,
      bv: t.bv,
      prize: t.prize,
      status: t.status,
      turnId: t.turnId,
      clock: t.clock ? { kind: t.clock.kind, uid: t.clock.uid, msLeft: Math.max(0, t.clock.deadline - now) } : null,
      abandoned: t.abandonTimer !== null,
      seats: t.seats.map((s) => ({
        uid: s.uid, si: s.si, forfeited: s.forfeited, connected: isConnected(s.uid),
        wulPending: s.wulTimer !== null, wulAnswered: s.wulAnswered,
      })),
    }));
  }
}

module.exports = { Tables, STATUS };
