/*
 * Redirects an object's animator to the loaded bundle when the object wakes. The names read by
 * deserialize must be there before awake, which tests them against the loader and writes only the
 * ones it finds.
 */
#include "game/account/SetAnimator.h"

#include "engine/anim/Animator.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "game/account/LoadAssetBundle.h"

namespace game {

void SetAnimator::deserialize(engine::FieldReader& f) {
    AnimatorName = f.getString("AnimatorName");
    ClipName = f.getString("ClipName");
    AnimationClipList = f.getStringList("AnimationClipList");
}

void SetAnimator::awake() {
    auto* animator = gameObject().getComponent<engine::Animator>();
    auto* loader = LoadAssetBundle::Inst;
    // A controller the loader does not know ends the work here, so no clip is overridden either.
    if (!animator || !loader || !loader->ReturnAnimator(AnimatorName)) return;
    animator->controllerName = AnimatorName;
    const std::string bundle = LoadAssetBundle::bundle()->name();
    auto overrideClip = [&](const std::string& clip) {
        // With a bundle named "ui", the clip "Idle" is stored as "Idle" -> "ui:Idle"; a name
        // listed twice just writes the same entry again.
        if (!clip.empty() && loader->ReturnAnimation(clip))
            animator->clipOverrides[clip] = bundle + ":" + clip;
    };
    overrideClip(ClipName);
    for (const auto& clip : AnimationClipList)
        overrideClip(clip);
}

} // namespace game
