#include "engine/scene/DontDestroyOnLoad.h"

#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"

namespace engine {

void DontDestroyOnLoad::start() {
    // Not at creation: the scene is still waking its roots in order then, and moving one would
    // skip the next.
    Application::current().scenes().dontDestroyOnLoad(&gameObject());
}

} // namespace engine
