'use strict';
// Login requests. Every successful path ends in the "SP" reply; the account is bound to the
// newest socket that logged in, so later pushes of the player's table reach that socket. Mobile
// auto-login is accepted only for a device and number that passed VOTP, because the request
// itself carries no proof.

const crypto = require('crypto');
const log = require('../log');
const { send } = require('./reply');
const seating = require('./seating');
const absence = require('./absence');
const { DAILY_BONUS_CHIPS } = require('./lobby');

const str = (v) => (typeof v === 'string' ? v : v === undefined || v === null ? '' : String(v));

// `table`: the player's unfinished table, named so the client can go back to it. `roomToken`: the
// room ticket of this login, which the client passes to the room service as its "Token".
function spData(account, loginType, table = null, roomToken = '') {
  return {
    _id: account._id,
    name: account.name,
    chips: account.chips,
    image: account.image,
    dailyBonusChips: DAILY_BONUS_CHIPS,
    showDailyBonus: false,
    loginType,
    contact: account.contact,
    game: '8ballPool',
    tbid: table ? table.tbid : '',
    gt: table && table.pooltype ? table.pooltype : '8ballpool',
    enableMusic: account.enableMusic,
    enableSound: account.enableSound,
    enableVibration: account.enableVibration,
    roomToken,
  };
}

function loggedIn(ctx, socket, account, loginType) {
  ctx.state.bindSocket(account._id, socket.id);
  absence.onReturn(ctx, account._id);
  // The room service knows the player by display name.
  const ticket = ctx.tickets.issue(account.name, ctx.cfg.roomTicketTtlMs);
  send(socket, 'SP', spData(account, loginType, seating.onLogin(ctx, account._id), ticket));
}

function sameSecret(a, b) {
  const x = Buffer.from(str(a));
  const y = Buffer.from(str(b));
  return x.length === y.length && crypto.timingSafeEqual(x, y);
}

const mobileKey = (d) => `mobile|${str(d.countryCode)}|${str(d.contact)}`;
const deviceKey = (d) => `${str(d.deviceId)}|${str(d.countryCode)}|${str(d.contact)}`;

const handlers = {
  // Asks for a one-time password. It is delivered out of band (the dev OTP setting), never here.
  MLGN(ctx, socket, d) {
    if (!str(d.contact)) return send(socket, 'POP', undefined, { msg: 'Please enter a mobile number.' });
    return send(socket, 'MLGN', {});
  },

  VOTP(ctx, socket, d) {
    if (!ctx.cfg.otp || !sameSecret(d.otp, ctx.cfg.otp)) {
      return send(socket, 'POP', undefined, { msg: 'Invalid OTP. Please try again.' });
    }
    ctx.state.verified.add(deviceKey(d));
    const account = ctx.state.account(mobileKey(d), { chips: ctx.cfg.startChips, contact: str(d.contact), loginType: 'number' });
    return loggedIn(ctx, socket, account, 'number');
  },

  SP(ctx, socket, d) {
    if (str(d.socialId) !== '' || d.loginType === 'facebook' || d.loginType === 'google') {
      const type = str(d.loginType) || 'social';
      if (!str(d.socialId)) return send(socket, 'POP', undefined, { msg: 'Sign-in failed.' });
      const account = ctx.state.account(`${type}|${str(d.socialId)}`, { chips: ctx.cfg.startChips, name: str(d.name) || undefined, loginType: type });
      return loggedIn(ctx, socket, account, type);
    }
    const key = mobileKey(d);
    if (!ctx.state.verified.has(deviceKey(d)) || !ctx.state.accounts.has(key)) return send(socket, 'NR', {});
    return loggedIn(ctx, socket, ctx.state.accounts.get(key), str(d.loginType) || 'guest');
  },

  // Registration keeps only a salted hash of the password.
  REG(ctx, socket, d) {
    const username = str(d.ue) || str(d.mobile_no);
    if (!username || !str(d.pwd)) return send(socket, 'POP', undefined, { msg: 'Please fill in every field.' });
    if (ctx.state.accounts.has(`tavio|${username}`)) return send(socket, 'POP', undefined, { msg: 'User already registered.' });
    const salt = crypto.randomBytes(16);
    const hash = crypto.scryptSync(str(d.pwd), salt, 32);
    ctx.state.account(`tavio|${username}`, {
      chips: ctx.cfg.startChips, name: `${str(d.fn)} ${str(d.ln)}`.trim() || undefined, contact: str(d.mobile_no),
      loginType: 'tavio', passwordHash: { salt, hash },
    });
    return send(socket, 'DONE', {});
  },

  FLGN(ctx, socket, d) {
    const account = ctx.state.accounts.get(`tavio|${str(d.username)}`);
    if (!account) return send(socket, 'NR', {});
    const { salt, hash } = account.passwordHash;
    if (!crypto.timingSafeEqual(crypto.scryptSync(str(d.password), salt, 32), hash)) return send(socket, 'WP', {});
    return loggedIn(ctx, socket, account, 'tavio');
  },

  UGS(ctx, socket, d) {
    const account = ctx.state.accountOfSocket(socket.id);
    if (!account) return log.error(`UGS from ${socket.id} without a login`);
    account.enableSound = Number(d.enableSound) === 1;
    account.enableMusic = Number(d.enableMusic) === 1;
    account.enableVibration = Number(d.enableVibration) === 1;
    return send(socket, 'UGS', {
      enableMusic: String(account.enableMusic),
      enableSound: String(account.enableSound),
      enableVibration: String(account.enableVibration),
    });
  },
};

module.exports = { handlers, spData };
