#pragma once
#include "engine/scene/Event.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Behaviour;
}

namespace game {

/// Waits for the backend to answer a request a screen sent: any reply of the given codes counts
/// (an error pop-up is an answer too); when none comes in time the screen is told, so the
/// player can try again instead of looking at a screen that never moves.
class AnswerWait {
  public:
    /// Game seconds a screen waits for an answer before saying the server did not answer.
    static constexpr float kAnswerSeconds = 10.0f;
    /// The codes that answer a login request on any screen: its own reply and the error pop-ups.
    [[nodiscard]] static std::vector<std::string> AnswersTo(const std::string& reply);

    /// The timer runs on `owner` under `name`; it stops with the owner.
    AnswerWait(engine::Behaviour& owner, std::string name);
    ~AnswerWait();
    AnswerWait(const AnswerWait&) = delete;
    AnswerWait& operator=(const AnswerWait&) = delete;

    /// Starts waiting (a wait already running is replaced). `onTimeout` runs when no reply of
    /// `codes` comes within `seconds`; `onAnswer`, when given, gets the code of the one that came.
    void start(std::vector<std::string> codes, std::function<void()> onTimeout,
               std::function<void(const std::string& code)> onAnswer = {}, float seconds = kAnswerSeconds);
    void cancel();
    [[nodiscard]] bool waiting() const { return subscription_ != 0; }

  private:
    engine::Behaviour& owner_;
    std::string name_;
    std::vector<std::string> codes_;
    std::uint64_t subscription_ = 0;
};

} // namespace game
