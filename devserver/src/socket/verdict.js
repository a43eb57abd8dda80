'use strict';
// Whether a reported result agrees with what the backend knows of the table. The backend sees no
// ball move: it knows the last turn result ("TURNPASS": positions, pots, groups, turn holder) and
// the strike that followed it ("TAKESHORT"). A match is decided by a shot, so a result needs one,
// and the winner must be one that shot could make:
// - eight-ball: the shooter wins only by pocketing the 8 after its own group, so it owned a group
//   when it struck; its opponent wins on any foul on the 8;
// - nine-ball: only the shooter wins (a 9 pocketed on a foul comes back to its spot).
// A turn result that arrived after the shot must show the deciding ball pocketed: the result of
// an early 8 comes two seconds after the rest, when the shooter may already have passed the turn.

const DECIDING_BALL = Object.freeze({ '8ballpool': '8', '9ballpool': '9' });

// Why a result naming `winnerId` cannot be right, or null when it can.
function resultRefusal(t, winnerId) {
  const shot = t.lastShot;
  if (!shot) return 'no shot has been played at this table';
  const ball = DECIDING_BALL[t.pooltype];
  if (ball && t.snapshot !== shot.before && !t.snapshot.potedballList.includes(ball)) {
    return `the turn result after the last shot has the ${ball} on the table`;
  }
  if (t.pooltype === '9ballpool' && winnerId !== shot.shooter) return 'in nine-ball only the shooter wins on a shot';
  if (t.pooltype === '8ballpool' && winnerId === shot.shooter) {
    const s = shot.before;
    const owned = s && s.isballdecided && (s.solidballuserid === winnerId || s.stripesballuserid === winnerId);
    if (!owned) return 'the shooter owned no group when it struck';
  }
  return null;
}

module.exports = { resultRefusal };
