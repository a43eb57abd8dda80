'use strict';
// Login requests. Every successful path ends in the "SP" reply; the account is bound to the
// newest socket that logged in, so later pushes of the player's table reach that socket.
// - Mobile: "MLGN" issues a one-time password for the number, "VOTP" proves it. The automatic
//   login ("SP" with a number) carries no proof, so it is let in only from a device whose login
//   session for that number (made by VOTP) is still running.
// - Social: "SP" with "loginType" "facebook" or "google" proves the account with "oft", a token of
//   the development provider; the automatic login sends none and rests on the device's session.
// - Username ("FLGN"): the e-mail or mobile number of a registration, and its password.

const log = require('../log');
const { send } = require('./reply');
const seating = require('./seating');
const absence = require('./absence');
const { DAILY_BONUS_CHIPS, today } = require('./lobby');
const { passwordMatches } = require('../passwords');
const { text, refuse, popUp, NOT_REGISTERED } = require('./check');

const MOBILE = /^[0-9]{10}$/;
const COUNTRY_CODE = /^\+?[0-9]{1,4}$/;
const MAX_DEVICE_ID = 128;
const MAX_TOKEN = 2048;
const SOCIAL = ['facebook', 'google'];

// `table`: the player's unfinished table, named so the client can go back to it. `roomToken`: the
// room ticket of this login, which the client passes to the room service as its "Token".
function spData(account, loginType, table = null, roomToken = '') {
  return {
    _id: account._id,
    name: account.name,
    chips: account.chips,
    image: account.image,
    dailyBonusChips: DAILY_BONUS_CHIPS,
    showDailyBonus: account.bonusDay !== today(),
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
  log.info(`login ${account._id} (${loginType}) on ${socket.id}`);
}

// The number of a mobile request, as its login key and as the address its codes go to.
function mobileNumber(d, reply) {
  const contact = text(d.contact, 'contact');
  const countryCode = text(d.countryCode, 'countryCode', { max: 5 });
  if (!MOBILE.test(contact)) refuse('contact must be ten digits', reply);
  if (!COUNTRY_CODE.test(countryCode)) refuse('countryCode must be 1 to 4 digits after an optional "+"', reply);
  return { contact, key: `${countryCode}|${contact}`, address: `${countryCode} ${contact}` };
}

const deviceOf = (d) => (d.deviceId === undefined ? '' : text(d.deviceId, 'deviceId', { max: MAX_DEVICE_ID }));

// The account of a login session of this device for [kind, key], or a refusal answered with "NR"
// (whose "ok" takes the player to the login screen).
function bySession(ctx, deviceId, kind, key) {
  const account = ctx.accounts.byLogin(kind, key);
  const sessionOf = deviceId === '' ? null : ctx.sessions.find(deviceId, kind, key);
  if (!account || sessionOf !== account._id) refuse(`no login session of this ${kind} account on this device`, NOT_REGISTERED);
  return account;
}

function remember(ctx, deviceId, kind, key, account) {
  if (deviceId !== '') ctx.sessions.remember(deviceId, kind, key, account._id);
}

const SIGN_IN_FAILED = popUp('Sign-in failed. Please try again.');

function socialLogin(ctx, socket, d) {
  const type = text(d.loginType, 'loginType', { max: 16 });
  if (!SOCIAL.includes(type)) refuse(`loginType must be ${SOCIAL.join(' or ')} with a socialId`, SIGN_IN_FAILED);
  const socialId = text(d.socialId, 'socialId', { min: 1 });
  const deviceId = deviceOf(d);
  const proof = d.oft === undefined ? '' : text(d.oft, 'oft', { max: MAX_TOKEN });
  if (proof === '') return loggedIn(ctx, socket, bySession(ctx, deviceId, type, socialId), type);
  const { profile, refusal } = ctx.social.verify(type, socialId, proof);
  if (refusal) refuse(`provider token refused: ${refusal}`, SIGN_IN_FAILED);
  const account = ctx.accounts.findOrCreate(type, socialId, {
    name: profile.name, email: profile.email, chips: ctx.cfg.startChips, loginType: type,
  });
  ctx.accounts.noteEmail(account._id, profile.email);
  remember(ctx, deviceId, type, socialId, account);
  return loggedIn(ctx, socket, account, type);
}

const INVALID_NUMBER = popUp('Please enter a valid mobile number.');

const handlers = {
  // Asks for a one-time password. It is delivered out of band (see otps.js), never here.
  MLGN(ctx, socket, d) {
    const { address } = mobileNumber(d, INVALID_NUMBER);
    ctx.otps.issue('login', address);
    send(socket, 'MLGN', {});
    log.info(`MLGN ${socket.id}: one-time password issued`);
  },

  VOTP(ctx, socket, d) {
    const { contact, key, address } = mobileNumber(d, INVALID_NUMBER);
    const deviceId = deviceOf(d);
    const otp = text(d.otp, 'otp', { max: 16 });
    if (!ctx.otps.take('login', address, otp)) refuse('wrong or expired one-time password', popUp('Invalid OTP. Please try again.'));
    const account = ctx.accounts.findOrCreate('mobile', key, { chips: ctx.cfg.startChips, contact, loginType: 'number' });
    remember(ctx, deviceId, 'mobile', key, account);
    loggedIn(ctx, socket, account, 'number');
  },

  SP(ctx, socket, d) {
    const social = (d.socialId !== undefined && d.socialId !== '') || SOCIAL.includes(d.loginType);
    if (social) return socialLogin(ctx, socket, d);
    const { key } = mobileNumber(d, NOT_REGISTERED);
    const loginType = d.loginType === undefined ? 'guest' : text(d.loginType, 'loginType', { max: 16 });
    return loggedIn(ctx, socket, bySession(ctx, deviceOf(d), 'mobile', key), loginType || 'guest');
  },

  async FLGN(ctx, socket, d) {
    const username = text(d.username, 'username', { min: 1, max: 254 }).toLowerCase();
    const password = text(d.password, 'password', { max: 128 });
    const account = ctx.accounts.byLogin('username', username);
    const stored = account && ctx.accounts.password(account._id);
    if (!stored) refuse('no registration with this username', NOT_REGISTERED);
    if (!(await passwordMatches(password, stored))) refuse('wrong password', { en: 'WP', data: {} });
    loggedIn(ctx, socket, ctx.accounts.byId(account._id), 'tavio');
  },
};

module.exports = { handlers, spData, loggedIn };
