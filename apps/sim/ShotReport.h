#pragma once
// Collects what one shot did from the match's own state. The rules empty their per-shot lists when
// they judge the shot, so the collector looks at them after every frame of the shot and keeps what
// it saw.
#include "ShotDriver.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace sim {

class ShotReport {
  public:
    /// Starts a shot: forgets what the last shot did. Footer texts shown since the last line stay:
    /// they belong to this shot's line.
    void begin(int shotNumber);
    /// Looks at the table after a frame.
    void poll();
    /// The strike was made (or refused: nothing moved).
    void struck(bool moved, const AimGuide& guide);
    /// The shot line, read at rest with `ballInHand` for the next shot; the footer texts go with it.
    [[nodiscard]] nlohmann::ordered_json line(bool ballInHand);

    [[nodiscard]] const std::vector<std::string>& potted() const { return potted_; }
    [[nodiscard]] bool cuePotted() const { return cuePotted_; }

    /// Every ball on the table, name -> [x, z], the cue ball first.
    [[nodiscard]] static nlohmann::ordered_json ballsOnTable();

  private:
    void pollFooter();

    int shot_ = 0;
    bool moved_ = false;
    AimGuide guide_;
    std::optional<std::string> firstContact_;
    std::vector<std::string> potted_;
    std::size_t seenPotted_ = 0;
    /// Contacts the cue ball had recorded before this shot (the rules empty the list per turn).
    std::size_t contactsBefore_ = 0;
    bool cuePotted_ = false;
    bool wrongBall_ = false;
    std::vector<std::string> footer_;
    std::string lastFooter_;
    bool footerShown_ = false;
};

/// A number rounded for printing (positions to 1/10000 of a unit).
[[nodiscard]] double rounded(double v);

} // namespace sim
