// Widgets read from scene data, with bindings resolved the way the loader resolves them.
#include "UiFixture.h"

#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/FieldReader.h"
#include "engine/assets/LoadContext.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace engine;
using nlohmann::json;
using uitest::UiFixture;

namespace {

// Builds components from JSON the way a scene load does, then checks both the values read and how
// the widgets behave afterwards. The fixture's load() creates a component by its registered type
// name, attaches it and lets it read its fields. References to other objects, such as a button's
// target or a toggle's graphic, stay pending in the shared LoadContext until resolvePending()
// runs, so the objects they name must exist and that call must come before anything relies on
// them. Screen stands at the receiving end of the bindings and records each operation with its
// argument in call order.
struct Screen : Component {
    std::vector<std::string> calls;
};

struct SceneDataTest : UiFixture {
    LoadContext ctx{"test.json", nullptr};
    // The fixture is constructed afresh for each test while the registry is reached through one
    // shared instance, so the set is added under a key. Its lambdas capture nothing and so hold no
    // pointer into a fixture that has ended. The context needs the scene, which the base class has
    // already created, before bindings can be looked up.
    SceneDataTest() {
        registerEngineTypes();
        ComponentRegistry::instance().addSetOnce("scene data test", [](ComponentRegistry& r) {
            r.add<Screen>("TestScreen");
            // The cast is unchecked. It holds because the operation is registered under
            // "TestScreen", the same name that creates a Screen.
            r.addOperation("TestScreen", "OnClickBtn", [](Component& c, const std::string& a) {
                static_cast<Screen&>(c).calls.push_back("OnClickBtn(" + a + ")");
            });
            r.addOperation("TestScreen", "EndEditName", [](Component& c, const std::string& a) {
                static_cast<Screen&>(c).calls.push_back("EndEditName(" + a + ")");
            });
        });
        ctx.setScene(&scene);
    }
    // T must be the class registered under `type`, or a base of it, since the cast is unchecked.
    // The component is attached before it reads its fields, so a LoadError from deserialize()
    // leaves it on the object.
    template <class T> T* load(GameObject* g, const std::string& type, const json& fields) {
        auto c = ComponentRegistry::instance().create(type);
        EXPECT_NE(c, nullptr) << type;
        auto* raw = static_cast<T*>(g->addComponent(std::move(c)));
        FieldReader f(fields, ctx, *g);
        raw->deserialize(f);
        return raw;
    }
};

} // namespace

TEST_F(SceneDataTest, BoundButtonCallsItsOperationWithItsArgument) {
    auto* screenObj = scene.createObject("Lobby");
    auto* screen = load<Screen>(screenObj, "TestScreen", json::object());
    auto* btn = canvasObj->createChild("Btn_More");
    // Default anchors measure from the canvas centre (400, 300), so this button is centred at
    // (400, 200) and the name field below at (400, 400). Those are the points tapped later.
    load<RectTransform>(btn, "RectTransform", {{"sizeDelta", {120, 40}}, {"anchoredPosition", {0, -100}}});
    load<Image>(btn, "Image", {{"sprite", "btn_more"}, {"color", {1, 1, 1, 0.5}}});
    load<Button>(
        btn, "Button",
        {{"onClick",
          {{"target", "Lobby"}, {"component", "TestScreen"}, {"op", "OnClickBtn"}, {"arg", "more"}}}});
    auto* name = canvasObj->createChild("NameInput");
    load<RectTransform>(name, "RectTransform", {{"sizeDelta", {300, 50}}, {"anchoredPosition", {0, 100}}});
    load<Image>(name, "Image", json::object());
    // This binding is a list, where onClick above is a single object. With passValue the operation
    // receives the field's text instead of a fixed "arg".
    load<InputField>(name, "InputField",
                     {{"characterLimit", 8},
                      {"onEndEdit", json::array({{{"target", "Lobby"},
                                                  {"component", "TestScreen"},
                                                  {"op", "EndEditName"},
                                                  {"passValue", true}}})}});
    ctx.resolvePending();
    // The streamed message is evaluated only on failure, so front() is not called on an empty
    // error list.
    ASSERT_TRUE(ctx.ok()) << ctx.errors().front();

    EXPECT_EQ(btn->getComponent<Image>()->spriteName(), "btn_more");
    EXPECT_FLOAT_EQ(btn->getComponent<Image>()->color.a, 0.5f);
    tap({400, 200});
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"OnClickBtn(more)"}));

    tap({400, 400});
    name->getComponent<InputField>()->typeText("Rahul");
    tap({400, 200});
    EXPECT_EQ(screen->calls,
              (std::vector<std::string>{"OnClickBtn(more)", "EndEditName(Rahul)", "OnClickBtn(more)"}))
        << "the end-edit binding is handed the text; pressing the button ended the edit first";
}

TEST_F(SceneDataTest, FieldsOfTheOtherComponentsAreRead) {
    auto* g = scene.createObject("Things");
    auto* slider = load<Slider>(
        g, "Slider", {{"minValue", 0}, {"maxValue", 2}, {"value", 5}, {"direction", "BottomToTop"}});
    EXPECT_FLOAT_EQ(slider->value(), 2) << "the value is clamped into the range";
    auto* text = load<Text>(g, "Text", {{"text", "Hi"}, {"fontSize", 30}, {"alignment", "MiddleCenter"}});
    EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter);
    // json::array states outright that the one-element list is an array, rather than leaving the
    // library to infer it from the braces.
    auto* anim = load<Animator>(
        g, "Animator",
        {{"defaultState", "Idle"}, {"transitions", json::array({{{"trigger", "m1"}, {"state", "Show"}}})}});
    // The trigger takes effect at once; no frame is advanced before the state is read.
    anim->setTrigger("m1");
    EXPECT_EQ(anim->currentState(), "Show");
    auto* light = load<Light>(g, "Light", {{"type", "Spot"}, {"intensity", 2.5}, {"spotAngle", 60}});
    EXPECT_EQ(light->type, Light::Type::Spot);
    EXPECT_FLOAT_EQ(light->intensity, 2.5f);
    auto* audio =
        load<AudioSource>(g, "AudioSource", {{"clip", "click"}, {"clipLength", 0.25}, {"volume", 3}});
    EXPECT_FLOAT_EQ(audio->clip().length, 0.25f);
    EXPECT_FLOAT_EQ(audio->volume(), 1.0f);
    auto* cam =
        load<Camera>(scene.createObject("Cam"), "Camera",
                     {{"orthographicSize", 7}, {"backgroundColor", {0, 0, 0}}, {"near", 0.1}, {"far", 50}});
    EXPECT_FLOAT_EQ(cam->orthographicSize, 7);
    EXPECT_FLOAT_EQ(cam->farClip, 50);

    auto* scaler = load<CanvasScaler>(scene.createObject("Scaled"), "CanvasScaler",
                                      {{"uiScaleMode", "ScaleWithScreenSize"},
                                       {"referenceResolution", {1280, 720}},
                                       {"screenMatchMode", "Expand"}});
    // Expand takes the smaller ratio: 2560 / 1280 = 2 and 1080 / 720 = 1.5 give 1.5.
    EXPECT_FLOAT_EQ(scaler->scaleFor(2560, 1080), 1.5f);
    auto* toggleObj = scene.createObject("Switch");
    auto* mark = load<Image>(toggleObj->createChild("Mark"), "Image", json::object());
    // The graphic is named by a path from the root object down to the child, and is checked only
    // after the pending references are resolved. isOn is a plain value and can be read straight
    // away.
    auto* toggle = load<Toggle>(toggleObj, "Toggle", {{"isOn", true}, {"graphic", "Switch/Mark"}});
    EXPECT_TRUE(toggle->isOn());
    ctx.resolvePending();
    EXPECT_EQ(toggle->graphic, mark);
    auto* scroll = load<ScrollRect>(g, "ScrollRect", {{"scrollSensitivity", 12}});
    EXPECT_FLOAT_EQ(scroll->scrollSensitivity, 12);

    struct Bad {
        const char* type;
        json fields;
    };
    // Each entry has one bad field: an unknown enum name, a value of the wrong JSON type, or a
    // zero where a size is needed. A brace list made only of pairs that start with a string
    // becomes a JSON object.
    const Bad bad[] = {
        {"Image", {{"type", "Fancy"}}},
        {"Canvas", {{"renderMode", "Hologram"}}},
        {"InputField", {{"contentType", "Emoji"}}},
        {"Camera", {{"orthographicSize", 0}}},
        {"Text", {{"fontSize", "big"}}},
        {"CanvasScaler", {{"uiScaleMode", "Stretch"}}},
        {"CanvasScaler", {{"screenMatchMode", "Fill"}}},
        {"CanvasScaler", {{"referenceResolution", {0, 720}}}},
    };
    // A failed read leaves its component attached, so each case gets its own object. An exception
    // of another type would fail the check too.
    for (const auto& b : bad) {
        auto* obj = scene.createObject(std::string("Bad") + b.type);
        EXPECT_THROW(load<Component>(obj, b.type, b.fields), LoadError) << b.type;
    }
}
