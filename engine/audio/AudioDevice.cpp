/*
 * Counts recorded plays by clip name with a scan of the process-wide list, muted and one-shot
 * plays included.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>

namespace engine {

AudioDevice& AudioDevice::instance() {
    static AudioDevice d;
    return d;
}

std::size_t AudioDevice::count(const std::string& clip) const {
    return static_cast<std::size_t>(
        std::count_if(plays_.begin(), plays_.end(), [&](const Play& p) { return p.clip == clip; }));
}

} // namespace engine
