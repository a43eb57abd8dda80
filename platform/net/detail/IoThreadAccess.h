#pragma once

// Private to platform/net sources: gives the Beast-based clients the Asio context behind an
// IoThread. Public headers never include this.

#include "platform/net/IoThread.h"

#include <boost/asio/io_context.hpp>

#include <memory>

namespace platform::detail {

struct IoThreadAccess {
    static boost::asio::io_context& context(IoThread& thread);
    /// A handle that does not own `thread`, for the state a client keeps on the I/O thread: the
    /// last owner must let go on the owner's thread, which then joins the I/O thread, never on the
    /// I/O thread itself. Valid while any handler runs (the owner joins before it lets go).
    static std::shared_ptr<IoThread> borrow(IoThread& thread);
};

} // namespace platform::detail
