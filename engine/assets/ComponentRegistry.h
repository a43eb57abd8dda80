#pragma once
#include "engine/scene/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace engine {

/// Maps component type names in scene data to factories, and named operations of those types to
/// callables, so that scene data can bind buttons and triggers to them.
///
/// Each type and each operation is added once: a second `add` of a name throws, naming it, since
/// two registrations of one name mean one of them silently wins.
class ComponentRegistry {
  public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    using Operation = std::function<void(Component&, const std::string& arg)>;

    /// The process-wide registry.
    static ComponentRegistry& instance();

    template <class T> void add(const std::string& typeName) {
        addFactory(typeName, [] { return std::unique_ptr<Component>(new T()); });
    }
    /// Throws std::logic_error when `typeName` is registered already.
    void addFactory(const std::string& typeName, Factory f);
    /// Registers `op` of component type `typeName`, callable from event bindings. Throws
    /// std::logic_error when that operation is registered already.
    void addOperation(const std::string& typeName, const std::string& op, Operation fn);
    /// `addOperation` for an operation of class T, called as `fn(T&, arg)`; a component of another
    /// class under that type name leaves the call undone.
    template <class T, class Fn>
    void addOperationOf(const std::string& typeName, const std::string& op, Fn fn) {
        addOperation(typeName, op, [fn = std::move(fn)](Component& c, const std::string& arg) {
            if (auto* t = dynamic_cast<T*>(&c)) fn(*t, arg);
        });
    }

    /// Runs `addSet` on this registry unless a set named `setName` was added before: programs and
    /// fixtures call their composition roots as often as they like, and every type is added once.
    void addSetOnce(const std::string& setName, const std::function<void(ComponentRegistry&)>& addSet);

    [[nodiscard]] bool has(const std::string& typeName) const { return factories_.count(typeName) != 0; }
    /// A new component of that type with its type name set, or nullptr when unknown.
    [[nodiscard]] std::unique_ptr<Component> create(const std::string& typeName) const;
    [[nodiscard]] const Operation* operation(const std::string& typeName, const std::string& op) const;

  private:
    std::map<std::string, Factory> factories_;
    std::map<std::string, std::map<std::string, Operation>> operations_;
    std::set<std::string> sets_;
};

} // namespace engine
