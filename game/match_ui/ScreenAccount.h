#pragma once
// What the match screens ask of the signed-in account: who plays, the profile pictures, the way back
// to the table choice. The match screens declare it here and the account side defines it
// (game/account/ScreenAccount.cpp), so no match screen needs an account header. Without the account
// objects (tools, tests of a screen alone) each call does nothing and each question answers empty or
// false.
#include <string>

namespace engine {
class GameObject;
}

namespace game::screen_account {

/// The signed-in player's user id.
[[nodiscard]] std::string ownId();
/// The signed-in player's name.
[[nodiscard]] std::string ownName();
/// The opponent's user id.
[[nodiscard]] std::string opponentId();
/// Loads the profile picture at `url` into `holder`.
void loadPicture(const std::string& url, engine::GameObject* holder);
/// Opens `scene` through its asset bundle `bundle`; false when there is no bundle loader.
[[nodiscard]] bool openThroughBundle(const std::string& bundle, const std::string& scene);

} // namespace game::screen_account
