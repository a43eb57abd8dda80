#pragma once
#include "engine/scene/Behaviour.h"

namespace engine {

/// Keeps its root object alive across scene loads: on its first frame the object moves from the
/// active scene into the persistent one. Scene data marks the app-wide managers with it.
class DontDestroyOnLoad : public Behaviour {
  public:
    void start() override;
};

} // namespace engine
