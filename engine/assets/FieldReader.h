#pragma once
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include "engine/scene/GameObject.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class Component;
class GameObject;
class LoadContext;

/// Bad scene data. The message names the file, the object path and the field.
class LoadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// A bound UI or scene event: calls a named operation of a component with a string argument.
using BoundCall = std::function<void(const std::string& argOverride)>;

/// Typed access to one component's fields in scene data, with references to other objects
/// resolved after the whole tree exists.
///
/// Reference values are object paths from the scene root ("Table/Pockets/Goal1"), or "./child"
/// paths relative to the component's own object. Event bindings are objects
/// {"target": path, "component": type, "op": operation, "arg": string}.
class FieldReader {
  public:
    FieldReader(const nlohmann::json& fields, LoadContext& ctx, GameObject& owner);

    [[nodiscard]] bool has(const std::string& key) const;
    [[nodiscard]] const nlohmann::json& raw() const { return fields_; }

    [[nodiscard]] float getFloat(const std::string& key, float def) const;
    [[nodiscard]] int getInt(const std::string& key, int def) const;
    [[nodiscard]] bool getBool(const std::string& key, bool def) const;
    [[nodiscard]] std::string getString(const std::string& key, const std::string& def = {}) const;
    [[nodiscard]] Vector2 getVector2(const std::string& key, Vector2 def) const;
    [[nodiscard]] Vector3 getVector3(const std::string& key, Vector3 def) const;
    /// Euler angles in degrees.
    [[nodiscard]] Quaternion getRotation(const std::string& key, Quaternion def) const;
    /// [r, g, b] or [r, g, b, a], 0 to 1.
    [[nodiscard]] Color getColor(const std::string& key, Color def) const;
    [[nodiscard]] std::vector<std::string> getStringList(const std::string& key) const;
    [[nodiscard]] std::vector<float> getFloatList(const std::string& key) const;

    [[nodiscard]] float requireFloat(const std::string& key) const;
    [[nodiscard]] std::string requireString(const std::string& key) const;
    [[nodiscard]] Vector3 requireVector3(const std::string& key) const;

    /// Object reference; `out` is set once the tree is built (nullptr when the field is absent or null).
    void ref(const std::string& key, GameObject*& out);
    /// Component reference: the first component of type T on the referenced object.
    template <class T> void ref(const std::string& key, T*& out) {
        refResolved(
            key, [&out](GameObject* g) { out = g ? g->template getComponent<T>() : nullptr; },
            [](GameObject* g) { return !g || g->template getComponent<T>() != nullptr; });
    }
    void refList(const std::string& key, std::vector<GameObject*>& out);
    template <class T> void refList(const std::string& key, std::vector<T*>& out) {
        refListResolved(key, [&out](std::vector<GameObject*> gs) {
            out.clear();
            for (auto* g : gs)
                out.push_back(g ? g->template getComponent<T>() : nullptr);
        });
    }
    /// Event binding; `out` is set once the tree is built (empty when the field is absent).
    void binding(const std::string& key, BoundCall& out);
    void bindingList(const std::string& key, std::vector<BoundCall>& out);

    /// Throws LoadError naming file, object and `key`.
    [[noreturn]] void fail(const std::string& key, const std::string& what) const;

  private:
    void refResolved(const std::string& key, std::function<void(GameObject*)> set,
                     std::function<bool(GameObject*)> check);
    void refListResolved(const std::string& key, std::function<void(std::vector<GameObject*>)> set);
    [[nodiscard]] const nlohmann::json* field(const std::string& key) const;

    const nlohmann::json& fields_;
    LoadContext& ctx_;
    GameObject& owner_;
};

} // namespace engine
