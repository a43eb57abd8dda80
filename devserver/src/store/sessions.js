'use strict';
// Login sessions: a device that proved a way into an account (the OTP of a mobile number, a
// provider's token) signs in by that way again without the proof, as the automatic login does,
// until the session runs out. A session names the account it was made for: a way in that now leads
// to another account does not let the device in.

const SESSION_TTL_MS = 30 * 24 * 3600 * 1000;

class Sessions {
  constructor(db) {
    this.q = {
      remember: db.prepare(`INSERT INTO sessions (device_id, kind, key, account_id, expires_at) VALUES (?, ?, ?, ?, ?)
                            ON CONFLICT (device_id, kind, key) DO UPDATE SET account_id = excluded.account_id,
                            expires_at = excluded.expires_at`),
      find: db.prepare('SELECT account_id FROM sessions WHERE device_id = ? AND kind = ? AND key = ? AND expires_at > ?'),
      prune: db.prepare('DELETE FROM sessions WHERE expires_at <= ?'),
    };
    this.q.prune.run(Date.now());
  }

  remember(deviceId, kind, key, accountId, now = Date.now()) {
    this.q.remember.run(deviceId, kind, key, accountId, now + SESSION_TTL_MS);
  }

  // The account id of a live session, or null.
  find(deviceId, kind, key, now = Date.now()) {
    const r = this.q.find.get(deviceId, kind, key, now);
    return r ? r.account_id : null;
  }
}

module.exports = { Sessions, SESSION_TTL_MS };
