'use strict';
// The development sign-in provider, standing in for the Facebook and Google SDKs: for a chosen
// test account it hands out the provider's account id, name and e-mail and a signed token that
// the social "SP" then carries as "oft". It stands in for the provider's sign-in page, not for its
// security: anyone who can reach it can be any test account.

const { Signer } = require('./signer');

const PROVIDERS = Object.freeze(['facebook', 'google']);
const ACCOUNT = /^[a-z0-9][a-z0-9_-]{0,31}$/;
const TOKEN_TTL_MS = 10 * 60 * 1000;

class DevSocialProvider {
  constructor() {
    this.signer = new Signer(null); // tokens of one run: a restart asks for a new sign-in
  }

  // { profile } for test account `account` of `provider`, or { refusal }.
  signIn(provider, account, now = Date.now()) {
    if (!PROVIDERS.includes(provider)) return { refusal: `provider must be one of ${PROVIDERS.join(', ')}` };
    if (typeof account !== 'string' || !ACCOUNT.test(account)) {
      return { refusal: 'account must be 1 to 32 of a-z, 0-9, "_" and "-", starting with a letter or digit' };
    }
    const profile = {
      provider,
      id: `${provider}-dev-${account}`,
      name: account[0].toUpperCase() + account.slice(1),
      email: `${account}@dev.test`,
    };
    const token = this.signer.issue({ p: provider, i: profile.id, n: profile.name, m: profile.email }, TOKEN_TTL_MS, now);
    return { profile: { ...profile, token, expiresInMs: TOKEN_TTL_MS } };
  }

  // The profile behind a token for `provider`'s account `id`, or { refusal }.
  verify(provider, id, token, now = Date.now()) {
    const { claims, refusal } = this.signer.open(token, now);
    if (refusal) return { refusal };
    if (claims.p !== provider || claims.i !== id) return { refusal: 'token of another account' };
    return { profile: { provider, id, name: String(claims.n), email: String(claims.m) } };
  }
}

module.exports = { DevSocialProvider, PROVIDERS };
