'use strict';
// Everything the dev backend keeps between runs, over one database.

const { openDb, clearDb } = require('./db');
const { Accounts } = require('./accounts');
const { Sessions } = require('./sessions');
const { Friends } = require('./friends');
const { Feedback } = require('./feedback');

class Store {
  // `file`: the database file, or ":memory:".
  constructor(file) {
    this.file = file;
    this.db = openDb(file);
    this.accounts = new Accounts(this.db);
    this.sessions = new Sessions(this.db);
    this.friends = new Friends(this.db);
    this.feedback = new Feedback(this.db);
  }

  clear() {
    clearDb(this.db);
  }

  close() {
    if (this.db.open) this.db.close();
  }
}

module.exports = { Store };
