/*
 * Keeps settings in memory as a JSON object and rewrites the whole file whenever one changes. The
 * constructor loads and filters the file; after that, reads are answered from memory, while
 * setters pass the key check, take the lock and go through storeLocked() to saveLocked(). The
 * store's mutex covers the values and the file writes, and a separate one covers creating or
 * replacing the process-wide store. Helpers ending in "Locked" expect the caller to hold the
 * store's mutex, which is not recursive.
 */
#include "platform/prefs/SettingsStore.h"

#include "platform/device/AppFolders.h"
#include "platform/log/Log.h"
#include "platform/prefs/CredentialStore.h"
#include "platform/prefs/JsonFile.h"

#include <limits>
#include <memory>

namespace platform {

namespace {

constexpr std::string_view kStoreName = "settings";

// Integers must fit an int because getInt() reads them as one: 2147483647 is kept, 3000000000 is
// not. Fractions, booleans, null, arrays and nested objects are refused as well.
bool isStorable(const nlohmann::json& v) {
    if (v.is_string()) return true;
    if (v.is_number_integer())
        return v.get<int64_t>() >= std::numeric_limits<int>::min() &&
               v.get<int64_t>() <= std::numeric_limits<int>::max();
    return false;
}

// A local static is built on the first call, so the default store can be used even while other
// files' globals are being initialised.
std::mutex& defaultMutex() {
    static std::mutex m;
    return m;
}

std::unique_ptr<SettingsStore>& defaultStore() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

} // namespace

// The load uses file_, which works because file_ is declared before values_. No lock is taken: no
// other thread can know the object yet.
SettingsStore::SettingsStore(std::filesystem::path file)
    : file_(std::move(file)), values_(JsonFile::loadObject(file_, kStoreName)) {
    // Values of other types (hand edits, other versions) and credentials are dropped, not guessed at.
    size_t dropped = 0;
    for (auto it = values_.begin(); it != values_.end();) {
        if (isStorable(it.value()) && !CredentialStore::isCredentialKey(it.key())) {
            ++it;
        } else {
            // erase() returns the element after the removed one, so only the keeping branch
            // advances the iterator.
            it = values_.erase(it);
            ++dropped;
        }
    }
    if (dropped > 0) {
        Log::error(std::string(kStoreName) + ": dropped " + std::to_string(dropped) +
                   " unusable entries from " + file_.string());
        // Saved at once so that a dropped credential does not stay in the plain file until the
        // next change.
        saveLocked();
    }
}

std::string SettingsStore::getString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    // The type test matters: get<std::string>() on a stored int would throw, while this returns
    // the default.
    if (it == values_.end() || !it->is_string()) return std::string(defaultValue);
    return it->get<std::string>();
}

int SettingsStore::getInt(std::string_view key, int defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_number_integer()) return defaultValue;
    return it->get<int>();
}

void SettingsStore::setString(std::string_view key, std::string_view value) {
    // The key check reads no member, so it runs before the lock.
    if (!accepts(key)) return;
    std::lock_guard lock(mutex_);
    storeLocked(key, std::string(value));
}

void SettingsStore::setInt(std::string_view key, int value) {
    if (!accepts(key)) return;
    std::lock_guard lock(mutex_);
    storeLocked(key, value);
}

bool SettingsStore::hasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.contains(key);
}

void SettingsStore::deleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    // erase() returns 0 for an absent key, which then costs no write.
    if (values_.erase(std::string(key)) > 0) saveLocked();
}

void SettingsStore::deleteAll() {
    std::lock_guard lock(mutex_);
    values_ = nlohmann::json::object();
    saveLocked();
    // Still under the lock, so no save by this store is under way while temp files are deleted.
    JsonFile::removeStaleTemps(file_, kStoreName);
}

bool SettingsStore::save() {
    std::lock_guard lock(mutex_);
    return saveLocked();
}

bool SettingsStore::accepts(std::string_view key) const {
    if (!CredentialStore::isCredentialKey(key)) return true;
    Log::error(std::string(kStoreName) + ": refused to store \"" + std::string(key) +
               "\" in plain settings; it belongs in the credential store");
    return false;
}

// The new value stays in memory even if the save fails. Setting the same value again then returns
// early without writing, so save() is the way to retry.
void SettingsStore::storeLocked(std::string_view key, nlohmann::json value) {
    auto it = values_.find(key);
    if (it != values_.end() && *it == value) return; // unchanged: spare the disk
    values_[std::string(key)] = std::move(value);
    saveLocked();
}

bool SettingsStore::saveLocked() {
    // The file is readable by its owner only; the folder is not forced to be private.
    return JsonFile::saveObject(file_, values_, 0600, false, kStoreName);
}

// The mutex guards creation only; use of the returned store relies on the store's own mutex.
SettingsStore& SettingsStore::instance() {
    std::lock_guard lock(defaultMutex());
    auto& store = defaultStore();
    if (!store) store = std::make_unique<SettingsStore>(defaultFile());
    return *store;
}

// The new store is loaded before the old one is destroyed, and references to the old one end at
// the assignment.
SettingsStore& SettingsStore::openDefault(const std::filesystem::path& file) {
    std::lock_guard lock(defaultMutex());
    auto& store = defaultStore();
    store = std::make_unique<SettingsStore>(file.empty() ? defaultFile() : file);
    return *store;
}

std::filesystem::path SettingsStore::defaultFile() {
    return AppFolders::dataDir() / "settings.json";
}

} // namespace platform
