#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "game/core/Json.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

/// The room-service connection, the match events and the turn hand-over.
/// Until the room connection exists the senders only record what they were asked to raise; the
/// turn hand-over itself runs locally, so a practice table (which needs no room) plays its turns.
class TabrixRoomManager : public engine::Behaviour {
  public:
    static inline TabrixRoomManager* Inst = nullptr;

    /// One match event this client asked to raise: its one-byte code, the sender's name and the
    /// payload (null when it has none).
    struct RoomEvent {
        std::uint8_t code = 0;
        std::string name;
        Json payload;
    };

    bool IsRoomOwner = false;
    /// This client holds the turn (the shooter).
    bool isServer = false;
    bool WhenOpponentLeft = false;
    /// The shooter struck and has not yet sent its final table.
    bool dataSent = false;
    /// Every event asked for, oldest first (nothing leaves this client without a room).
    std::vector<RoomEvent> SentEvents;
    /// Room clean-ups asked for (the match ended or was left).
    int ClearCurrentRoomDataCalls = 0;

    void awake() override;
    void onDestroy() override;

    /// The watcher's replay came to rest ("BALLSTABLE"): acted on by the shooter only.
    virtual void OnOpponentBallStopedEventRecieved(const Json& data);
    /// The watcher's table is at rest: decide the turn.
    virtual void OnOpponentBallStoped();
    /// Connects to the room service.
    virtual void ConectRoomServerUsingUserData(const std::string& name);
    /// The match is over or abandoned: leave the room and forget it.
    virtual void ClearCurrentRoomData();

    // --- Turn hand-over.
    /// This client takes the turn; `isCueBallMovable` gives it the cue ball in hand.
    virtual void SetMyTurn(bool isCueBallMovable);
    /// The opponent takes the turn.
    virtual void SetOpponentTurn(bool isCueBallMovable);
    /// Offers the cue ball in hand to the player whose turn begins (online only).
    void SetBallMovable(bool isBallMovable);
    /// Waits, then shows the ball-in-hand notice.
    engine::Sequence ManageBallInHandInstruction(float waitTime);

    // --- Match events (codes of the room protocol).
    /// 2: the sender keeps or takes the turn.
    virtual void TellOponentSetMyTurn(bool isCueBallMovable);
    /// 3: the sender passes the turn.
    virtual void TellOponentSetYourTurn(bool isCueBallMovable);
    /// 4: the shooter's aim changed.
    void TellOpponentForStickRotation(engine::Quaternion rotation);
    /// 7: the shooter drags the cue ball in hand.
    void TellOpponentForBallDrag(engine::Vector3 position);
    /// 8: the shooter pulls the stick.
    void TellOpponentForPullStick(engine::Vector3 stickLocalPos, float value);
    /// 10: the watcher's balls came to rest.
    void TellOpponentBallStoped();
    /// 11: the shooter struck the cue ball.
    void TellOpponentShotTaken();
    /// 12, 13: the shooter let go of / picked up the cue ball in hand.
    void TellOpponentForBallDragEnd();
    void TellOpponentForBallDragBegin();
    /// 14: the shooter touched the stick.
    void TellOpponentForMouseDownOnStick();
    /// 15: the shooter's pot decided the groups.
    virtual void TellOpponentForDecideBall(int ballNum);
    /// 16: the shooter lifted the finger after aiming.
    void TellOpponentForUpdatedStickPositionOnMouseUp();
    /// 22: the shooter touched the table to aim.
    void CheckOpponetStickPosAndUpdate();
    /// 23: the cue ball in hand was set on the cloth.
    void TellOpponentToSetBallOnBase();

    /// The last event recorded with `code`, or null.
    [[nodiscard]] const RoomEvent* lastEvent(std::uint8_t code) const;

  private:
    void raise(std::uint8_t code, const char* name, Json payload = nullptr);
    void grantTurn(bool mine, bool isCueBallMovable);
};

} // namespace game
