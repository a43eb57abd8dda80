'use strict';
// Registration and password recovery.
// - "REG" {fn, ln, mobile_no, ue, pwd} keeps the registration waiting and issues a one-time
//   password for the mobile number; the same "REG" again issues a new one. "VMOBILE"
//   {mobile_no, otp} proves the number: the account is made, reached later by "FLGN" with the
//   e-mail or the number, and the player is signed in ("SP", login type "tavio").
// - "FPWD" {ue} issues a reset code for a registered e-mail; "RPWD" {ue, otp, pwd} sets the new
//   password and signs the player in.
// Passwords are kept as salted scrypt hashes, never in a reply or the log.

const log = require('../log');
const { send } = require('./reply');
const { loggedIn } = require('./login');
const { hashPassword } = require('../passwords');
const { text, refuse, popUp, NOT_REGISTERED } = require('./check');

// The client's own rules for these fields.
const EMAIL = /^(([\w-]+\.)+[\w-]+|([a-zA-Z]{1}|[\w-]{2,}))@((([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])){1}|([a-zA-Z]+[\w-]+\.)+[a-zA-Z]{2,4})$/;
const MOBILE = /^[0-9]{10}$/;
const MAX_NAME = 32;

function email(v) {
  const ue = text(v, 'ue', { max: 254 });
  if (!EMAIL.test(ue)) refuse('ue is not an e-mail address', popUp('Please enter a valid e-mail address.'));
  return ue.toLowerCase();
}

function mobile(v) {
  const n = text(v, 'mobile_no', { max: 10 });
  if (!MOBILE.test(n)) refuse('mobile_no must be ten digits', popUp('Please enter a valid mobile number.'));
  return n;
}

function newPassword(v) {
  const pwd = text(v, 'pwd', { max: 128 });
  if (pwd.length < 8 || /\s/.test(pwd)) {
    refuse('pwd must have at least 8 characters and no space', popUp('The password needs at least 8 characters and no spaces.'));
  }
  return pwd;
}

function personName(v, field) {
  const name = text(v, field, { max: MAX_NAME }).trim();
  if (name === '') refuse(`${field} is empty`, popUp('Please fill in your first and last name.'));
  return name;
}

const ALREADY_REGISTERED = popUp('User already registered.');

function refuseTaken(ctx, ue, mobileNo) {
  if (ctx.accounts.hasLogin('username', ue) || ctx.accounts.hasLogin('username', mobileNo)) {
    refuse('e-mail or mobile number already registered', ALREADY_REGISTERED);
  }
}

const INVALID_CODE = popUp('Invalid OTP. Please try again.');

const handlers = {
  async REG(ctx, socket, d) {
    const fn = personName(d.fn, 'fn');
    const ln = personName(d.ln, 'ln');
    const mobileNo = mobile(d.mobile_no);
    const ue = email(d.ue);
    const pwd = newPassword(d.pwd);
    refuseTaken(ctx, ue, mobileNo);
    ctx.registrations.add(mobileNo, { fn, ln, ue, password: await hashPassword(pwd) });
    ctx.otps.issue('register', mobileNo);
    // The fields the client's registration reply reads; the account has no id until the number is proven.
    send(socket, 'REG', { un: `${fn} ${ln}`, mobile_no: mobileNo, ue, pp: '', unique_id: '' });
    log.info(`REG ${socket.id}: waiting for the mobile number's one-time password`);
  },

  VMOBILE(ctx, socket, d) {
    const mobileNo = mobile(d.mobile_no);
    const otp = text(d.otp, 'otp', { max: 16 });
    const reg = ctx.registrations.get(mobileNo) || refuse('no registration waiting for this number', popUp('Please register again.'));
    if (!ctx.otps.take('register', mobileNo, otp)) refuse('wrong or expired one-time password', INVALID_CODE);
    ctx.registrations.remove(mobileNo);
    refuseTaken(ctx, reg.ue, mobileNo);
    const account = ctx.accounts.create({
      name: `${reg.fn} ${reg.ln}`, chips: ctx.cfg.startChips, loginType: 'number', contact: mobileNo, email: reg.ue,
      logins: [['username', reg.ue], ['username', mobileNo]], password: reg.password,
    });
    // The account signs in with its e-mail and password from now on ("FLGN"), so it is named that way.
    loggedIn(ctx, socket, account, 'tavio');
  },

  FPWD(ctx, socket, d) {
    const ue = email(d.ue);
    const account = ctx.accounts.byLogin('username', ue);
    if (!account || !ctx.accounts.password(account._id)) refuse('no registration with this e-mail', NOT_REGISTERED);
    ctx.otps.issue('reset', ue);
    send(socket, 'FPWD', { ue });
    log.info(`FPWD ${socket.id}: reset code issued`);
  },

  async RPWD(ctx, socket, d) {
    const ue = email(d.ue);
    const otp = text(d.otp, 'otp', { max: 16 });
    const pwd = newPassword(d.pwd);
    const account = ctx.accounts.byLogin('username', ue);
    if (!account || !ctx.accounts.password(account._id)) refuse('no registration with this e-mail', NOT_REGISTERED);
    if (!ctx.otps.take('reset', ue, otp)) refuse('wrong or expired reset code', INVALID_CODE);
    ctx.accounts.setPassword(account._id, await hashPassword(pwd));
    loggedIn(ctx, socket, ctx.accounts.byId(account._id), 'tavio');
  },
};

module.exports = { handlers };
