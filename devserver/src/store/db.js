'use strict';
// The dev backend's database: SQLite through better-sqlite3, a file under the data folder or
// ":memory:" for a run that keeps nothing. The schema is created on open; every statement
// elsewhere is prepared with parameters, never built from input.

const fs = require('fs');
const path = require('path');
const Sqlite = require('better-sqlite3');

const SCHEMA_VERSION = 1;

const SCHEMA = `
CREATE TABLE IF NOT EXISTS accounts (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL UNIQUE,
  chips INTEGER NOT NULL CHECK (chips >= 0),
  image TEXT NOT NULL DEFAULT '',
  login_type TEXT NOT NULL,
  contact TEXT NOT NULL DEFAULT '',
  email TEXT NOT NULL DEFAULT '',
  enable_music INTEGER NOT NULL DEFAULT 1,
  enable_sound INTEGER NOT NULL DEFAULT 1,
  enable_vibration INTEGER NOT NULL DEFAULT 1,
  bonus_day TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL
);
-- The ways into an account: kind "mobile" (country code and number), "username" (e-mail or mobile
-- number of a registration), "google", "facebook" (the provider's account id).
CREATE TABLE IF NOT EXISTS logins (
  kind TEXT NOT NULL,
  key TEXT NOT NULL,
  account_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  PRIMARY KEY (kind, key)
);
CREATE TABLE IF NOT EXISTS passwords (
  account_id TEXT PRIMARY KEY REFERENCES accounts(id) ON DELETE CASCADE,
  salt BLOB NOT NULL,
  hash BLOB NOT NULL
);
-- A device that proved a way in (an OTP, a provider token) may sign in by it again without proof.
CREATE TABLE IF NOT EXISTS sessions (
  device_id TEXT NOT NULL,
  kind TEXT NOT NULL,
  key TEXT NOT NULL,
  account_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  expires_at INTEGER NOT NULL,
  PRIMARY KEY (device_id, kind, key)
);
CREATE TABLE IF NOT EXISTS friends (
  from_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  to_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  accepted INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL,
  PRIMARY KEY (from_id, to_id),
  CHECK (from_id <> to_id)
);
CREATE INDEX IF NOT EXISTS friends_to ON friends (to_id);
-- Fees taken at seating for a match that has not ended yet (store/stakes.js).
CREATE TABLE IF NOT EXISTS stakes (
  port INTEGER NOT NULL,
  tbid TEXT NOT NULL,
  uid TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  si INTEGER NOT NULL,
  fee INTEGER NOT NULL CHECK (fee >= 0),
  prize INTEGER NOT NULL,
  pooltype TEXT NOT NULL,
  leveltype TEXT NOT NULL,
  forfeited INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL,
  PRIMARY KEY (port, tbid, uid)
);
CREATE TABLE IF NOT EXISTS feedback (
  id INTEGER PRIMARY KEY,
  account_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  message TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
`;

const TABLES = ['stakes', 'feedback', 'friends', 'sessions', 'passwords', 'logins', 'accounts'];

// Opens (and creates) the database at `file`, or an in-memory one for ":memory:".
function openDb(file) {
  if (file !== ':memory:') fs.mkdirSync(path.dirname(file), { recursive: true });
  const db = new Sqlite(file);
  try {
    // Several processes may share a file: readers do not wait for a writer, a writer waits a while.
    if (file !== ':memory:') {
      db.pragma('journal_mode = WAL');
      // In WAL mode this still never corrupts the file; a power cut may lose the last commits.
      db.pragma('synchronous = NORMAL');
    }
    db.pragma('busy_timeout = 5000');
    db.pragma('foreign_keys = ON');
    const version = db.pragma('user_version', { simple: true });
    if (version > SCHEMA_VERSION) throw new Error(`database ${file} has schema ${version}, newer than this server's ${SCHEMA_VERSION}`);
    db.exec(SCHEMA);
    db.pragma(`user_version = ${SCHEMA_VERSION}`);
  } catch (e) {
    db.close();
    throw e;
  }
  return db;
}

// Deletes every row (POST /debug/reset).
function clearDb(db) {
  db.transaction(() => {
    for (const t of TABLES) db.prepare(`DELETE FROM ${t}`).run();
  })();
}

module.exports = { openDb, clearDb, SCHEMA_VERSION };
