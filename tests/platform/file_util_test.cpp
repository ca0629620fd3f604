/*
 * Checks path splitting on plain strings, then drive-dependent calls against real host folders.
 * The fixture makes a fresh temporary folder for each test, and Map turns letters into subfolders
 * and announces them through KALDO_DRIVES. Settings travel through the environment, so a test sets
 * its variables before the InitDos call that should see them. LastIOResult is shared state that
 * FileExists leaves behind for the test to read.
 */
#include "platform/file_util.h"

#include "platform/dos.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

TEST(FileUtilTest, PathParts) {
    // The split is at the last backslash; a colon alone does not split, so "C:E1.WAD" is all file
    // name. The backslash itself is dropped, except when it is the whole directory, as in
    // "\E1.WAD".
    struct Case {
        const char* path;
        const char* directory;
        const char* file;
    } cases[] = {
        {"C:\\DOOM\\E1.WAD", "C:\\DOOM", "E1.WAD"},
        {"C:\\E1.WAD", "C:", "E1.WAD"},
        {"\\E1.WAD", "\\", "E1.WAD"},
        {"E1.WAD", "", "E1.WAD"},
        {"C:\\DOOM\\", "C:\\DOOM", ""},
        {"C:E1.WAD", "", "C:E1.WAD"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DirectoryPart(c.path), c.directory) << c.path;
        EXPECT_EQ(DirectoryOf(c.path), c.directory) << c.path;
        EXPECT_EQ(FileNamePart(c.path), c.file) << c.path;
        EXPECT_EQ(FileNameOf(c.path), c.file) << c.path;
    }
}

// Drives over fresh host folders for the tests below.
class FileUtilDriveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A writable array, since mkdtemp puts the generated name over the X's in place.
        char pattern[] = "/tmp/kaldo_file_util_XXXXXX";
        root = mkdtemp(pattern);
        InitFileUtilUnit();
    }
    // The variables belong to the whole process, so leaving them set would carry one test's
    // drives, labels or version into the next.
    void TearDown() override {
        unsetenv("KALDO_DRIVES");
        unsetenv("KALDO_LABELS");
        unsetenv("KALDO_DOS_VERSION");
        // Takes the failure quietly in tests that never create RO.INI.
        std::error_code error;
        std::filesystem::permissions(root + "/c/RO.INI", std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(root, error);
    }
    // Letters must be upper case: "CE" creates root/c and root/e and sets "C=root/c;E=root/e;",
    // with root written out in full.
    void Map(const std::string& drives) {
        std::string drives_setting;
        for (char letter : drives) {
            std::string folder = root + "/" + char(letter - 'A' + 'a');
            std::filesystem::create_directories(folder);
            drives_setting += std::string(1, letter) + "=" + folder + ";";
        }
        setenv("KALDO_DRIVES", drives_setting.c_str(), 1);
        InitDos();
    }
    std::string root;
};

TEST_F(FileUtilDriveTest, FileExistsKeepsTheError) {
    Map("C");
    std::ofstream(root + "/c/Kaldo.ini") << "x";
    std::ofstream(root + "/c/RO.INI") << "x";
    std::filesystem::permissions(root + "/c/RO.INI", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    std::filesystem::create_directories(root + "/c/DIR");
    EXPECT_EQ(LastIOResult, 0);
    // The host file is Kaldo.ini, so the first two rows also show that case is ignored. A missing
    // file, a missing directory and a directory in place of a file each leave a different code.
    struct Case {
        const char* path;
        bool exists;
        int16_t result;
    } cases[] = {
        {"KALDO.INI", true, 0},
        {"C:\\kaldo.ini", true, 0},
        {"RO.INI", true, 0},
        {"MISSING.INI", false, DosFileNotFound},
        {"C:\\NODIR\\KALDO.INI", false, DosPathNotFound},
        {"C:\\DIR", false, DosAccessDenied},
        {"A|B.INI", false, DosFileNotFound},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileExists(c.path), c.exists) << c.path;
        EXPECT_EQ(LastIOResult, c.result) << c.path;
    }
    // FileExists leaves no file open: all handles are still free.
    int16_t handles[DosMaxOpenFiles];
    // One handle leaked by the calls above would make the last of these opens fail.
    for (int16_t& handle : handles) {
        ASSERT_EQ(DosOpenFile("KALDO.INI", DosOpenRead, &handle), DosOk);
    }
    InitFileUtilUnit();
    EXPECT_EQ(LastIOResult, 0);
}

TEST_F(FileUtilDriveTest, FixedDisksAndVersion) {
    Map("CE");
    // Drive numbers follow DOS: 0 is the current drive, 1 is A, 3 is C, 5 is E. Here 4 is unmapped
    // and 27 lies past Z.
    struct Case {
        uint8_t drive;
        bool fixed;
    } cases[] = {{0, true}, {1, false}, {2, false}, {3, true}, {4, false}, {5, true}, {27, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(IsFixedDisk(c.drive), c.fixed) << int(c.drive);
    }
    // A major number below 1 is raised to 1, and the minor part may be absent.
    struct Version {
        const char* setting;
        uint8_t major;
    } versions[] = {{"6.22", 6}, {"7.10", 7}, {"0.5", 1}, {"5", 5}};
    for (const Version& v : versions) {
        setenv("KALDO_DOS_VERSION", v.setting, 1);
        InitDos();
        EXPECT_EQ(DosMajorVersion(), v.major) << v.setting;
    }
}

TEST_F(FileUtilDriveTest, VolumeLabelsAndTheFixedDriveList) {
    // "FREEDOOM WADS" has 13 characters and is cut to 11; "Games" comes back in capitals. An empty
    // label and the unmapped drive D both give 11 spaces.
    setenv("KALDO_LABELS", "C=FREEDOOM WADS;E=;F=Games", 1);
    Map("CEF");
    std::filesystem::create_directories(root + "/e/Sub");
    // Gives E a directory other than its root, so that a label lookup that moved it would show
    // below.
    ASSERT_EQ(DosChangeDirectory("E:\\SUB"), DosOk);
    ASSERT_EQ(DosChangeDirectory("C:\\"), DosOk);
    EXPECT_EQ(VolumeLabel(3), "FREEDOOM WA");
    EXPECT_EQ(VolumeLabel(5), std::string(11, ' '));
    EXPECT_EQ(VolumeLabel(6), "GAMES");
    EXPECT_EQ(VolumeLabel(4), std::string(11, ' '));
    EXPECT_EQ(DosCurrentDirectory(), "C:\\") << "drive and directory as before";
    std::string e_dir;
    ASSERT_EQ(DosGetCurrentDirectory(5, &e_dir), DosOk);
    EXPECT_EQ(e_dir, "E:\\SUB");
    EXPECT_EQ(FixedDriveList("|"), "C: FREEDOOM WA|E: (No name)|F: GAMES");
    // Just one character is dropped from the list's end, so a two-character separator leaves its
    // comma there.
    EXPECT_EQ(FixedDriveList(", "), "C: FREEDOOM WA, E: (No name), F: GAMES,");
}

// A and B are mapped here, yet do not count as fixed disks.
TEST_F(FileUtilDriveTest, NoFixedDisksGiveAnEmptyList) {
    Map("AB");
    EXPECT_EQ(FixedDriveList("|"), "");
}

} // namespace
