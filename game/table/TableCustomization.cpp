#include "game/table/TableCustomization.h"

#include "engine/app/Application.h"
#include "engine/assets/AssetBundle.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "game/table/TableRules.h"
#include "platform/log/Log.h"

#include <functional>
#include <set>

namespace game {

namespace {

constexpr const char* kVertexLit = "Mobile/VertexLit";

engine::Light* findLight(const char* name) {
    engine::GameObject* g = engine::GameObject::find(name);
    return g ? g->getComponent<engine::Light>() : nullptr;
}

// The table pieces are groups in our scene (the bed is five slabs, the pockets six sets of walls):
// dress every renderer below the named object, not just its own.
void forEachRenderer(engine::GameObject* g, const std::function<void(engine::Renderer&)>& fn) {
    if (!g) return;
    for (auto* r : g->getComponents<engine::Renderer>())
        fn(*r);
    for (std::size_t i = 0; i < g->childCount(); ++i)
        forEachRenderer(g->child(i), fn);
}

} // namespace

void TableCustomization::onAwake() {
    TableBaseBorder = engine::GameObject::find("TableBaseBorder");
    TableBorder = engine::GameObject::find("TableBorder");
    TableHole = engine::GameObject::find("TableHole");
    TableBase = engine::GameObject::find("TableBase");
    TableStick = engine::GameObject::find("TableStick");
    Center_SpotLight = findLight("Center_SpotLight");
    Left_SpotLight = findLight("Left_SpotLight");
    Right_SpotLight = findLight("Right_SpotLight");
    MainDirectionalLight = findLight("MainDirectionalLight");
}

void TableCustomization::start() {
    ApplyTableLook(currentMode(), currentTier());
}

GameMode TableCustomization::currentMode() {
    return table_rules::matchMode();
}

std::string TableCustomization::currentTier() {
    return table_rules::tableTier().value_or(std::string(kPracticeTier));
}

std::string TableCustomization::lookTier(GameMode mode, const std::string& tier) {
    return mode == GameMode::Practice ? std::string(kPracticeTier) : tier;
}

void TableCustomization::ApplyTableLook(GameMode mode, const std::string& tier) {
    SetTableSkin(mode, tier);
    // A practice table is lit as it is dressed: as a Golden one, whatever tier was chosen before.
    SetLighting(lookTier(mode, tier));
}

void TableCustomization::SetTableSkin(GameMode mode, const std::string& tier) {
    const std::string t = lookTier(mode, tier);
    const engine::AssetBundle* bundle = engine::AssetBundle::current();

    // An unknown tier (a bad "leveltype" from a rejoin) finds no material: the table keeps the
    // one it has rather than going blank.
    std::set<std::string> reported;
    auto dress = [&](engine::GameObject* g, const std::string& material) {
        if (!g) return;
        if (!bundle || !bundle->material(material)) {
            if (reported.insert(material).second)
                platform::Log::error("TableCustomization: no material \"" + material + "\" for tier \"" + t +
                                     "\"");
            return;
        }
        forEachRenderer(g, [&](engine::Renderer& r) { r.setMaterial(material); });
    };
    dress(TableBaseBorder, t + "Base");
    dress(TableHole, t + "Base");
    dress(TableBase, t + "Base");
    dress(TableBorder, t + "Border");
    dress(TableStick, t + "Stick");

    if (t == kPracticeTier)
        for (engine::GameObject* g : {TableBaseBorder, TableHole, TableBase})
            forEachRenderer(g, [](engine::Renderer& r) { r.shaderName = kVertexLit; });
}

void TableCustomization::SetLighting(const std::string& tier) {
    if (!MainDirectionalLight) return;
    if (tier == "Golden" || tier == "Bronze" || tier == "Silver")
        MainDirectionalLight->intensity = kBrightIntensity;
    else if (tier == "Crown" || tier == "Diamond")
        MainDirectionalLight->intensity = kDimIntensity;
}

} // namespace game
