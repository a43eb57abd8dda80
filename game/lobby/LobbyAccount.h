#pragma once
// What the lobby screens ask of the account side: the loading screen, the scene change through the
// asset bundles, the pop-up opening, the guest sign-in. The lobby declares it here and the account
// side defines it (game/account/LobbyAccount.cpp), so these lobby files need no account header.
// Without the account objects (tools, tests of a screen alone) each call does nothing and answers
// false.
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

namespace game::lobby_account {

/// Opens `scene` through its asset bundle `bundle`; false when there is no bundle loader.
[[nodiscard]] bool openThroughBundle(const std::string& bundle, const std::string& scene);
/// Shows the loading screen with `text`.
void showLoading(const std::string& text);
/// Plays the opening of `panel`; false when there is nobody to play it.
[[nodiscard]] bool openPopup(engine::GameObject* panel);
/// Signs in again as a guest.
void signInAsGuest();

/// Name of the match scene.
[[nodiscard]] std::string_view matchScene();
/// Name of the table choice scene.
[[nodiscard]] std::string_view selectionScene();
/// Folder of the eight-ball dashboard's sprites.
[[nodiscard]] std::string_view dashboardSprites();

} // namespace game::lobby_account
