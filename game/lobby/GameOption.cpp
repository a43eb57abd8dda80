#include "game/lobby/GameOption.h"

#include "engine/assets/FieldReader.h"

namespace game {

void GameOption::deserialize(engine::FieldReader& f) {
    // "type" names the component kind in scene data, so the tag travels under another key.
    type = f.getString("optionType", type);
}

} // namespace game
