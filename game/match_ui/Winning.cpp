#include "game/match_ui/Winning.h"

#include "game/account/GS.h"
#include "game/backend/SendRequest.h"
#include "game/rules/GamePlayController.h"
#include "platform/log/Log.h"

namespace game {

void Winning::onEnable() {
    using Reply = BackendReplies::Reply;
    replies_.push_back(BackendReplies::subscribe("WD", "Winning.OnReceiveWinningData",
                                                 [this](const Reply& r) { OnReceiveWinningData(r.data); }));
    replies_.push_back(
        BackendReplies::subscribe("WUL", "Winning.CheckOpponentAndDecideWinner",
                                  [this](const Reply& r) { CheckOpponentAndDecideWinner(r.data); }));
}

void Winning::onDisable() {
    replies_.clear();
}

void Winning::ShareWinningData(int UserIndex) {
    if (GamePlayController::Inst) GamePlayController::Inst->IsWinnerDecided = true;
    const GS* gs = GS::Inst;
    const std::string winner = !gs ? std::string{} : UserIndex == 0 ? gs->_userData.Id : gs->_opponentData.Id;
    if (!SendRequest(&SocketEventManager::WD, winner))
        platform::Log::error("Winning: no backend connection to report the result on");
}

void Winning::SetAndOpenWinningScreen(int UserIndex, float startWaiting, const Json& /*winningUsersData*/) {
    OpenedScreens.push_back({UserIndex, startWaiting});
}

void Winning::OnReceiveWinningData(const Json& /*data*/) {}
void Winning::CheckOpponentAndDecideWinner(const Json& /*data*/) {}

} // namespace game
