#include "platform/dos.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A fresh host folder per test, mapped as drive C:.
class DosReviewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/kaldo_dosreview_XXXXXX";
        root = mkdtemp(pattern);
        fs::create_directories(root + "/c");
        saved_cwd = fs::current_path();
        setenv("KALDO_DRIVES", ("C=" + root + "/c").c_str(), 1);
        InitDos();
    }
    void TearDown() override {
        fs::current_path(saved_cwd);
        unsetenv("KALDO_DRIVES");
        InitDos();
        std::error_code error;
        fs::remove_all(root, error);
    }
    void HostFile(const std::string& relative, const std::string& contents) {
        fs::create_directories(fs::path(root + "/" + relative).parent_path());
        std::ofstream(root + "/" + relative, std::ios::binary) << contents;
    }
    std::set<std::string> Found(const std::string& pattern, uint8_t attr) {
        std::set<std::string> names;
        DosSearch search;
        for (uint16_t error = DosFindFirst(pattern, attr, &search); error == DosOk;
             error = DosFindNext(&search)) {
            names.insert(search.Name);
        }
        return names;
    }
    std::string root;
    fs::path saved_cwd;
};

// The 11-character comparison of DOS: "?" also matches the blank padding,
// "*" fills the rest of its part, characters after a "*" are ignored.
TEST_F(DosReviewTest, FindPatternsMatchAsDosDoes) {
    for (const char* name : {"A.TXT", "AB.TXT", "ABC.TXT", "ABCD.TXT", "ABCDEFGH.TXT", "AXB.WAD",
                             "E1M1.WAD", "E1M10.WAD", "README", "NOEXT", "X.W", "X.WA"}) {
        HostFile(std::string("c/") + name, "x");
    }
    struct Case {
        const char* pattern;
        std::set<std::string> wanted;
    } cases[] = {
        {"???.*", {"A.TXT", "AB.TXT", "ABC.TXT", "AXB.WAD", "X.W", "X.WA"}},
        {"*.WAD", {"AXB.WAD", "E1M1.WAD", "E1M10.WAD"}},
        {"*.wad", {"AXB.WAD", "E1M1.WAD", "E1M10.WAD"}},
        {"E?M?.WAD", {"E1M1.WAD"}},
        {"E1M1*.WAD", {"E1M1.WAD", "E1M10.WAD"}},
        {"A*B.WAD", {"AXB.WAD"}}, // what follows "*" is not compared
        {"A*Q.TXT", {"A.TXT", "AB.TXT", "ABC.TXT", "ABCD.TXT", "ABCDEFGH.TXT"}},
        {"*.", {"README", "NOEXT"}},
        {"*", {"README", "NOEXT"}},
        {"X.W?", {"X.W", "X.WA"}},
        {"X.W*", {"X.W", "X.WA"}},
        {"????????.???",
         {"A.TXT", "AB.TXT", "ABC.TXT", "ABCD.TXT", "ABCDEFGH.TXT", "AXB.WAD", "E1M1.WAD",
          "E1M10.WAD", "README", "NOEXT", "X.W", "X.WA"}},
        {"README.", {"README"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Found(std::string("C:\\") + c.pattern, 0), c.wanted) << c.pattern;
    }
}

// Hidden host dot-names show only to searches that ask for hidden entries,
// yet open by their DOS name.
TEST_F(DosReviewTest, HiddenEntriesAndTrailingDots) {
    HostFile("c/.hidden.wad", "h");
    HostFile("c/Plain", "p");
    EXPECT_TRUE(Found("C:\\*.WAD", 0).empty());
    EXPECT_EQ(Found("C:\\*.WAD", DosHidden), (std::set<std::string>{"HIDDEN.WAD"}));
    std::string data;
    EXPECT_EQ(DosReadWholeFile("C:\\HIDDEN.WAD", &data), DosOk);
    EXPECT_EQ(data, "h");
    EXPECT_EQ(DosReadWholeFile("C:\\PLAIN.", &data), DosOk)
        << "a bare trailing dot is no extension";
    EXPECT_EQ(data, "p");
    int16_t handle = DosNoHandle;
    ASSERT_EQ(DosCreateFile("C:\\NEW.", &handle), DosOk);
    EXPECT_EQ(DosCloseFile(handle), DosOk);
    EXPECT_TRUE(fs::exists(root + "/c/NEW"));
}

// Handles that were never given out, and the standard devices' numbers.
TEST_F(DosReviewTest, HandlesNeverGivenOutAreNotOpen) {
    char byte = 0;
    uint32_t done = 0;
    int32_t value = 0;
    for (int16_t handle : {int16_t(-1), int16_t(0), int16_t(4), int16_t(5),
                           int16_t(5 + DosMaxOpenFiles), int16_t(32767)}) {
        EXPECT_EQ(DosReadFile(handle, &byte, 1, &done), DosFileNotOpen) << handle;
        EXPECT_EQ(DosWriteFile(handle, &byte, 1), DosFileNotOpen) << handle;
        EXPECT_EQ(DosSeekFile(handle, 0), DosFileNotOpen) << handle;
        EXPECT_EQ(DosFileSize(handle, &value), DosFileNotOpen) << handle;
        EXPECT_EQ(DosFilePosition(handle, &value), DosFileNotOpen) << handle;
        EXPECT_EQ(DosTruncateFile(handle), DosFileNotOpen) << handle;
        EXPECT_EQ(DosCloseFile(handle), DosFileNotOpen) << handle;
    }
}

// Writing past the end fills the gap with zeros, as DOS extends a file.
TEST_F(DosReviewTest, AWriteAfterASeekPastTheEndExtendsTheFile) {
    int16_t handle = DosNoHandle;
    ASSERT_EQ(DosCreateFile("C:\\GAP.BIN", &handle), DosOk);
    ASSERT_EQ(DosWriteFile(handle, "ab", 2), DosOk);
    ASSERT_EQ(DosSeekFile(handle, 6), DosOk);
    int32_t size = 0;
    EXPECT_EQ(DosFileSize(handle, &size), DosOk);
    EXPECT_EQ(size, 2) << "a seek alone does not grow the file";
    ASSERT_EQ(DosWriteFile(handle, "z", 1), DosOk);
    EXPECT_EQ(DosFileSize(handle, &size), DosOk);
    EXPECT_EQ(size, 7);
    ASSERT_EQ(DosCloseFile(handle), DosOk);
    std::string data;
    ASSERT_EQ(DosReadWholeFile("C:\\GAP.BIN", &data), DosOk);
    EXPECT_EQ(data, std::string("ab\0\0\0\0z", 7));
}

// Paths through a file, to a drive alone, or naming a drive root.
TEST_F(DosReviewTest, PathsThatNameNoFile) {
    HostFile("c/FILE.WAD", "x");
    HostFile("c/DIR/IN.WAD", "x");
    int16_t handle = DosNoHandle;
    struct Case {
        const char* path;
        uint16_t open; // DosOpenFile's answer
    } cases[] = {
        {"C:\\FILE.WAD\\IN.WAD", DosPathNotFound},
        {"C:", DosFileNotFound},
        {"C:\\", DosFileNotFound},
        {"C:\\DIR\\", DosFileNotFound},
        {"", DosFileNotFound},
        {"1:\\X", DosPathNotFound},
        {"C:\\DIR\\..\\..", DosPathNotFound},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DosOpenFile(c.path, DosOpenRead, &handle), c.open) << c.path;
        EXPECT_EQ(handle, DosNoHandle) << c.path;
        EXPECT_NE(DosCreateFile(c.path, &handle), DosOk) << c.path;
    }
    EXPECT_EQ(DosMakeDirectory("C:\\FILE.WAD\\SUB"), DosPathNotFound);
    EXPECT_EQ(DosChangeDirectory("C:\\FILE.WAD"), DosPathNotFound);
    EXPECT_FALSE(fs::exists(root + "/c/FILE.WAD/SUB"));
}

// A directory renamed on one drive moves with what it holds.
TEST_F(DosReviewTest, DirectoriesRenameAndTheCurrentOneCanVanish) {
    HostFile("c/Old/IN.WAD", "in");
    EXPECT_EQ(DosRenameFile("C:\\OLD", "C:\\NEWNAME"), DosOk);
    std::string data;
    EXPECT_EQ(DosReadWholeFile("C:\\NEWNAME\\IN.WAD", &data), DosOk);
    EXPECT_EQ(DosChangeDirectory("C:\\NEWNAME"), DosOk);
    fs::remove_all(root + "/c/NEWNAME");
    // The host took the folder away: relative names fail cleanly.
    int16_t handle = DosNoHandle;
    EXPECT_EQ(DosOpenFile("IN.WAD", DosOpenRead, &handle), DosPathNotFound);
    EXPECT_EQ(DosCreateFile("IN.WAD", &handle), DosPathNotFound);
    EXPECT_EQ(DosChangeDirectory("\\"), DosOk);
    EXPECT_EQ(DosCurrentDirectory(), "C:\\");
}

// A start folder below a name DOS cannot show starts at the drive's root,
// and a drive folder may be given relative or with a trailing slash.
TEST_F(DosReviewTest, StartFoldersAndDriveFolders) {
    fs::create_directories(root + "/c/Long Folder Name/KALDO");
    fs::current_path(root + "/c/Long Folder Name/KALDO");
    InitDos();
    EXPECT_EQ(DosStartDirectory(), "C:\\");
    fs::current_path(root);
    setenv("KALDO_DRIVES", "C=c/;D=./c//", 1);
    InitDos();
    EXPECT_EQ(DosDriveHostFolder(3), fs::canonical(root + "/c").string());
    EXPECT_EQ(DosDriveHostFolder(4), fs::canonical(root + "/c").string());
    EXPECT_EQ(DosStartDirectory(), "C:\\") << "the root folder is outside both drives";
}

} // namespace
