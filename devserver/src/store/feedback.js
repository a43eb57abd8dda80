'use strict';
// Players' feedback, newest first.

const SHOWN = 20;
const KEPT = 1000; // older entries go, so a flood of feedback cannot grow the file

class Feedback {
  constructor(db) {
    this.q = {
      add: db.prepare('INSERT INTO feedback (account_id, message, created_at) VALUES (?, ?, ?)'),
      trim: db.prepare(`DELETE FROM feedback WHERE id <= (SELECT MAX(id) FROM feedback) - ${KEPT}`),
      latest: db.prepare(`SELECT f.message, a.name FROM feedback f JOIN accounts a ON a.id = f.account_id
                          ORDER BY f.id DESC LIMIT ${SHOWN}`),
    };
  }

  add(accountId, message, now = Date.now()) {
    this.q.add.run(accountId, message, now);
    this.q.trim.run();
  }

  latest() {
    return this.q.latest.all();
  }
}

module.exports = { Feedback };
