/*
 * Keeps text credentials in memory as a JSON object and writes the whole object back to an
 * owner-only file after each change. The constructor tightens permissions and loads the file;
 * after that, reads and changes go through one mutex per store. A separate mutex guards the
 * process-wide default store, which is created on first use or replaced by openDefault.
 */
#include "platform/prefs/CredentialStore.h"

#include "platform/device/AppFolders.h"
#include "platform/log/Log.h"
#include "platform/prefs/AtomicFile.h"
#include "platform/prefs/JsonFile.h"

#include <memory>
#include <sys/stat.h>

namespace platform {

namespace {

constexpr std::string_view kStoreName = "credentials";
constexpr mode_t kFileMode = 0600;

std::mutex& defaultMutex() {
    static std::mutex m;
    return m;
}

// Use only with defaultMutex held.
std::unique_ptr<CredentialStore>& defaultStore() {
    static std::unique_ptr<CredentialStore> store;
    return store;
}

} // namespace

CredentialStore::CredentialStore(std::filesystem::path file) : file_(std::move(file)) {
    std::string error;
    const std::filesystem::path dir = file_.parent_path();
    if (!dir.empty() && !AtomicFile::ensureDir(dir, true, error))
        Log::error(std::string(kStoreName) + ": cannot prepare " + dir.string() + " (" + error + ")");
    // A file left readable by others (copied in, older version) is closed down before use.
    struct stat st {};
    // Tests the group and other bits: 0644 leaves 0044 and is tightened, 0600 leaves 0. A missing
    // file fails the stat and is skipped.
    if (::stat(file_.c_str(), &st) == 0 && (st.st_mode & 0077) != 0) {
        if (::chmod(file_.c_str(), kFileMode) == 0)
            Log::info(std::string(kStoreName) + ": made " + file_.string() + " owner-only");
        else
            Log::error(std::string(kStoreName) + ": cannot make " + file_.string() + " owner-only");
    }
    values_ = JsonFile::loadObject(file_, kStoreName);
    size_t dropped = 0;
    // Keeping only strings is what lets get and set read values as text without a type error.
    for (auto it = values_.begin(); it != values_.end();) {
        if (it.value().is_string()) {
            ++it;
        } else {
            it = values_.erase(it);
            ++dropped;
        }
    }
    if (dropped > 0) {
        Log::error(std::string(kStoreName) + ": dropped " + std::to_string(dropped) +
                   " entries that are not text from " + file_.string());
        // No lock is needed here, since no other thread can reach the object during construction.
        saveLocked();
    }
}

// A missing key and a stored empty value both give an empty string; contains tells them apart.
std::string CredentialStore::get(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->get<std::string>();
}

bool CredentialStore::contains(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.contains(key);
}

void CredentialStore::set(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    // An unchanged value skips rewriting the file.
    if (it != values_.end() && it->get_ref<const std::string&>() == value) return;
    values_[std::string(key)] = std::string(value);
    saveLocked();
}

void CredentialStore::remove(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (values_.erase(std::string(key)) > 0) saveLocked();
}

void CredentialStore::clear() {
    std::lock_guard lock(mutex_);
    values_ = nlohmann::json::object();
    saveLocked();
    // A temp file of a save killed earlier still holds the old secrets.
    JsonFile::removeStaleTemps(file_, kStoreName);
}

bool CredentialStore::isCredentialKey(std::string_view key) {
    return key == "PASSWORD" || key == "PS" || key == "AT";
}

// Callers hold mutex_, except the constructor, so the object cannot change while it is being
// saved.
bool CredentialStore::saveLocked() {
    return JsonFile::saveObject(file_, values_, kFileMode, true, kStoreName);
}

CredentialStore& CredentialStore::instance() {
    std::lock_guard lock(defaultMutex());
    auto& store = defaultStore();
    if (!store) store = std::make_unique<CredentialStore>(defaultFile());
    return *store;
}

// Destroys the previous default store, so references obtained earlier from instance() or this
// method must no longer be used.
CredentialStore& CredentialStore::openDefault(const std::filesystem::path& file) {
    std::lock_guard lock(defaultMutex());
    auto& store = defaultStore();
    store = std::make_unique<CredentialStore>(file.empty() ? defaultFile() : file);
    return *store;
}

// The constructor makes the parent folder owner-only; a subfolder of its own keeps that mode off
// the data folder.
std::filesystem::path CredentialStore::defaultFile() {
    return AppFolders::dataDir() / "credentials" / "credentials.json";
}

} // namespace platform
