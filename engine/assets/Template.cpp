/*
 * Turns a parsed JSON tree into live game objects. Each instantiation builds from the kept root_
 * with a fresh LoadContext, so the errors and pending references of one instance stay apart from
 * those of the next. Activation is held back during the build and the resolving of references;
 * after that the instance is either woken as a whole or detached again from its parent or scene.
 */
#include "engine/assets/Template.h"

#include "engine/app/Application.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetLog.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/LoadContext.h"
#include "engine/assets/ObjectBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace engine {

std::shared_ptr<Template> Template::fromFile(const std::string& name, const std::string& file,
                                             std::vector<std::string>& errors) {
    nlohmann::json j;
    if (!readJsonFile(file, j, errors)) return nullptr;
    if (!j.is_object()) {
        errors.push_back(file + ": a template file holds one object");
        return nullptr;
    }
    return std::make_shared<Template>(name, file, std::move(j));
}

GameObject* Template::instantiate(GameObject* parent, const AssetBundle* bundle) const {
    std::vector<std::string> errors;
    GameObject* g = instantiate(parent, bundle, errors);
    for (const auto& e : errors)
        AssetLog::error(e);
    return g;
}

GameObject* Template::instantiate(GameObject* parent, const AssetBundle* bundle,
                                  std::vector<std::string>& errors) const {
    Application* app = Application::currentOrNull();
    // A given parent decides the scene, even if it has none itself; the active scene counts only
    // for a root instance.
    Scene* scene = parent ? parent->scene() : (app ? app->scenes().activeScene() : nullptr);
    if (!parent && !scene) {
        errors.push_back(file_ + ": template \"" + name_ + "\": no scene to instantiate into");
        return nullptr;
    }
    LoadContext ctx(file_, bundle, true);
    ctx.setScene(scene);
    // Hooks wait until the whole instance exists with its fields and references.
    const bool wasSuspended = app && app->activationSuspended();
    if (app) app->suspendActivation(true);
    GameObject* obj = ObjectBuilder(ctx).build(root_, parent, scene, name_);
    if (obj) ctx.resolvePending();
    // Restores the former state instead of switching suspension off, so that an instantiation
    // during a scene load does not end the load's own suspension early.
    if (app) app->suspendActivation(wasSuspended);
    if (!ctx.ok() || !obj) {
        errors.insert(errors.end(), ctx.errors().begin(), ctx.errors().end());
        if (obj) {
            // Dropping the half-built instance runs no hook: none was woken.
            if (obj->parent())
                obj->parent()->releaseChild(obj);
            else if (scene)
                scene->releaseRoot(obj);
        }
        return nullptr;
    }
    if (!wasSuspended) wakeSubtree(*obj);
    return obj;
}

GameObject* instantiate(const std::string& templateName, GameObject* parent) {
    const AssetBundle* bundle = AssetBundle::current();
    const Template* tpl = bundle ? bundle->getTemplate(templateName) : nullptr;
    // An unknown name or a missing bundle logs nothing here, unlike bad template data, which the
    // overload below logs.
    if (!tpl) return nullptr;
    return tpl->instantiate(parent, bundle);
}

} // namespace engine
