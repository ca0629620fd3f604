/*
 * Checks how DOS paths become host paths and how a host folder without write permission answers a
 * create. Each test maps drive C: to a temporary folder through KALDO_DRIVES, which has to be set
 * before InitDos is called.
 */
#include "platform/dos.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Drive C: on a folder of the test's own with WADS\Level.wad and a folder
// RO without its owner's write bit.
class DosHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/kaldo_dos_host_XXXXXX";
        root = mkdtemp(pattern);
        fs::create_directories(root / "WADS");
        fs::create_directories(root / "ro");
        std::ofstream(root / "WADS" / "Level.wad") << "PWAD";
        std::ofstream(root / "ro" / "OLD.WAD") << "PWAD";
        // The write bit goes last, because OLD.WAD has to be created in the folder first.
        chmod((root / "ro").c_str(), 0555);
        setenv("KALDO_DRIVES", ("C=" + root.string()).c_str(), 1);
        InitDos();
    }
    void TearDown() override {
        // Entries cannot be deleted from a folder without write permission, so the bit comes back
        // before the removal.
        chmod((root / "ro").c_str(), 0755);
        fs::remove_all(root);
        unsetenv("KALDO_DRIVES");
        InitDos();
    }
    fs::path root;
};

TEST_F(DosHostTest, HostPathsOfDosPaths) {
    std::string host;
    EXPECT_EQ(DosHostPath("C:\\WADS\\LEVEL.WAD", &host), DosOk);
    EXPECT_EQ(host, (root / "WADS" / "Level.wad").string()) << "the host's own case";
    EXPECT_EQ(DosHostPath("c:\\wads\\New.wad", &host), DosOk);
    EXPECT_EQ(host, (root / "WADS" / "New.wad").string()) << "a new name as given";
    EXPECT_EQ(DosHostPath("C:\\WADS", &host), DosOk);
    EXPECT_EQ(host, (root / "WADS").string());
    // Names DOS refuses, and climbs above the root, give no host path.
    EXPECT_EQ(DosHostPath("C:\\WADS\\my level.wad", &host), DosPathNotFound);
    EXPECT_EQ(DosHostPath("C:\\..\\ETC\\PASSWD", &host), DosPathNotFound);
    EXPECT_EQ(DosHostPath("C:\\NODIR\\A.WAD", &host), DosPathNotFound);
    // The string held the WADS path before the refused calls, so a failure has to clear it.
    EXPECT_TRUE(host.empty());
}

TEST_F(DosHostTest, ReadOnlyFolderTakesNoNewFiles) {
    int16_t handle = DosNoHandle;
    // The superuser can write here despite the mode, so under that account this passes only if the
    // DOS layer checks the bit itself.
    EXPECT_EQ(DosCreateFile("C:\\RO\\NEW.WAD", &handle), DosAccessDenied);
    EXPECT_FALSE(fs::exists(root / "ro" / "NEW.WAD"));
    // A writable folder does.
    ASSERT_EQ(DosCreateFile("C:\\WADS\\NEW.WAD", &handle), DosOk);
    DosCloseFile(handle);
    EXPECT_TRUE(fs::exists(root / "WADS" / "NEW.WAD"));
}

} // namespace
