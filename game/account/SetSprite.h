#pragma once
#include "engine/scene/Behaviour.h"

#include <string>

namespace game {

/// Binds the object's sprite renderer to the current bundle's sprite `oname` on its first frame;
/// with no bundle, or no such sprite, the renderer stays empty.
class SetSprite : public engine::Behaviour {
  public:
    std::string oname;
    void deserialize(engine::FieldReader& f) override;
    void start() override;
};

} // namespace game
