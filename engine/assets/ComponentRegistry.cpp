#include "engine/assets/ComponentRegistry.h"

#include "engine/scene/Component.h"

namespace engine {

ComponentRegistry& ComponentRegistry::instance() {
    static ComponentRegistry reg;
    return reg;
}

void ComponentRegistry::addFactory(const std::string& typeName, Factory f) {
    factories_[typeName] = std::move(f);
}

void ComponentRegistry::addOperation(const std::string& typeName, const std::string& op, Operation fn) {
    operations_[typeName][op] = std::move(fn);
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
