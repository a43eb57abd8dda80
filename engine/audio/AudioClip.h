#pragma once
#include <string>

namespace engine {

/// A sound by name and its length in seconds.
struct AudioClip {
    std::string name;
    float length = 0;
    [[nodiscard]] bool empty() const { return name.empty(); }
};

} // namespace engine
