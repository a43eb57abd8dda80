#pragma once
#include "apps/desktop/Frame.h"

#include <cstddef>
#include <vector>

namespace engine {
class Canvas;
class GameObject;
} // namespace engine

namespace desktop {

class LookLibrary;
class ScreenMapping;
class UiPass;

/// The world part of a frame: what the scene graph shows through the main camera, drawn far to
/// near along the camera's view. Surfaces are placed by their nearest point (a cushion's top lies
/// above the bed's), balls by their centre. Pocket holes are what the scene draws with the built-in
/// mesh "hole", where the scene puts them (on the cloth); a ball never sinks below the nearest
/// hole, so a ball dropping into a pocket stays visible over it. World-space canvases take their
/// place in that order; screen canvases are handed on to the UI pass.
class WorldPass {
  public:
    explicit WorldPass(LookLibrary& looks);

    /// Forgets the last frame's objects.
    void clear();
    /// Collects what `root` and its subtree show; screen canvases go to `screenCanvases`.
    void collect(engine::GameObject& root, const ScreenMapping& view,
                 std::vector<engine::Canvas*>& screenCanvases);
    /// Draws what was collected, world canvases through `ui`; returns how many objects it drew.
    std::size_t draw(const Frame& frame, UiPass& ui);

  private:
    enum class Kind { Box, Mesh, Ball, Hole, BuiltinMesh, Line, Sprite, WorldCanvas };
    struct Item {
        float depth;
        Kind kind;
        engine::GameObject* object;
    };

    void collectOwn(engine::GameObject& g, const ScreenMapping& view);

    LookLibrary& looks_;
    std::vector<Item> items_;
};

} // namespace desktop
