'use strict';
// Friend requests and friends. A row from -> to is a request until `to` approves it; then the two
// are friends. A request to someone who already asked you approves theirs.

const MAX_LINKS = 200; // requests and friends of one account

class Friends {
  constructor(db) {
    this.db = db;
    this.q = {
      link: db.prepare('SELECT from_id, to_id, accepted FROM friends WHERE (from_id = ? AND to_id = ?) OR (from_id = ? AND to_id = ?)'),
      count: db.prepare('SELECT COUNT(*) AS n FROM friends WHERE from_id = ? OR to_id = ?'),
      insert: db.prepare('INSERT INTO friends (from_id, to_id, accepted, created_at) VALUES (?, ?, 0, ?)'),
      accept: db.prepare('UPDATE friends SET accepted = 1 WHERE from_id = ? AND to_id = ? AND accepted = 0'),
      reject: db.prepare('DELETE FROM friends WHERE from_id = ? AND to_id = ? AND accepted = 0'),
      // Requests waiting for this account's answer, then its friends.
      incomingAndFriends: db.prepare(`
        SELECT a.id, a.name, a.image, f.accepted FROM friends f
        JOIN accounts a ON a.id = CASE WHEN f.from_id = @me THEN f.to_id ELSE f.from_id END
        WHERE (f.to_id = @me) OR (f.from_id = @me AND f.accepted = 1)
        ORDER BY f.accepted, f.created_at LIMIT ${MAX_LINKS}`),
      outgoing: db.prepare(`SELECT a.id, a.name FROM friends f JOIN accounts a ON a.id = f.to_id
                            WHERE f.from_id = ? AND f.accepted = 0 ORDER BY f.created_at LIMIT ${MAX_LINKS}`),
    };
  }

  // What a request from `me` to `other` did: "sent", "approved" (other had asked), or why not.
  request(me, other, now = Date.now()) {
    return this.db.transaction(() => {
      const links = this.q.link.all(me, other, other, me);
      if (links.some((l) => l.accepted === 1)) return 'already friends';
      if (links.some((l) => l.from_id === me)) return 'already asked';
      if (links.some((l) => l.from_id === other)) {
        this.q.accept.run(other, me);
        return 'approved';
      }
      for (const id of [me, other]) if (this.q.count.get(id, id).n >= MAX_LINKS) return 'too many friends';
      this.q.insert.run(me, other, now);
      return 'sent';
    })();
  }

  // Approves or rejects the request `other` sent to `me`; false when there is none.
  approve(me, other) {
    return this.q.accept.run(other, me).changes === 1;
  }

  reject(me, other) {
    return this.q.reject.run(other, me).changes === 1;
  }

  incomingAndFriends(me) {
    return this.q.incomingAndFriends.all({ me });
  }

  outgoing(me) {
    return this.q.outgoing.all(me);
  }
}

module.exports = { Friends, MAX_LINKS };
