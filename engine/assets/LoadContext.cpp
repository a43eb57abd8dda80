/*
 * Keeps the state of one load and turns the object paths in scene data into objects. Steps queued
 * with defer() while the tree is built run in resolvePending(), where resolve() can see objects
 * built after the step was queued. Contexts made by nested() push to the same step and error
 * lists, so one resolvePending() and one ok() cover a file and its templates.
 */
#include "engine/assets/LoadContext.h"

#include "engine/assets/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "platform/json/JsonReader.h"

#include <exception>

namespace engine {

LoadContext::LoadContext(std::string file, const AssetBundle* bundle, bool templateScope)
    : shared_(std::make_shared<Shared>()), file_(std::move(file)), bundle_(bundle),
      templateScope_(templateScope) {}

LoadContext LoadContext::nested(std::string file) const {
    LoadContext c(*this);
    c.file_ = std::move(file);
    // The copy shares the outer root cell, so setRoot() would replace the outer root; a new cell
    // keeps the two scopes apart.
    c.root_ = std::make_shared<GameObject*>(nullptr);
    c.templateScope_ = true;
    c.depth_ = depth_ + 1;
    c.component_.clear();
    return c;
}

namespace {
// A null from parent() or findChild() ends the walk and is the result. For "../Goal1" the first
// round moves to the parent and the second looks for "Goal1" there.
GameObject* walkRelative(std::string_view path, const GameObject& from) {
    const GameObject* cur = &from;
    while (cur && !path.empty()) {
        auto slash = path.find('/');
        std::string_view seg = path.substr(0, slash);
        if (seg == "..")
            cur = cur->parent();
        else if (!seg.empty() && seg != ".")
            cur = cur->findChild(seg);
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}
} // namespace

GameObject* LoadContext::resolve(std::string_view path, const GameObject& from) const {
    if (path.empty()) return nullptr;
    if (path == "." || path.starts_with("./") || path == ".." || path.starts_with("../"))
        return walkRelative(path, from);
    if (GameObject* root = *root_) {
        auto slash = path.find('/');
        if (path.substr(0, slash) == root->name()) {
            if (slash == std::string_view::npos) return root;
            // For root "Table" and path "Table/Pockets/Goal1" this looks up "Pockets/Goal1"; when
            // nothing is found, the scene is tried with the full path.
            if (auto* g = root->findChild(path.substr(slash + 1))) return g;
        }
    }
    return scene_ ? scene_->findPath(path) : nullptr;
}

std::string LoadContext::where(const std::string& objectPath, const std::string& field) const {
    // Names come from the file: a huge one is shown by its start.
    using platform::JsonReader;
    std::string s = file_;
    if (!objectPath.empty()) s += ": object \"" + JsonReader::cut(objectPath, 160) + "\"";
    if (!component_.empty()) s += ": component \"" + JsonReader::cut(component_, 80) + "\"";
    if (!field.empty()) s += ": field \"" + JsonReader::cut(field, 80) + "\"";
    return s;
}

void LoadContext::defer(std::function<void()> step) {
    shared_->pending.push_back(std::move(step));
}

void LoadContext::resolvePending() {
    // Index loop: a step may queue more (a binding inside a nested template).
    for (std::size_t i = 0; i < shared_->pending.size(); ++i) {
        // Moved out first, as a defer() made by the step can reallocate the vector while the step
        // runs.
        auto step = std::move(shared_->pending[i]);
        try {
            step();
        } catch (const std::exception& e) {
            error(e.what());
        }
    }
    shared_->pending.clear();
}

void LoadContext::error(std::string message) {
    // Components quote values from the file in their messages ("unknown slider direction ...");
    // whatever they quote, a line stays one short line.
    shared_->errors.push_back(platform::JsonReader::cut(message, 400));
}

} // namespace engine
