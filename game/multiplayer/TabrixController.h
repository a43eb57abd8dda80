#pragma once
#include "engine/scene/Singleton.h"
#include "engine/time/Sequence.h"
#include "game/core/BackendReplies.h"
#include "game/core/GameMode.h"
#include "game/core/TabrixSelectionType.h"
#include "game/multiplayer/ChessUsersData.h"
#include "game/multiplayer/PoolUsersData.h"
#include "platform/json/Json.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

/// The table controller: game type, tier, boot value, seats, rejoin.
/// Lives from login to the end of the app; reached through `Inst`.
class TabrixController : public engine::Singleton<TabrixController> {
  public:
    /// Tier name of the chosen table; room property "leveltype".
    std::string PoolTableType;
    /// Entries of the last tier-list reply "BVL" (each {"leveltype", "prize", "fee"}).
    platform::Json bootValueList = platform::Json::array();
    /// Seats of the current table (matchmaking and the rejoin reply fill it).
    std::vector<PoolUsersData> _PoolUsersData;
    /// Seats of a chess table: never filled here, emptied with the pool seats.
    std::vector<ChessUsersData> _ChessUserData;
    /// "8ballpool" or "9ballpool" as chosen in the lobby; room property "pooltype".
    std::string CurrentGameType;
    bool IsFromRJT = false;
    bool isOpponentFind = false;
    bool isUserAlowed = false;
    bool isOpponentAlowed = false;
    double CurrentPlaingBootValue = 0;
    TabrixSelectionType _tabrixSelectionType = TabrixSelectionType::EightBallPool;
    /// The kind of match. A table controller that was never told otherwise seats an online game;
    /// a screen without one runs on its own (tools, tests) and plays practice.
    GameMode _gameMode = GameMode::Cash;
    /// The player's turn was given to this client and its shot not taken yet; the stick controls
    /// of an online match refuse input otherwise.
    bool IsMyTurnSet = false;

    /// Takes the tier list "BVL", the seats "PGTI" and "PJT", the rejoin reply "RPOOL", and the table
    /// reports "TURNPASS" of a rejoined match while no replication manager is loaded.
    void onEnable() override;
    void onDisable() override;

    /// The kind of match now: the controller's, or practice without one (tools, tests: the table
    /// runs on its own).
    [[nodiscard]] static GameMode currentMode() { return Inst ? Inst->_gameMode : GameMode::Practice; }
    /// Nine-ball is chosen (otherwise eight-ball).
    [[nodiscard]] static bool playsNineBall() {
        return Inst && Inst->_tabrixSelectionType == TabrixSelectionType::NineBallPool;
    }

    /// Name of the rejoin sequence, and its wait before the reply is taken in.
    static constexpr const char* kRejoinSequence = "OnRecievdRJT";
    static constexpr float kRejoinDelay = 2.0f;

    /// Asks the backend for the tier list "BVL" (eight-ball and nine-ball alike).
    void RequestBootValueForEightBallPool();
    /// Tier list "BVL" (whole envelope): keeps "data"."category", opens the game options and
    /// brings up the game selection scene.
    void OnReceiveBootValueForEightBallPool(const platform::Json& envelope);
    /// Seats "PGTI" (whole envelope): seats every non-empty entry of "data"."pi" in order.
    void SetGameTableInformation(const platform::Json& envelope);
    /// One seat entry of "PJT": shown to matchmaking, not kept in `_PoolUsersData`.
    void SetAndSitPlayerOnTable(const platform::Json& seat);
    /// Appends every seat of data."pi" to `_PoolUsersData`, in order. A reply with any seat that
    /// does not read appends nothing; returns whether it was taken.
    bool SetPlayingUserData(const platform::Json& data);
    /// Rejoin reply "RPOOL" ("data" object): after `kRejoinDelay` takes the reply into the
    /// reconnection state and heads back to the room.
    void OnRecievdRJT(const platform::Json& data);
    /// Clears the three seat flags.
    void ResetVariable();
    /// Loads the match scene "Pool" from the bundle "pool".
    void OnFindOponentUser();
    /// Name of the active scene ("" without an app).
    [[nodiscard]] std::string GetCurrenScene() const;

    /// Reads one seat entry {"name", "uid", "image", "chips", "si"}; on failure `why` says which
    /// field failed.
    [[nodiscard]] static std::optional<PoolUsersData> ReadSeat(const platform::Json& seat, std::string& why);

  private:
    engine::Sequence rejoinAfterDelay(platform::Json data);
    void takeRejoinReply(const platform::Json& data);
    std::vector<BackendReplies::Subscription> replies_;
};

} // namespace game
