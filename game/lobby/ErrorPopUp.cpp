#include "game/lobby/ErrorPopUp.h"

namespace game {

void ErrorPopUp::awake() { Inst = this; }

void ErrorPopUp::onDestroy() {
    if (Inst == this) Inst = nullptr;
}

void ErrorPopUp::ShowErrorMsg(const std::string& /*headerTxt*/, const std::string& /*errorMsg*/) {}
void ErrorPopUp::SetBtnPosition(int /*numOfBtn*/) {}
void ErrorPopUp::CloseErrorPopUp() {}

} // namespace game
