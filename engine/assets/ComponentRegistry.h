#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

class Component;

/// Maps component type names in scene data to factories, and named operations of those types to
/// callables, so that scene data can bind buttons and triggers to them.
class ComponentRegistry {
  public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    using Operation = std::function<void(Component&, const std::string& arg)>;

    /// The process-wide registry.
    static ComponentRegistry& instance();

    template <class T> void add(const std::string& typeName) {
        addFactory(typeName, [] { return std::unique_ptr<Component>(new T()); });
    }
    void addFactory(const std::string& typeName, Factory f);
    /// Registers `op` of component type `typeName`, callable from event bindings.
    void addOperation(const std::string& typeName, const std::string& op, Operation fn);

    [[nodiscard]] bool has(const std::string& typeName) const { return factories_.count(typeName) != 0; }
    /// A new component of that type with its type name set, or nullptr when unknown.
    [[nodiscard]] std::unique_ptr<Component> create(const std::string& typeName) const;
    [[nodiscard]] const Operation* operation(const std::string& typeName, const std::string& op) const;

  private:
    std::map<std::string, Factory> factories_;
    std::map<std::string, std::map<std::string, Operation>> operations_;
};

} // namespace engine
