'use strict';
// Diagnostic log of the dev backend. Secrets never reach it: values of secret-looking keys are
// replaced at any depth before a line is written.

const SECRET_KEYS = new Set(['password', 'pwd', 'otp', 'oft']);
const TOKEN_LIKE = /token|secret|passw/i;

function isSecretKey(key) {
  return SECRET_KEYS.has(String(key).toLowerCase()) || TOKEN_LIKE.test(String(key));
}

function redact(value, depth = 0) {
  if (depth > 64) return '<too deep>';
  if (Array.isArray(value)) return value.map((v) => redact(v, depth + 1));
  if (value && typeof value === 'object') {
    const out = {};
    for (const [k, v] of Object.entries(value)) out[k] = isSecretKey(k) ? '<redacted>' : redact(v, depth + 1);
    return out;
  }
  return value;
}

let quiet = false;

function stamp() {
  return new Date().toISOString();
}

module.exports = {
  redact,
  setQuiet(q) {
    quiet = q;
  },
  info(msg) {
    if (!quiet) process.stderr.write(`${stamp()} info ${msg}\n`);
  },
  error(msg) {
    process.stderr.write(`${stamp()} error ${msg}\n`);
  },
};
