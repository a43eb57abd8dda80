#pragma once
// Shared fixture pieces for the asset tests: a throw-away assets folder and a few component types
// that record what the loader gave them.
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetLog.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldReader.h"
#include "engine/assets/Resources.h"
#include "engine/scene/Behaviour.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace assettest {

/// Every hook call, "<object>:<hook>", in order.
inline std::vector<std::string>& hookLog() {
    static std::vector<std::string> log;
    return log;
}

/// A script with one field of each kind the loader reads.
struct Probe : engine::Behaviour {
    float speed = 0;
    int count = 0;
    bool flag = false;
    std::string label;
    engine::Vector3 offset{};
    engine::Color tint{};
    std::vector<std::string> names;
    engine::GameObject* target = nullptr;
    Probe* peer = nullptr;
    std::vector<engine::GameObject*> targets;
    engine::BoundCall onClick;
    std::vector<engine::BoundCall> onEvents;
    std::vector<std::string> received;
    // What awake() saw: references are resolved before any hook runs.
    bool targetSetAtAwake = false;

    void deserialize(engine::FieldReader& f) override {
        speed = f.getFloat("speed", speed);
        count = f.getInt("count", count);
        flag = f.getBool("flag", flag);
        label = f.getString("label", label);
        offset = f.getVector3("offset", offset);
        tint = f.getColor("tint", tint);
        names = f.getStringList("names");
        if (f.has("required")) (void)f.requireFloat("required");
        f.ref("target", target);
        f.ref<Probe>("peer", peer);
        f.refList("targets", targets);
        f.binding("onClick", onClick);
        f.bindingList("onEvents", onEvents);
    }
    void awake() override {
        targetSetAtAwake = target != nullptr;
        hookLog().push_back(gameObject().name() + ":awake");
    }
    void start() override { hookLog().push_back(gameObject().name() + ":start"); }
};

/// A data-only component.
struct Marker : engine::Component {
    std::string note;
    void deserialize(engine::FieldReader& f) override { note = f.requireString("note"); }
};

inline void registerTestTypes() {
    engine::ComponentRegistry::instance().addSetOnce("asset test", [](engine::ComponentRegistry& reg) {
        reg.add<Probe>("Probe");
        reg.add<Marker>("Marker");
        reg.addOperation("Probe", "Record", [](engine::Component& c, const std::string& arg) {
            static_cast<Probe&>(c).received.push_back(arg);
        });
    });
}

/// A temporary assets folder, made the assets root (TABRIX_ASSETS) while it lives.
class TempAssets {
  public:
    TempAssets() {
        root_ = std::filesystem::temp_directory_path() /
                ("tabrix-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::create_directories(root_);
        ::setenv("TABRIX_ASSETS", root_.c_str(), 1);
        engine::Resources::clearCache();
        sink_ = engine::AssetLog::setSink([this](const std::string& l) { logged.push_back(l); });
    }
    ~TempAssets() {
        engine::AssetLog::setSink(std::move(sink_));
        engine::AssetBundle::setCurrent(nullptr);
        engine::Resources::clearCache();
        ::unsetenv("TABRIX_ASSETS");
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    /// Writes `text` to <root>/<rel>, creating folders.
    std::string write(const std::string& rel, const std::string& text) const {
        auto p = root_ / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
        return p.string();
    }
    [[nodiscard]] const std::filesystem::path& root() const { return root_; }

    /// Lines the asset log received.
    std::vector<std::string> logged;

  private:
    static int& counter() {
        static int c = 0;
        return c;
    }
    std::filesystem::path root_;
    engine::AssetLog::Sink sink_;
};

} // namespace assettest
