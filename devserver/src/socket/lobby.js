'use strict';
// Lobby requests: the table tiers ("BVL"), the daily bonus ("CDB") and the own profile ("MP").

const log = require('../log');
const { send } = require('./reply');
const { account, ownUid, refuse } = require('./check');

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

// UTC day, so a claim is once per calendar day wherever the machine's clock zone is.
const today = () => new Date().toISOString().slice(0, 10);

const handlers = {
  BVL(ctx, socket) {
    send(socket, 'BVL', { category: TIERS.map((t) => ({ ...t })) });
    log.info(`BVL ${socket.id}: ${TIERS.length} tiers`);
  },

  CDB(ctx, socket) {
    const acc = account(ctx, socket);
    if (acc.bonusDay === today()) refuse('daily bonus already claimed today');
    acc.bonusDay = today();
    acc.chips += DAILY_BONUS_CHIPS;
    send(socket, 'UC', { chips: acc.chips });
    log.info(`CDB ${acc._id}: +${DAILY_BONUS_CHIPS} -> ${acc.chips}`);
  },

  MP(ctx, socket, d) {
    const acc = account(ctx, socket);
    ownUid(d, acc);
    send(socket, 'MP', { name: acc.name, userId: acc._id, chips: acc.chips });
    log.info(`MP ${acc._id}`);
  },
};

module.exports = { handlers, TIERS, tierOfFee, DAILY_BONUS_CHIPS };
