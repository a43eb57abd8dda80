/*
 * Reaches the transform through the owner, which is null until a GameObject attaches the
 * component.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"

namespace engine {

Transform& Component::transform() const {
    return owner_->transform();
}

} // namespace engine
