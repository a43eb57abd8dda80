/*
 * Owns the root objects in order and searches the trees below them. Roots enter and leave as
 * unique_ptr, so a whole subtree changes hands in one move. Lookups skip objects marked destroyed
 * together with everything below them, which hides them until they are removed.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

namespace engine {

Scene::~Scene() {
    // Last root first, the reverse of the hierarchy order.
    while (!roots_.empty())
        roots_.pop_back();
}

GameObject* Scene::createObject(std::string name) {
    auto obj = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = obj.get();
    adoptRoot(std::move(obj));
    return raw;
}

void Scene::adoptRoot(std::unique_ptr<GameObject> obj, std::size_t index) {
    obj->parent_ = nullptr;
    obj->transform().parentChanged();
    // The whole subtree gets the new scene pointer, since descendants store their own copy.
    obj->setSceneRecursive(this);
    if (index >= roots_.size())
        roots_.push_back(std::move(obj));
    else
        roots_.insert(roots_.begin() + static_cast<std::ptrdiff_t>(index), std::move(obj));
}

std::unique_ptr<GameObject> Scene::releaseRoot(GameObject* obj) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& p) { return p.get() == obj; });
    // Null tells the caller that the object is not a root of this scene; nothing has changed then.
    if (it == roots_.end()) return nullptr;
    auto out = std::move(*it);
    roots_.erase(it);
    return out;
}

GameObject* Scene::find(std::string_view name) const {
    for (auto& r : roots_) {
        if (r->isDestroyed()) continue;
        if (r->name() == name) return r.get();
        if (auto* d = r->findDescendant(name)) return d;
    }
    return nullptr;
}

GameObject* Scene::findPath(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->isDestroyed() || r->name() != head) continue;
        if (slash == std::string_view::npos) return r.get();
        // A failed path moves on to the next root of the same name: with two roots A, "A/B" is
        // found even if only the second has a B.
        if (auto* c = r->findChild(path.substr(slash + 1))) return c;
    }
    return nullptr;
}

static void collectTag(GameObject* g, std::string_view tag, std::vector<GameObject*>& out) {
    // Inactive objects are still collected; only the destroyed mark ends the descent.
    if (g->isDestroyed()) return;
    if (g->tag() == tag) out.push_back(g);
    for (std::size_t i = 0; i < g->childCount(); ++i)
        collectTag(g->child(i), tag, out);
}

std::vector<GameObject*> Scene::findWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& r : roots_)
        collectTag(r.get(), tag, out);
    return out;
}

void Scene::collectDestroyed() {
    // Erasing a root deletes its subtree too, because parents own their children.
    std::erase_if(roots_, [](auto& r) { return r->isDestroyed(); });
}

} // namespace engine
