/*
 * Sends error lines to a replaceable sink kept in a function-local static; it starts empty, and
 * while it is empty lines go to stderr.
 */
#include "engine/assets/AssetLog.h"

#include <cstdio>

namespace engine {

namespace {
AssetLog::Sink& sink() {
    static AssetLog::Sink s;
    return s;
}
} // namespace

void AssetLog::error(const std::string& line) {
    if (sink())
        sink()(line);
    else
        std::fprintf(stderr, "[error] %s\n", line.c_str());
}

AssetLog::Sink AssetLog::setSink(Sink s) {
    Sink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

} // namespace engine
