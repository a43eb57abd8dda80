#pragma once
#include <string>

namespace engine {

/// The system clipboard as the text widgets see it. The front end installs the desktop's; without
/// one, Input keeps an in-memory clipboard of its own (tests, headless runs).
class Clipboard {
  public:
    virtual ~Clipboard() = default;
    [[nodiscard]] virtual std::string text() const = 0;
    virtual void setText(const std::string& text) = 0;
};

/// A clipboard that lives as long as the process does not exit.
class MemoryClipboard : public Clipboard {
  public:
    [[nodiscard]] std::string text() const override { return text_; }
    void setText(const std::string& text) override { text_ = text; }

  private:
    std::string text_;
};

} // namespace engine
