#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Behaviour;
class Scene;

/// A node of the scene tree: name, tag, active flag, transform, ordered children and components.
class GameObject {
  public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    [[nodiscard]] const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    /// Tag equality.
    [[nodiscard]] bool compareTag(std::string_view t) const { return tag_ == t; }
    /// Tag substring test (how the table classifies most colliders).
    [[nodiscard]] bool tagContains(std::string_view t) const { return tag_.find(t) != std::string::npos; }

    [[nodiscard]] bool activeSelf() const { return activeSelf_; }
    [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    [[nodiscard]] Transform& transform() { return transform_; }
    [[nodiscard]] const Transform& transform() const { return transform_; }
    [[nodiscard]] GameObject* parent() const { return parent_; }
    [[nodiscard]] Scene* scene() const { return scene_; }
    /// Moves this object under `newParent` (nullptr: scene root). keepWorld keeps the world pose,
    /// otherwise the local values stay as they are.
    void setParent(GameObject* newParent, bool keepWorld = true);

    [[nodiscard]] std::size_t childCount() const { return children_.size(); }
    [[nodiscard]] GameObject* child(std::size_t i) const {
        return i < children_.size() ? children_[i].get() : nullptr;
    }
    /// Direct child by name, or a path "a/b/c" below this object.
    [[nodiscard]] GameObject* findChild(std::string_view nameOrPath) const;
    /// First object by exact name anywhere below this one (depth first).
    [[nodiscard]] GameObject* findDescendant(std::string_view name) const;
    [[nodiscard]] std::size_t siblingIndex() const;
    /// "Root/Child/Leaf" path inside the scene.
    [[nodiscard]] std::string path() const;

    /// Creates a child object (active, identity local transform).
    GameObject* createChild(std::string name);

    template <class T, class... Args> T* addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    Component* addComponent(std::unique_ptr<Component> c) { return attach(std::move(c)); }

    template <class T> [[nodiscard]] T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> [[nodiscard]] std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T> [[nodiscard]] T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> [[nodiscard]] T* getComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (auto* t = g->getComponent<T>()) return t;
        return nullptr;
    }
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// The components that are behaviours, in the same order (what hooks and events go to).
    [[nodiscard]] const std::vector<Behaviour*>& behaviours() const { return behaviours_; }

    /// First object by exact name in the running application's scenes (persistent ones first);
    /// nullptr when there is none or no application runs.
    [[nodiscard]] static GameObject* find(std::string_view name);

    /// Marks the object for destruction at the end of the frame.
    static void destroy(GameObject* obj);
    [[nodiscard]] bool isDestroyed() const { return destroyed_; }

    /// Lifecycle plumbing for the scene manager and loader.
    void refreshBehaviours();
    /// Detaches and returns a child (used when destroying and re-parenting).
    std::unique_ptr<GameObject> releaseChild(GameObject* c);
    void adoptChild(std::unique_ptr<GameObject> c, std::size_t index = static_cast<std::size_t>(-1));
    void setSceneRecursive(Scene* s);
    void markDestroyedRecursive();

  private:
    friend class Scene;
    Component* attach(std::unique_ptr<Component> c);
    void updateActiveInHierarchy(bool parentActive);

    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    Transform transform_;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<Behaviour*> behaviours_;
};

} // namespace engine
