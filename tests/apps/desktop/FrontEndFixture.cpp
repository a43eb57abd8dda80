/*
 * Brings one scene up offscreen, draws it on demand and hands its pixels to the tests. SetUp loads
 * the theme and the scene before it makes the surface, the text cache and the painter. render then
 * draws, ends the frame and copies the pixels out, and at reads only that copy, so a test that
 * moves an object must render again before it samples.
 */
#ifdef TABRIX_DESKTOP_TESTS
#include "FrontEndFixture.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineTypes.h"
#include "engine/input/Camera.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/GameTypes.h"

#include <cmath>

namespace fetest {

// Each colour channel is scaled from 0..1 to 0..255 and rounded, so 0.5 becomes 128 and a
// tolerance of 14 accepts 114 to 142. Alpha is not compared.
bool near(Rgba p, engine::Color c, int tol) {
    auto ch = [](float v) { return static_cast<int>(std::lround(v * 255)); };
    return std::abs(p.r - ch(c.r)) <= tol && std::abs(p.g - ch(c.g)) <= tol && std::abs(p.b - ch(c.b)) <= tol;
}

std::string describe(Rgba p) {
    return "rgb(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

void FrontEndFixture::SetUp() {
    engine::registerEngineTypes();
    // The game's own components, as in the program.
    game::registerGameTypes(engine::ComponentRegistry::instance());
    std::string error;
    ASSERT_TRUE(theme_.load(desktop::Theme::defaultPath(), error)) << error;
    const auto [w, h] = frameSize();
    app_.input().setScreenSize(w, h);
    loader_.install(app_.scenes());
    ASSERT_TRUE(app_.scenes().loadSceneNow(sceneName()));
    app_.advance(0);
    surface_ = desktop::RenderSurface::offscreen(w, h, error);
    ASSERT_TRUE(surface_) << error;
    // The text cache and the painter both work on the surface's renderer, so the surface has to
    // exist first and outlive them.
    text_ = std::make_unique<desktop::TextCache>(surface_->renderer(), theme_.fonts());
    painter_ = std::make_unique<desktop::Painter>(surface_->renderer(), *text_);
    renderer_ = std::make_unique<desktop::SceneRenderer>(theme_);
}

void FrontEndFixture::TearDown() {
    engine::AssetBundle::setCurrent(nullptr);
}

void FrontEndFixture::render() {
    renderer_->draw(*painter_, app_.scenes());
    painter_->endFrame();
    std::string error;
    ASSERT_TRUE(surface_->readPixels(pixels_, frameW_, frameH_, error)) << error;
}

Rgba FrontEndFixture::at(engine::Vector2 px) const {
    int x = static_cast<int>(std::floor(px.x)), y = static_cast<int>(std::floor(px.y));
    // Until the first render the frame is 0 by 0, so any position counts as outside. Rounding down
    // first turns -0.5 into -1, which is refused, instead of into column 0.
    if (x < 0 || y < 0 || x >= frameW_ || y >= frameH_) return {};
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(frameW_) +
                                      static_cast<std::size_t>(x)) *
                                     4];
    return {p[0], p[1], p[2], p[3]};
}

engine::Vector2 FrontEndFixture::pixelOf(engine::Vector3 world) const {
    auto p = desktop::SceneRenderer::worldToPixel(world, *painter_);
    EXPECT_TRUE(p.has_value()) << "no main camera";
    return p.value_or(engine::Vector2{});
}

float FrontEndFixture::pixelsPerUnit() const {
    return static_cast<float>(kHeight) / (2.0f * engine::Camera::main()->viewHalfHeight());
}

engine::GameObject& FrontEndFixture::object(const std::string& name) const {
    // Throwing ends the test with the missing name in the message, so callers can use the
    // reference unchecked.
    engine::GameObject* g = app_.find(name);
    if (!g) throw std::runtime_error("the Pool scene has no \"" + name + "\"");
    return *g;
}

void FrontEndFixture::moveTo(const std::string& name, engine::Vector3 world) {
    object(name).transform().setPosition(world);
}

} // namespace fetest
#endif
