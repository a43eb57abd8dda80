/*
 * Reads and answers for the draw state that mesh and sprite renderers share.
 */
#include "engine/render/Renderer.h"

#include "engine/assets/FieldReader.h"
#include "engine/scene/GameObject.h"

namespace engine {

// Only the first slot changes: {a, b} set to c becomes {c, b}, and an empty list gains one entry.
void Renderer::setMaterial(std::string name) {
    if (materials.empty())
        materials.push_back(std::move(name));
    else
        materials.front() = std::move(name);
}

bool Renderer::isVisible() const {
    return enabled && gameObject().activeInHierarchy();
}

void Renderer::deserialize(FieldReader& f) {
    enabled = f.getBool("enabled", enabled);
    if (f.has("materials")) materials = f.getStringList("materials");
    // Read after the list, so that a single material replaces the list's first entry instead of
    // being overwritten by it.
    if (f.has("material")) setMaterial(f.getString("material"));
    shaderName = f.getString("shader", shaderName);
    color = f.getColor("color", color);
    castShadows = f.getBool("castShadows", castShadows);
    receiveShadows = f.getBool("receiveShadows", receiveShadows);
    sortingOrder = f.getInt("sortingOrder", sortingOrder);
}

} // namespace engine
