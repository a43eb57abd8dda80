/*
 * Gives the stores one way to load and save a JSON object, where file trouble ends in a log line
 * and a plain result. Loading clears stale temp files, reads the text, parses it under fixed
 * limits and moves a file it cannot use out of the way. Saving prepares the folder, serialises the
 * object and hands the text to the atomic writer. No state is kept between calls, so a store that
 * is used from several threads holds its own lock around them.
 */
#include "platform/prefs/JsonFile.h"

#include "platform/json/JsonReader.h"
#include "platform/log/Log.h"
#include "platform/prefs/AtomicFile.h"

#include <cstdio>

namespace platform {

namespace {

// The stores hold a few dozen flat values.
const JsonLimits kStoreLimits{AtomicFile::kMaxReadBytes, 16};

// Keeps the bad file for inspection and out of the way of the next save.
void moveAside(const std::filesystem::path& file, std::string_view store, const std::string& why) {
    // The suffix goes after the whole name: "settings.json" becomes "settings.json.corrupt". The
    // rename replaces an earlier file of that name, so only the latest bad copy is kept.
    std::filesystem::path aside = file;
    aside += ".corrupt";
    std::string outcome;
    if (std::rename(file.c_str(), aside.c_str()) == 0)
        outcome = "kept it as " + aside.filename().string();
    else
        outcome = "could not move it aside";
    Log::error(std::string(store) + ": cannot load " + file.string() + " (" + why + "); " + outcome +
               ", starting empty");
}

} // namespace

void JsonFile::removeStaleTemps(const std::filesystem::path& file, std::string_view store) {
    if (const int n = AtomicFile::removeStaleTemps(file); n > 0)
        Log::info(std::string(store) + ": removed " + std::to_string(n) +
                  " temp file(s) left by an unfinished save");
}

nlohmann::json JsonFile::loadObject(const std::filesystem::path& file, std::string_view store) {
    removeStaleTemps(file, store);
    const AtomicFile::ReadResult read = AtomicFile::read(file);
    // A missing file is an ordinary first run: no error line, nothing to move.
    if (!read.exists) return nlohmann::json::object();
    if (!read.data) {
        moveAside(file, store, read.error);
        return nlohmann::json::object();
    }
    // The reader's lines never quote the text, which may be a secret.
    JsonReadError error;
    auto parsed = JsonReader::parse<nlohmann::json>(*read.data, kStoreLimits, error);
    // Valid JSON can still be the wrong shape: "[1]" parses but is turned away here, because the
    // stores look values up by key.
    if (parsed && parsed->is_object()) return std::move(*parsed);
    moveAside(file, store, parsed ? "not a JSON object" : error.text());
    return nlohmann::json::object();
}

bool JsonFile::saveObject(const std::filesystem::path& file, const nlohmann::json& object, mode_t mode,
                          bool privateDir, std::string_view store) {
    std::string error;
    const std::filesystem::path dir = file.parent_path();
    if (!dir.empty() && !AtomicFile::ensureDir(dir, privateDir, error)) {
        Log::error(std::string(store) + ": cannot save " + file.string() + " (" + error + ")");
        return false;
    }
    // With the replace handler, bytes that are not valid UTF-8 are written as U+FFFD; the default
    // handler would throw and lose the whole save.
    const std::string text = object.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (!AtomicFile::write(file, text, mode, error)) {
        Log::error(std::string(store) + ": cannot save " + file.string() + " (" + error + ")");
        return false;
    }
    return true;
}

} // namespace platform
