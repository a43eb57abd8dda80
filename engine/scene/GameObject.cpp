/*
 * Implements the scene tree. An object owns its children and components, while parent_, scene_ and
 * behaviours_ are plain pointers that must be kept in step with that ownership. Re-parenting
 * releases the object from its old owner and lets the new one adopt it. activeInHierarchy_ caches
 * the combined active flags of an object and its ancestors, and a change to it drives the hooks of
 * the behaviours. destroy() marks a subtree at once and leaves its removal to the application.
 */
#include "engine/scene/GameObject.h"

#include "engine/app/Application.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    // Children first, then our components in reverse order of creation.
    children_.clear();
    // These pointers do not own anything; they are dropped before the components they point to.
    behaviours_.clear();
    while (!components_.empty())
        components_.pop_back();
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // An object without a parent is treated as if its parent were active.
    updateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::updateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    bool changed = now != activeInHierarchy_;
    activeInHierarchy_ = now;
    // Hooks run only on a real change: switching a child on under an inactive parent leaves it at
    // false, and its scripts wait for the parent.
    if (changed) refreshBehaviours();
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->updateActiveInHierarchy(now);
}

void GameObject::refreshBehaviours() {
    // By index: awake may add components.
    for (std::size_t i = 0; i < behaviours_.size(); ++i)
        behaviours_[i]->refreshActivation();
}

void GameObject::setParent(GameObject* newParent, bool keepWorld) {
    if (newParent == parent_ || newParent == this) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return; // would make a cycle
    // The world pose must be read before the move, since it depends on the old parent.
    Vector3 wp = transform_.position();
    Quaternion wr = transform_.rotation();
    std::unique_ptr<GameObject> self;
    if (parent_)
        self = parent_->releaseChild(this);
    else if (scene_)
        self = scene_->releaseRoot(this);
    // Neither a parent nor a scene owned this object, so there is no ownership to hand over.
    if (!self) return;
    if (newParent)
        newParent->adoptChild(std::move(self));
    else if (scene_)
        scene_->adoptRoot(std::move(self));
    if (keepWorld) transform_.setPositionAndRotation(wp, wr);
    // Done last, so hooks see the finished tree. The new parent may be inactive where the old one
    // was not.
    updateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

std::unique_ptr<GameObject> GameObject::releaseChild(GameObject* c) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& p) { return p.get() == c; });
    if (it == children_.end()) return nullptr;
    auto out = std::move(*it);
    children_.erase(it);
    out->parent_ = nullptr;
    out->transform_.parentChanged();
    return out;
}

void GameObject::adoptChild(std::unique_ptr<GameObject> c, std::size_t index) {
    c->parent_ = this;
    c->transform_.parentChanged();
    c->setSceneRecursive(scene_);
    // The default index is the largest size_t, so it lands here and appends.
    if (index >= children_.size())
        children_.push_back(std::move(c));
    else
        children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(c));
}

void GameObject::setSceneRecursive(Scene* s) {
    scene_ = s;
    for (auto& c : children_)
        c->setSceneRecursive(s);
}

GameObject* GameObject::createChild(std::string name) {
    auto obj = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = obj.get();
    adoptChild(std::move(obj));
    // Set directly, without hooks, as the new child has no scripts yet. Under an inactive parent
    // the default of true would be wrong.
    raw->activeInHierarchy_ = activeInHierarchy_;
    return raw;
}

// Walks one path part per round: "a/b" finds child a, then looks for b below it. The first living
// match is final, so a second child named a is not tried when the first has no b.
GameObject* GameObject::findChild(std::string_view nameOrPath) const {
    const GameObject* cur = this;
    while (cur) {
        auto slash = nameOrPath.find('/');
        std::string_view head = nameOrPath.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& c : cur->children_)
            if (!c->destroyed_ && c->name_ == head) {
                next = c.get();
                break;
            }
        if (!next || slash == std::string_view::npos) return const_cast<GameObject*>(next);
        nameOrPath = nameOrPath.substr(slash + 1);
        cur = next;
    }
    return nullptr;
}

GameObject* GameObject::findDescendant(std::string_view name) const {
    for (auto& c : children_) {
        if (c->destroyed_) continue;
        if (c->name_ == name) return c.get();
        // The whole subtree of one child is searched before its next sibling, so a deep match can
        // win over a shallower one.
        if (auto* d = c->findDescendant(name)) return d;
    }
    return nullptr;
}

std::size_t GameObject::siblingIndex() const {
    if (parent_) {
        for (std::size_t i = 0; i < parent_->children_.size(); ++i)
            if (parent_->children_[i].get() == this) return i;
    } else if (scene_) {
        for (std::size_t i = 0; i < scene_->rootCount(); ++i)
            if (scene_->root(i) == this) return i;
    }
    // Also the answer for an object that has neither parent nor scene, so 0 does not prove it is
    // first.
    return 0;
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

Component* GameObject::attach(std::unique_ptr<Component> c) {
    // The owner must be set before refreshActivation below, because awake() may use gameObject()
    // or transform().
    c->owner_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    if (auto* b = dynamic_cast<Behaviour*>(raw)) {
        behaviours_.push_back(b);
        if (auto* app = Application::currentOrNull()) app->registerBehaviour(b);
        // During a scene build the hooks are held back and wakeSubtree runs them later. Without an
        // application they run right away.
        if (!Application::currentOrNull() || !Application::current().activationSuspended())
            b->refreshActivation();
    }
    return raw;
}

GameObject* GameObject::find(std::string_view name) {
    auto* app = Application::currentOrNull();
    return app ? app->find(name) : nullptr;
}

void GameObject::destroy(GameObject* obj) {
    // Children of a destroyed object carry the mark too, so destroying one of them afterwards
    // schedules nothing more.
    if (!obj || obj->destroyed_) return;
    obj->markDestroyedRecursive();
    if (auto* app = Application::currentOrNull()) app->scheduleDestroy(obj);
}

void GameObject::markDestroyedRecursive() {
    destroyed_ = true;
    for (auto& c : children_)
        c->markDestroyedRecursive();
}

} // namespace engine
