/*
 * Keeps the data of the signed-in player and updates it from backend replies. A login reply fills
 * the user record, saves part of it to the stores and then picks one of several ways into the
 * game; chip and picture replies change single fields. Match results with no screen to take them
 * are queued and later sent through the dispatcher again. The remaining parts load profile
 * pictures, animate pop-ups, format amounts and log out. onAwake blanks the state these parts
 * share before replies are subscribed in onEnable.
 */
#include "game/account/GS.h"

#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "game/account/GlobalClass.h"
#include "game/account/LoadAssetBundle.h"
#include "game/account/LoginProcess.h"
#include "game/account/Preloader.h"
#include "game/backend/SendRequest.h"
#include "game/backend/SocketEventReceiver.h"
#include "game/lobby/UserProfile.h"
#include "game/multiplayer/TabrixController.h"
#include "game/multiplayer/TabrixRoomManager.h"
#include "platform/device/DeviceInfo.h"
#include "platform/json/JsonRead.h"
#include "platform/log/Log.h"
#include "platform/log/Redact.h"
#include "platform/net/HttpClient.h"
#include "platform/prefs/CredentialStore.h"
#include "platform/prefs/SettingsStore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>

using platform::Json;
using platform::JsonRead;

namespace game {

using Result = BackendReplies::Result;

namespace {
void loadGameSelection() {
    if (LoadAssetBundle::Inst)
        LoadAssetBundle::Inst->assetsLoadAfterBundle("gameselection", "GameSelection");
    else
        platform::Log::error("signed in, but no scene loader: the game selection cannot open");
}
} // namespace

GS::GS() = default;
GS::~GS() = default;

void GS::onAwake() {
    _userData = {};
    _opponentData = {};
    CurrentPoolPlayingTableId.clear();
    RFCCode.clear();
    // Set to an array explicitly because ReplayRemainingEvents ignores a list of another JSON
    // type.
    RemainingEventList = Json::array();
    const auto& device = platform::DeviceInfo::current();
    DEVICE_Id = device.uniqueId();
    OS_Info = device.model() + " " + device.deviceClass();
    DEVICE_Info = device.osDescription();
    SetDeviceType();
}

void GS::onEnable() {
    using Reply = BackendReplies::Reply;
    replies_.push_back(BackendReplies::subscribe("SP", [this](const Reply& r) { return takeLoginReply(r); }));
    replies_.push_back(BackendReplies::subscribe("UC", "GlobalClass.UpdateChips", [this](const Reply& r) {
        // The dispatcher checked that "chips" reads as a number.
        if (auto chips = JsonRead::toDouble(r.data.at("chips"))) _userData.Chips = *chips;
        // Shows the stored balance, which is the old one if the new value could not be read.
        GlobalClass::UpdateChips(_userData.Chips);
    }));
    replies_.push_back(BackendReplies::subscribe("UPAV", [this](const Reply& r) { return takePicture(r); }));
    // A result that comes before its screen waits for the match scene (ReplayRemainingEvents).
    replies_.push_back(BackendReplies::subscribeFallback("WD", [this](const Reply& r) {
        // The whole envelope is queued, not just the data, because ReceiveData takes envelopes
        // when the event is replayed.
        AddRemainingEvent(r.envelope);
        return Result::queued("GS.RemainingEventList");
    }));
}

void GS::onDisable() {
    replies_.clear();
}

// Copies the reply first and routes afterwards, since the requests at the end use the copied
// fields. For "8ballPool" a table leads to a rejoin if "APP_PAUSE" is "F", otherwise to the room
// server. For other games a table leads to "RJG", and no table to the game selection.
Result GS::takeLoginReply(const BackendReplies::Reply& reply) {
    std::string why;
    auto read = SocketEventReceiver::ReadLoginReply(reply.data, why);
    if (!read) {
        // The dispatcher refuses such a reply before it gets here.
        platform::Log::error("res SP: " + why + "; ignored");
        return {{}, Result::Outcome::Rejected, {}};
    }
    const SocketEventReceiver::LoginReply& in = *read;
    UserData& user = _userData;
    user.Id = in.id;
    user.Name = in.name;
    user.Chips = in.chips;
    user.ProfilePicture = in.image;
    user.BonusChips = in.bonusChips;
    user.isBonusShow = in.showBonus;
    user.RoomToken = in.roomToken;

    auto& settings = platform::SettingsStore::instance();
    // The type is optional. Without one the earlier "ult" and "number" stay; with one but no
    // contact, "number" becomes empty.
    if (in.loginType) {
        platform::Log::info("login type " + *in.loginType);
        if (LoginProcess::Inst) LoginProcess::Inst->Ult = *in.loginType;
        user.Ult = *in.loginType;
        settings.setString("ult", *in.loginType);
        settings.setString("number", in.contact.value_or(""));
    }
    // Written only when absent, so a later login does not replace it; it goes with the other
    // settings in LogOutFormTabrix.
    if (!settings.hasKey("ULT")) settings.setString("ULT", user.Ult);
    if (in.gt) user.GameType = *in.gt;
    settings.setString("USERNAME", user.Name);
    settings.setString("EMAILID", user.EmailId);
    platform::CredentialStore::instance().set("PASSWORD", user.PassWord);
    if (TabrixController::Inst) {
        TabrixController::Inst->isOpponentFind = false;
        TabrixController::Inst->isUserAlowed = false;
        TabrixController::Inst->isOpponentAlowed = false;
    }
    if (TabrixRoomManager::Inst) TabrixRoomManager::Inst->IsRoomOwner = false;

    const std::string table = in.tbid.value_or("");
    // A missing id, an empty one and the literal text "null" all count as no table.
    const bool hasTable = !table.empty() && table != "null";
    if (in.game.value_or("") == "8ballPool") {
        bool rejoin = false;
        if (hasTable) {
            isCanRejoin = true;
            user.CurrentTableId = table;
            user.Id = in.id;
            // With any other value isCanRejoin is switched off again and the code goes on to the
            // ordinary room connection, though CurrentTableId keeps the table.
            if (settings.getString("APP_PAUSE") == "F") {
                rejoin = true;
            } else {
                isCanRejoin = false;
            }
        }
        if (rejoin) {
            loadGameSelection();
            SendRequest(&SocketEventManager::RPOOL, user.CurrentTableId, user.GameType);
            return Result::handled("SocketEventManager.RPOOL");
        }
        if (TabrixRoomManager::Inst)
            TabrixRoomManager::Inst->ConectRoomServerUsingUserData(user.Id, user.Name);
        loadGameSelection();
        return Result::handled("TabrixRoomManager.ConectRoomServerUsingUserData");
    }
    // This branch opens no scene itself; it only sends the request.
    if (hasTable) {
        SendRequest(&SocketEventManager::SendEmptyData, "RJG");
        return Result::handled("SocketEventManager.RJG");
    }
    loadGameSelection();
    return Result::handled("LoadAssetBundle.assetsLoadAfterBundle");
}

// The new value is stored before the profile screen is told to update. A reply without "image"
// empties the picture rather than keeping the old one.
Result GS::takePicture(const BackendReplies::Reply& reply) {
    _userData.ProfilePicture =
        SocketEventReceiver::ScalarText(JsonRead::field(reply.data, "image")).value_or("");
    if (!UserProfile::Inst) return Result::handled("GS._userData.ProfilePicture");
    UserProfile::Inst->updateProfilePicture();
    return Result::handled("UserProfile.updateProfilePicture");
}

void GS::SetDeviceType() {
    // Everything that is not an iPhone is reported as "android", desktops included.
    DEVICE_Type =
        platform::DeviceInfo::current().platform() == platform::DevicePlatform::IPhone ? "ios" : "android";
}

void GS::OpenPopup(engine::GameObject* obj) {
    if (!obj || !obj->scene()) return;
    // If the animation cannot start, the pop-up gets its full size at once instead of staying at
    // its starting scale.
    if (!startSequence(scaleIn(obj->scene(), obj->path())))
        obj->transform().setLocalScale(engine::Vector3::one());
}

engine::Sequence GS::scaleIn(engine::Scene* scene, std::string path) {
    // The object is looked up again every frame: a scene change may destroy it mid-tween.
    auto resolve = [scene, path]() -> engine::GameObject* {
        auto& scenes = engine::Application::current().scenes();
        // The scene pointer is only compared until it is known to be the active or the persistent
        // one. Calling findPath before that could touch a scene already destroyed.
        if (scene != scenes.activeScene() && scene != &scenes.persistentScene()) return nullptr;
        return scene->findPath(path);
    };
    engine::GameObject* obj = resolve();
    if (!obj) co_return;
    // Growth starts from the current scale, so a pop-up that is not at zero does not jump.
    const engine::Vector3 from = obj->transform().localScale();
    constexpr float duration = 0.2f;
    float t = 0;
    while (t < duration) {
        co_await engine::NextFrame{};
        obj = resolve();
        if (!obj) co_return;
        // Unscaled time lets the pop-up open while the game's time scale is 0, as it is when the
        // provider's pages cover the game.
        t += engine::appTime().unscaledDeltaTime();
        // The clamp makes the last step land exactly on full size: t = 0.23 gives k = 1, not 1.15.
        const float k = std::min(t / duration, 1.0f);
        // A cosine ease, slow at both ends: k = 0.25 gives about 0.15 and k = 0.5 gives 0.5. A
        // pop-up starting at scale 0.6 is therefore at 0.8 halfway.
        const float e = -(std::cos(std::numbers::pi_v<float> * k) - 1.0f) / 2.0f;
        obj->transform().setLocalScale(from + (engine::Vector3::one() - from) * e);
    }
}

namespace {
// All three parts or nothing: {"x": 1, "y": 2} gives the zero vector, not (1, 2, 0). A caller
// cannot tell this from a real zero vector.
engine::Vector3 vectorOf(const Json& data, const char* kx, const char* ky, const char* kz) {
    const Json* x = JsonRead::field(data, kx);
    const Json* y = JsonRead::field(data, ky);
    const Json* z = JsonRead::field(data, kz);
    if (!x || !y || !z) return engine::Vector3::zero();
    auto fx = JsonRead::toFloat(*x), fy = JsonRead::toFloat(*y), fz = JsonRead::toFloat(*z);
    if (!fx || !fy || !fz) return engine::Vector3::zero();
    return {*fx, *fy, *fz};
}
} // namespace

engine::Vector3 GS::GetVectorOfJson(const Json& data) {
    return vectorOf(data, "x", "y", "z");
}

engine::Vector3 GS::GetRotationVector(const Json& data) {
    return vectorOf(data, "rotx", "roty", "rotz");
}

void GS::LoadIMG(const std::string& url, bool isOnline, engine::GameObject* icon) {
    if (!isActiveAndEnabled()) return;
    // The icon is passed on by name, not by pointer, because the object may be destroyed while the
    // download runs. An empty source means download; "file" means a local path.
    startSequence(pictureLoad(url, isOnline ? std::string{} : std::string{"file"},
                              icon ? icon->name() : std::string{}));
}

engine::Sequence GS::pictureLoad(std::string url, std::string source, std::string iconName) {
    if (!source.empty()) {
        // The file is opened only to see that it can be read; what is kept is its path.
        std::ifstream in(url, std::ios::binary);
        if (!in) {
            platform::Log::error("picture: cannot read the local file");
            co_return;
        }
        _userData.UserProfilePicture = url;
        if (GlobalClass::Inst) GlobalClass::Inst->_userProfile = url;
        co_return;
    }
    // Created at the first download and reused for later ones.
    if (!http_) {
        http_ = std::make_unique<platform::HttpClient>(engine::Application::current().mainThread().poster());
    }
    // A failing server is asked again after a pause that doubles, a few times, then left alone.
    // Locals and the awaited condition live outside the loop: g++ 12 can destroy a loop's
    // co_await temporaries twice.
    float pause = 1.0f;
    // The callback shares ownership of the result, so an answer that arrives after this sequence
    // has ended still writes to live memory.
    auto result = std::make_shared<std::optional<platform::HttpResponse>>();
    engine::WaitUntil answered([result] { return result->has_value(); });
    for (int attempt = 1;; ++attempt) {
        // Must be emptied before each request; otherwise the wait would see the previous failure
        // and end at once.
        result->reset();
        http_->get(url, [result](platform::HttpResponse r) { *result = std::move(r); });
        co_await answered;
        if (!(*result)->error) break;
        platform::Log::error("picture download failed (" + platform::stripQuery(url) +
                             "): " + (*result)->errorMessage);
        // Checked before the pause, so the last failure ends the sequence without a useless wait.
        // The pauses between attempts run 1, 2, 4 seconds and so on, capped at 30.
        if (attempt >= kMaxPictureAttempts) co_return;
        co_await engine::WaitRealSeconds(pause);
        pause = std::min(pause * 2, 30.0f);
    }
    // An empty body without an error is not retried, and the current picture stays.
    if (!(*result)->body.empty()) applyPicture(url, iconName);
}

void GS::applyPicture(const std::string& url, const std::string& iconName) {
    // Decoding into a sprite is the image widget's work; here only whose picture it is.
    if (iconName == "OpponentProfilePicture_Matchmaking") {
        _opponentData.UserProfilePicture = url;
        if (GlobalClass::Inst) GlobalClass::Inst->_opponentProfile = url;
        ISOpponentProfileLoadedOnMAtchMaking = true;
    } else {
        // Any name but the opponent's counts as the player's own picture, including the empty name
        // of a null icon; the loaded flag is set only for the matchmaking one.
        if (iconName == "UserProfilePicture_MatchMaking") IsUserProfileLoadedOnMatchMaking = true;
        _userData.UserProfilePicture = url;
        if (GlobalClass::Inst) GlobalClass::Inst->_userProfile = url;
    }
    if (Preloader::Inst) Preloader::Inst->stopPreLoader();
}

void GS::Share(const std::string& msg, const std::string& URL) {
    // No share sheet on the desktop; the text is not secret, so it goes to the log for the player.
    platform::Log::info("share: " + msg + URL);
}

// Groups digits the Indian way, the last three together and pairs before them: "1234567.5" becomes
// "12,34,567.50". Text that is not a number is returned unchanged.
std::string GS::GetIndianFormat(std::string_view INR) {
    auto value = JsonRead::parseDouble(INR);
    if (!value) {
        platform::Log::error("amount is not a number");
        return std::string(INR);
    }
    // Large enough for the biggest finite double, which has 309 digits before the point, plus two
    // decimals and the terminator.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.2f", std::fabs(*value));
    std::string fixed = buf;
    const auto dot = fixed.find('.');
    const std::string whole = fixed.substr(0, dot);
    const std::string fraction = fixed.substr(dot + 1);
    std::string grouped;
    const std::size_t n = whole.size();
    for (std::size_t i = 0; i < n; ++i) {
        grouped += whole[i];
        const std::size_t left = n - 1 - i; // digits still to come
        // For 1234567 a comma follows the 2, with 5 digits left and (5 - 3) even, and the 4, with
        // 3 left. After the 1 there are 6 left, and 6 - 3 is odd, so none is put there.
        if (left > 0 && (left == 3 || (left > 3 && (left - 3) % 2 == 0))) grouped += ',';
    }
    // The minus sign is kept: the currency pattern puts it before the rupee sign.
    std::string sign = (*value < 0 && (whole != "0" || fraction != "00")) ? "-" : "";
    // A zero fraction is dropped: 1500 gives "1,500" and 1500.5 gives "1,500.50". The sign is
    // judged on the rounded digits, so -0.001 gives "0" and not "-0".
    return fraction == "00" ? sign + grouped : sign + grouped + "." + fraction;
}

void GS::LogOutFormTabrix() {
    // Both stores are emptied along with the copies in memory, because the settings and the
    // credentials are kept apart. The next login then finds no "ULT" and stores its own.
    platform::SettingsStore::instance().deleteAll();
    platform::CredentialStore::instance().clear();
    _userData.Id.clear();
    _userData.Name.clear();
    _userData.EmailId.clear();
    _userData.ProfilePicture.clear();
    _userData.PassWord.clear();
    _userData.Chips = 0;
    AT.clear();
    if (LoadAssetBundle::Inst) LoadAssetBundle::Inst->assetsLoadAfterBundle("login", "Login");
}

void GS::AddRemainingEvent(const Json& envelope) {
    // Room is made before appending, so the list stays within its limit. The oldest event sits at
    // the front, and the order of arrival is kept for the replay.
    if (RemainingEventList.size() >= kMaxRemainingEvents) {
        platform::Log::error("deferred event list full: dropping the oldest event");
        RemainingEventList.erase(RemainingEventList.begin());
    }
    RemainingEventList.push_back(envelope);
}

void GS::ReplayRemainingEvents() {
    // Without the dispatcher the events wait for the next match scene.
    if (!SocketEventReceiver::Inst || !RemainingEventList.is_array()) return;
    // The list is swapped out before the loop because a replayed result can still find no screen
    // and be queued again. Appending to the array being walked would break the iteration; this way
    // such an event waits for the next replay.
    Json events = std::exchange(RemainingEventList, Json::array());
    // The dispatcher is checked again for each event, as handling one may have removed it.
    for (const auto& e : events)
        if (SocketEventReceiver::Inst) SocketEventReceiver::Inst->ReceiveData(e);
}

} // namespace game
