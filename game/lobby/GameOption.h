#pragma once
#include "engine/scene/Behaviour.h"

#include <string>

namespace game {

/// A text tag on the game-option panel, set in scene data ("optionType") and read by nothing.
class GameOption : public engine::Behaviour {
  public:
    std::string type;

    void deserialize(engine::FieldReader& f) override;
};

} // namespace game
