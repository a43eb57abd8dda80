#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

/// The platform families the system tells apart; a desktop build is `Other`.
enum class DevicePlatform { Android, IPhone, Other };

/// Where `DeviceInfo` reads from; tests point these at their own files.
struct DeviceInfoSources {
    /// Tried in order; the first holding a valid machine id wins.
    std::vector<std::filesystem::path> machineIdFiles{"/etc/machine-id", "/var/lib/dbus/machine-id"};
    std::filesystem::path productNameFile{"/sys/devices/virtual/dmi/id/product_name"};
    /// Folder of the generated id when no machine id exists; empty means `AppFolders::dataDir()`.
    std::filesystem::path dataDir;
    std::string appVersion{"1.0"};
};

/// Identity of this device, read once: what every login request carries.
class DeviceInfo {
  public:
    /// Reads from the system's usual places.
    DeviceInfo();
    /// Reads from `sources`.
    explicit DeviceInfo(const DeviceInfoSources& sources);

    /// Stable per machine: 32 hex digits hashed from the machine id (the raw id is never sent),
    /// or, without one, a random id generated once and kept in the data folder.
    [[nodiscard]] const std::string& uniqueId() const noexcept { return uniqueId_; }
    /// The product name from the firmware, or "Linux PC".
    [[nodiscard]] const std::string& model() const noexcept { return model_; }
    /// The kind of device: "Desktop" here.
    [[nodiscard]] const std::string& deviceClass() const noexcept { return deviceClass_; }
    /// Operating system name, release and machine, as uname reports them.
    [[nodiscard]] const std::string& osDescription() const noexcept { return osDescription_; }
    /// Always `DevicePlatform::Other` on this build.
    [[nodiscard]] DevicePlatform platform() const noexcept { return DevicePlatform::Other; }
    /// The application version string ("1.0").
    [[nodiscard]] const std::string& appVersion() const noexcept { return appVersion_; }

    /// The process-wide device identity, read on first use.
    static const DeviceInfo& current();

  private:
    std::string uniqueId_;
    std::string model_;
    std::string deviceClass_{"Desktop"};
    std::string osDescription_;
    std::string appVersion_;
};

} // namespace platform
