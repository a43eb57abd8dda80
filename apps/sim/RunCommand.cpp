/*
 * Steps a single scene for a fixed time and prints where its balls end up, without setting up a
 * practice match. The arguments are parsed first, then the bundle, the scene's path and the scene
 * itself are obtained in turn, and a failure at any of these returns 1 before time moves. The
 * scene is made active before the cue ball is looked up, and the strike is set as a velocity
 * before stepping starts. The output is one JSON line.
 */
#include "RunCommand.h"
#include "engine/assets/ComponentRegistry.h"
#include "game/GameTypes.h"

#include "SimArgs.h"

#include "engine/app/Application.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/SceneLoader.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include <cmath>

namespace sim {

const char* const kRunUsage =
    "  run [--bundle pool] [--scene Pool] [--seconds S] [--strike SPEED --dir X,Z] [--frame DT]\n"
    "      Loads the scene, gives the cue ball SPEED along (X, 0, Z) when asked, steps S seconds\n"
    "      (default 5) in frames of DT (default 1/60) and prints\n"
    "      {\"time\": t, \"balls\": {\"CueBall\": {\"x\", \"z\", \"speed\"}, \"1\": ...}}.\n";

namespace {

struct RunOptions {
    std::string bundle = "pool";
    std::string scene = "Pool";
    double seconds = 5;
    double frame = 1.0 / 60;
    bool strike = false;
    double speed = 0;
    bool haveDir = false;
    double dirX = 0, dirZ = 0;
};

// The checks that involve two options wait until the loop is done, so --strike and --dir may come
// in either order.
RunOptions parse(const std::vector<std::string>& args) {
    RunOptions o;
    SimArgs a(args);
    while (!a.done()) {
        std::string opt = a.option();
        if (opt == "--bundle")
            o.bundle = a.value(opt);
        else if (opt == "--scene")
            o.scene = a.value(opt);
        else if (opt == "--seconds")
            o.seconds = a.number(opt, 0, 3600);
        else if (opt == "--frame")
            o.frame = a.number(opt, 1e-4, 1);
        else if (opt == "--strike") {
            o.strike = true;
            o.speed = a.number(opt, 0, 1000);
        } else if (opt == "--dir") {
            o.haveDir = true;
            std::tie(o.dirX, o.dirZ) = a.pair(opt);
        } else
            throw UsageError{"unknown option " + opt + " for run"};
    }
    // The flags differ exactly when one of the two was given without the other. A strike speed of
    // 0 still needs a direction.
    if (o.strike != o.haveDir) throw UsageError{"--strike and --dir go together"};
    // The strike divides by this length, so a vector of practically no length is refused here.
    if (o.haveDir && std::hypot(o.dirX, o.dirZ) < 1e-9) throw UsageError{"--dir must not be 0,0"};
    return o;
}

// A ball without a rigidbody is still listed, with speed 0.
nlohmann::ordered_json ballJson(engine::GameObject& g) {
    engine::Vector3 p = g.transform().position();
    auto* body = g.getComponent<engine::Rigidbody>();
    return {{"x", p.x}, {"z", p.z}, {"speed", body ? body->speed() : 0.0f}};
}

} // namespace

int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    RunOptions o = parse(args);
    engine::Application app;
    engine::registerEngineTypes();
    game::registerGameTypes(engine::ComponentRegistry::instance());

    auto bundle = engine::AssetBundle::loadNamed(o.bundle);
    if (!bundle) return 1; // the asset log said why
    auto file = bundle->scenePath(o.scene);
    if (file.empty()) {
        err << "tabrix-sim: bundle \"" << o.bundle << "\" has no scene \"" << o.scene << "\"\n";
        return 1;
    }
    // Made current before the build, so that anything looked up through the current bundle while
    // the scene is built finds this one.
    engine::AssetBundle::setCurrent(bundle);
    auto built = engine::SceneLoader::buildFile(file, o.scene, bundle.get());
    if (!built.scene) {
        for (const auto& e : built.errors)
            err << "[error] " << e << "\n";
        return 1;
    }
    // Ownership moves to the application, so the scene is fetched back from there for the rest of
    // the function.
    app.scenes().activate(std::move(built.scene));
    engine::Scene* scene = app.scenes().activeScene();

    // A missing cue ball is an error only when a strike was asked for; otherwise it is just left
    // out of the output.
    engine::GameObject* cue = scene->find("CueBall");
    if (o.strike) {
        auto* body = cue ? cue->getComponent<engine::Rigidbody>() : nullptr;
        if (!body) {
            err << "tabrix-sim: the scene has no \"CueBall\" with a Rigidbody to strike\n";
            return 1;
        }
        // Only the direction of --dir counts, not its length: --dir 3,4 with speed 10 has length 5
        // and gives the velocity (6, 0, 8).
        const double len = std::hypot(o.dirX, o.dirZ);
        body->setVelocity(
            {static_cast<float>(o.dirX / len * o.speed), 0, static_cast<float>(o.dirZ / len * o.speed)});
    }
    app.runFor(o.seconds, static_cast<float>(o.frame));

    // Same order as every ball list of the game: the cue ball, then the fifteen balls under "Balls"
    // (the shadows that follow them are parented there after the balls).
    nlohmann::ordered_json balls = nlohmann::ordered_json::object();
    if (cue) balls["CueBall"] = ballJson(*cue);
    if (engine::GameObject* rack = scene->find("Balls"))
        for (std::size_t i = 0; i < std::min<std::size_t>(rack->childCount(), 15); ++i)
            if (rack->child(i)->activeInHierarchy())
                balls[rack->child(i)->name()] = ballJson(*rack->child(i));
    nlohmann::ordered_json result = {{"time", app.time().time()}, {"balls", std::move(balls)}};
    out << result.dump() << "\n";
    return 0;
}

} // namespace sim
