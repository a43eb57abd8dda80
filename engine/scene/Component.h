#pragma once
#include <string>

namespace engine {

class FieldReader;
class GameObject;
class Transform;

/// Something attached to a GameObject. Data-only components (colliders, widgets) derive from this;
/// scripts derive from Behaviour.
class Component {
  public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    [[nodiscard]] GameObject& gameObject() const { return *owner_; }
    [[nodiscard]] Transform& transform() const;
    /// Type name as registered for scene data ("" when not registered).
    [[nodiscard]] const std::string& typeName() const { return typeName_; }
    /// Reads this component's fields from scene data. Throws LoadError on bad data.
    virtual void deserialize(FieldReader& /*fields*/) {}

  protected:
    Component() = default;

  private:
    friend class GameObject;
    friend class ComponentRegistry;
    GameObject* owner_ = nullptr;
    std::string typeName_;
};

} // namespace engine
