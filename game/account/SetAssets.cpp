/*
 * Looks up one sprite by name in the bundle loader at start and hands its name to the object's
 * image.
 */
#include "game/account/SetAssets.h"

#include "engine/assets/BundleAssets.h"
#include "engine/assets/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "game/account/LoadAssetBundle.h"

namespace game {

void SetAssets::deserialize(engine::FieldReader& f) {
    oname = f.getString("oname");
}

void SetAssets::start() {
    auto* image = gameObject().getComponent<engine::Image>();
    if (!image) return;
    // A missing loader and an unknown name both give null, so either one clears the image.
    const auto* sprite = LoadAssetBundle::Inst ? LoadAssetBundle::Inst->SetBackUISprite(oname) : nullptr;
    if (sprite)
        image->setSprite(sprite->name);
    else
        image->clearSprite();
}

} // namespace game
