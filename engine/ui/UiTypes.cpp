/*
 * Fills a component registry with the engine's component types and the operations that scene
 * bindings may call on them. Each type is added under a text name, and each operation joins a type
 * name and an operation name to a small function that receives the component and the binding's
 * text argument. Nothing is created here.
 */
#include "engine/ui/UiTypes.h"

#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LineRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

void registerUiTypes(ComponentRegistry& r) {
    // The strings are the names scene data uses, so changing one breaks the scenes that use the
    // old name, even though the code still compiles.
    r.add<RectTransform>("RectTransform");
    r.add<Canvas>("Canvas");
    r.add<CanvasScaler>("CanvasScaler");
    r.add<Text>("Text");
    r.add<Image>("Image");
    r.add<Button>("Button");
    r.add<EventTrigger>("EventTrigger");
    r.add<Slider>("Slider");
    r.add<Toggle>("Toggle");
    r.add<InputField>("InputField");
    r.add<ScrollRect>("ScrollRect");
    r.add<LineRenderer>("LineRenderer");
    r.add<VerticalLayoutGroup>("VerticalLayoutGroup");
    r.add<AudioSource>("AudioSource");
    r.add<Animator>("Animator");
    r.add<MeshRenderer>("MeshRenderer");
    r.add<SpriteRenderer>("SpriteRenderer");
    r.add<Light>("Light");
    r.add<Camera>("Camera");

    // Operations all share one signature, with a text argument. Play and Stop on an audio source
    // ignore it, so whatever text a binding passes makes no difference.
    r.addOperationOf<AudioSource>("AudioSource", "Play",
                                  [](AudioSource& a, const std::string&) { a.play(); });
    r.addOperationOf<AudioSource>("AudioSource", "Stop",
                                  [](AudioSource& a, const std::string&) { a.stop(); });
    // Here the text matters: it is handed to the animator as the argument of setTrigger or play.
    // The animator's Play is registered apart from the audio source's Play, under its own type
    // name.
    r.addOperationOf<Animator>("Animator", "SetTrigger",
                               [](Animator& a, const std::string& s) { a.setTrigger(s); });
    r.addOperationOf<Animator>("Animator", "Play", [](Animator& a, const std::string& s) { a.play(s); });
    r.addOperationOf<InputField>("InputField", "ActivateInputField",
                                 [](InputField& f, const std::string&) { f.activateInputField(); });
    r.addOperationOf<InputField>("InputField", "DeactivateInputField",
                                 [](InputField& f, const std::string&) { f.deactivateInputField(); });
}

} // namespace engine
