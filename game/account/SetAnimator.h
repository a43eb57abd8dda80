#pragma once
#include "engine/scene/Behaviour.h"

#include <string>
#include <vector>

namespace game {

/// Gives the object's animator the current bundle's controller `AnimatorName` at creation, with
/// the clips named `ClipName` and `AnimationClipList` taken from the bundle in place of the
/// controller's own. Names the bundle lacks are left as they were.
class SetAnimator : public engine::Behaviour {
  public:
    std::string AnimatorName;
    std::string ClipName;
    std::vector<std::string> AnimationClipList;

    void deserialize(engine::FieldReader& f) override;
    void awake() override;
};

} // namespace game
