#pragma once
// The real "Pool" scene drawn offscreen by the front end, with no display, its game components
// running as in the program; the clock moves only when a test advances it.
#include "apps/desktop/Painter.h"
#include "apps/desktop/RenderSurface.h"
#include "apps/desktop/SceneRenderer.h"
#include "apps/desktop/TextCache.h"
#include "apps/desktop/Theme.h"
#include "engine/app/Application.h"
#include "engine/assets/SceneLoader.h"
#include "engine/math/Color.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fetest {

inline constexpr int kWidth = 1280, kHeight = 720;

/// An 8-bit RGBA pixel.
struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

/// Whether `p` is within `tol` (0..255) of colour `c` on every channel.
[[nodiscard]] bool near(Rgba p, engine::Color c, int tol = 14);
[[nodiscard]] std::string describe(Rgba p);

class FrontEndFixture : public ::testing::Test {
  public:
    /// Pixels per world unit of the main camera.
    [[nodiscard]] float pixelsPerUnit() const;

  protected:
    void SetUp() override;
    void TearDown() override;
    /// The scene loaded and the frame size; a fixture for another screen names its own.
    [[nodiscard]] virtual std::string sceneName() const { return "Pool"; }
    [[nodiscard]] virtual std::pair<int, int> frameSize() const { return {kWidth, kHeight}; }

    /// Draws a frame and keeps its pixels.
    void render();
    /// Pixel of the last frame (x right, y down from the top-left); transparent when outside.
    [[nodiscard]] Rgba at(engine::Vector2 px) const;
    [[nodiscard]] Rgba at(float x, float y) const { return at({x, y}); }
    /// Where a world point lands on the frame.
    [[nodiscard]] engine::Vector2 pixelOf(engine::Vector3 world) const;
    /// Puts a scene object at a world position (no physics step runs, so it stays).
    void moveTo(const std::string& name, engine::Vector3 world);
    [[nodiscard]] engine::GameObject& object(const std::string& name) const;

    engine::Application app_;
    engine::SceneLoader loader_;
    desktop::Theme theme_;
    std::unique_ptr<desktop::RenderSurface> surface_;
    std::unique_ptr<desktop::TextCache> text_;
    std::unique_ptr<desktop::Painter> painter_;
    std::unique_ptr<desktop::SceneRenderer> renderer_;
    std::vector<std::uint8_t> pixels_;
    int frameW_ = 0, frameH_ = 0;
};

} // namespace fetest
