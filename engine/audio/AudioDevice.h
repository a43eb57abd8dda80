#pragma once
#include <string>
#include <vector>

namespace engine {

/// The sound output. There is none: it keeps a record of what was played, for tests and tools.
class AudioDevice {
  public:
    struct Play {
        std::string object; ///< name of the object whose source played
        std::string clip;
        float volume = 1;
        bool oneShot = false;
        bool muted = false;
        double time = 0; ///< game time of the play
    };

    static AudioDevice& instance();

    void record(Play p) { plays_.push_back(std::move(p)); }
    [[nodiscard]] const std::vector<Play>& plays() const { return plays_; }
    /// How many times a clip was played.
    [[nodiscard]] std::size_t count(const std::string& clip) const;
    void clear() { plays_.clear(); }

  private:
    std::vector<Play> plays_;
};

} // namespace engine
