/*
 * Adds three component types to the registry it is given, each under a string equal to its class
 * name.
 */
#include "game/table/TableTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/table/Ball.h"
#include "game/table/CueBall.h"
#include "game/table/PotedBall.h"

namespace game {

void registerTableTypes(engine::ComponentRegistry& r) {
    r.add<Ball>("Ball");
    r.add<CueBall>("CueBall");
    r.add<PotedBall>("PotedBall");
}

} // namespace game
