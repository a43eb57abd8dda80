#pragma once

namespace desktop {

class LookPainter;
class Painter;
class ScreenMapping;

/// What the passes of one frame draw with.
struct Frame {
    Painter& painter;
    const ScreenMapping& view;
    LookPainter& shapes;
};

} // namespace desktop
