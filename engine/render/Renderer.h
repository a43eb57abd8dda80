#pragma once
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace engine {

/// Draw state of a 3D object. Materials are kept by name; the front end resolves them from the bundle.
class Renderer : public Component {
  public:
    bool enabled = true;
    /// The first material's name ("" when none).
    [[nodiscard]] std::string materialName() const {
        return materials.empty() ? std::string{} : materials.front();
    }
    void setMaterial(std::string name);
    std::vector<std::string> materials;
    /// Shader of the (instanced) material, by name ("Sprites/Default").
    std::string shaderName;
    /// Colour of the (instanced) material.
    Color color = Color::white();
    bool castShadows = true;
    bool receiveShadows = true;
    int sortingOrder = 0;

    /// Enabled and on an active object.
    [[nodiscard]] bool isVisible() const;

    void deserialize(FieldReader& f) override;

  protected:
    Renderer() = default;
};

} // namespace engine
