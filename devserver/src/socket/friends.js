'use strict';
// Friends: search by unique id (the account id) "SU" -> "IU", requests "SR", approve "AB",
// reject "RBR" (each acknowledged with "DONE"), the requests waiting for the player's answer with
// its friends "ALLF", and the player's own requests still waiting "LPR".

const log = require('../log');
const { send } = require('./reply');
const { account, otherAccount, refuse, text } = require('./check');

// "AB" and "RBR": the player's answer to the request `oid` sent; `act` is the Friends method.
function answer(act, done) {
  return (ctx, socket, d) => {
    const acc = account(ctx, socket);
    const other = otherAccount(ctx, acc, d.oid, 'oid');
    if (!ctx.friends[act](acc._id, other._id)) refuse('no request from oid waiting');
    send(socket, 'DONE', {});
    log.info(`${act} ${acc._id}: request of ${other._id} ${done}`);
  };
}

const handlers = {
  SU(ctx, socket, d) {
    const acc = account(ctx, socket);
    const found = ctx.accounts.byId(text(d.unique_id, 'unique_id'));
    const hits = found && found._id !== acc._id ? [{ _id: found._id, pp: found.image, un: found.name }] : [];
    send(socket, 'IU', hits);
    log.info(`SU ${acc._id}: ${hits.length} found`);
  },

  SR(ctx, socket, d) {
    const acc = account(ctx, socket);
    const other = otherAccount(ctx, acc, d.oid, 'oid');
    const outcome = ctx.friends.request(acc._id, other._id);
    if (outcome !== 'sent' && outcome !== 'approved') refuse(outcome);
    send(socket, 'DONE', {});
    log.info(`SR ${acc._id} -> ${other._id}: ${outcome}`);
  },

  AB: answer('approve', 'approved'),
  RBR: answer('reject', 'rejected'),

  ALLF(ctx, socket) {
    const acc = account(ctx, socket);
    const users = ctx.friends.incomingAndFriends(acc._id).map((r) => ({ _id: r.id, pp: r.image, fn: r.name, unique_id: r.id }));
    send(socket, 'ALLF', { users });
    log.info(`ALLF ${acc._id}: ${users.length} users`);
  },

  LPR(ctx, socket) {
    const acc = account(ctx, socket);
    const users = ctx.friends.outgoing(acc._id).map((r) => ({ fn: r.name, unique_id: r.id }));
    send(socket, 'LPR', { users });
    log.info(`LPR ${acc._id}: ${users.length} users`);
  },
};

module.exports = { handlers };
