'use strict';
// The player's sound settings ("UGS"): kept on the account, sent back in every login reply, and
// answered with the stored values as the words "true" / "false" the client reads.

const log = require('../log');
const { send } = require('./reply');
const { account, refuse } = require('./check');

function flag(v, name) {
  if (v !== 0 && v !== 1) refuse(`${name} must be 1 or 0`);
  return v === 1;
}

const handlers = {
  UGS(ctx, socket, d) {
    const acc = account(ctx, socket);
    const sound = flag(d.enableSound, 'enableSound');
    const music = flag(d.enableMusic, 'enableMusic');
    const vibration = flag(d.enableVibration, 'enableVibration');
    const now = ctx.accounts.setSettings(acc._id, { sound, music, vibration });
    send(socket, 'UGS', {
      enableMusic: String(now.enableMusic),
      enableSound: String(now.enableSound),
      enableVibration: String(now.enableVibration),
    });
    log.info(`UGS ${acc._id}: sound ${sound}, music ${music}, vibration ${vibration}`);
  },
};

module.exports = { handlers };
