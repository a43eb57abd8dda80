#pragma once
#include "engine/audio/AudioClip.h"

#include <map>
#include <string>

namespace engine {

/// Known clips and their lengths (the asset layer fills it from the bundles). A clip that was never
/// defined gets the default length, so that it still ends.
class AudioClipLibrary {
  public:
    static AudioClipLibrary& instance();

    void define(const std::string& name, float length);
    /// The clip by name; an unknown name gets `defaultLength`; "" gives an empty clip.
    [[nodiscard]] AudioClip get(const std::string& name) const;
    [[nodiscard]] bool has(const std::string& name) const { return lengths_.count(name) != 0; }
    void clear() { lengths_.clear(); }

    float defaultLength = 1;

  private:
    std::map<std::string, float> lengths_;
};

} // namespace engine
