#pragma once
#include "apps/desktop/Frame.h"

namespace engine {
class GameObject;
}

namespace desktop {

class LookLibrary;

/// Draws one world object of each kind the world pass collects, through the main camera: collider
/// surfaces (box, mesh), built-in meshes, balls, pocket holes, lines and sprites.
class WorldPainter {
  public:
    WorldPainter(const Frame& frame, LookLibrary& looks);

    void box(engine::GameObject& g);
    void colliderMesh(engine::GameObject& g);
    void builtinMesh(engine::GameObject& g);
    void ball(engine::GameObject& g);
    void hole(engine::GameObject& g);
    void line(engine::GameObject& g);
    void sprite(engine::GameObject& g);

  private:
    const Frame& frame_;
    LookLibrary& looks_;
};

} // namespace desktop
