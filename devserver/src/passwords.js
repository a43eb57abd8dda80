'use strict';
// Passwords are kept as salted scrypt hashes. Hashing runs off the main thread, so a login does
// not hold up the other players' requests.

const crypto = require('crypto');

const KEY_BYTES = 32;
const SALT_BYTES = 16;

const scrypt = (password, salt) => new Promise((resolve, reject) => {
  crypto.scrypt(password, salt, KEY_BYTES, (e, key) => (e ? reject(e) : resolve(key)));
});

async function hashPassword(password) {
  const salt = crypto.randomBytes(SALT_BYTES);
  return { salt, hash: await scrypt(password, salt) };
}

async function passwordMatches(password, stored) {
  const hash = await scrypt(password, stored.salt);
  return hash.length === stored.hash.length && crypto.timingSafeEqual(hash, stored.hash);
}

module.exports = { hashPassword, passwordMatches };
