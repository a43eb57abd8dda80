#include "game/match_ui/Winning.h"

namespace game {

void Winning::awake() { Inst = this; }

void Winning::onDestroy() {
    if (Inst == this) Inst = nullptr;
}

void Winning::OnReceiveWinningData(const Json& /*data*/) {}
void Winning::CheckOpponentAndDecideWinner(const Json& /*data*/) {}

} // namespace game
