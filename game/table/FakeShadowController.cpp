#include "game/table/FakeShadowController.h"

#include "engine/app/Application.h"
#include "engine/assets/FieldReader.h"
#include "engine/assets/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "platform/log/Log.h"

namespace game {

void FakeShadowController::deserialize(engine::FieldReader& f) {
    offset = f.getVector3("offset", offset);
}

engine::GameObject* FakeShadowController::createShadow() {
    auto* app = engine::Application::currentOrNull();
    engine::GameObject* balls = app ? app->find("Balls") : nullptr;
    engine::GameObject* parent = balls ? balls : gameObject().parent();

    if (engine::Resources::loadTemplate(kShadowResource))
        if (engine::GameObject* g = engine::Resources::instantiate(kShadowResource, parent)) return g;

    const engine::SpriteAsset* sprite = engine::Resources::loadSprite(kShadowResource);
    if (!sprite) {
        platform::Log::error(std::string("FakeShadowController: no resource \"") + kShadowResource + "\"");
        return nullptr;
    }
    engine::GameObject* g = nullptr;
    if (parent) {
        g = parent->createChild("FakeShadow");
    } else if (engine::Scene* s = gameObject().scene()) {
        g = s->createObject("FakeShadow");
    }
    if (!g) return nullptr;
    // Flat on the cloth, facing the camera above the table.
    g->transform().setLocalEulerAngles({90, 0, 0});
    const engine::Vector2 px = sprite->size;
    const float across = px.x > 0 ? px.x : 100.0f;
    g->transform().setLocalScale(engine::Vector3::one() * (kShadowSize * 100.0f / across));
    auto* sr = g->addComponent<engine::SpriteRenderer>();
    sr->spriteName = sprite->name;
    sr->castShadows = sr->receiveShadows = false;
    return g;
}

void FakeShadowController::start() {
    shadow_ = createShadow();
    if (!shadow_) return;
    shadow_->setName("FakeShadow_" + gameObject().name());
    follow();
}

void FakeShadowController::lateUpdate() {
    follow();
}

void FakeShadowController::follow() {
    if (shadow_ && !shadow_->isDestroyed()) shadow_->transform().setPosition(transform().position() + offset);
}

// A ball taken out of play (nine-ball racks six fewer) or hidden takes its shadow with it.
void FakeShadowController::onEnable() {
    if (shadow_ && !shadow_->isDestroyed() && !shadow_->activeSelf()) {
        follow();
        shadow_->setActive(true);
    }
}

void FakeShadowController::onDisable() {
    if (shadow_ && !shadow_->isDestroyed() && shadow_->activeSelf()) shadow_->setActive(false);
}

void FakeShadowController::onDestroy() {
    // Only a ball destroyed on its own takes its shadow along; when the scene is torn down the
    // shadow goes with it, and scheduling it here would outlive the scene.
    if (shadow_ && gameObject().isDestroyed() && !shadow_->isDestroyed())
        engine::GameObject::destroy(shadow_);
    shadow_ = nullptr;
}

} // namespace game
