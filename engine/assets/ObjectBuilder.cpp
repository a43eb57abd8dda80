/*
 * Turns scene-data nodes into objects with components and children. build() checks a node's keys
 * and sends it to buildPlain(), which creates the object, or to buildInstance(), which builds a
 * template's root through a second builder with a nested context and then lays the node's own
 * fields on top. Both paths end in applyOverrides(), addComponents() and addChildren(), and the
 * last of these calls build() again for each child. Failures are recorded in the load context and
 * building goes on with the next sibling, so one load can report several errors.
 */
#include "engine/assets/ObjectBuilder.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldReader.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "platform/json/JsonReader.h"

#include <array>
#include <exception>
#include <string_view>

namespace engine {

namespace {

using json = nlohmann::json;

constexpr int kMaxTemplateDepth = 16;

// build() rejects a node with a key that is not listed here, so a field newly read in
// applyOverrides() has to be entered too.
constexpr std::array<std::string_view, 10> kObjectKeys = {"name",     "tag",     "active",     "position",
                                                          "rotation", "scale",   "components", "children",
                                                          "template", "resource"};

// Names a node that has no object yet: parent path "Table" and where "children[2]" give
// "Table/children[2]".
std::string childWhere(const GameObject* parent, const std::string& where) {
    return parent ? parent->path() + "/" + where : where;
}

} // namespace

GameObject* ObjectBuilder::build(const json& node, GameObject* parent, Scene* scene,
                                 const std::string& where) {
    if (!node.is_object()) {
        ctx_.error(ctx_.where(childWhere(parent, where)) + ": expected an object");
        return nullptr;
    }
    // The keys are checked before anything is created, so a misspelt field gives an error and no
    // object instead of being ignored.
    for (const auto& [key, value] : node.items()) {
        (void)value;
        // Keys starting with "_" are notes for authors.
        if (key.starts_with("_")) continue;
        bool known = false;
        for (auto k : kObjectKeys)
            known = known || key == k;
        if (!known) {
            ctx_.error(ctx_.where(childWhere(parent, where), platform::JsonReader::cut(key)) +
                       ": unknown object field");
            return nullptr;
        }
    }
    if (node.contains("template") || node.contains("resource"))
        return buildInstance(node, parent, scene, where);
    return buildPlain(node, parent, scene, where);
}

GameObject* ObjectBuilder::buildPlain(const json& node, GameObject* parent, Scene* scene,
                                      const std::string& where) {
    auto it = node.find("name");
    if (it == node.end() || !it->is_string()) {
        ctx_.error(ctx_.where(childWhere(parent, where), "name") +
                   (it == node.end() ? ": missing field" : ": expected a string"));
        return nullptr;
    }
    std::string name = it->get<std::string>();
    // A '/' in a name would be taken for a separator when LoadContext::resolve() splits a path.
    if (name.empty() || name.find('/') != std::string::npos) {
        ctx_.error(ctx_.where(childWhere(parent, where), "name") + ": a name is not empty and has no '/'");
        return nullptr;
    }
    if (!parent && !scene) {
        ctx_.error(ctx_.where(name) + ": no scene to build into");
        return nullptr;
    }
    GameObject* obj = parent ? parent->createChild(name) : scene->createObject(name);
    // Done before components and children are read: once the root is set, wantsRoot() is false and
    // no descendant can take its place.
    if (ctx_.wantsRoot()) ctx_.setRoot(obj);
    applyOverrides(node, *obj);
    if (auto c = node.find("components"); c != node.end()) addComponents(*c, *obj);
    if (auto c = node.find("children"); c != node.end()) addChildren(*c, *obj);
    return obj;
}

GameObject* ObjectBuilder::buildInstance(const json& node, GameObject* parent, Scene* scene,
                                         const std::string& where) {
    // "template" wins when a node has both keys; it looks in the load's bundle, while "resource"
    // goes through the cache in Resources.
    const bool fromBundle = node.contains("template");
    const char* key = fromBundle ? "template" : "resource";
    const json& ref = node[key];
    const std::string at = childWhere(parent, where);
    if (!ref.is_string()) {
        ctx_.error(ctx_.where(at, key) + ": expected a template name");
        return nullptr;
    }
    std::string name = ref.get<std::string>();
    const Template* tpl = nullptr;
    if (fromBundle)
        tpl = ctx_.bundle() ? ctx_.bundle()->getTemplate(name) : nullptr;
    else
        tpl = Resources::loadTemplate(name);
    if (!tpl) {
        ctx_.error(ctx_.where(at, key) + ": unknown " +
                   (fromBundle ? "template \"" : "resource template \"") + platform::JsonReader::cut(name) +
                   "\"");
        return nullptr;
    }
    // A scene file has depth 0 and each nested() adds 1, so levels 1 to 16 are allowed and a
    // seventeenth is refused. Without this, a template that contains itself would recurse until
    // the stack ran out.
    if (ctx_.depth() >= kMaxTemplateDepth) {
        ctx_.error(ctx_.where(at, key) + ": templates nested too deeply (does \"" + name +
                   "\" contain itself?)");
        return nullptr;
    }
    LoadContext inner = ctx_.nested(tpl->file());
    inner.setScene(ctx_.scene() ? ctx_.scene() : scene);
    GameObject* obj = ObjectBuilder(inner).build(tpl->root(), parent, scene, name);
    if (!obj) return nullptr;
    // Overrides of the instance node are the outer file's: report them there.
    applyOverrides(node, *obj);
    if (auto c = node.find("components"); c != node.end()) addComponents(*c, *obj);
    if (auto c = node.find("children"); c != node.end()) addChildren(*c, *obj);
    return obj;
}

// Each field is applied only when has() reports it, so an instance keeps the template's values for
// the rest. The first exception skips the fields after it and becomes one recorded error.
void ObjectBuilder::applyOverrides(const json& node, GameObject& obj) {
    try {
        FieldReader f(node, ctx_, obj);
        if (f.has("name")) {
            std::string n = f.getString("name");
            if (n.empty() || n.find('/') != std::string::npos)
                f.fail("name", "a name is not empty and has no '/'");
            if (n != obj.name()) obj.setName(n);
        }
        if (f.has("tag")) obj.setTag(f.getString("tag"));
        auto& t = obj.transform();
        if (f.has("position")) t.setLocalPosition(f.getVector3("position", {}));
        if (f.has("rotation")) t.setLocalRotation(f.getRotation("rotation", {}));
        if (f.has("scale")) t.setLocalScale(f.getVector3("scale", Vector3::one()));
        // Last: deactivating reaches no behaviour that has not been built.
        if (f.has("active")) obj.setActive(f.getBool("active", true));
    } catch (const std::exception& e) {
        ctx_.error(e.what());
    }
}

void ObjectBuilder::addComponents(const json& list, GameObject& obj) {
    if (!list.is_array()) {
        ctx_.error(ctx_.where(obj.path(), "components") + ": expected a list");
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i)
        addComponent(list[i], obj, i);
}

void ObjectBuilder::addChildren(const json& list, GameObject& obj) {
    if (!list.is_array()) {
        ctx_.error(ctx_.where(obj.path(), "children") + ": expected a list");
        return;
    }
    // The scene is null here because the parent decides where the child goes; buildInstance() then
    // takes the scene from the context.
    for (std::size_t i = 0; i < list.size(); ++i)
        build(list[i], &obj, nullptr, "children[" + std::to_string(i) + "]");
}

void ObjectBuilder::addComponent(const json& entry, GameObject& obj, std::size_t index) {
    const std::string at = "components[" + std::to_string(index) + "]";
    if (!entry.is_object()) {
        ctx_.error(ctx_.where(obj.path(), at) + ": expected an object");
        return;
    }
    auto t = entry.find("type");
    if (t == entry.end() || !t->is_string()) {
        ctx_.error(ctx_.where(obj.path(), at + ".type") +
                   (t == entry.end() ? ": missing field" : ": expected a string"));
        return;
    }
    const std::string type = t->get<std::string>();
    auto comp = ComponentRegistry::instance().create(type);
    if (!comp) {
        ctx_.error(ctx_.where(obj.path(), at) + ": unknown component type \"" +
                   platform::JsonReader::cut(type) + "\"");
        return;
    }
    // The component sees its own fields only: "type" and "preset" belong to the loader. A preset
    // is a named set of fields in the bundle (physics materials, body settings); the entry's own
    // fields win.
    json fields = json::object();
    if (auto p = entry.find("preset"); p != entry.end()) {
        const json* preset =
            p->is_string() && ctx_.bundle() ? ctx_.bundle()->preset(p->get<std::string>()) : nullptr;
        if (!preset) {
            ctx_.error(ctx_.where(obj.path(), at + ".preset") + ": unknown preset " +
                       platform::JsonReader::preview(*p));
            return;
        }
        fields = *preset;
    }
    // The entry is laid over the preset's copy key by key: preset {"mass": 1, "drag": 2} with
    // entry {"mass": 3} gives mass 3 and drag 2. A nested object is replaced whole, not merged.
    for (const auto& [k, v] : entry.items())
        if (k != "type" && k != "preset") fields[k] = v;
    // Ownership moves to the object, so raw is used from here on. The component stays attached
    // even if deserialize() throws.
    Component* raw = obj.addComponent(std::move(comp));
    ctx_.setComponent(type);
    try {
        // The reader refers to the local fields object and must not be used after this call
        // returns.
        FieldReader f(fields, ctx_, obj);
        raw->deserialize(f);
    } catch (const LoadError& e) {
        // A LoadError already names its place, so it is recorded as it is; other exceptions get
        // file, object and component added.
        ctx_.error(e.what());
    } catch (const std::exception& e) {
        ctx_.error(ctx_.where(obj.path()) + ": " + e.what());
    }
    // Cleared so that later messages about this object or its children do not name this component.
    ctx_.setComponent({});
}

} // namespace engine
