// Frame time of the desktop front end with 16 balls moving on the real Pool scene, offscreen on
// SDL's software renderer (the slowest path a player meets, and the one Xvfb uses): the simulation
// part (one 1/60 s frame with its physics steps) and the drawing part (scene graph to pixels).

#include "apps/desktop/Painter.h"
#include "apps/desktop/RenderSurface.h"
#include "apps/desktop/SceneRenderer.h"
#include "apps/desktop/TextCache.h"
#include "apps/desktop/Theme.h"
#include "engine/app/Application.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/SceneLoader.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/GameTypes.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kBallY = 6.0f;
// Inside the cushions, away from the pockets.
constexpr float kMinX = -7.9f, kMaxX = 8.6f, kMinZ = -4.8f, kMaxZ = 2.8f;

/// The Pool scene with its 16 balls kept moving: a ball that slows down is struck again, a ball
/// that left the table (pocket, rail) is put back on it.
class MovingTable {
  public:
    /// `windowed`: draw into a real window (needs a display) instead of an offscreen target.
    MovingTable(int w, int h, bool windowed) {
        engine::registerEngineTypes();
        // The game's own scripts run, as in the program: cushion mirrors, pots and the rail included.
        game::registerGameTypes(engine::ComponentRegistry::instance());
        std::string error;
        if (!theme_.load(desktop::Theme::defaultPath(), error)) throw std::runtime_error(error);
        app_.input().setScreenSize(static_cast<float>(w), static_cast<float>(h));
        loader_.install(app_.scenes());
        if (!app_.scenes().loadSceneNow("Pool")) throw std::runtime_error("the Pool scene did not load");
        surface_ = windowed ? desktop::RenderSurface::window("bench_frontend", w, h, error)
                            : desktop::RenderSurface::offscreen(w, h, error);
        if (!surface_) throw std::runtime_error(error);
        text_ = std::make_unique<desktop::TextCache>(surface_->renderer(), theme_.fonts());
        painter_ = std::make_unique<desktop::Painter>(surface_->renderer(), *text_);
        renderer_ = std::make_unique<desktop::SceneRenderer>(theme_);
        if (engine::GameObject* balls = app_.find("Balls"))
            for (std::size_t i = 0; i < balls->childCount() && i < 15; ++i)
                if (auto* rb = balls->child(i)->getComponent<engine::Rigidbody>()) bodies_.push_back(rb);
        if (engine::GameObject* cue = app_.find("CueBall"))
            if (auto* rb = cue->getComponent<engine::Rigidbody>()) bodies_.push_back(rb);
        if (bodies_.size() != 16) throw std::runtime_error("the Pool scene does not hold 16 balls");
        app_.advance(0);
        keepMoving();
    }
    ~MovingTable() { engine::AssetBundle::setCurrent(nullptr); }

    void keepMoving() {
        std::uniform_real_distribution<float> angle(0, 6.2831853f), speed(3, 9), x(kMinX, kMaxX),
            z(kMinZ, kMaxZ);
        moving_ = 0;
        for (auto* rb : bodies_) {
            engine::Vector3 p = rb->position();
            if (p.y < kBallY - 0.1f || p.x < kMinX - 0.5f || p.x > kMaxX + 0.5f || p.z < kMinZ - 0.5f ||
                p.z > kMaxZ + 0.5f) {
                rb->setPosition({x(rng_), kBallY, z(rng_)});
                rb->setVelocity({});
            }
            engine::Vector3 v = rb->velocity();
            if (std::sqrt(v.x * v.x + v.z * v.z) < 1.5f) {
                float a = angle(rng_), s = speed(rng_);
                rb->setVelocity({std::cos(a) * s, 0, std::sin(a) * s});
            } else {
                ++moving_;
            }
        }
    }

    void simulate() { app_.advance(kFrame); }
    void draw() {
        renderer_->draw(*painter_, app_.scenes());
        painter_->endFrame();
        surface_->present(); // the software renderer rasterises when its queue is flushed
    }
    [[nodiscard]] int moving() const { return moving_; }
    [[nodiscard]] std::string rendererName() const { return surface_->rendererName(); }
    [[nodiscard]] std::size_t triangles() const { return painter_->trianglesThisFrame(); }

  private:
    engine::Application app_;
    engine::SceneLoader loader_;
    desktop::Theme theme_;
    std::unique_ptr<desktop::RenderSurface> surface_;
    std::unique_ptr<desktop::TextCache> text_;
    std::unique_ptr<desktop::Painter> painter_;
    std::unique_ptr<desktop::SceneRenderer> renderer_;
    std::vector<engine::Rigidbody*> bodies_;
    std::mt19937 rng_{20240601u};
    int moving_ = 0;
};

void runFrames(benchmark::State& state, MovingTable& table) {
    using Clock = std::chrono::steady_clock;
    double sim = 0, draw = 0, moving = 0;
    for (auto _ : state) {
        table.keepMoving();
        auto t0 = Clock::now();
        table.simulate();
        auto t1 = Clock::now();
        table.draw();
        auto t2 = Clock::now();
        sim += std::chrono::duration<double, std::milli>(t1 - t0).count();
        draw += std::chrono::duration<double, std::milli>(t2 - t1).count();
        moving += table.moving();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["sim_ms"] = sim / n;
    state.counters["draw_ms"] = draw / n;
    state.counters["moving_balls"] = moving / n;
    state.counters["triangles"] = static_cast<double>(table.triangles());
    state.SetLabel(table.rendererName());
}

void BM_FrameWith16MovingBalls(benchmark::State& state) {
    MovingTable table(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false);
    runFrames(state, table);
}
BENCHMARK(BM_FrameWith16MovingBalls)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

/// The same in a window with whatever renderer SDL picks (Xvfb: DISPLAY=:99), presented without vsync.
void BM_WindowFrameWith16MovingBalls(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no DISPLAY: start Xvfb and set DISPLAY to measure a window");
        return;
    }
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    {
        MovingTable table(1280, 720, true);
        runFrames(state, table);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_WindowFrameWith16MovingBalls)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
