// The account's side of what the room asks of it and tells it.
#include "game/multiplayer/RoomAccount.h"

#include "game/account/GS.h"
#include "game/account/GlobalClass.h"
#include "game/account/LoadAssetBundle.h"
#include "game/account/Preloader.h"

namespace game::room_account {

// This wrapper, like ownName and opponentId, only forwards to a static of GS, so it can be called
// before a GS instance exists as far as this layer is concerned.
std::string ownId() {
    return GS::ownId();
}
std::string ownName() {
    return GS::ownName();
}
std::string roomToken() {
    // Without a GS instance the caller gets an empty token, the same result as a player record
    // that holds none.
    return GS::Inst ? GS::Inst->_userData.RoomToken : std::string{};
}
std::string opponentId() {
    return GS::opponentId();
}
void setOpponent(const std::string& id, const std::string& name) {
    if (!GS::Inst) return;
    GS::Inst->_opponentData.Id = id;
    GS::Inst->_opponentData.Name = name;
}

// Each singleton is tested by itself, so the absence of one does not keep the other's half from
// being reset.
void clearMatchmakingProfiles() {
    if (GS::Inst) {
        GS::Inst->IsUserProfileLoadedOnMatchMaking = false;
        GS::Inst->ISOpponentProfileLoadedOnMAtchMaking = false;
    }
    if (GlobalClass::Inst) GlobalClass::Inst->_opponentProfile.clear();
}
// The conditional picks one of the two flags by reference and the assignment raises it; lowering
// them again is the work of clearMatchmakingProfiles.
void profileShown(bool mine) {
    if (!GS::Inst) return;
    (mine ? GS::Inst->IsUserProfileLoadedOnMatchMaking : GS::Inst->ISOpponentProfileLoadedOnMAtchMaking) =
        true;
}
// The flags are independent, so profileShown(true) and profileShown(false) may come in either
// order.
bool bothProfilesShown() {
    return GS::Inst && GS::Inst->IsUserProfileLoadedOnMatchMaking &&
           GS::Inst->ISOpponentProfileLoadedOnMAtchMaking;
}
void setPlayingTable(const std::string& tableId) {
    if (GS::Inst) GS::Inst->CurrentPoolPlayingTableId = tableId;
}
void clearRemainingEvents() {
    if (GS::Inst) GS::Inst->ClearRemainingEvents();
}

void showLoading(const std::string& text) {
    Preloader::showIfPresent(text);
}
void hideLoading() {
    Preloader::hideIfPresent();
}
bool openThroughBundle(const std::string& bundle, const std::string& scene) {
    return LoadAssetBundle::loadIfPresent(bundle, scene);
}

std::string_view matchScene() {
    return GlobalClass::Pool;
}
std::string_view selectionScene() {
    return GlobalClass::GameSelection;
}

} // namespace game::room_account
