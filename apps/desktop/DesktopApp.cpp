/*
 * Runs the desktop program: it brings up SDL, the theme, the engine and the first scene, then
 * produces frames as a live window loop, a UI script or a single screenshot. The runDesktop
 * overloads narrow down to one Runner, whose run() sets things up in a fixed order and returns an
 * exit code. In each mode a frame goes from the beforeFrame hook through app.advance() to the
 * scene renderer, the painter and the surface. The window loop and scripts also take SDL events
 * through pumpEvents(), where -1 means go on and other values end the run.
 */
#include "apps/desktop/DesktopApp.h"

#include "apps/desktop/DisplayWatch.h"
#include "apps/desktop/FieldTextMetric.h"
#include "apps/desktop/Painter.h"
#include "apps/desktop/RenderSurface.h"
#include "apps/desktop/SceneRenderer.h"
#include "apps/desktop/SdlClipboard.h"
#include "apps/desktop/SdlInput.h"
#include "apps/desktop/TextCache.h"
#include "apps/desktop/Theme.h"
#include "apps/desktop/UiScriptRunner.h"
#include "engine/app/Application.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/SceneLoader.h"
#include "engine/ui/EventSystem.h"
#include "game/GameTypes.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

namespace desktop {

namespace {

// Game time per step in a screenshot run, so `--after` 2 s becomes 120 steps.
constexpr float kScreenshotStep = 1.0f / 60.0f;
/// A stall longer than this (a debugger, a dragged window) counts as this much game time.
constexpr float kMaxFrameTime = 0.1f;
/// Game seconds between the result and the `--after end` screenshot.
constexpr double kResultSettle = 1.0;

// A variable that is set but empty counts as no display.
bool haveDisplay() {
    auto set = [](const char* v) { return v && *v; };
    return set(std::getenv("DISPLAY")) || set(std::getenv("WAYLAND_DISPLAY"));
}

double seconds(Uint64 ticks) {
    return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}

/// SDL for the lifetime of a run.
struct SdlSession {
    // Stays false when SDL_Init fails, and then the destructor leaves SDL_Quit out.
    bool ok = false;
    explicit SdlSession(bool headless) {
        // Without a display SDL's offscreen driver stands in, so the event loop and timers still work.
        if (headless && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0;
    }
    ~SdlSession() {
        if (ok) SDL_Quit();
    }
};

/// Frame timings for the summary line and the overlay.
struct Timings {
    // The sums give the averages printed at the end; the last* values feed the overlay. Total also
    // covers presenting and the pacing delay, so it is the one that gives the frame rate.
    double sim = 0, draw = 0, total = 0;
    long frames = 0;
    double lastSim = 0, lastDraw = 0, lastTotal = 0;
    void add(double s, double d, double t) {
        sim += s, draw += d, total += t, ++frames;
        lastSim = s, lastDraw = d, lastTotal = t;
    }
};

class Runner {
  public:
    // Options and hooks are kept by reference and the script by pointer, so they must outlive the
    // Runner. A null script means none was given.
    Runner(const Options& o, const FrontEndHooks& h, const UiScript* script)
        : options_(o), hooks_(h), script_(script) {}

    int run() {
        const bool headless = !haveDisplay();
        // A script runs in the window when there is a display, offscreen when there is none.
        const bool offscreen = !options_.screenshot.empty() || (script_ && headless);
        // A screenshot goes offscreen even when there is a display, and a script only when there
        // is none. What reaches this exit is a plain window run without a display.
        if (!offscreen && headless) {
            std::fprintf(stderr, "tabrix: no display (DISPLAY and WAYLAND_DISPLAY are not set); "
                                 "use --screenshot FILE.png to render a frame without one\n");
            return kExitNoDisplay;
        }
        SdlSession sdl(headless);
        if (!sdl.ok) {
            std::fprintf(stderr, "tabrix: cannot start SDL video: %s\n", SDL_GetError());
            return kExitNoDisplay;
        }
        watchDisplayConnection();
        // The renderer's textures go before SDL does (the session ends when run() returns).
        struct DrawingTeardown {
            Runner& r;
            // Runs on each return after this point and when an exception unwinds. Users go before
            // what they use: the scene, then the painter, which was built on the text cache, then
            // the cache, and last the surface with the renderer. Pointers not yet filled are null,
            // and resetting those does nothing.
            ~DrawingTeardown() {
                r.scene_.reset();
                r.painter_.reset();
                r.text_.reset();
                r.surface_.reset();
            }
        } teardown{*this};

        std::string error;
        if (!theme_.load(Theme::defaultPath(), error)) {
            std::fprintf(stderr, "tabrix: %s\n", error.c_str());
            return kExitLoad;
        }

        // Declared after the teardown guard, so the app is destroyed first, while the drawing
        // objects still exist.
        engine::Application app;
        engine::registerEngineTypes();
        game::registerGameTypes(engine::ComponentRegistry::instance());
        engine::EventSystem events(app);
        // The app gets a pointer to a Runner member, which outlives this local app.
        app.input().setClipboard(&clipboard_);
        engine::SceneLoader loader;
        loader.install(app.scenes());

        surface_ = offscreen ? RenderSurface::offscreen(options_.width, options_.height, error)
                             : RenderSurface::window("Tabrix Pool", options_.width, options_.height, error);
        if (!surface_) {
            std::fprintf(stderr, "tabrix: %s\n", error.c_str());
            // A window that cannot open is reported as a missing display, an offscreen surface
            // that cannot be made as a general failure.
            return offscreen ? kExitFailure : kExitNoDisplay;
        }
        // Done before the scene loads, so code that runs during the load already finds the real
        // screen size.
        updateScreenSize(app);

        // This hook returns nothing; what goes wrong in it can still stop the run through
        // setUpMatch below.
        if (hooks_.prepareScene) hooks_.prepareScene(app, options_);
        if (!app.scenes().loadSceneNow(hooks_.sceneName)) {
            // The asset log has already printed each error.
            std::fprintf(stderr, "tabrix: the \"%s\" scene did not load (%zu errors)\n",
                         hooks_.sceneName.c_str(), loader.lastErrors().size());
            return kExitLoad;
        }

        text_ = std::make_unique<TextCache>(surface_->renderer(), theme_.fonts());
        if (text_->usingFallback())
            std::fprintf(stderr,
                         "tabrix: warning: no font could be opened (%s); using the built-in stroke font\n",
                         text_->problem().c_str());
        painter_ = std::make_unique<Painter>(surface_->renderer(), *text_);
        // No later line names this object, but it lives until run() returns and goes before the
        // teardown resets the painter it was built on.
        const FieldTextMetric metric(*painter_);
        scene_ = std::make_unique<SceneRenderer>(theme_);

        if (hooks_.setUpMatch && !hooks_.setUpMatch(app, options_, error)) {
            std::fprintf(stderr, "tabrix: the game could not be set up: %s\n", error.c_str());
            return kExitLoad;
        }
        // A script wins over --screenshot when both are given.
        int code = script_ ? runScript(app) : options_.screenshot.empty() ? loop(app) : screenshot(app);
        app.quit();
        return code;
    }

  private:
    // Only fills in the callbacks; UiScriptRunner decides when each is called. They capture locals
    // by reference, which holds because run() is finished before this method returns.
    int runScript(engine::Application& app) {
        UiScriptRunner runner(*script_, options_.screenshotDir);
        UiScriptRunner::Frame f;
        f.pumpEvents = [&] {
            // The game's own exit ends the script too.
            if (app.quitRequested()) return 1;
            return pumpEvents(app);
        };
        f.advance = [&](float dt) {
            if (paused_) {
                // In the background nothing of the game runs; the clock still goes by.
                SDL_Delay(static_cast<Uint32>(dt * 1000));
                return;
            }
            if (hooks_.beforeFrame) hooks_.beforeFrame(app);
            // The app waits on real servers: its game time must not outrun the clock.
            if (hooks_.screenshotInRealTime) SDL_Delay(static_cast<Uint32>(dt * 1000));
            app.advance(dt);
            input_.syncTextInput(app.input());
        };
        // Goes through the Runner's own setPaused(), so a script's pause and a minimised window
        // share one flag.
        f.setPaused = [&](bool paused) { setPaused(app, paused); };
        f.drop = [&](const std::string& what, std::string& error) {
            if (!hooks_.drop) return error = "this app has no connections to drop", false;
            return hooks_.drop(app, what, error);
        };
        f.draw = [&] {
            scene_->draw(*painter_, app.scenes());
            painter_->endFrame();
            surface_->present();
        };
        // Offscreen nobody watches: only the frames that are shot are drawn.
        f.drawEveryFrame = surface_->sdlWindow() != nullptr;
        f.savePng = [&](const std::string& file, std::string& error) {
            return surface_->savePng(file, error);
        };
        return runner.run(app, input_, f);
    }

    int screenshot(engine::Application& app) {
        // Game time runs as fast as it can: no waiting for the clock.
        const long steps = std::lround(options_.after / kScreenshotStep);
        // With `--after end` the frame is taken a little after the result, once it is on screen.
        const long settle = std::lround(kResultSettle / kScreenshotStep);
        // The step at which the match was first seen to be over, or -1 until then.
        long overAt = -1;
        // With `--after 0` the loop below does not run, and this zero-length step is the only one
        // before the frame is drawn.
        app.advance(0);
        for (long i = 0; i < steps && !app.quitRequested() && !stopRequested(); ++i) {
            if (hooks_.beforeFrame) hooks_.beforeFrame(app);
            // Hooks that talk to real servers ask for this wait, so here game time does follow the
            // clock.
            if (hooks_.screenshotInRealTime) SDL_Delay(static_cast<Uint32>(kScreenshotStep * 1000));
            app.advance(kScreenshotStep);
            if (options_.untilEnd && overAt < 0 && hooks_.matchOver && hooks_.matchOver()) overAt = i;
            // The settle time is 60 steps: a match over at step 300 stops the loop at step 360,
            // unless `--after` runs out first.
            if (overAt >= 0 && i - overAt >= settle) break;
        }
        if (options_.untilEnd && overAt < 0)
            std::fprintf(stderr,
                         "tabrix: the game did not end within %.0f s of game time; taking the frame anyway\n",
                         options_.after);
        scene_->draw(*painter_, app.scenes());
        painter_->endFrame();
        surface_->present();
        std::string error;
        if (!surface_->savePng(options_.screenshot, error)) {
            std::fprintf(stderr, "tabrix: %s\n", error.c_str());
            return kExitWrite;
        }
        std::printf("tabrix: wrote %s (%dx%d, after %.2f s of game time)\n", options_.screenshot.c_str(),
                    painter_->width(), painter_->height(), app.time().time());
        return kExitOk;
    }

    int loop(engine::Application& app) {
        SDL_DisplayMode mode{};
        int hz = 60;
        // A display may report a rate of 0 for unknown; 60 Hz then stands.
        if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) hz = mode.refresh_rate;
        const double period = 1.0 / hz;
        std::fprintf(stderr, "tabrix: %s renderer, %s, %d Hz\n", surface_->rendererName().c_str(),
                     surface_->vsync() ? "vsync" : "paced by timer", hz);
        Uint64 last = SDL_GetPerformanceCounter();
        int code = -1;
        while (code < 0) {
            const Uint64 frameStart = SDL_GetPerformanceCounter();
            code = pumpEvents(app);
            if (code >= 0) break;
            float dt = static_cast<float>(seconds(frameStart - last));
            // Moved on in paused rounds too, so the first frame after a pause does not get the
            // whole pause as its time step.
            last = frameStart;
            // A stall of 3 s therefore moves the game by 0.1 s only.
            dt = std::min(dt, kMaxFrameTime);
            if (paused_) {
                // Minimised: the game waits, as an app in the background does.
                SDL_Delay(static_cast<Uint32>(period * 1000.0));
                continue;
            }
            if (hooks_.beforeFrame) hooks_.beforeFrame(app);
            app.advance(dt);
            input_.syncTextInput(app.input());
            const Uint64 simEnd = SDL_GetPerformanceCounter();
            scene_->draw(*painter_, app.scenes());
            if (overlay_) drawOverlay();
            painter_->endFrame();
            const Uint64 drawEnd = SDL_GetPerformanceCounter();
            surface_->present();
            if (!surface_->vsync()) {
                // No vsync (Xvfb, some drivers): hold the display's rate with a timer instead of spinning.
                double spent = seconds(SDL_GetPerformanceCounter() - frameStart);
                // At 60 Hz a frame may take 16.67 ms; if 6 ms are spent, the delay is 10 ms, the
                // fraction being cut off.
                if (spent < period) SDL_Delay(static_cast<Uint32>((period - spent) * 1000.0));
            }
            // Simulation time starts at frameStart, so it includes event handling and the
            // beforeFrame hook. Drawing time ends before present(), which counts only in the
            // total.
            timings_.add(seconds(simEnd - frameStart), seconds(drawEnd - simEnd),
                         seconds(SDL_GetPerformanceCounter() - frameStart));
            // Asked after presenting, so the frame in which the game decides to quit is still
            // shown.
            if (app.quitRequested()) {
                std::fprintf(stderr, "tabrix: the game asked to quit\n");
                code = kExitOk;
            }
        }
        // A run closed before its first frame has no averages, and this keeps the divisions away
        // from zero.
        if (timings_.frames > 0) {
            const double n = static_cast<double>(timings_.frames);
            std::fprintf(
                stderr, "tabrix: %ld frames, %.1f fps, per frame: simulation %.2f ms, drawing %.2f ms\n",
                timings_.frames, n / timings_.total, 1000 * timings_.sim / n, 1000 * timings_.draw / n);
        }
        return code;
    }

    /// Feeds window events into the engine. Returns an exit code to stop, or -1 to go on.
    int pumpEvents(engine::Application& app) {
        // Comes before the queue, so an interrupt ends the run even when no event arrives or the
        // app is paused.
        if (stopRequested()) return kExitOk;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT:
                std::fprintf(stderr, "tabrix: window closed\n");
                // Returns at once; events still in the queue are not handled.
                return kExitOk;
            case SDL_APP_WILLENTERBACKGROUND:
                setPaused(app, true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                setPaused(app, false);
                break;
            case SDL_WINDOWEVENT:
                // SDL sends this for each change of size, whether the user or the program caused
                // it.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateScreenSize(app);
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) setPaused(app, true);
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) setPaused(app, false);
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    std::fprintf(stderr, "tabrix: window closed\n");
                    return kExitOk;
                }
                break;
            case SDL_KEYDOWN:
                // F1 and F12 act here and are still passed on to the game by the feed() below.
                if (e.key.keysym.sym == SDLK_F1) overlay_ = !overlay_;
                if (e.key.keysym.sym == SDLK_F12) saveShot();
                // Esc ends a text edit first; a script's Esc is the game's.
                if (e.key.keysym.sym == SDLK_ESCAPE && !input_.textInputOn() && !script_) {
                    std::fprintf(stderr, "tabrix: quit with Esc\n");
                    return kExitOk;
                }
                input_.feed(e, app.input());
                break;
            default:
                input_.feed(e, app.input());
                break;
            }
        }
        return -1;
    }

    // A missing hook counts as "do not stop".
    [[nodiscard]] bool stopRequested() const { return hooks_.stopRequested && hooks_.stopRequested(); }

    /// The app goes to the background or comes back: its components hear of it once per change.
    void setPaused(engine::Application& app, bool paused) {
        // One change can be announced twice, for instance by a minimise event and a background
        // event; the second ends here.
        if (paused == paused_) return;
        paused_ = paused;
        std::fprintf(stderr, "tabrix: %s\n", paused ? "in the background" : "back in the foreground");
        app.setPaused(paused);
    }

    void updateScreenSize(engine::Application& app) {
        int ow = options_.width, oh = options_.height;
        // The output size is in pixels while the window size is in screen units, and they differ
        // on high-density displays. A window 800 units wide with 1600 pixels of output gives a
        // scale of 2, which turns mouse positions into pixels.
        SDL_GetRendererOutputSize(surface_->renderer(), &ow, &oh);
        // Without a window both sizes are equal and the scale is 1.
        int ww = ow, wh = oh;
        if (SDL_Window* w = surface_->sdlWindow()) SDL_GetWindowSize(w, &ww, &wh);
        // A window side of 0 would divide by zero, so the scale falls back to 1.
        input_.setMapping(ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1,
                          wh > 0 ? static_cast<float>(oh) / static_cast<float>(wh) : 1, oh);
        app.input().setScreenSize(static_cast<float>(ow), static_cast<float>(oh));
    }

    void saveShot() {
        // Counts from 1 in each run, and a failed save uses up its number too. The file goes to
        // the working directory.
        std::string file = "tabrix-" + std::to_string(++shots_) + ".png", error;
        if (surface_->savePng(file, error))
            std::fprintf(stderr, "tabrix: wrote %s\n", file.c_str());
        else
            std::fprintf(stderr, "tabrix: %s\n", error.c_str());
    }

    // Shows the frame before this one, as the timings are added only after presenting. On the
    // first frame lastTotal is 0 and the rate reads 0.
    void drawOverlay() {
        char line[160];
        std::snprintf(
            line, sizeof line, "%.0f fps   simulation %.2f ms   drawing %.2f ms   %zu objects, %zu widgets",
            timings_.lastTotal > 0 ? 1.0 / timings_.lastTotal : 0.0, 1000 * timings_.lastSim,
            1000 * timings_.lastDraw, scene_->lastStats().worldItems, scene_->lastStats().uiElements);
        engine::Vector2 size = painter_->measureText(line, 14);
        // Leaves 4 pixels beside the text and 3 above and below. Text of 300 by 16 drawn at (8, 7)
        // gets a box from (4, 4) to (312, 26).
        std::vector<engine::Vector2> bg{
            {4, 4}, {12 + size.x, 4}, {12 + size.x, 10 + size.y}, {4, 10 + size.y}};
        // The box goes first so that the text lies on top of it.
        painter_->convex(bg, {0, 0, 0, 0.6f});
        painter_->text(line, {8, 7}, 14, {1, 1, 0.6f, 1});
    }

    const Options& options_;
    const FrontEndHooks& hooks_;
    Theme theme_;
    std::unique_ptr<RenderSurface> surface_;
    std::unique_ptr<TextCache> text_;
    std::unique_ptr<Painter> painter_;
    std::unique_ptr<SceneRenderer> scene_;
    Timings timings_;
    const UiScript* script_;
    SdlInput input_;
    SdlClipboard clipboard_;
    int shots_ = 0;
    bool overlay_ = false;
    bool paused_ = false;
};

} // namespace

int runDesktop(const Options& options, const FrontEndHooks& hooks) {
    // Lives outside the try block because the Runner keeps a pointer to it.
    UiScript script;
    if (!options.script.empty()) {
        std::string error;
        // Loaded before SDL starts, so a bad script ends as a usage error without opening a
        // window.
        if (!UiScript::load(options.script, script, error)) {
            std::fprintf(stderr, "tabrix: %s\n", error.c_str());
            return kExitUsage;
        }
    }
    try {
        Runner r(options, hooks, options.script.empty() ? nullptr : &script);
        // An exception unwinds run() first, so drawing objects and SDL are gone by the time the
        // message is printed.
        return r.run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tabrix: stopped: %s\n", e.what());
        return kExitFailure;
    }
}

int runDesktop(int argc, const char* const* argv,
               const std::function<FrontEndHooks(const Options&)>& choose) {
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) {
        // After a bad command line the usage text goes to stderr with an error code; asked for
        // with help, it goes to stdout with code 0.
        std::fprintf(stderr, "tabrix: %s\n%s", error.c_str(), usageText());
        return kExitUsage;
    }
    if (options.help) {
        std::printf("%s", usageText());
        return kExitOk;
    }
    // Chosen after parsing because the choice may depend on the options. The local copy outlives
    // the run that refers to it.
    const FrontEndHooks hooks = choose(options);
    return runDesktop(options, hooks);
}

int runDesktop(int argc, const char* const* argv, const FrontEndHooks& hooks) {
    // Wraps fixed hooks as a chooser that ignores the options. Capturing by reference is enough,
    // since the call ends before `hooks` does.
    return runDesktop(argc, argv, [&hooks](const Options&) { return hooks; });
}

} // namespace desktop
