#pragma once

#include <functional>

namespace platform {

/// Hands a piece of work to the thread that owns the caller's callbacks (the app's main thread).
/// Network clients call it from their I/O thread; it must be thread-safe and must not run the
/// work inline unless the owner thread is the I/O thread itself.
using PostFn = std::function<void(std::function<void()>)>;

} // namespace platform
