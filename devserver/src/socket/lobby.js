'use strict';
// Lobby requests: the table tiers ("BVL"), the daily bonus ("CDB"), the own profile ("MP"),
// feedback ("GAF", "FS") and the referral requests ("RU", "RL"), which the client sends without
// reading an answer.

const log = require('../log');
const { send } = require('./reply');
const { account, ownUid, refuse, text } = require('./check');

// One list for eight-ball and nine-ball. Fees are whole numbers: a fee becomes the room's
// "bootvalue" and the "bv" of PLAYPOOL, which the client sends as an integer.
const TIERS = Object.freeze([
  { leveltype: 'bronze', prize: 180, fee: 100 },
  { leveltype: 'silver', prize: 450, fee: 250 },
  { leveltype: 'golden', prize: 900, fee: 500 },
  { leveltype: 'crown', prize: 1800, fee: 1000 },
  { leveltype: 'ruby', prize: 3600, fee: 2000 },
  { leveltype: 'diamond', prize: 9000, fee: 5000 },
  { leveltype: '2x_diamond', prize: 18000, fee: 10000 },
  { leveltype: 'god', prize: 36000, fee: 20000 },
].map(Object.freeze));

const tierOfFee = (fee) => TIERS.find((t) => t.fee === fee) || null;

const DAILY_BONUS_CHIPS = 100;
const MAX_FEEDBACK = 500;

// UTC day, so a claim is once per calendar day wherever the machine's clock zone is.
const today = () => new Date().toISOString().slice(0, 10);

const handlers = {
  BVL(ctx, socket) {
    send(socket, 'BVL', { category: TIERS.map((t) => ({ ...t })) });
    log.info(`BVL ${socket.id}: ${TIERS.length} tiers`);
  },

  CDB(ctx, socket) {
    const acc = account(ctx, socket);
    const chips = ctx.accounts.claimBonus(acc._id, today(), DAILY_BONUS_CHIPS);
    if (chips === null) refuse('daily bonus already claimed today');
    send(socket, 'UC', { chips });
    log.info(`CDB ${acc._id}: +${DAILY_BONUS_CHIPS} -> ${chips}`);
  },

  MP(ctx, socket, d) {
    const acc = account(ctx, socket);
    ownUid(d, acc);
    send(socket, 'MP', { name: acc.name, userId: acc._id, chips: acc.chips });
    log.info(`MP ${acc._id}`);
  },

  GAF(ctx, socket, d) {
    const acc = account(ctx, socket);
    ownUid(d, acc);
    const feedback = ctx.feedback.latest();
    send(socket, 'GAF', { feedback });
    log.info(`GAF ${acc._id}: ${feedback.length} entries`);
  },

  FS(ctx, socket, d) {
    const acc = account(ctx, socket);
    const message = text(d.FeedBackText, 'FeedBackText', { max: MAX_FEEDBACK }).trim();
    if (message === '') refuse('FeedBackText is empty');
    ctx.feedback.add(acc._id, message);
    send(socket, 'DONE', {});
    log.info(`FS ${acc._id}: ${message.length} characters`);
  },

  // No referral programme runs here: acknowledged and nothing kept.
  RU(ctx, socket, d) {
    const acc = account(ctx, socket);
    text(d.code, 'code');
    send(socket, 'DONE', {});
    log.info(`RU ${acc._id}`);
  },

  RL(ctx, socket) {
    const acc = account(ctx, socket);
    send(socket, 'DONE', {});
    log.info(`RL ${acc._id}`);
  },
};

module.exports = { handlers, TIERS, tierOfFee, DAILY_BONUS_CHIPS, today };
