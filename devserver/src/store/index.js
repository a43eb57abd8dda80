'use strict';
// Everything the dev backend keeps between runs, over one database.

const { openDb, clearDb } = require('./db');
const { Accounts } = require('./accounts');
const { Sessions } = require('./sessions');
const { Friends } = require('./friends');
const { Feedback } = require('./feedback');
const { Stakes } = require('./stakes');

class Store {
  // `file`: the database file, or ":memory:".
  constructor(file) {
    this.file = file;
    this.db = openDb(file);
    this.accounts = new Accounts(this.db);
    this.sessions = new Sessions(this.db);
    this.friends = new Friends(this.db);
    this.feedback = new Feedback(this.db);
    this.stakes = new Stakes(this.db);
  }

  // Runs `fn` in one transaction: all of its writes or none (nested calls join the outer one).
  atomically(fn) {
    return this.db.transaction(fn)();
  }

  clear() {
    clearDb(this.db);
  }

  close() {
    if (this.db.open) this.db.close();
  }
}

module.exports = { Store };
