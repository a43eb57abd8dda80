'use strict';
// Accounts in the database: the record the login reply shows, chips, sound settings, the daily
// bonus, and the ways in (logins). Every read goes to the database, so the rows stay the truth
// even when another process shares the file. Chips change by statements that keep them whole
// and never below zero.

const crypto = require('crypto');

const MAX_NAME_CHARS = 56; // room user ids have at most 64, room for a number after a taken name

const isUniqueNameClash = (e) => e && e.code === 'SQLITE_CONSTRAINT_UNIQUE' && /accounts\.name/.test(e.message);

function fromRow(r) {
  return r && {
    _id: r.id,
    name: r.name,
    chips: r.chips,
    image: r.image,
    loginType: r.login_type,
    contact: r.contact,
    email: r.email,
    enableMusic: r.enable_music === 1,
    enableSound: r.enable_sound === 1,
    enableVibration: r.enable_vibration === 1,
    bonusDay: r.bonus_day,
  };
}

class Accounts {
  constructor(db) {
    this.db = db;
    this.q = {
      byId: db.prepare('SELECT * FROM accounts WHERE id = ?'),
      byLogin: db.prepare('SELECT a.* FROM logins l JOIN accounts a ON a.id = l.account_id WHERE l.kind = ? AND l.key = ?'),
      insert: db.prepare(`INSERT INTO accounts (id, name, chips, login_type, contact, email, created_at)
                          VALUES (@id, @name, @chips, @loginType, @contact, @email, @now)`),
      insertLogin: db.prepare('INSERT INTO logins (kind, key, account_id) VALUES (?, ?, ?)'),
      hasLogin: db.prepare('SELECT 1 FROM logins WHERE kind = ? AND key = ?'),
      addChips: db.prepare('UPDATE accounts SET chips = chips + ? WHERE id = ?'),
      claimBonus: db.prepare('UPDATE accounts SET chips = chips + ?, bonus_day = ? WHERE id = ? AND bonus_day <> ?'),
      settings: db.prepare(`UPDATE accounts SET enable_sound = @sound, enable_music = @music,
                            enable_vibration = @vibration WHERE id = @id`),
      setEmail: db.prepare("UPDATE accounts SET email = ? WHERE id = ? AND email = ''"),
      setPassword: db.prepare(`INSERT INTO passwords (account_id, salt, hash) VALUES (?, ?, ?)
                               ON CONFLICT (account_id) DO UPDATE SET salt = excluded.salt, hash = excluded.hash`),
      password: db.prepare('SELECT salt, hash FROM passwords WHERE account_id = ?'),
    };
  }

  byId(id) {
    return fromRow(this.q.byId.get(id));
  }

  byLogin(kind, key) {
    return fromRow(this.q.byLogin.get(kind, key));
  }

  hasLogin(kind, key) {
    return this.q.hasLogin.get(kind, key) !== undefined;
  }

  // A new account reached by each of `logins` ([kind, key] pairs). The display name is the player's
  // user id at the room service, whose tickets are signed for it: a taken one gets a number.
  create({ name, chips, loginType, contact = '', email = '', logins, password = null }) {
    const id = crypto.randomBytes(12).toString('hex');
    const base = Array.from(name || `Player${id.slice(-6)}`).slice(0, MAX_NAME_CHARS).join('');
    const add = this.db.transaction((wanted) => {
      this.q.insert.run({ id, name: wanted, chips, loginType, contact, email, now: Date.now() });
      for (const [kind, key] of logins) this.q.insertLogin.run(kind, key, id);
      if (password) this.q.setPassword.run(id, password.salt, password.hash);
    });
    for (let n = 1; ; n++) {
      try {
        add(n === 1 ? base : `${base} ${n}`);
        return this.byId(id);
      } catch (e) {
        if (!isUniqueNameClash(e)) throw e;
      }
    }
  }

  // The account reached by [kind, key], made with `init` when there is none yet.
  findOrCreate(kind, key, init) {
    return this.byLogin(kind, key) || this.create({ ...init, logins: [[kind, key]] });
  }

  // Adds `delta` (negative: takes) to each listed account, all or none. Returns the new balances.
  addChips(changes) {
    return this.db.transaction(() => changes.map(([id, delta]) => {
      this.q.addChips.run(delta, id);
      return this.byId(id).chips;
    }))();
  }

  // Credits the daily bonus unless it was claimed on `day`; the new balance, or null.
  claimBonus(id, day, amount) {
    return this.q.claimBonus.run(amount, day, id, day).changes === 1 ? this.byId(id).chips : null;
  }

  setSettings(id, { sound, music, vibration }) {
    this.q.settings.run({ id, sound: Number(sound), music: Number(music), vibration: Number(vibration) });
    return this.byId(id);
  }

  // Records a provider's e-mail on an account that has none.
  noteEmail(id, email) {
    if (email) this.q.setEmail.run(email, id);
  }

  setPassword(id, { salt, hash }) {
    this.q.setPassword.run(id, salt, hash);
  }

  password(id) {
    return this.q.password.get(id) || null;
  }
}

module.exports = { Accounts, MAX_NAME_CHARS };
