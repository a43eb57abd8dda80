#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Singleton.h"
#include "game/account/UserData.h"
#include "game/core/BackendReplies.h"
#include "platform/json/Json.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Scene;
} // namespace engine
namespace platform {
class HttpClient;
}

namespace game {

/// The state every screen shares: the player's and the opponent's records, the device identity
/// the login requests carry, the running table, and events kept for screens not loaded yet.
class GS : public engine::Singleton<GS> {
  public:
    UserData _userData;
    UserData _opponentData;
    /// The signed-in player's user id and name, and the opponent's id; empty without the state.
    [[nodiscard]] static std::string ownId() { return Inst ? Inst->_userData.Id : std::string{}; }
    [[nodiscard]] static std::string ownName() { return Inst ? Inst->_userData.Name : std::string{}; }
    [[nodiscard]] static std::string opponentId() { return Inst ? Inst->_opponentData.Id : std::string{}; }
    std::string DEVICE_Id;
    std::string OS_Info;
    std::string DEVICE_Info;
    std::string DEVICE_Type;
    /// Facebook access token of the last Facebook login; memory only.
    std::string AT;
    bool isCanRejoin = false;
    std::string CurrentPoolPlayingTableId;
    std::string RFCCode;
    bool IsUserProfileLoadedOnMatchMaking = false;
    bool ISOpponentProfileLoadedOnMAtchMaking = false;
    /// Backend events kept for a screen that did not exist yet (whole envelopes, arrival order).
    platform::Json RemainingEventList = platform::Json::array();

    /// Most events kept; the oldest is dropped beyond this so a flood cannot grow memory.
    static constexpr std::size_t kMaxRemainingEvents = 32;
    /// Picture downloads tried before giving up (the image stays as it was).
    static constexpr int kMaxPictureAttempts = 5;

    GS();
    ~GS() override;

    void onAwake() override;
    /// Takes the login reply "SP", the chips "UC" and the picture "UPAV", and keeps a result "WD"
    /// that arrives before the result screen.
    void onEnable() override;
    void onDisable() override;

    /// "ios" on an iPhone, "android" everywhere else.
    void SetDeviceType();
    /// Scales `obj` from its current scale to (1, 1, 1) over 0.2 s, easing in and out (sine).
    void OpenPopup(engine::GameObject* obj);
    /// "x", "y", "z" of `data` by the reading rule; the zero vector if any is missing or unreadable.
    [[nodiscard]] static engine::Vector3 GetVectorOfJson(const platform::Json& data);
    /// "rotx", "roty", "rotz" of `data`, as GetVectorOfJson.
    [[nodiscard]] static engine::Vector3 GetRotationVector(const platform::Json& data);
    /// Loads a profile picture (a URL when `isOnline`, else a local file) for the image object
    /// `icon`, and records whose picture it is by the object's name.
    void LoadIMG(const std::string& url, bool isOnline, engine::GameObject* icon);
    /// Opens the share sheet with `msg` followed by `URL`.
    void Share(const std::string& msg, const std::string& URL);
    /// An amount with Indian digit grouping: "1234567" -> "12,34,567", "1234.5" -> "1,234.50".
    /// Text that is not a number comes back unchanged.
    [[nodiscard]] static std::string GetIndianFormat(std::string_view INR);
    /// Signs out: every stored key and credential deleted, the record cleared, login scene loaded.
    void LogOutFormTabrix();

    /// Keeps an envelope for later (a result that arrived before its screen).
    void AddRemainingEvent(const platform::Json& envelope);
    /// Hands every kept event to the response dispatcher in arrival order, leaving the list empty
    /// (without the dispatcher the list is kept). The match scene calls this when it starts.
    void ReplayRemainingEvents();
    /// Forgets every kept event (a new room was joined).
    void ClearRemainingEvents() { RemainingEventList = platform::Json::array(); }

  private:
    BackendReplies::Result takeLoginReply(const BackendReplies::Reply& reply);
    BackendReplies::Result takePicture(const BackendReplies::Reply& reply);

    engine::Sequence pictureLoad(std::string url, std::string source, std::string iconName);
    engine::Sequence scaleIn(engine::Scene* scene, std::string path);
    void applyPicture(const std::string& url, const std::string& iconName);

    std::unique_ptr<platform::HttpClient> http_;
    std::vector<BackendReplies::Subscription> replies_;
};

} // namespace game
