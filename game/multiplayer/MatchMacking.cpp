/*
 * Runs the matchmaking pop-up from the player's own seat to the handover to the room manager. The
 * first own seat opens the screen and starts the search animation; "SET" then stores the table's
 * seats, requests their pictures and starts a repeating check. Once both profiles count as shown,
 * a timed sequence reveals the opponent and starts the match. Progress is kept outside this class,
 * in TabrixController's flags and seat list and in room_account. Those flags make each reveal
 * happen once, and closing the screen resets them for the next search.
 */
#include "game/multiplayer/MatchMacking.h"

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/lobby/IMGLoader.h"
#include "game/multiplayer/RoomAccount.h"
#include "game/multiplayer/TabrixController.h"
#include "game/multiplayer/TabrixRoomManager.h"
#include "platform/json/FloatText.h"
#include "platform/json/JsonRead.h"
#include "platform/log/Log.h"

using platform::FloatText;
using platform::Json;
using platform::JsonRead;

namespace game {

namespace {

using engine::GameObject;
using engine::Vector3;

// Accepts a null side and may return null; setText and showFrame accept that in turn, so a missing
// scene object skips one step only.
GameObject* below(GameObject* side, const char* name) {
    return side ? side->findDescendant(name) : nullptr;
}

void setText(GameObject* g, const std::string& s) {
    if (auto* t = g ? g->getComponent<engine::Text>() : nullptr) t->setText(s);
}

/// Shows the picture frame: the first child of the side's mask.
void showFrame(GameObject* mask) {
    if (GameObject* frame = mask ? mask->child(0) : nullptr) frame->transform().setLocalScale(Vector3::one());
}

void loadPicture(const char* image, const std::string& path) {
    // Found by name across the scene, unlike the texts, which are searched below their side.
    GameObject* g = GameObject::find(image);
    if (auto* l = g ? g->getComponent<IMGLoader>() : nullptr) l->LoadIMG(path);
}

} // namespace

void MatchMacking::onAwake() {
    findSides();
}

void MatchMacking::onEnable() {
    using Reply = BackendReplies::Reply;
    replies_.push_back(BackendReplies::subscribe("SET", "MatchMacking.OnMatchPlayerFind",
                                                 [this](const Reply& r) { OnMatchPlayerFind(r.data); }));
}

void MatchMacking::onDisable() {
    replies_.clear();
}

void MatchMacking::start() {
    findSides();
}

// Fills only the sides still null, so it can be repeated. Besides awake and start it runs before
// each reveal, in case the children were not found earlier.
void MatchMacking::findSides() {
    GameObject* bg = gameObject().findChild("MatchMaking_Bg");
    if (!User) User = bg ? bg->findChild("User") : nullptr;
    if (!Oponent) Oponent = bg ? bg->findChild("Oponent") : nullptr;
}

void MatchMacking::setFooter(const std::string& s) {
    setText(GameObject::find("Txt_MatchMakingInstruction"), s);
}

void MatchMacking::ShowPlayerOnMatchMackingScreen(const PoolUsersData& data) {
    // Stored before the checks below, so the opponent's seats and repeated ones are kept too.
    ReceivedSeats.push_back(data);
    room_account::hideLoading();
    auto* tc = TabrixController::Inst;
    // isUserAlowed lets the own seat through once; a repeat would otherwise reopen the screen and
    // restart the hint's countdown.
    if (!tc || data.UserId != room_account::ownId() || tc->isUserAlowed) return;
    tc->isUserAlowed = true;
    findSides();
    showFrame(below(User, "UserProfileMask"));
    setText(below(User, "Txt_UserName"), data.UserName);
    setText(below(User, "Txt_UserChips"), FloatText::general(data.UserChips));
    // Without a picture the profile is not marked here; OnMatchPlayerFind marks it later, picture
    // or not.
    if (!data.UserProfilePic.empty()) {
        loadPicture("UserProfilePicture_MatchMaking", data.UserProfilePic);
        room_account::profileShown(true);
    }
    OpenMatchMackingScreen(Vector3::one());
    StartFindOpponentAnimation();
}

void MatchMacking::OpenMatchMackingScreen(Vector3 scale) {
    setFooter("");
    transform().setLocalScale(scale);
    // Cancelled first so that reopening starts the 30 s afresh and leaves no older hint pending.
    cancelInvoke(kHintCall);
    invoke(kHintCall, kHintDelay, [this] { ShowInstructionOnMatchMakingFooter(); });
}

void MatchMacking::CloseMatchMackingScreen(Vector3 scale) {
    setFooter("");
    // The pending hint is not cancelled here; OnClickBtns does that itself after closing.
    transform().setLocalScale(scale);
}

void MatchMacking::StartFindOpponentAnimation() {
    GameObject* anim = GameObject::find("OpponentSearchAnim");
    if (!anim) return;
    anim->transform().setLocalScale(Vector3::one());
    // Scale makes the object visible, while the "search" flag drives its animator;
    // StopFindOpponentAnimation reverses both.
    if (auto* a = anim->getComponent<engine::Animator>()) a->setBool("search", true);
}

void MatchMacking::StopFindOpponentAnimation() {
    GameObject* anim = GameObject::find("OpponentSearchAnim");
    if (!anim) return;
    anim->transform().setLocalScale(Vector3::zero());
    if (auto* a = anim->getComponent<engine::Animator>()) a->setBool("search", false);
}

void MatchMacking::OnMatchPlayerFind(const Json& data) {
    if (!data.is_object()) {
        platform::Log::error("matchmaking: \"SET\" without a data object; ignored");
        return;
    }
    if (auto* room = TabrixRoomManager::Inst) room->WhenOpponentLeft = false;
    // The table is complete, so the way out of the search is taken away, and with it the waiting
    // hint and its text.
    if (GameObject* close = GameObject::find("Btn_MatchMakingClose"))
        close->transform().setLocalScale(Vector3::zero());
    cancelInvoke(kHintCall);
    setFooter("");
    // Without a "tbid" the table set earlier stays in place.
    if (const Json* tbid = JsonRead::field(data, "tbid"))
        room_account::setPlayingTable(JsonRead::text(*tbid));

    const Json* pi = JsonRead::field(data, "pi");
    if (pi && pi->is_array()) {
        const std::string me = room_account::ownId();
        for (std::size_t i = 0; i < pi->size(); ++i) {
            std::string why;
            // Reading stops at the first bad seat, but the seats before it stay. With two entries
            // and the second unreadable, the first is still stored, its picture requested and its
            // profile marked.
            auto seat = TabrixController::ReadSeat((*pi)[i], why);
            if (!seat) {
                platform::Log::error("matchmaking: \"SET\" seat " + std::to_string(i) + ": " + why +
                                     "; the seats after it are dropped");
                break;
            }
            if (TabrixController::Inst) TabrixController::Inst->_PoolUsersData.push_back(*seat);
            // Ownership goes by user id, so the seats may come in either order.
            const bool mine = seat->UserId == me;
            if (!seat->UserProfilePic.empty())
                loadPicture(mine ? "UserProfilePicture_MatchMaking" : "OpponentProfilePicture_Matchmaking",
                            seat->UserProfilePic);
            // The start does not wait for the download.
            room_account::profileShown(mine);
        }
    } else {
        platform::Log::error("matchmaking: \"SET\" without a seat list");
    }
    // A second "SET" replaces the running check instead of adding another. The first check comes
    // after one second, not at once.
    cancelInvoke(kCheckCall);
    invokeRepeating(kCheckCall, 1.0f, 1.0f, [this] { CheckAndStartPlaying(); });
}

void MatchMacking::CheckAndStartPlaying() {
    if (!room_account::bothProfilesShown()) return;
    // The check stops itself before starting the sequence; left repeating, it would restart the
    // sequence every second and its two waits would never finish.
    cancelInvoke(kCheckCall);
    StartPlayingOnUserProfileUpload();
}

void MatchMacking::StartPlayingOnUserProfileUpload() {
    stopSequence(kStartSequence);
    startSequence(startPlaying(), kStartSequence);
}

// Counted from the passed check, the opponent appears at 1 s and the match starts at 3 s. As the
// first check runs 1 s after "SET", that is 2 s and 4 s after it at the earliest.
engine::Sequence MatchMacking::startPlaying() {
    co_await engine::WaitSeconds(1.0f);
    StopFindOpponentAnimation();
    ShowOpponentPlayer();
    co_await engine::WaitSeconds(2.0f);
    // The room manager is looked up after both waits, not held across them.
    if (TabrixRoomManager::Inst)
        TabrixRoomManager::Inst->WaitAndStartGame();
    else
        platform::Log::error("matchmaking: no room manager to start the match");
}

void MatchMacking::ShowOpponentPlayer() {
    auto* tc = TabrixController::Inst;
    // The flag allows one reveal per search; without the table controller there is no seat list to
    // show.
    if (!tc || tc->isOpponentAlowed) return;
    tc->isOpponentAlowed = true;
    findSides();
    showFrame(below(Oponent, "OponentProfileMask"));
    const std::string me = room_account::ownId();
    // Every seat that is not the player's writes the same texts and opponent record, so a later
    // one replaces an earlier one.
    for (const auto& seat : tc->_PoolUsersData) {
        if (seat.UserId == me) {
            // The complete table's seat carries the chips after the fee, as the opponent's does.
            setText(below(User, "Txt_UserChips"), FloatText::general(seat.UserChips));
            continue;
        }
        setText(below(Oponent, "Txt_OponentName"), seat.UserName);
        setText(below(Oponent, "Txt_OponentChips"), FloatText::general(seat.UserChips));
        room_account::setOpponent(seat.UserId, seat.UserName);
    }
}

void MatchMacking::OnClickBtns(const std::string& btnName) {
    // The button is told by its exact, lower-case name.
    if (btnName != "close") return;
    CloseMatchMackingScreen(Vector3::zero());
    cancelInvoke(kHintCall);
    if (auto* tc = TabrixController::Inst) {
        // Left set, isUserAlowed would keep the screen shut in the next search and
        // isOpponentAlowed would keep the next opponent hidden.
        tc->isUserAlowed = false;
        tc->isOpponentAlowed = false;
        tc->isOpponentFind = false;
    }
    if (TabrixRoomManager::Inst) TabrixRoomManager::Inst->ClearCurrentCreatedRoom();
}

void MatchMacking::ShowInstructionOnMatchMakingFooter() {
    // Reached through the delayed call that OpenMatchMackingScreen schedules; the text stays until
    // setFooter is next called.
    setFooter(kWaitHint);
}

} // namespace game
