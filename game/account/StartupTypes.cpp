/*
 * Makes the splash scene's component classes known to the registry by name, together with two
 * Splash methods that can be called by name. Nothing is created here.
 */
#include "game/account/StartupTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/account/GS.h"
#include "game/account/GlobalClass.h"
#include "game/account/LoadAssetBundle.h"
#include "game/account/LoadingScreen.h"
#include "game/account/Preloader.h"
#include "game/account/SetAnimator.h"
#include "game/account/SetAssets.h"
#include "game/account/SetSprite.h"
#include "game/account/Splash.h"

#include <string>

namespace game {

void registerStartupTypes(engine::ComponentRegistry& r) {
    r.add<GS>("GS");
    r.add<GlobalClass>("GlobalClass");
    r.add<LoadAssetBundle>("LoadAssetBundle");
    r.add<Preloader>("Preloader");
    r.add<LoadingScreen>("LoadingScreen");
    r.add<SetAnimator>("SetAnimator");
    r.add<SetAssets>("SetAssets");
    r.add<SetSprite>("SetSprite");
    r.add<Splash>("Splash");
    // The component name must match the one registered just above. The operation's text argument
    // is dropped, as the method takes none, and the call is virtual, so a subclass of Splash gets
    // its own version.
    r.addOperationOf<Splash>("Splash", "onClickApplicationUpdate",
                             [](Splash& s, const std::string&) { s.onClickApplicationUpdate(); });
    r.addOperationOf<Splash>("Splash", "onclickLaterUpdate",
                             [](Splash& s, const std::string&) { s.onclickLaterUpdate(); });
}

} // namespace game
