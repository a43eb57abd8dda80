/*
 * Feeds hand-made SDL events to the adapter and reads them back through the engine's input, with
 * no window involved. An event passes through feed, whose return value tells whether the engine
 * took it, and is then visible between beginFrame and endFrame. Text depends on one more step: the
 * engine states that it wants text, and syncTextInput passes that on.
 */
#ifdef TABRIX_DESKTOP_TESTS
// SDL's window events as the engine's input sees them.
#include "apps/desktop/SdlInput.h"
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <cstring>

namespace fetest {
namespace {

// SDL_Event is a union, so the whole of it is zeroed; fields a test leaves unset then read as 0
// and not as stack garbage.
SDL_Event event(Uint32 type) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    return e;
}

TEST(SdlInput, PointerWheelKeysAndTextReachTheEngine) {
    desktop::SdlInput sdl;
    // With scale 2 and height 720, the click at (100, 60) becomes x = 200 and y = 720 - 120 = 600,
    // and toWindow has to undo exactly that.
    engine::Input in;
    // A high-density window: 640 x 360 window units over 1280 x 720 output pixels.
    sdl.setMapping(2, 2, 720);
    SDL_Event down = event(SDL_MOUSEBUTTONDOWN);
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 100;
    down.button.y = 60;
    EXPECT_TRUE(sdl.feed(down, in));
    SDL_Event right = down;
    right.button.button = SDL_BUTTON_RIGHT;
    EXPECT_FALSE(sdl.feed(right, in)) << "only the left button is the finger";
    in.beginFrame();
    EXPECT_TRUE(in.pointerWentDown());
    EXPECT_FLOAT_EQ(in.pointerPosition().x, 200);
    EXPECT_FLOAT_EQ(in.pointerPosition().y, 600) << "origin bottom-left, in output pixels";
    const SDL_Point back = sdl.toWindow(in.pointerPosition());
    EXPECT_EQ(back.x, 100);
    EXPECT_EQ(back.y, 60);
    in.endFrame();

    SDL_Event wheel = event(SDL_MOUSEWHEEL);
    wheel.wheel.y = 2;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    EXPECT_TRUE(sdl.feed(wheel, in));

    SDL_Event key = event(SDL_KEYDOWN);
    key.key.keysym.sym = SDLK_LEFT;
    // One right-hand and one left-hand modifier, to show that the side does not matter.
    key.key.keysym.mod = KMOD_RSHIFT | KMOD_LCTRL;
    EXPECT_TRUE(sdl.feed(key, in));
    SDL_Event f5 = event(SDL_KEYDOWN);
    f5.key.keysym.sym = SDLK_F5;
    EXPECT_FALSE(sdl.feed(f5, in)) << "keys the UI does not use stay with the program";

    SDL_Event text = event(SDL_TEXTINPUT);
    // A digit and an accented letter of two UTF-8 bytes, so a cut in the middle of a character
    // would show.
    std::strcpy(text.text.text, "9\xc3\xa9");
    EXPECT_FALSE(sdl.feed(text, in)) << "no field wants text yet";
    in.setTextInputWanted(true);
    sdl.syncTextInput(in);
    EXPECT_TRUE(sdl.textInputOn());
    EXPECT_TRUE(sdl.feed(text, in));
    in.beginFrame();
    EXPECT_FLOAT_EQ(in.scrollDelta().y, -2) << "a flipped wheel is turned back";
    // The arrow key and the accepted text, in feeding order; F5 and the first, refused text have
    // left nothing behind.
    ASSERT_EQ(in.keyboardEvents().size(), 2u);
    EXPECT_EQ(in.keyboardEvents()[0].key, engine::Key::Left);
    EXPECT_TRUE(in.keyboardEvents()[0].shift && in.keyboardEvents()[0].ctrl);
    EXPECT_TRUE(in.keyboardEvents()[1].isText);
    EXPECT_EQ(in.keyboardEvents()[1].text, "9\xc3\xa9");
    in.endFrame();
    EXPECT_TRUE(in.keyboardEvents().empty()) << "keys last one frame";
    in.setTextInputWanted(false);
    sdl.syncTextInput(in);
    EXPECT_FALSE(sdl.textInputOn());

    for (engine::Key k : {engine::Key::Enter, engine::Key::Tab, engine::Key::Home, engine::Key::V})
        EXPECT_EQ(desktop::SdlInput::keyOf(desktop::SdlInput::keycodeOf(k)), k) << engine::keyName(k);
}

} // namespace
} // namespace fetest
#endif
