#pragma once
#include "engine/scene/Behaviour.h"
#include "game/core/GameMode.h"
#include "game/core/Json.h"
#include "game/core/TabrixSelectionType.h"
#include "game/multiplayer/ChessUsersData.h"
#include "game/multiplayer/PoolUsersData.h"

#include <string>
#include <vector>

namespace game {

/// The table controller: game type, tier, boot value, seats, rejoin.
/// Declared with the operations other subsystems call; its own issue fills them in.
class TabrixController : public engine::Behaviour {
  public:
    static inline TabrixController* Inst = nullptr;

    /// Tier name of the chosen table; room property "leveltype".
    std::string PoolTableType;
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

    void awake() override;
    void onDestroy() override;

    /// Tier list "BVL" (whole envelope).
    virtual void OnReceiveBootValueForEightBallPool(const Json& envelope);
    /// Seats "PGTI" (whole envelope).
    virtual void SetGameTableInformation(const Json& envelope);
    /// One seat entry of "PJT".
    virtual void SetAndSitPlayerOnTable(const Json& seat);
    /// Rejoin reply "RPOOL" (starts the rejoin sequence).
    virtual void OnRecievdRJT(const Json& data);
};

} // namespace game
