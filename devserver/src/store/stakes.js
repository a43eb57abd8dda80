'use strict';
// Fees held for tables whose match has not ended, kept in the database beside the chips they came
// from: a server that stops (or dies) mid-match loses its tables but not these, and the server
// that starts next on the same port and file hands them back once (see tables.js, "stranded").
// A row is written in the same transaction as the chips it stands for, and goes in the one that
// pays the prize or the refund, so a fee is never settled twice. Rows are keyed by the port of
// the server that took them: servers on other ports may share the file.

class Stakes {
  constructor(db) {
    this.db = db;
    this.q = {
      hold: db.prepare(`INSERT INTO stakes (port, tbid, uid, si, fee, pooltype, leveltype, prize, created_at)
                        VALUES (@port, @tbid, @uid, @si, @fee, @pooltype, @leveltype, @prize, @now)
                        ON CONFLICT (port, tbid, uid) DO NOTHING`),
      forfeit: db.prepare('UPDATE stakes SET forfeited = 1 WHERE port = ? AND tbid = ? AND uid = ?'),
      release: db.prepare('DELETE FROM stakes WHERE port = ? AND tbid = ?'),
      ofPort: db.prepare('SELECT * FROM stakes WHERE port = ? ORDER BY tbid, si'),
    };
  }

  // The fees of a table's seats, taken now (call inside the transaction that takes the chips).
  hold(port, t) {
    const now = Date.now();
    for (const s of t.seats) {
      this.q.hold.run({
        port, tbid: t.tbid, uid: s.uid, si: s.si, fee: t.bv, pooltype: t.pooltype, leveltype: t.leveltype, prize: t.prize, now,
      });
    }
  }

  // The player left the table for good: no refund is owed to it.
  forfeit(port, tbid, uid) {
    this.q.forfeit.run(port, tbid, uid);
  }

  // The table's match ended (a result, a refund, or both players gone).
  release(port, tbid) {
    this.q.release.run(port, tbid);
  }

  // Tables with fees still held under `port`: [{ tbid, pooltype, leveltype, bv, prize, seats: [{ uid, si, forfeited }] }].
  heldAt(port) {
    const byTable = new Map();
    for (const r of this.q.ofPort.all(port)) {
      if (!byTable.has(r.tbid)) {
        byTable.set(r.tbid, { tbid: r.tbid, pooltype: r.pooltype, leveltype: r.leveltype, bv: r.fee, prize: r.prize, seats: [] });
      }
      byTable.get(r.tbid).seats.push({ uid: r.uid, si: r.si, forfeited: r.forfeited === 1 });
    }
    return [...byTable.values()];
  }
}

module.exports = { Stakes };
