/*
 * Plays a parsed script against the running application, frame by frame, and writes a JSON line
 * for a finished or failed step. The main loop asks the current step to act; while that is not
 * done, it pumps events, advances one fixed time step and looks at the armed catches. Clicks and
 * keys go through the SDL event queue, so they take effect only when a later pump delivers them,
 * and such steps keep a phase between frames. A shared reason string holds the latest cause for
 * not being done and becomes the error text if the step fails or times out.
 */
#include "apps/desktop/UiScriptRunner.h"

#include "apps/desktop/ScriptStates.h"
#include "apps/desktop/SdlInput.h"
#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <sstream>
#include <vector>

namespace desktop {

using engine::GameObject;
using Kind = UiScriptStep::Kind;

namespace {

// What act() returns: kGoing asks for another frame and another call, the other two end the step.
enum : int { kGoing = -1, kDone = 0, kFailed = 1 };

// Without a current event system the list is empty, so lookups find no object and no text counts
// as shown.
std::vector<GameObject*> roots(engine::Application&) {
    auto* events = engine::EventSystem::current();
    return events ? events->rootObjects() : std::vector<GameObject*>{};
}

// An empty path gives no parts and a trailing slash adds none: "A/B/" gives A and B. A leading
// slash gives an empty first part, which then has to match a root's name.
std::vector<std::string> split(const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream ss(path);
    for (std::string p; std::getline(ss, p, '/');)
        parts.push_back(p);
    return parts;
}

/// The object below `g` along `parts[i..]`; children of one name are tried in order.
GameObject* walk(GameObject* g, const std::vector<std::string>& parts, std::size_t i) {
    // Needs i < parts.size(); resolve() starts at 0 with at least two parts.
    if (g->isDestroyed() || g->name() != parts[i]) return nullptr;
    if (i + 1 == parts.size()) return g;
    // A dead end returns null and the next child is tried. For Menu/Row/Ok with two children named
    // Row, the second is searched when the first holds no Ok.
    for (std::size_t c = 0; c < g->childCount(); ++c)
        if (GameObject* hit = walk(g->child(c), parts, i + 1)) return hit;
    return nullptr;
}

// Depth first, parent before children. `found` is shared by all calls of a search, so the first
// match stops the rest, including the roots still to come.
void byName(GameObject* g, const std::string& name, bool wantShown, GameObject*& found) {
    if (found || g->isDestroyed()) return;
    if (g->name() == name && (!wantShown || UiScriptRunner::shown(*g))) {
        found = g;
        return;
    }
    for (std::size_t c = 0; c < g->childCount() && !found; ++c)
        byName(g->child(c), name, wantShown, found);
}

// An inactive object ends the search of its whole subtree. The match is a substring, so "Start" is
// found in "Start game", and shown() adds the checks on the ancestors.
bool showsText(GameObject* g, const std::string& text) {
    if (g->isDestroyed() || !g->activeSelf()) return false;
    if (auto* t = g->getComponent<engine::Text>();
        t && t->enabled() && t->text().find(text) != std::string::npos && UiScriptRunner::shown(*g))
        return true;
    for (std::size_t c = 0; c < g->childCount(); ++c)
        if (showsText(g->child(c), text)) return true;
    return false;
}

// A ray often hits a child, such as the label in a button, so the target counts as hit when it is
// the object itself or one of its ancestors. A null hit gives false.
bool isWithin(const GameObject* hit, const GameObject* target) {
    for (const GameObject* p = hit; p; p = p->parent())
        if (p == target) return true;
    return false;
}

// SDL copies the event into its queue, so callers may pass a local one.
void push(SDL_Event& e) {
    SDL_PushEvent(&e);
}

// `at` is in window coordinates, as SDL reports the mouse; callers convert from screen coordinates
// with toWindow() first.
void pushMouse(Uint32 type, SDL_Point at) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = at.x;
        e.motion.y = at.y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = at.x;
        e.button.y = at.y;
    }
    push(e);
}

// Press and release are queued together, so one pump can deliver both.
void pushKey(engine::Key key, bool shift, bool ctrl) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = SdlInput::keycodeOf(key);
        e.key.keysym.mod = static_cast<Uint16>((shift ? KMOD_LSHIFT : 0) | (ctrl ? KMOD_LCTRL : 0));
        push(e);
    }
}

/// Text as SDL delivers it: pieces that fit its event, cut between characters.
void pushText(const std::string& text) {
    // One byte less than the event's array, so the zero from memset still ends the string after a
    // full piece.
    constexpr std::size_t kMax = sizeof(SDL_TextInputEvent::text) - 1;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t n = std::min(kMax, text.size() - at);
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back until the
        // next piece starts on a first byte. With room for 31 bytes, 30 ASCII letters and a
        // two-byte character make 32 bytes: n goes from 31 to 30, and the pieces are 30 and 2
        // bytes long.
        while (n > 0 && at + n < text.size() && (static_cast<unsigned char>(text[at + n]) & 0xC0) == 0x80)
            --n;
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = SDL_TEXTINPUT;
        std::memcpy(e.text.text, text.data() + at, n);
        push(e);
        at += n;
    }
}

// Lets a script name either the field itself or an object that holds it.
engine::InputField* fieldOf(GameObject* g) {
    if (auto* f = g->getComponent<engine::InputField>()) return f;
    return g->getComponentInChildren<engine::InputField>();
}

} // namespace

UiScriptRunner::UiScriptRunner(const UiScript& script, std::filesystem::path shotDir, std::FILE* out)
    : script_(script), shotDir_(std::move(shotDir)), out_(out) {}

// Looks at the object and all its ancestors, since a zero scale or a hidden animator higher up
// also removes what is below.
bool UiScriptRunner::shown(const GameObject& g) {
    if (g.isDestroyed() || !g.activeInHierarchy()) return false;
    for (const GameObject* p = &g; p; p = p->parent()) {
        const auto s = p->transform().localScale();
        if (s.x == 0 || s.y == 0) return false;
        // The front end draws nothing under an animator resting in its "Hidden" state.
        if (auto* a = p->getComponent<engine::Animator>(); a && a->enabled() && a->currentState() == "Hidden")
            return false;
    }
    return true;
}

// A single name is searched for at any depth, while a longer path must start at a root and name
// each level.
GameObject* UiScriptRunner::resolve(engine::Application& app, const std::string& path) {
    const auto parts = split(path);
    if (parts.empty()) return nullptr;
    if (parts.size() == 1) {
        GameObject* found = nullptr;
        // Shown objects go first, so a hidden namesake earlier in the tree does not win. The
        // second pass changes nothing once one is found; it lets callers tell "not shown" from
        // "not there".
        for (GameObject* r : roots(app))
            byName(r, path, true, found);
        for (GameObject* r : roots(app))
            byName(r, path, false, found);
        return found;
    }
    for (GameObject* r : roots(app))
        if (GameObject* g = walk(r, parts, 0)) return g;
    return nullptr;
}

// On success the target point is set for the mouse events. On failure only the reason is set, and
// the caller may try again in a later frame.
bool UiScriptRunner::clickable(engine::Application& app, GameObject* g, const std::string& path) {
    if (!g) return why_ = "there is no object \"" + path + "\"", false;
    if (!shown(*g)) return why_ = "\"" + path + "\" is not shown", false;
    auto* rt = g->getComponent<engine::RectTransform>();
    if (!rt) return why_ = "\"" + path + "\" is not a UI element", false;
    engine::Canvas* canvas = engine::Canvas::of(*g);
    const engine::Camera* cam = canvas ? canvas->rootCanvas()->eventCamera() : nullptr;
    engine::Vector2 centre{};
    // A quarter of each corner adds up to the mean: x values 100, 100, 300 and 300 give 25 + 25 +
    // 75 + 75 = 200.
    for (const auto& c : rt->worldCorners())
        centre = centre + engine::RectTransform::worldToScreenPoint(cam, c) * 0.25f;
    const float w = app.input().screenWidth(), h = app.input().screenHeight();
    // The far edges are outside: on a screen 800 wide, x = 800 is already off.
    if (centre.x < 0 || centre.y < 0 || centre.x >= w || centre.y >= h)
        return why_ = "\"" + path + "\" lies off the screen", false;
    auto* events = engine::EventSystem::current();
    GameObject* hit = events ? events->raycast(centre).object : nullptr;
    if (!isWithin(hit, g)) {
        why_ =
            "\"" + path + "\" is " + (hit ? "covered by \"" + hit->name() + "\"" : "not under the pointer");
        return false;
    }
    targetX_ = centre.x;
    targetY_ = centre.y;
    return true;
}

int UiScriptRunner::act(engine::Application& app, const SdlInput& mapping, const UiScriptStep& s,
                        const Frame& frame) {
    // The target of the last successful clickable(). The release uses it unchanged, so it lands
    // where the press did even if the element has moved since.
    const SDL_Point at = mapping.toWindow({targetX_, targetY_});
    switch (s.kind) {
    case Kind::Click:
    case Kind::Type:
        if (phase_ == 0) {
            // Not a failure yet: the element may still appear or be uncovered, so the step tries
            // again until run() times it out with this reason.
            if (!clickable(app, resolve(app, s.path), s.path)) return kGoing;
            const SDL_Point p = mapping.toWindow({targetX_, targetY_});
            pushMouse(SDL_MOUSEMOTION, p);
            pushMouse(SDL_MOUSEBUTTONDOWN, p);
            phase_ = 1;
            return kGoing;
        }
        // The release waits for the next call, so a pump and a frame pass between press and
        // release.
        if (phase_ == 1) {
            pushMouse(SDL_MOUSEBUTTONUP, at);
            phase_ = 2;
            return kGoing;
        }
        // A click ends one frame after the release. Typing goes on to check the focus, and ends
        // one frame after its text was queued.
        if (s.kind == Kind::Click || phase_ == 3) return kDone;
        {
            GameObject* g = resolve(app, s.path);
            engine::InputField* field = g ? fieldOf(g) : nullptr;
            if (!field) return why_ = "\"" + s.path + "\" has no input field", kFailed;
            if (!field->isFocused()) return why_ = "\"" + s.path + "\" did not take the focus", kFailed;
        }
        // What was there goes: the field ends up holding the text (as far as it takes it).
        pushKey(engine::Key::A, false, true);
        pushText(s.text);
        phase_ = 3;
        return kGoing;
    case Kind::Key:
        // The key was queued in the previous call, and one pump has delivered it since.
        if (phase_ == 1) return kDone;
        pushKey(s.key, s.shift, s.ctrl);
        phase_ = 1;
        return kGoing;
    case Kind::WaitScene:
    case Kind::WaitText:
    case Kind::WaitObject:
    case Kind::WaitState:
        return holds(app, s.kind, s) ? kDone : kGoing;
    case Kind::Catch:
        // Keeps a pointer into script_.steps, so that list must not change during a run. The step
        // itself is done at once and the script moves on.
        armed_.push_back({&s, 0.0, false});
        return kDone;
    case Kind::Seconds:
        // The slack absorbs rounding in the summed frame times: a sum of 0.9999999999999999 counts
        // as 1 and costs no extra frame.
        return elapsed_ + 1e-9 >= s.seconds ? kDone : kGoing;
    case Kind::Drop:
        if (!frame.drop) return why_ = "this program cannot drop a connection", kFailed;
        if (!frame.drop(s.path, why_)) return kFailed;
        return kDone;
    case Kind::Pause: {
        if (!frame.setPaused) return why_ = "this program cannot be paused", kFailed;
        // The steady clock is not affected by changes to the system time.
        const auto now = std::chrono::steady_clock::now();
        if (phase_ == 0) {
            frame.setPaused(true);
            pausedAt_ = now;
            phase_ = 1;
            return kGoing;
        }
        if (std::chrono::duration<double>(now - pausedAt_).count() < s.seconds) return kGoing;
        frame.setPaused(false);
        return kDone;
    }
    case Kind::Shot:
        return saveShot(s.path, frame) ? kDone : kFailed;
    }
    return kFailed;
}

// The kind is passed separately because a catch keeps its condition in `on` while its own kind is
// Catch. A miss leaves its reason in why_.
bool UiScriptRunner::holds(engine::Application& app, Kind kind, const UiScriptStep& s) {
    switch (kind) {
    case Kind::WaitScene: {
        const std::string now = app.scenes().activeSceneName();
        if (now == s.path) return true;
        why_ = "the scene is \"" + now + "\", not \"" + s.path + "\"";
        return false;
    }
    case Kind::WaitText:
        for (GameObject* r : roots(app))
            if (showsText(r, s.text)) return true;
        why_ = "no text shown holds \"" + s.text + "\"";
        return false;
    case Kind::WaitObject: {
        GameObject* g = resolve(app, s.path);
        // An object that does not exist counts as not shown, so a wait for "shown": false also
        // ends when the object is gone.
        if ((g && shown(*g)) == s.shown) return true;
        why_ = "\"" + s.path + "\" is " + (s.shown ? (g ? "not shown" : "not there") : "still shown");
        return false;
    }
    case Kind::WaitState:
        if (ScriptStates::holds(s.path)) return true;
        why_ = "the match is not in the state \"" + s.path + "\"";
        return false;
    default:
        return false;
    }
}

bool UiScriptRunner::saveShot(const std::string& name, const Frame& frame) {
    std::error_code ec;
    // The error code form does not throw; whether the shot worked is decided by savePng alone.
    if (!shotDir_.empty()) std::filesystem::create_directories(shotDir_, ec);
    const std::string file = (shotDir_.empty() ? std::filesystem::path(name) : shotDir_ / name).string();
    // When frames are not drawn as they advance, one is drawn now so that the picture shows the
    // current state.
    if (!frame.drawEveryFrame) frame.draw();
    return frame.savePng(file, why_);
}

// Runs after each advanced frame, whatever step is current, and leaves why_ as it found it.
void UiScriptRunner::watch(engine::Application& app, const Frame& frame, float dt) {
    for (Armed& a : armed_) {
        if (a.taken) continue;
        const std::string why = why_; // a catch's own misses say nothing about the running step
        if (!holds(app, a.step->on, *a.step)) {
            // The hold must be unbroken: one miss starts the count again from 0.
            a.held = 0;
            why_ = why;
            continue;
        }
        a.held += dt;
        // With frames of 0.02 s and a hold of 0.05 s, the sums are 0.02, 0.04 and 0.06, so the
        // third frame in a row takes the shot. A hold of 0 takes it on the first.
        if (a.held + 1e-9 < a.step->holdFor) {
            why_ = why;
            continue;
        }
        // Set before saving, so a failed save is noted once and not tried again in later frames.
        a.taken = true;
        const bool saved = saveShot(a.step->shotFile, frame);
        note(*a.step, saved ? "caught" : "not saved: " + why_);
        why_ = why;
    }
}

// run() calls this on each of its ways out, so a catch that was armed but not taken still leaves a
// line.
void UiScriptRunner::reportUncaught() {
    for (const Armed& a : armed_)
        if (!a.taken) note(*a.step, "the moment did not come");
}

void UiScriptRunner::note(const UiScriptStep& s, const std::string& what) {
    nlohmann::ordered_json line;
    // The step number comes from the position in the list, so `s` must be an element of
    // script_.steps and not a copy.
    line["step"] = static_cast<std::size_t>(&s - script_.steps.data()) + 1;
    line["catch"] = s.shotFile;
    // Notes are true even for a missed moment: a catch does not change the script's result.
    line["ok"] = true;
    line["note"] = what;
    // Names and reasons may hold invalid UTF-8, on which dump() throws by default; here such bytes
    // are replaced.
    std::fprintf(out_, "%s\n", line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    std::fflush(out_);
}

void UiScriptRunner::report(std::size_t n, bool ok, const std::string& why) {
    nlohmann::ordered_json line;
    line["step"] = n;
    line["ok"] = ok;
    if (!ok) line["error"] = why;
    std::fprintf(out_, "%s\n", line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    std::fflush(out_);
}

// Returns 0 when all steps are done, 1 on a failure or timeout, or the program's own nonzero code
// if it stopped early.
int UiScriptRunner::run(engine::Application& app, const SdlInput& mapping, const Frame& frame) {
    auto step = [&](float dt) {
        frame.advance(dt);
        if (frame.drawEveryFrame) frame.draw();
    };
    // One frame of zero length before the first step, so that step does not act on a program that
    // has not advanced yet.
    step(0);
    for (std::size_t i = 0; i < script_.steps.size(); ++i) {
        const UiScriptStep& s = script_.steps[i];
        phase_ = 0;
        elapsed_ = 0;
        why_.clear();
        for (;;) {
            // Comes before the time check and the frame, so a step whose condition already holds
            // ends without using a frame, and no catch is looked at for it.
            const int r = act(app, mapping, s, frame);
            if (r == kDone) break;
            if (r == kFailed) {
                report(i + 1, false, why_);
                reportUncaught();
                return 1;
            }
            const bool wait = s.kind == Kind::WaitScene || s.kind == Kind::WaitText ||
                              s.kind == Kind::WaitObject || s.kind == Kind::WaitState;
            const double limit = wait ? s.within : kStepTimeout;
            // A pause runs no game time; its own seconds are on the wall clock.
            if (s.kind != Kind::Seconds && s.kind != Kind::Pause && elapsed_ >= limit) {
                char within[32];
                std::snprintf(within, sizeof within, "%g", limit);
                report(i + 1, false, std::string("not done within ") + within + " s of game time: " + why_);
                reportUncaught();
                return 1;
            }
            // A negative code means go on. Events queued by act() are delivered here, ahead of the
            // frame that reacts to them.
            if (const int code = frame.pumpEvents(); code >= 0) {
                report(i + 1, false, "the program stopped before the step was done");
                reportUncaught();
                // A normal exit with code 0 still counts as a failure, because the script did not
                // reach its end.
                return code == 0 ? 1 : code;
            }
            step(kStep);
            elapsed_ += kStep;
            watch(app, frame, kStep);
        }
        report(i + 1, true, {});
    }
    reportUncaught();
    return 0;
}

} // namespace desktop
