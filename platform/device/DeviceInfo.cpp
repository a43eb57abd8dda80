/*
 * Gathers the device's identity in the constructor: model, system description and version first,
 * then the id. The id is a salted hash of the first valid machine id found; failing that, it is a
 * generated one kept in the data folder. Both kinds are 32 hex digits long.
 */
#include "platform/device/DeviceInfo.h"

#include "platform/device/AppFolders.h"
#include "platform/device/Sha256.h"
#include "platform/log/Log.h"
#include "platform/prefs/AtomicFile.h"

#include <algorithm>
#include <cctype>
#include <random>
#include <sys/utsname.h>

namespace platform {

namespace {

// Mixed into the hash so the id cannot be matched against the machine id other software sees.
constexpr std::string_view kIdSalt = "tabrix device id\n";
constexpr std::string_view kIdFileName = "device-id";

std::string trimmed(std::string_view s) {
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    auto begin = std::find_if(s.begin(), s.end(), notSpace);
    // base() of the reverse hit is one past the last non-blank. For blank input begin is s.end()
    // and end is s.begin(), so the test below gives an empty string.
    auto end = std::find_if(s.rbegin(), s.rend(), notSpace).base();
    return begin < end ? std::string(begin, end) : std::string();
}

bool isHexId(std::string_view s) {
    return s.size() == 32 &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isxdigit(c); });
}

// A failed read and a blank file both come back as an empty string, which isHexId rejects.
std::string readTrimmed(const std::filesystem::path& file) {
    const auto read = AtomicFile::read(file);
    return read.data ? trimmed(*read.data) : std::string();
}

std::string randomId() {
    std::random_device rd;
    Sha256::Digest bytes{};
    for (auto& b : bytes)
        b = static_cast<uint8_t>(rd());
    // Only the top bits change: 0xab in byte 6 becomes 0x4b, and 0xff in byte 8 becomes 0xbf.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0f) | 0x40); // a version-4 UUID in plain hex
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3f) | 0x80);
    // 16 bytes give the 32 digits isHexId asks for, so the stored id is accepted on the next
    // start.
    return Sha256::hex(bytes, 16);
}

std::string persistedId(std::filesystem::path dataDir) {
    if (dataDir.empty()) dataDir = AppFolders::dataDir();
    const std::filesystem::path file = dataDir / kIdFileName;
    // A missing or malformed file leads to a new id, which then overwrites it.
    if (std::string id = readTrimmed(file); isHexId(id)) return id;
    std::string id = randomId();
    std::string error;
    if (!AtomicFile::ensureDir(dataDir, false, error) || !AtomicFile::write(file, id + "\n", 0600, error))
        Log::error("device: cannot keep the device id in " + file.string() + " (" + error +
                   "); it will change on the next start");
    return id;
}

std::string modelName(const std::filesystem::path& productNameFile) {
    std::string name = readTrimmed(productNameFile);
    // Boards without a real product name carry vendor placeholders; they say nothing.
    std::string low = name;
    // Lower-cased for the comparisons only; the returned name keeps its own case.
    std::transform(low.begin(), low.end(), low.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name.empty() || low.find("o.e.m") != std::string::npos || low == "system product name" ||
        low == "default string" || name.size() > 100 ||
        !std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isprint(c); }))
        return "Linux PC";
    return name;
}

std::string unameText() {
    utsname u{};
    if (::uname(&u) != 0) return "Linux";
    return std::string(u.sysname) + " " + u.release + " " + u.machine;
}

} // namespace

DeviceInfo::DeviceInfo() : DeviceInfo(DeviceInfoSources{}) {}

DeviceInfo::DeviceInfo(const DeviceInfoSources& sources)
    : model_(modelName(sources.productNameFile)), osDescription_(unameText()),
      appVersion_(sources.appVersion) {
    for (const auto& file : sources.machineIdFiles) {
        const std::string machineId = readTrimmed(file);
        if (isHexId(machineId)) {
            // Changing the salt, the hash or the length would give machines with a machine id a
            // new identity.
            uniqueId_ = Sha256::hex(Sha256::hash(std::string(kIdSalt) + machineId), 16);
            return;
        }
    }
    uniqueId_ = persistedId(sources.dataDir);
}

const DeviceInfo& DeviceInfo::current() {
    // Built once, on the first call, even with several threads; later changes to the source files
    // go unseen.
    static const DeviceInfo info;
    return info;
}

} // namespace platform
