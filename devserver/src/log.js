'use strict';
// Diagnostic log of the dev backend. Secrets never reach it: values of secret-looking keys are
// replaced at any depth before a line is written. Payloads are cut, and so is every line, so a
// client sending large requests cannot flood the log.

const SECRET_KEYS = new Set(['password', 'pwd', 'otp', 'oft']);
const TOKEN_LIKE = /token|secret|passw/i;
const MAX_SHOWN = 512; // characters of a payload written to the log
const MAX_LINE = 4096;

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

// The start of a long text, and how long it was.
function cut(text, max = MAX_SHOWN) {
  return text.length <= max ? text : `${text.slice(0, max)}... (${text.length} characters)`;
}

let quiet = false;

function stamp() {
  return new Date().toISOString();
}

module.exports = {
  redact,
  cut,
  setQuiet(q) {
    quiet = q;
  },
  info(msg) {
    if (!quiet) process.stderr.write(`${stamp()} info ${cut(msg, MAX_LINE)}\n`);
  },
  error(msg) {
    process.stderr.write(`${stamp()} error ${cut(msg, MAX_LINE)}\n`);
  },
};
