'use strict';
// In-match chat: the quick-message list, messages and emoji to both players of the sender's
// table. "fu" is the sender's display name, which is how the client tells its own bubble.

const log = require('../log');
const { STATUS } = require('../tables');
const { send, sendTo } = require('./reply');
const { account, text, refuse, tableOf } = require('./check');

const QUICK_MESSAGES = Object.freeze([
  'Good shot!', 'Well played!', 'Nice try!', 'Unlucky!', 'Good luck!', 'Hurry up!', 'Oops!', 'Thanks!',
]);
const MAX_MESSAGE = 200;
const EMOJI_COUNT = 6;

const RUNNING = [STATUS.seated, STATUS.playing];

function toTable(ctx, t, en, data) {
  for (const s of ctx.tables.present(t)) sendTo(ctx, s.uid, en, data);
}

const handlers = {
  GQCM(ctx, socket) {
    send(socket, 'GQCM', { list: QUICK_MESSAGES.map((message) => ({ message })) });
    log.info(`GQCM ${socket.id}: ${QUICK_MESSAGES.length} messages`);
  },

  SMT(ctx, socket, d) {
    const acc = account(ctx, socket);
    const msg = text(d.msg, 'msg', { min: 1, max: MAX_MESSAGE });
    const t = tableOf(ctx, acc, RUNNING);
    toTable(ctx, t, 'SMIT', { fu: acc.name, text: msg });
    log.info(`SMT ${t.tbid}: ${acc._id}, ${msg.length} characters`);
  },

  SEMOJI(ctx, socket, d) {
    const acc = account(ctx, socket);
    const claimed = d.t_id === undefined ? undefined : text(d.t_id, 't_id');
    if (!Number.isInteger(d.eid) || d.eid < 0 || d.eid >= EMOJI_COUNT) {
      refuse(`eid must be a whole number from 0 to ${EMOJI_COUNT - 1}`);
    }
    const t = tableOf(ctx, acc, RUNNING, claimed);
    toTable(ctx, t, 'SEMOJI', { fu: acc.name, eid: d.eid });
    log.info(`SEMOJI ${t.tbid}: ${acc._id}, emoji ${d.eid}`);
  },
};

module.exports = { handlers, QUICK_MESSAGES };
