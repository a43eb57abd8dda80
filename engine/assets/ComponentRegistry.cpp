/*
 * Keeps factories and named operations in maps keyed by component type name, next to the names of
 * the sets already added. Adding throws on a duplicate, while create and operation answer null for
 * unknown names. Operations are stored apart from factories, so one can be added for a type name
 * that has no factory.
 */
#include "engine/assets/ComponentRegistry.h"

#include <stdexcept>

namespace engine {

ComponentRegistry& ComponentRegistry::instance() {
    static ComponentRegistry reg;
    return reg;
}

void ComponentRegistry::addFactory(const std::string& typeName, Factory f) {
    if (!factories_.emplace(typeName, std::move(f)).second)
        throw std::logic_error("component type \"" + typeName + "\" is registered twice");
}

void ComponentRegistry::addOperation(const std::string& typeName, const std::string& op, Operation fn) {
    if (!operations_[typeName].emplace(op, std::move(fn)).second)
        throw std::logic_error("operation \"" + op + "\" of component type \"" + typeName +
                               "\" is registered twice");
}

void ComponentRegistry::addSetOnce(const std::string& setName,
                                   const std::function<void(ComponentRegistry&)>& addSet) {
    // The name is recorded before addSet runs, so a nested call for the same set returns at once,
    // and a set that throws is not run again.
    if (!sets_.insert(setName).second) return;
    addSet(*this);
}

std::unique_ptr<Component> ComponentRegistry::create(const std::string& typeName) const {
    auto it = factories_.find(typeName);
    if (it == factories_.end()) return nullptr;
    auto c = it->second();
    if (c) c->typeName_ = typeName;
    return c;
}

const ComponentRegistry::Operation* ComponentRegistry::operation(const std::string& typeName,
                                                                 const std::string& op) const {
    auto t = operations_.find(typeName);
    if (t == operations_.end()) return nullptr;
    auto o = t->second.find(op);
    return o == t->second.end() ? nullptr : &o->second;
}

} // namespace engine
