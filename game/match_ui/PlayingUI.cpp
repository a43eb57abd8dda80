#include "game/match_ui/PlayingUI.h"

#include "engine/assets/FieldReader.h"
#include "engine/scene/GameObject.h"

namespace game {

void PlayingUI::awake() { Inst = this; }

void PlayingUI::onDestroy() {
    if (Inst == this) Inst = nullptr;
}

void PlayingUI::deserialize(engine::FieldReader& f) { f.ref("CueAdjuster", CueAdjuster); }

void PlayingUI::OpenCueAdjuster(engine::Vector3 scale) {
    if (CueAdjuster) CueAdjuster->transform().setLocalScale(scale);
}

bool PlayingUI::IsCueAdjusterOpen() const {
    return CueAdjuster && !(CueAdjuster->transform().localScale() == engine::Vector3::zero());
}

} // namespace game
