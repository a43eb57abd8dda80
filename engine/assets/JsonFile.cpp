#include "engine/assets/JsonFile.h"

#include "platform/json/JsonReader.h"

namespace engine {

namespace {
// The largest scene is a few hundred KiB and nests under 20 deep; these leave room for authoring
// while keeping a broken or hostile file from exhausting memory or the builder's stack.
const platform::JsonLimits kAssetLimits{32 * 1024 * 1024, 128};
} // namespace

bool readJsonFile(const std::string& file, nlohmann::json& out, std::vector<std::string>& errors) {
    platform::JsonReadError error;
    const auto text = platform::JsonReader::readFile(file, kAssetLimits.maxBytes, error);
    if (!text) {
        errors.push_back(file + (error.kind == platform::JsonReadError::Kind::Unreadable
                                     ? std::string(": cannot open the file")
                                     : ": " + error.text()));
        return false;
    }
    auto parsed = platform::JsonReader::parse<nlohmann::json>(*text, kAssetLimits, error);
    if (!parsed) {
        errors.push_back(file + ": invalid JSON: " + error.text());
        return false;
    }
    out = std::move(*parsed);
    return true;
}

} // namespace engine
