#pragma once
#include "engine/assets/LoadContext.h"

#include <nlohmann/json.hpp>

#include <string>

namespace engine {

class GameObject;
class Scene;

/// Builds objects from their scene-data form (name, tag, active, position, rotation, scale,
/// components, children, or a template instance with overrides). Errors are recorded in the load
/// context; a node that fails is skipped (the caller then discards the whole load).
class ObjectBuilder {
  public:
    explicit ObjectBuilder(LoadContext& ctx) : ctx_(ctx) {}

    /// Builds `node` as the last child of `parent`, or as a root of `scene` when parent is null.
    /// `where` names the node in messages until it has a name ("objects[3]"). Returns the object
    /// (possibly incomplete when errors were recorded) or nullptr.
    GameObject* build(const nlohmann::json& node, GameObject* parent, Scene* scene, const std::string& where);

  private:
    GameObject* buildPlain(const nlohmann::json& node, GameObject* parent, Scene* scene,
                           const std::string& where);
    GameObject* buildInstance(const nlohmann::json& node, GameObject* parent, Scene* scene,
                              const std::string& where);
    void applyOverrides(const nlohmann::json& node, GameObject& obj);
    void addComponents(const nlohmann::json& list, GameObject& obj);
    void addChildren(const nlohmann::json& list, GameObject& obj);
    void addComponent(const nlohmann::json& entry, GameObject& obj, std::size_t index);

    LoadContext& ctx_;
};

} // namespace engine
