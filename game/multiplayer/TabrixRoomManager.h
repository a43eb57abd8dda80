#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Event.h"
#include "engine/scene/Singleton.h"
#include "game/core/BackendReplies.h"
#include "game/multiplayer/RoomEvents.h"
#include "platform/json/Json.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class RoomClient;
class RoomValue;
struct RoomIdentity;
struct RoomInfo;
struct RoomActor;
enum class RoomDisconnectCause;
} // namespace platform

namespace game {

/// The room-service connection, the match events and the turn hand-over.
///
/// Connects with the player's identity, finds or creates the two-player room of the chosen table,
/// exchanges the hello and ready signals, raises the numbered match events and routes the other
/// client's to their subscribers (RoomEvents). Everything runs on the main thread: the room
/// client's callbacks arrive through the application's main-thread queue, the hello and ready
/// check runs every frame.
///
/// Where it lives:
/// - TabrixRoomManager.cpp: creation, enabling and destruction; the room client and its callbacks.
/// - TabrixRoomManagerConnection.cpp: connection, finding or creating the room, hello and ready,
///   the start sequence, the opponent leaving, disconnection and the clean-ups.
/// - TabrixRoomManagerTurn.cpp: the turn hand-over and the cue ball in hand.
/// - TabrixRoomManagerEvents.cpp: the event senders, the record of raised events, and the
///   checks and routing of received events (what this component itself does on them included).
class TabrixRoomManager : public engine::Singleton<TabrixRoomManager> {
  public:
    /// One match event this client raised: its one-byte code, the sender's name and the payload
    /// as plain JSON (null when it has none; vectors as [x, y, z], rotations as [x, y, z, w]).
    struct RoomEvent {
        std::uint8_t code = 0;
        std::string name;
        platform::Json payload;
    };

    /// What became of a received match event.
    enum class EventOutcome {
        Acted,        ///< its receiver ran (or it needs none, as event 20)
        NotInMaster,  ///< dropped: not connected to the master server
        WrongRole,    ///< for the other role (watcher only / shooter only)
        WrongPayload, ///< the payload is not of the code's kind
        NoReceiver,   ///< no component acts on it here (none exists, or it is disabled)
        NotHandled,   ///< a code nobody acts on (11, 23) or an unknown one
    };
    /// One received event and what became of it.
    struct ReceivedEvent {
        std::uint8_t code = 0;
        EventOutcome outcome = EventOutcome::NotHandled;
    };

    // --- Room settings of a created room.
    static constexpr const char* kGameVersion = "0.1";
    static constexpr int kMaxPlayers = 2;
    static constexpr int kPlayerTtlMs = 120000;
    static constexpr int kEmptyRoomTtlMs = 0;
    /// "tableId" is drawn from [kTableIdMin, kTableIdEnd).
    static constexpr int kTableIdMin = 100000000;
    static constexpr int kTableIdEnd = 999999999;

    // --- State (in this order; start values as written).
    /// The opponent's hello: backend user id (nothing reads it) and display name.
    std::string receivedUserId;
    std::string receivedUserName;
    /// This client has sent its hello in the current room.
    bool isMyIdSharedWithOtherUser = false;
    /// This client created the current room.
    bool IsRoomOwner = false;
    /// Connected to the master server; match events are dropped while false.
    bool inMaster = false;
    /// The start of the game in this room has been handled.
    bool startedGame = false;
    /// This client sent its ready signal; the opponent's arrived.
    bool imReady = false;
    bool isOpponentReady = false;
    /// An opponent is present in the room.
    bool IsfoundPlayer = false;
    /// This client holds the turn (the shooter).
    bool isServer = false;
    /// Created and never filled.
    std::vector<platform::Json> BallMovementArrayList;
    /// The shooter struck and has not yet sent its final table.
    bool dataSent = false;
    /// As `inMaster`, for reporting.
    bool isConnectedToMaster = false;
    /// Room/table id to rejoin after a reconnection.
    std::string RoomRoomId;
    /// This client's match scene runs; the opponent's does (event 19).
    bool IamInPlaying = false;
    bool OpponentInPlaying = false;
    /// Result of the last connection attempt.
    bool isConnecting = false;
    /// The opponent has left the room at least once.
    bool opponentDisconnected = false;
    /// The opponent is away (left and not yet resumed).
    bool WhenOpponentLeft = false;
    /// "WUL" has been sent for the current absence.
    bool UserLeftSend = false;

    /// The latest events raised, oldest first (also those raised outside a room, which go
    /// nowhere); the oldest are dropped beyond `kSentEventsKept`, so a long match (a snapshot
    /// every 16 physics steps) does not grow it without end.
    static constexpr std::size_t kSentEventsKept = 512;
    std::deque<RoomEvent> SentEvents;
    /// Payload bytes (as JSON text) of every event raised into a room so far.
    std::size_t RaisedPayloadBytes = 0;
    /// Raised for every match event received, after it was acted on or refused.
    engine::Event<const ReceivedEvent&> OnEventReceived;

    TabrixRoomManager();
    ~TabrixRoomManager() override;

    void onAwake() override;
    /// Subscribes to its own room events and to the watcher's rest report "BALLSTABLE".
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onDestroyed() override;
    void onApplicationQuit() override;
    /// In a match ("Pool" or "Chess") only: going to the background stores "APP_PAUSE" "T" and
    /// closes the backend socket (its reconnection signs in anew and finds the table); coming back
    /// stores "F", so that sign-in rejoins the table.
    void onApplicationPause(bool paused) override;

    // --- Connection and room.
    /// Connects with the player's identity unless connected already; `isConnecting` tells whether
    /// the attempt could start. The room service knows the player by display name only.
    void ConectRoomServerUsingUserData(const std::string& userId, const std::string& userName);
    /// With a network, connects with the player's name and stops its own repetition.
    void CheckConectionAndConnectToMaster();
    /// Preloader with "Loading...", then JoinRoomAndStartGame.
    void StartRandomGame();
    /// Joins a random room of the chosen table, or connects first when not connected.
    void JoinRoomAndStartGame();
    /// Leaves the current room for good (no inactive place kept).
    void LeaveCurrentRoom();
    /// Matchmaking cancelled: leaves the room and forgets the seats.
    void ClearCurrentCreatedRoom();
    /// The match is over or abandoned (cash match only): leaves the room and resets the match.
    void ClearCurrentRoomData();
    void DisconnectFormRoomServer();

    // --- Rejoin after a reconnection.
    /// Seconds before the first rejoin attempt and between attempts while there is no network.
    static constexpr float kRejoinFirstDelay = 1.0f;
    static constexpr float kRejoinPeriod = 2.0f;
    /// Keeps `tableId` as the room to go back to and tries to rejoin it until the network allows.
    void ReConnectPlaying(const std::string& tableId);
    /// With a network: reconnects to the room service and rejoins the last room, once.
    void CheckAndReconnectRoom();
    /// Raised once the opponent who came back has this client's table and turn: shared when the
    /// table was at rest, or the turn result of the shot that was under way.
    static inline engine::Event<> OnOpponentReturned;
    /// Every state field back to its start value except `inMaster` and `UserLeftSend`.
    void ResetVariables();
    /// Starts the match scene once both sides are ready, waiting at most one frame for that.
    void WaitAndStartGame();
    /// Loads the match scene "Pool" from the bundle "pool".
    void startGameScene();
    /// Unless in practice: marks this client ready and raises event 1.
    void StartGame();

    /// Connected to the master server right now (the service client's own view).
    [[nodiscard]] bool IsConnectedToRoomService() const;
    /// In the service's default lobby (ready to search).
    [[nodiscard]] bool IsInLobby() const;
    /// The current room, or null.
    [[nodiscard]] const platform::RoomInfo* currentRoom() const;
    /// The identity every connection attempt uses for a player of this display name.
    [[nodiscard]] static platform::RoomIdentity AuthValues(const std::string& userName);

    // --- Turn hand-over.
    /// The watcher's replay came to rest ("BALLSTABLE"): acted on by the shooter only.
    void OnOpponentBallStopedEventRecieved(const platform::Json& data);
    /// The watcher's table is at rest: decide the turn.
    void OnOpponentBallStoped();
    /// This client takes the turn; `isCueBallMovable` gives it the cue ball in hand.
    void SetMyTurn(bool isCueBallMovable);
    /// The opponent takes the turn.
    void SetOpponentTurn(bool isCueBallMovable);
    /// Offers the cue ball in hand to the player whose turn begins (online only).
    void SetBallMovable(bool isBallMovable);
    /// Waits, then shows the ball-in-hand notice.
    engine::Sequence ManageBallInHandInstruction(float waitTime);

    // --- Match events (codes of the room protocol).
    /// 2: the sender keeps or takes the turn (cash only).
    void TellOponentSetMyTurn(bool isCueBallMovable);
    /// 3: the sender passes the turn (cash only).
    void TellOponentSetYourTurn(bool isCueBallMovable);
    /// 4: the shooter's aim changed.
    void TellOpponentForStickRotation(engine::Quaternion rotation);
    /// 5: a snapshot of the moving balls, 3 vectors per ball (cash only).
    void TellOpponentUpdatedBallValues(const std::vector<engine::Vector3>& snapshot);
    /// 7: the shooter drags the cue ball in hand.
    void TellOpponentForBallDrag(engine::Vector3 position);
    /// 8: the shooter pulls the stick.
    void TellOpponentForPullStick(engine::Vector3 stickLocalPos, float value);
    /// 9: the stick placed on a pull line (not used by this client).
    void TellOpponentForPullTableStick(engine::Vector3 start, engine::Vector3 end, float value);
    /// 10: the watcher's balls came to rest (cash only).
    void TellOpponentBallStoped();
    /// 11: the shooter struck the cue ball (cash only).
    void TellOpponentShotTaken();
    /// 12, 13: the shooter let go of / picked up the cue ball in hand.
    void TellOpponentForBallDragEnd();
    void TellOpponentForBallDragBegin();
    /// 14: the shooter touched the stick.
    void TellOpponentForMouseDownOnStick();
    /// 15: the shooter's pot decided the groups.
    void TellOpponentForDecideBall(int ballNum);
    /// 16: the shooter lifted the finger after aiming.
    void TellOpponentForUpdatedStickPositionOnMouseUp();
    /// 17, 18: cue ball in hand (not used by this client).
    void TellOpponentToSetBallOnHand();
    void TellOpponentForCueBallMoveble();
    /// 19: this client's match scene runs (again).
    void TellOpponentThatIamInPlaying();
    /// 20: the turn ring's time (not used by this client).
    void TellOpponentForTimerAnim(float timer);
    /// 21: this client rejoined and resumed.
    void TellOpponentThatResumePlayingAfterReconnecting();
    /// 22: the shooter touched the table to aim.
    void CheckOpponetStickPosAndUpdate();
    /// 23: the cue ball in hand was set on the cloth.
    void TellOpponentToSetBallOnBase();

    /// The last event recorded with `code`, or null.
    [[nodiscard]] const RoomEvent* lastEvent(std::uint8_t code) const;

  private:
    class Listener;
    friend class Listener;

    platform::RoomClient& client();
    /// Raises `C` with its arguments (of the code's payload kind) to the other player.
    template <RoomCode C, class... A> void raise(A&&... args) {
        static_assert(kRoomEvent<C>.name[0] != '\0', "no operation of this client raises this code");
        send(C, RoomPayload::Args{std::in_place_index<RoomPayload::indexOf<kRoomEvent<C>.payload>>,
                                  std::forward<A>(args)...});
    }
    void send(RoomCode code, const RoomPayload::Args& args);
    void grantTurn(bool mine, bool isCueBallMovable);
    void helloAndReady();
    void createGameRoom();
    void forgetRoomHandshake();
    engine::Sequence waitAndStartGame();

    // Service callbacks.
    void OnConnectedToMaster();
    void OnJoinRandomFailed();
    void OnCreateRoomFailed(const std::string& message);
    void OnCreatedRoom();
    void OnJoinedRoom(const platform::RoomInfo& room);
    void OnPlayerLeftRoom(const platform::RoomActor& actor, bool inactive);
    void OnDisconnected(platform::RoomDisconnectCause cause);
    void OnRejoinFailed(const std::string& message);
    /// The opponent's match scene runs again (event 19 after the first turn).
    void OpponentReturned();
    /// Once no shot is under way: the table and the turn to the returned opponent.
    void shareTableWithReturnedOpponent();
    bool shareWithReturned_ = false;
    int turnsAtReturn_ = 0;
    void OnEvent(std::uint8_t code, const platform::RoomValue& value);
    EventOutcome dispatch(std::uint8_t code, const platform::RoomValue& value);
    /// What this component does on received events, as the subscriber of those codes.
    void subscribeOwnEvents();

    std::unique_ptr<Listener> listener_;
    std::vector<RoomSubscription> ownEvents_;
    std::unique_ptr<platform::RoomClient> client_;
    BackendReplies::Subscription ballStableReply_;
};

} // namespace game
