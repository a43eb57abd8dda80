/*
 * Exercises DeviceInfo against files laid out in a temporary directory, after a few digest checks
 * of the SHA-256 code. The id tests follow two paths: a usable machine id file yields a repeatable
 * derived id and leaves the data directory alone, while no usable file yields a generated id that
 * is stored there and read back. The model test feeds product name files and expects a fallback
 * text for the unhelpful ones. Paths reach DeviceInfo through DeviceInfoSources, and only the last
 * test also asks for the real machine's current() instance.
 */
#include "platform/device/DeviceInfo.h"

#include "platform/device/Sha256.h"
#include "platform/prefs/TestDir.h"

#include <gtest/gtest.h>

using platform::DeviceInfo;
using platform::DeviceInfoSources;
using tabrix_test::readFile;
using tabrix_test::TestDir;
using tabrix_test::writeFile;

namespace {
// The length test also rejects the empty string, in which the character search finds nothing
// wrong. Uppercase digits fail.
bool isHexId(const std::string& s) {
    return s.size() == 32 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}
} // namespace

TEST(Sha256, KnownDigests) {
    using platform::Sha256;
    EXPECT_EQ(Sha256::hex(Sha256::hash("")),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256::hex(Sha256::hash("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 56 bytes: the padding needs a second block.
    EXPECT_EQ(Sha256::hex(Sha256::hash("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // 1000 bytes are 15 full blocks of 64 plus 40 left over, so the state has to carry across many
    // blocks before the padding.
    EXPECT_EQ(Sha256::hex(Sha256::hash(std::string(1000, 'a'))),
              "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3");
}

TEST(DeviceInfo, IdIsStableAndDoesNotExposeTheMachineId) {
    TestDir dir;
    const std::string machineId = "3d1219c7c4c5404aaa1f6d2a48adfda4";
    writeFile(dir / "machine-id", machineId + "\n");
    writeFile(dir / "other-id", "0123456789abcdef0123456789abcdef\n");
    DeviceInfoSources sources;
    // The first path does not exist, so a correct id also shows that a missing file is passed over
    // for the next one.
    sources.machineIdFiles = {dir / "absent", dir / "machine-id"};
    sources.dataDir = dir / "data";
    const DeviceInfo a(sources), b(sources);
    EXPECT_TRUE(isHexId(a.uniqueId())) << a.uniqueId();
    EXPECT_EQ(a.uniqueId(), b.uniqueId());
    // A machine id has the same 32-digit form as the result, so isHexId alone would accept a plain
    // copy of it.
    EXPECT_NE(a.uniqueId(), machineId);
    // An id that can be derived again needs no storage.
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "device-id"));
    sources.machineIdFiles = {dir / "other-id"};
    EXPECT_NE(DeviceInfo(sources).uniqueId(), a.uniqueId());
}

TEST(DeviceInfo, WithoutMachineIdAGeneratedIdIsKept) {
    TestDir dir;
    // systemd writes this word into the file before a real id exists; taking it as an id would
    // give such machines the same one.
    writeFile(dir / "machine-id", "uninitialized\n");
    DeviceInfoSources sources;
    sources.machineIdFiles = {dir / "machine-id", dir / "absent"};
    sources.dataDir = dir / "data";
    const std::string first = DeviceInfo(sources).uniqueId();
    EXPECT_TRUE(isHexId(first)) << first;
    // The stored line ends in a newline, which must be dropped on reading for the next comparison
    // to hold.
    EXPECT_EQ(readFile(dir / "data" / "device-id"), first + "\n");
    EXPECT_EQ(DeviceInfo(sources).uniqueId(), first);
    // With the file gone and the sources unchanged, a different id proves that the first was not
    // computed from the paths or the placeholder word.
    std::filesystem::remove(dir / "data" / "device-id");
    EXPECT_NE(DeviceInfo(sources).uniqueId(), first);
}

TEST(DeviceInfo, DescribesTheMachine) {
    TestDir dir;
    const struct {
        const char* productName; // nullptr: no file
        const char* model;
    } cases[] = {
        {nullptr, "Linux PC"},
        {"ThinkPad X1 Carbon Gen 9\n", "ThinkPad X1 Carbon Gen 9"},
        {"To Be Filled By O.E.M.\n", "Linux PC"},
        {"  \n", "Linux PC"},
    };
    for (const auto& c : cases) {
        DeviceInfoSources sources;
        sources.machineIdFiles = {};
        sources.dataDir = dir.path();
        sources.productNameFile = dir / "product_name";
        // The cases share one path, so the previous case's file has to go or the nullptr case
        // would read it. Removing a file that is not there is no error.
        std::filesystem::remove(sources.productNameFile);
        if (c.productName) writeFile(sources.productNameFile, c.productName);
        EXPECT_EQ(DeviceInfo(sources).model(), c.model) << (c.productName ? c.productName : "(none)");
    }
    const DeviceInfo& info = DeviceInfo::current();
    EXPECT_EQ(info.deviceClass(), "Desktop");
    EXPECT_EQ(info.platform(), platform::DevicePlatform::Other);
    EXPECT_EQ(info.appVersion(), "1.0");
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(info.osDescription().rfind("Linux ", 0), 0u) << info.osDescription();
    EXPECT_FALSE(info.model().empty());
}
