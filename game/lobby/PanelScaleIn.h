#pragma once

namespace engine {
class GameObject;
}

namespace game {

/// The lobby screens' opening: a panel squashed to (1, 0, 0) that then scales in to (1, 1, 1).
class PanelScaleIn {
  public:
    /// Through the account manager's tween when it exists, else straight to full size.
    static void open(engine::GameObject* panel);
};

} // namespace game
