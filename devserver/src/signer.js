'use strict';
// Signed tokens: "<claims>.<signature>", both base64url; the claims are a JSON object with "e",
// the expiry in ms since the epoch, and the signature their HMAC-SHA256 under the signer's key.

const crypto = require('crypto');

const MAX_TOKEN_CHARS = 1024;

class Signer {
  // `key`: a Buffer, or empty for a random one of this run.
  constructor(key) {
    this.key = key && key.length > 0 ? key : crypto.randomBytes(32);
  }

  mac(claims) {
    return crypto.createHmac('sha256', this.key).update(claims).digest();
  }

  issue(claims, ttlMs, now = Date.now()) {
    const text = Buffer.from(JSON.stringify({ ...claims, e: now + ttlMs })).toString('base64url');
    return `${text}.${this.mac(text).toString('base64url')}`;
  }

  // { claims } of a good token, or { refusal } saying why not (never quoting the token).
  open(token, now = Date.now()) {
    if (typeof token !== 'string' || token === '') return { refusal: 'no token' };
    const parts = token.length > MAX_TOKEN_CHARS ? [] : token.split('.');
    if (parts.length !== 2) return { refusal: 'malformed token' };
    const [text, signature] = parts;
    const given = Buffer.from(signature, 'base64url');
    const expected = this.mac(text);
    if (given.length !== expected.length || !crypto.timingSafeEqual(given, expected)) return { refusal: 'bad signature' };
    let claims;
    try {
      claims = JSON.parse(Buffer.from(text, 'base64url').toString('utf8'));
    } catch {
      return { refusal: 'malformed token' };
    }
    if (!claims || typeof claims !== 'object') return { refusal: 'malformed token' };
    if (!Number.isFinite(claims.e) || claims.e <= now) return { refusal: 'token expired' };
    return { claims };
  }
}

module.exports = { Signer };
