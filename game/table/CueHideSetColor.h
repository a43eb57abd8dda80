#pragma once
#include "engine/scene/Behaviour.h"

namespace game {

/// A mask painted in the main camera's background colour, fully opaque, so that whatever lies
/// behind it (the cue swinging past the table) disappears into the background.
class CueHideSetColor : public engine::Behaviour {
  public:
    void start() override;
};

} // namespace game
