#pragma once
// What the match rules tell the player. The rules declare the notices here and the match screen
// defines them (game/match_ui/MatchNotices.cpp), so no rules file needs a screen header. Without
// the match screen a notice goes nowhere.
#include <string>

namespace game::match_notices {

/// The shot's first ball was not one the shooter may hit; `msg` follows the player's name.
void wrongBall(const std::string& msg);
/// The cue ball touched no ball; `msg` follows the player's name.
void cueMissedEveryBall(const std::string& msg);
/// No ball reached a cushion after the first contact.
void noBallReachedARail();
/// The cue ball was potted.
void cueBallPotted();
/// The shooter's time ran out.
void timeUp();
/// The player breaks.
void breaking();
/// The player has the cue ball in hand.
void ballInHand();
/// The groups were decided: "solid" or "stripes" for this client.
void ballDecision(const std::string& ballType);
/// The 8 was potted before its time.
void eightPottedEarly(const std::string& msg);
/// A line in the match footer.
void footer(const std::string& msg);
/// A line in the practice footer.
void practiceFooter(const std::string& msg);
/// The connection notice in the footer (nothing once the result is in).
void disconnection(const std::string& msg);

/// The online match ended with the player `userIndex` winning: the result goes to the backend.
void shareResult(int userIndex);
/// Opens the result screen for the winner `userIndex` after `wait` seconds.
void openResultScreen(int userIndex, float wait);

} // namespace game::match_notices
