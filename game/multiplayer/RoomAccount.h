#pragma once
// What the room asks of the signed-in account and tells it: who plays, the opponent met, the
// matchmaking progress, the loading screen and the scene change. The room declares it here and the
// account side defines it (game/account/RoomAccount.cpp), so no room file needs an account header.
// Without the account objects (tools, tests of the room alone) each call does nothing and each
// question answers empty or false.
#include <string>
#include <string_view>

namespace game::room_account {

/// The signed-in player's user id.
[[nodiscard]] std::string ownId();
/// The signed-in player's name.
[[nodiscard]] std::string ownName();
/// The token the room server checks at connect.
[[nodiscard]] std::string roomToken();
/// The opponent's user id, as the matchmaking seats told it.
[[nodiscard]] std::string opponentId();
/// The opponent of the match now found.
void setOpponent(const std::string& id, const std::string& name);

/// A new search starts: neither profile is shown and the opponent's profile goes.
void clearMatchmakingProfiles();
/// The profile of this client (`mine`) or of the opponent is shown on the matchmaking screen.
void profileShown(bool mine);
/// Both profiles are shown: the match may start.
[[nodiscard]] bool bothProfilesShown();
/// The backend's table id of the match now played.
void setPlayingTable(const std::string& tableId);
/// The backend events kept from before the room was joined are dropped.
void clearRemainingEvents();

/// Shows the loading screen with `text`.
void showLoading(const std::string& text);
/// Hides the loading screen.
void hideLoading();
/// Opens `scene` through its asset bundle `bundle`; false when there is no bundle loader.
[[nodiscard]] bool openThroughBundle(const std::string& bundle, const std::string& scene);

/// Name of the match scene.
[[nodiscard]] std::string_view matchScene();
/// Name of the table choice scene.
[[nodiscard]] std::string_view selectionScene();

} // namespace game::room_account
