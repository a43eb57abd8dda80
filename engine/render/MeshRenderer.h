#pragma once
#include "engine/render/Renderer.h"

namespace engine {

/// Draws a mesh by name with its materials.
class MeshRenderer : public Renderer {
  public:
    std::string meshName;
    void deserialize(FieldReader& f) override;
};

} // namespace engine
