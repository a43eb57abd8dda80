#pragma once

// Private to platform/net sources: gives the Beast-based clients the Asio context behind an
// IoThread. Public headers never include this.

#include "platform/net/IoThread.h"

#include <boost/asio/io_context.hpp>

namespace platform::detail {

struct IoThreadAccess {
    static boost::asio::io_context& context(IoThread& thread);
};

} // namespace platform::detail
