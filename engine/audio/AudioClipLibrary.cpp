/*
 * Keeps clip lengths by name in one process-wide map and makes AudioClip values from them on
 * request.
 */
#include "engine/audio/AudioClipLibrary.h"

#include <cmath>

namespace engine {

AudioClipLibrary& AudioClipLibrary::instance() {
    static AudioClipLibrary lib;
    return lib;
}

void AudioClipLibrary::define(const std::string& name, float length) {
    // The negated comparison also rejects NaN, which a plain `length < 0` would let through.
    if (name.empty() || !(length >= 0) || std::isinf(length)) return;
    lengths_[name] = length;
}

AudioClip AudioClipLibrary::get(const std::string& name) const {
    if (name.empty()) return {};
    auto it = lengths_.find(name);
    return {name, it == lengths_.end() ? defaultLength : it->second};
}

} // namespace engine
