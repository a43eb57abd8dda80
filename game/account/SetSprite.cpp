/*
 * Resolves one sprite name through the bundle loader at start and stores the result in the
 * object's sprite renderer.
 */
#include "game/account/SetSprite.h"

#include "engine/assets/BundleAssets.h"
#include "engine/assets/FieldReader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/account/LoadAssetBundle.h"

namespace game {

void SetSprite::deserialize(engine::FieldReader& f) {
    oname = f.getString("oname");
}

void SetSprite::start() {
    auto* renderer = gameObject().getComponent<engine::SpriteRenderer>();
    if (!renderer) return;
    const auto* sprite = LoadAssetBundle::Inst ? LoadAssetBundle::Inst->SetBackUISprite(oname) : nullptr;
    // The name is assigned in both cases, so a failed lookup also wipes a sprite set earlier.
    renderer->spriteName = sprite ? sprite->name : std::string{};
}

} // namespace game
