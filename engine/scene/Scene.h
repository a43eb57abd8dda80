#pragma once
#include "engine/scene/GameObject.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A loaded scene: a name and its ordered root objects.
class Scene {
  public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] std::size_t rootCount() const { return roots_.size(); }
    [[nodiscard]] GameObject* root(std::size_t i) const {
        return i < roots_.size() ? roots_[i].get() : nullptr;
    }

    /// Creates an active root object with an identity transform.
    GameObject* createObject(std::string name);
    void adoptRoot(std::unique_ptr<GameObject> obj, std::size_t index = static_cast<std::size_t>(-1));
    std::unique_ptr<GameObject> releaseRoot(GameObject* obj);

    /// First object with this exact name, in hierarchy order (inactive ones included).
    [[nodiscard]] GameObject* find(std::string_view name) const;
    /// Object at "Root/Child/Leaf".
    [[nodiscard]] GameObject* findPath(std::string_view path) const;
    /// Every object whose tag equals `tag`.
    [[nodiscard]] std::vector<GameObject*> findWithTag(std::string_view tag) const;

    /// Removes every object marked destroyed (end of frame).
    void collectDestroyed();

  private:
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

} // namespace engine
