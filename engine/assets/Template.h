#pragma once
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AssetBundle;
class GameObject;

/// A template (prefab): an object tree in scene-data form, instantiated on demand.
class Template {
  public:
    Template(std::string name, std::string file, nlohmann::json root)
        : name_(std::move(name)), file_(std::move(file)), root_(std::move(root)) {}

    /// Reads a template file. Null with an error line in `errors` when the file is unreadable or
    /// is not one object.
    [[nodiscard]] static std::shared_ptr<Template> fromFile(const std::string& name, const std::string& file,
                                                            std::vector<std::string>& errors);

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] const std::string& file() const { return file_; }
    [[nodiscard]] const nlohmann::json& root() const { return root_; }

    /// Builds a new instance under `parent` (nullptr: a root of the active scene), resolves its
    /// references and wakes it (unless a scene load is in progress, which wakes it with the rest).
    /// Returns nullptr and logs the errors when the data is bad; nothing is left behind then.
    /// `bundle` provides nested templates and presets.
    GameObject* instantiate(GameObject* parent, const AssetBundle* bundle) const;
    /// As above, with the errors returned instead of logged.
    GameObject* instantiate(GameObject* parent, const AssetBundle* bundle,
                            std::vector<std::string>& errors) const;

  private:
    std::string name_;
    std::string file_;
    nlohmann::json root_;
};

/// Instantiates the current bundle's template `templateName` under `parent` (woken, references
/// resolved), or nullptr when there is no such template or its data is bad.
GameObject* instantiate(const std::string& templateName, GameObject* parent);

} // namespace engine
