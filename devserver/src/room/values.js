'use strict';
// Typed values of room properties and event payloads. Each value is checked against its tag and
// brought to one canonical form, so both clients read back exactly what was written and equal
// values compare equal (floats are single precision, kept as their shortest decimal).

const MAX_STRING_BYTES = 4096;
const MAX_ARRAY_ITEMS = 4096;
const MAX_ARRAY_DEPTH = 4;
const MAX_PAYLOAD_BYTES = 256 * 1024;
const INT_MIN = -2147483648;
const INT_MAX = 2147483647;

// A refused input; its message goes back to the client and to the log, so it never quotes values.
class OpError extends Error {}

// A connect refused for its identity: answered "disconnected" {"cause": "InvalidAuthentication"}
// and the socket is closed.
class AuthRefused extends OpError {}

function isPlainObject(x) {
  return x !== null && typeof x === 'object' && !Array.isArray(x) && !Buffer.isBuffer(x);
}

// The shortest decimal that reads back as the same single-precision number.
function shortestFloat(x, where) {
  if (typeof x !== 'number' || !Number.isFinite(x)) throw new OpError(`${where} must be a finite number`);
  const f = Math.fround(x);
  if (!Number.isFinite(f)) throw new OpError(`${where} is out of the single-precision range`);
  for (let p = 1; p < 9; p++) {
    const n = Number(f.toPrecision(p));
    if (Math.fround(n) === f) return n;
  }
  return Number(f.toPrecision(9));
}

function floats(v, count, where) {
  if (!Array.isArray(v) || v.length !== count) throw new OpError(`${where} must be a list of ${count} numbers`);
  return v.map((x, i) => shortestFloat(x, `${where}[${i}]`));
}

// Returns the canonical copy of a typed value, or throws OpError.
function parseTyped(value, where = 'value', depth = 0) {
  if (!isPlainObject(value) || typeof value.t !== 'string') throw new OpError(`${where} must be a typed value {"t", "v"}`);
  const { t, v } = value;
  switch (t) {
    case 'null':
      if (v !== undefined && v !== null) throw new OpError(`${where} of type null carries no value`);
      return { t };
    case 'bool':
      if (typeof v !== 'boolean') throw new OpError(`${where} must be true or false`);
      return { t, v };
    case 'int':
      if (!Number.isInteger(v) || v < INT_MIN || v > INT_MAX) throw new OpError(`${where} must be a 32-bit integer`);
      return { t, v };
    case 'long':
      if (!Number.isSafeInteger(v)) throw new OpError(`${where} must be an integer in the 53-bit safe range`);
      return { t, v };
    case 'float':
      return { t, v: shortestFloat(v, where) };
    case 'double':
      if (typeof v !== 'number' || !Number.isFinite(v)) throw new OpError(`${where} must be a finite number`);
      return { t, v };
    case 'string':
      if (typeof v !== 'string') throw new OpError(`${where} must be a string`);
      if (Buffer.byteLength(v, 'utf8') > MAX_STRING_BYTES) throw new OpError(`${where} is longer than ${MAX_STRING_BYTES} bytes`);
      return { t, v };
    case 'vec3':
      return { t, v: floats(v, 3, where) };
    case 'quat':
      return { t, v: floats(v, 4, where) };
    case 'array':
      if (!Array.isArray(v)) throw new OpError(`${where} must be a list of typed values`);
      if (depth + 1 > MAX_ARRAY_DEPTH) throw new OpError(`${where} nests arrays deeper than ${MAX_ARRAY_DEPTH}`);
      if (v.length > MAX_ARRAY_ITEMS) throw new OpError(`${where} holds more than ${MAX_ARRAY_ITEMS} items`);
      return { t, v: v.map((item, i) => parseTyped(item, `${where}[${i}]`, depth + 1)) };
    default:
      throw new OpError(`${where} has an unknown type`);
  }
}

// Canonical values have a fixed key order, so their JSON text is a faithful equality test.
function typedEquals(a, b) {
  return a.t === b.t && JSON.stringify(a) === JSON.stringify(b);
}

// Size of a payload as it came over the wire (its JSON text).
function jsonBytes(x) {
  if (x === undefined) return 0;
  try {
    return Buffer.byteLength(JSON.stringify(x), 'utf8');
  } catch {
    return Infinity;
  }
}

module.exports = {
  OpError, AuthRefused, isPlainObject, parseTyped, typedEquals, jsonBytes, shortestFloat,
  MAX_PAYLOAD_BYTES, MAX_STRING_BYTES, MAX_ARRAY_ITEMS, MAX_ARRAY_DEPTH,
};
