#pragma once

namespace desktop {

/// Exit code when the display connection is lost.
inline constexpr int kExitDisplayLost = 3;

/// With the X11 video driver, a lost X connection ends the program with a clear message and
/// kExitDisplayLost instead of Xlib's terse exit. Call after SDL's video started; other drivers: no-op.
void watchDisplayConnection();

} // namespace desktop
