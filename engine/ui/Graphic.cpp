#include "engine/ui/Graphic.h"

#include "engine/assets/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Graphic::~Graphic() {
    // The event system may hold this object as the current hit.
    if (auto* es = EventSystem::current()) es->forget(&gameObject());
}

RectTransform* Graphic::rectTransform() const {
    return gameObject().getComponent<RectTransform>();
}

void Graphic::deserialize(FieldReader& f) {
    color = f.getColor("color", color);
    raycastTarget = f.getBool("raycastTarget", raycastTarget);
    if (f.has("enabled")) setEnabled(f.getBool("enabled", true));
}

} // namespace engine
