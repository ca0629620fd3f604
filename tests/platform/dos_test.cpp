/*
 * Drives the DOS file layer against a throwaway host folder and checks both sides of each call:
 * the DOS error code or name that comes back, and what then lies on the host disk. The fixture
 * builds the folder, describes the drives in environment variables and calls InitDos, which must
 * run again after such a variable or the process's working directory changes, or the layer goes on
 * with the old settings. Drives, current directories, open handles, the environment and the
 * working directory belong to the whole process, so the fixture sets them up before a test and
 * undoes its changes afterwards.
 */
#include "platform/dos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A fresh host folder per test, mapped as drive C: (and D: when asked).
class DosTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/kaldo_dos_XXXXXX";
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array
        // and not a pointer to a literal.
        root = mkdtemp(pattern);
        fs::create_directories(root + "/c");
        fs::create_directories(root + "/d");
        // Some tests move the process into the folder; the old place is kept so TearDown can leave
        // it before deleting.
        saved_cwd = fs::current_path();
        // Folder d exists but is on no drive yet, so a test can use it as a place outside C: or
        // map it itself.
        MapDrives("C=" + root + "/c");
    }
    void TearDown() override {
        // The write failure counter outlives a test; clearing it here covers a test that stopped
        // at a failed ASSERT before doing so.
        DosFailWriteAfter(0);
        fs::current_path(saved_cwd);
        // Unsetting alone changes nothing in the DOS layer; the next SetUp calls InitDos through
        // MapDrives, and that picks it up.
        unsetenv("KALDO_DRIVES");
        unsetenv("KALDO_LABELS");
        unsetenv("KALDO_DOS_VERSION");
        // Tests take permission bits away, and a folder without them could not be listed or
        // emptied, so they are given back before remove_all.
        fs::permissions(root, fs::perms::all, fs::perm_options::add);
        std::error_code error;
        for (auto& entry : fs::recursive_directory_iterator(root, error)) {
            // The error argument matters: permissions follows symbolic links, and one that leads
            // nowhere would otherwise throw here.
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, error);
        }
        fs::remove_all(root, error);
    }
    // Takes a list such as "C=/folder;D=/other". InitDos starts the layer afresh, so handles
    // opened before this call are closed by it.
    void MapDrives(const std::string& drives) {
        setenv("KALDO_DRIVES", drives.c_str(), 1);
        InitDos();
    }
    void HostFile(const std::string& relative, const std::string& contents) {
        // The path is relative to root, so "c/DIR/X.WAD" becomes C:\DIR\X.WAD, and missing parent
        // folders are made on the way.
        fs::create_directories(fs::path(root + "/" + relative).parent_path());
        // The stream is a temporary that closes at the end of the statement, so the contents are
        // on the host before the next DOS call.
        std::ofstream(root + "/" + relative, std::ios::binary) << contents;
    }
    // A missing file reads as an empty string, so a test that expects a file to be gone asks
    // fs::exists instead.
    std::string HostContents(const std::string& relative) {
        std::ifstream in(root + "/" + relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Every host path below the root, for "nothing was touched" checks.
    std::set<std::string> HostTree() {
        std::set<std::string> tree;
        for (auto& entry : fs::recursive_directory_iterator(root)) {
            // Only paths are collected, not contents; a test that cares about the bytes has to
            // compare them separately.
            tree.insert(entry.path().string());
        }
        return tree;
    }
    // Host names of a folder in the order the host lists them.
    std::vector<std::string> HostOrder(const std::string& relative) {
        // The raw readdir order is kept, unsorted and with "." and "..", because the DOS searches
        // are expected to follow it.
        std::vector<std::string> names;
        DIR* dir = opendir((root + "/" + relative).c_str());
        while (struct dirent* found = readdir(dir)) {
            names.push_back(found->d_name);
        }
        closedir(dir);
        return names;
    }
    std::vector<std::pair<std::string, uint8_t>> FindAll(const std::string& pattern, uint8_t attr) {
        std::vector<std::pair<std::string, uint8_t>> found;
        DosSearch search;
        // Any error ends the loop, so a bad path and a search without matches both give an empty
        // list. Tests that need the exact code call DosFindFirst themselves.
        for (uint16_t error = DosFindFirst(pattern, attr, &search); error == DosOk;
             error = DosFindNext(&search)) {
            found.push_back({search.Name, search.Attr});
        }
        return found;
    }

    std::string root;
    fs::path saved_cwd;
};

std::string ReadAll(const std::string& path) {
    std::string data;
    // EXPECT is used since ASSERT cannot stand in a function that returns a value; after a failure
    // the caller still gets whatever data holds.
    EXPECT_EQ(DosReadWholeFile(path, &data), DosOk) << path;
    return data;
}

TEST_F(DosTest, PathsMatchHostNamesWhoseCaseDiffers) {
    // The host names are in mixed case while the paths below use other cases, with and without a
    // drive letter, relative to the drive, and through "." and "..".
    HostFile("c/Doom/E1m1.wad", "level");
    HostFile("c/wads/README.TXT", "readme");
    HostFile("c/lower.txt", "lower");
    struct Case {
        const char* path;
        const char* contents;
    } cases[] = {
        {"C:\\DOOM\\E1M1.WAD", "level"},
        {"c:\\doom\\e1m1.wad", "level"},
        {"C:\\Doom\\E1m1.Wad", "level"},
        {"\\WADS\\readme.txt", "readme"},
        {"DOOM\\E1M1.WAD", "level"},
        {"C:LOWER.TXT", "lower"},
        {"C:\\.\\DOOM\\..\\LOWER.TXT", "lower"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadAll(c.path), c.contents) << c.path;
    }
    uint8_t attr = 0;
    EXPECT_EQ(DosGetAttributes("c:\\doom", &attr), DosOk);
    // Only the directory bit is compared, so other attribute bits do not matter here.
    EXPECT_EQ(attr & DosDirectory, DosDirectory);
    // A missing last part gives "file not found", a missing folder before it "path not found";
    // callers can tell the two apart.
    EXPECT_EQ(DosGetAttributes("C:\\DOOM\\E1M2.WAD", &attr), DosFileNotFound);
    EXPECT_EQ(DosGetAttributes("C:\\NODIR\\E1M1.WAD", &attr), DosPathNotFound);
}

TEST_F(DosTest, NewFilesTakeTheGivenCaseAndExistingOnesKeepTheirs) {
    HostFile("c/Old.Wad", "old");
    int16_t handle = DosNoHandle;
    ASSERT_EQ(DosCreateFile("C:\\kdquit.bat", &handle), DosOk);
    ASSERT_EQ(DosCloseFile(handle), DosOk);
    // This name matches Old.Wad without regard to case, so the existing file is rewritten instead
    // of a second one appearing beside it.
    ASSERT_EQ(DosCreateFile("C:\\OLD.WAD", &handle), DosOk);
    ASSERT_EQ(DosWriteFile(handle, "new", 3), DosOk);
    ASSERT_EQ(DosCloseFile(handle), DosOk);
    EXPECT_TRUE(fs::exists(root + "/c/kdquit.bat"));
    EXPECT_EQ(HostContents("c/Old.Wad"), "new");
    EXPECT_FALSE(fs::exists(root + "/c/OLD.WAD"));
}

TEST_F(DosTest, BadNamesAreRefusedWithoutTouchingTheHost) {
    HostFile("c/DOOM/KEEP.WAD", "keep");
    // Host names DOS cannot show stay out of reach too.
    HostFile("c/longfilename.wad", "x");
    // These files really exist on the host, so a refusal below has to come from the name rules and
    // not from a missing file.
    HostFile("c/a b.wad", "x");
    HostFile("c/A&B.WAD", "x");
    // Lies one level above drive C:, so a ".." that climbed past the drive's root would reach a
    // real file.
    HostFile("outside.wad", "x");
    std::set<std::string> before = HostTree();
    // The list covers climbing above the root, a base name of nine characters, an extension of
    // four, a second dot, forbidden characters, a bad folder part, an empty part between two
    // backslashes, and wildcards.
    const char* bad_names[] = {
        "C:\\..\\OUTSIDE.WAD",
        "C:\\DOOM\\..\\..\\OUTSIDE.WAD",
        "..\\OUTSIDE.WAD",
        "C:\\ABCDEFGHI.WAD",
        "C:\\LONGFILENAME.WAD",
        "C:\\A B.WAD",
        "C:\\A|B.WAD",
        "C:\\A&B.WAD",
        "C:\\A;B.WAD",
        "C:\\A<B.WAD",
        "C:\\A>B.WAD",
        "C:\\A\"B.WAD",
        "C:\\E1M1.WADX",
        "C:\\A.B.C",
        "C:\\DOOM\\A/B.WAD",
        "C:\\ABCDEFGHI\\X.WAD",
        "C:\\A B\\X.WAD",
        "C:\\\\DOOM\\KEEP.WAD",
        "C:\\*.WAD",
        "C:\\DOOM\\K?EP.WAD",
    };
    for (const char* path : bad_names) {
        int16_t handle = DosNoHandle;
        // Creating must answer "path not found" for each of these names, while opening may also
        // answer "file not found".
        uint16_t create = DosCreateFile(path, &handle);
        EXPECT_TRUE(create == DosPathNotFound) << path << " create " << create;
        EXPECT_EQ(handle, DosNoHandle) << path;
        uint16_t open = DosOpenFile(path, DosOpenRead, &handle);
        EXPECT_TRUE(open == DosFileNotFound || open == DosPathNotFound) << path << " " << open;
        EXPECT_NE(DosDeleteFile(path), DosOk) << path;
        EXPECT_NE(DosMakeDirectory(path), DosOk) << path;
        // The source exists and is valid, so only the bad target can make the rename fail.
        EXPECT_NE(DosRenameFile("C:\\DOOM\\KEEP.WAD", path), DosOk) << path;
        EXPECT_NE(DosChangeDirectory(path), DosOk) << path;
    }
    EXPECT_EQ(DosChangeDirectory("C:\\.."), DosPathNotFound);
    // The failed directory changes must have left the current directory at the root.
    EXPECT_EQ(DosCurrentDirectory(), "C:\\");
    // The tree shows that nothing was created, renamed or deleted; the next check adds that
    // KEEP.WAD still has its bytes.
    EXPECT_EQ(HostTree(), before);
    EXPECT_EQ(HostContents("c/DOOM/KEEP.WAD"), "keep");
}

TEST_F(DosTest, FindListsOnlyDosNamesInHostOrderWithAttributes) {
    HostFile("c/Map01.wad", "12345");
    HostFile("c/e1m1.WAD", "1");
    HostFile("c/long_name.wad", "x");
    HostFile("c/a b.wad", "x");
    HostFile("c/notes.text", "x");
    HostFile("c/README", "x");
    HostFile("c/.secret", "x");
    HostFile("c/Sub/inner.wad", "x");
    HostFile("c/ro.wad", "x");
    // Write permission is taken from owner, group and others alike, and the search must then
    // report the file as read-only.
    fs::permissions(root + "/c/ro.wad",
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // Host name to the DOS name and attributes it should show. The files left out have no DOS
    // name: "long_name" has nine characters, "a b" a space and ".text" four letters.
    std::map<std::string, std::pair<std::string, uint8_t>> visible = {
        {"Map01.wad", {"MAP01.WAD", DosArchive}}, {"e1m1.WAD", {"E1M1.WAD", DosArchive}},
        {"README", {"README", DosArchive}},       {".secret", {"SECRET", DosArchive | DosHidden}},
        {"Sub", {"SUB", DosDirectory}},           {"ro.wad", {"RO.WAD", DosArchive | DosReadOnly}},
    };
    // The attribute adds kinds of entries to the plain files: directories and hidden names come
    // only when asked for, while the read-only RO.WAD shows even with 0. A bare "*" matches just
    // names without an extension.
    struct Case {
        const char* pattern;
        uint8_t attr;
        std::set<std::string> wanted; // DOS names expected, in host order
    } cases[] = {
        {"C:\\*.*", 0, {"MAP01.WAD", "E1M1.WAD", "README", "RO.WAD"}},
        {"C:\\*.*", DosDirectory, {"MAP01.WAD", "E1M1.WAD", "README", "RO.WAD", "SUB"}},
        {"*.*",
         DosAnyFile & ~DosVolumeId,
         {"MAP01.WAD", "E1M1.WAD", "README", "RO.WAD", "SUB", "SECRET"}},
        {"C:\\*.WAD", DosDirectory, {"MAP01.WAD", "E1M1.WAD", "RO.WAD"}},
        {"C:\\*", DosDirectory, {"README", "SUB"}},
        {"C:\\?1M1.*", 0, {"E1M1.WAD"}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, uint8_t>> expected;
        // The expected list is built by walking the host's own order, so the test holds on any
        // file system whatever order it lists names in.
        for (const std::string& host_name : HostOrder("c")) {
            auto it = visible.find(host_name);
            if (it != visible.end() && c.wanted.count(it->second.first) > 0) {
                expected.push_back(it->second);
            }
        }
        EXPECT_EQ(FindAll(c.pattern, c.attr), expected) << c.pattern << " " << int(c.attr);
    }
    DosSearch search;
    // A folder that exists but holds no match answers "no more files" at once; a missing folder is
    // a path error instead.
    EXPECT_EQ(DosFindFirst("C:\\*.PNG", DosAnyFile & ~DosVolumeId, &search), DosNoMoreFiles);
    EXPECT_EQ(DosFindFirst("C:\\NODIR\\*.*", 0, &search), DosPathNotFound);
    ASSERT_EQ(DosFindFirst("C:\\MAP01.WAD", 0, &search), DosOk);
    EXPECT_EQ(search.Size, 5);
    // A pattern without wildcards finds its one file, and the search is then at its end.
    EXPECT_EQ(DosFindNext(&search), DosNoMoreFiles);
}

TEST_F(DosTest, SubdirectoriesListDotEntriesFirst) {
    HostFile("c/Sub/inner.wad", "x");
    HostFile("c/Sub/deeper/x.wad", "x");
    std::vector<std::pair<std::string, uint8_t>> found = FindAll("C:\\SUB\\*.*", DosDirectory);
    // The four are ".", "..", INNER.WAD and DEEPER; x.wad one level down is not listed because a
    // search stays in its folder.
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0], std::make_pair(std::string("."), DosDirectory));
    EXPECT_EQ(found[1], std::make_pair(std::string(".."), DosDirectory));
    // Without the directory attribute the dot entries and DEEPER drop out, which leaves INNER.WAD.
    EXPECT_EQ(FindAll("C:\\SUB\\*.*", 0).size(), 1u);
    // A directory search for a path finds the directory itself, a root does not.
    EXPECT_EQ(FindAll("C:\\SUB\\DEEPER", DosDirectory).size(), 1u);
    EXPECT_TRUE(FindAll("C:\\", DosDirectory).empty());
    EXPECT_TRUE(FindAll("C:\\SUB\\", DosDirectory).empty());
}

TEST_F(DosTest, VolumeLabels) {
    MapDrives("C=" + root + "/c;D=" + root + "/d");
    // Drive numbers count from 1 for A:, so 3 is C:. A drive without a given label carries its own
    // letter.
    EXPECT_EQ(DosVolumeLabel(3), "C");
    DosSetVolumeLabel(3, "freedoom wads");
    // The label is put in upper case and cut to 11 characters, so the 13 of "freedoom wads" lose
    // their last two.
    EXPECT_EQ(DosVolumeLabel(3), "FREEDOOM WA");
    std::vector<std::pair<std::string, uint8_t>> found = FindAll("C:\\*.*", DosVolumeId);
    ASSERT_EQ(found.size(), 1u);
    // A search shows the label in the form of a file name, with a dot after the eighth character:
    // "FREEDOOM", then " WA", whose space is the ninth character of the label.
    EXPECT_EQ(found[0], std::make_pair(std::string("FREEDOOM. WA"), DosVolumeId));
    // An empty label means no label, so the search below finds no volume entry at all.
    DosSetVolumeLabel(4, "");
    EXPECT_TRUE(FindAll("D:\\*.*", DosVolumeId).empty());
    // The drive letter may be lower case, and the setting counts only from the InitDos that
    // follows.
    setenv("KALDO_LABELS", "d=Games", 1);
    InitDos();
    EXPECT_EQ(DosVolumeLabel(4), "GAMES");
}

TEST_F(DosTest, EachDriveKeepsItsCurrentDirectory) {
    HostFile("c/Doom/E1M1.WAD", "doom");
    HostFile("c/Doom/Deep/X.WAD", "deep");
    HostFile("d/Wads/MAP01.WAD", "wads");
    // The second drive letter is lower case on purpose; it must map D: all the same.
    MapDrives("C=" + root + "/c;d=" + root + "/d");
    EXPECT_EQ(DosCurrentDrive(), 3);
    EXPECT_EQ(DosChangeDirectory("C:\\doom"), DosOk);
    EXPECT_EQ(DosChangeDirectory("D:\\WADS"), DosOk);
    EXPECT_EQ(DosCurrentDrive(), 4) << "a drive letter makes the drive current";
    std::string dir;
    EXPECT_EQ(DosGetCurrentDirectory(3, &dir), DosOk);
    EXPECT_EQ(dir, "C:\\DOOM");
    // Drive 0 stands for the current drive, which is D: at this point.
    EXPECT_EQ(DosGetCurrentDirectory(0, &dir), DosOk);
    EXPECT_EQ(dir, "D:\\WADS");
    // Relative paths use the current directory of their own drive.
    EXPECT_EQ(ReadAll("MAP01.WAD"), "wads");
    // D: is current here, yet "C:" without a backslash starts from C:'s own directory, C:\DOOM.
    EXPECT_EQ(ReadAll("C:E1M1.WAD"), "doom");
    EXPECT_EQ(ReadAll("C:DEEP\\X.WAD"), "deep");
    // A path relative to C: both moves C:'s directory from \DOOM to \DOOM\DEEP and makes C:
    // current again.
    EXPECT_EQ(DosChangeDirectory("C:DEEP"), DosOk);
    EXPECT_EQ(DosGetCurrentDirectory(3, &dir), DosOk);
    EXPECT_EQ(dir, "C:\\DOOM\\DEEP");
    EXPECT_EQ(DosCurrentDrive(), 3);
    EXPECT_EQ(DosChangeDirectory(".."), DosOk);
    EXPECT_EQ(DosCurrentDirectory(), "C:\\DOOM");
    EXPECT_EQ(DosSetCurrentDrive(4), DosOk);
    EXPECT_EQ(DosCurrentDirectory(), "D:\\WADS");
    EXPECT_EQ(DosChangeDirectory(".."), DosOk);
    EXPECT_EQ(DosCurrentDirectory(), "D:\\");
    // A drive letter alone switches the drive and keeps the directory it had, here \DOOM.
    EXPECT_EQ(DosChangeDirectory("C:"), DosOk);
    EXPECT_EQ(DosCurrentDirectory(), "C:\\DOOM");
    // Puts D: back as the current drive, so the check after the failures can show that neither
    // drive nor directory moved.
    EXPECT_EQ(DosSetCurrentDrive(4), DosOk);
    EXPECT_EQ(DosCurrentDirectory(), "D:\\");

    // An unmapped drive has its own error; a missing folder, a file used as a folder and a step
    // above the root all count as a path not found.
    struct Failure {
        const char* path;
        uint16_t error;
    } failures[] = {
        {"E:\\", DosInvalidDrive},
        {"C:\\NOWHERE", DosPathNotFound},
        {"C:\\DOOM\\E1M1.WAD", DosPathNotFound},
        {"\\..", DosPathNotFound},
    };
    for (const Failure& f : failures) {
        EXPECT_EQ(DosChangeDirectory(f.path), f.error) << f.path;
    }
    EXPECT_EQ(DosCurrentDirectory(), "D:\\");
    EXPECT_EQ(DosSetCurrentDrive(5), DosInvalidDrive);
    EXPECT_EQ(DosGetCurrentDirectory(5, &dir), DosInvalidDrive);
}

TEST_F(DosTest, MakeDirectory) {
    EXPECT_EQ(DosMakeDirectory("C:\\NewDir"), DosOk);
    EXPECT_TRUE(fs::is_directory(root + "/c/NewDir"));
    // The folder exists as NewDir, and a name that differs only in case counts as taken.
    EXPECT_EQ(DosMakeDirectory("C:\\NEWDIR"), DosAccessDenied);
    // Only the last part is created; a missing parent is an error and is not made on the way.
    EXPECT_EQ(DosMakeDirectory("C:\\NOPE\\INNER"), DosPathNotFound);
    EXPECT_EQ(DosMakeDirectory("C:\\NEWDIR\\INNER"), DosOk);
    EXPECT_EQ(DosChangeDirectory("C:\\NEWDIR\\INNER"), DosOk);
}

TEST_F(DosTest, FilesWrittenAndReadBackByBlockAndBySeek) {
    int16_t handle = DosNoHandle;
    ASSERT_EQ(DosCreateFile("C:\\TEST.WAD", &handle), DosOk);
    // Numbers below 5 are kept for the standard devices, so a file's handle starts at 5.
    EXPECT_GE(handle, 5);
    std::string blocks[] = {"PWAD", std::string(1000, 'x'), "tail"};
    for (const std::string& block : blocks) {
        ASSERT_EQ(DosWriteFile(handle, block.data(), uint32_t(block.size())), DosOk);
    }
    int32_t value = 0;
    EXPECT_EQ(DosFilePosition(handle, &value), DosOk);
    // 4 + 1000 + 4 bytes; after plain writes the position stands at the end and so equals the
    // size.
    EXPECT_EQ(value, 1008);
    EXPECT_EQ(DosFileSize(handle, &value), DosOk);
    EXPECT_EQ(value, 1008);
    // Overwrite in the middle, then read everything back through seeks.
    ASSERT_EQ(DosSeekFile(handle, 4), DosOk);
    // Position 4 is just behind "PWAD", so the first two of the thousand x are replaced and the
    // size stays the same.
    ASSERT_EQ(DosWriteFile(handle, "ab", 2), DosOk);
    char buffer[8] = {};
    ASSERT_EQ(DosSeekFile(handle, 0), DosOk);
    ASSERT_EQ(DosReadExact(handle, buffer, 7), DosOk);
    EXPECT_EQ(std::string(buffer, 7), "PWADabx");
    // Offset 1004 is where "tail" starts, so only 4 of the 8 bytes asked for are left.
    ASSERT_EQ(DosSeekFile(handle, 1004), DosOk);
    uint32_t done = 0;
    ASSERT_EQ(DosReadFile(handle, buffer, 8, &done), DosOk);
    EXPECT_EQ(done, 4u) << "a short read at the end is no error";
    EXPECT_EQ(std::string(buffer, 4), "tail");
    ASSERT_EQ(DosSeekFile(handle, 1006), DosOk);
    // From 1006 only two bytes remain. DosReadFile would report a short count, but DosReadExact
    // treats the shortage as an error.
    EXPECT_EQ(DosReadExact(handle, buffer, 4), DosReadFault);
    // Truncate at the position.
    ASSERT_EQ(DosSeekFile(handle, 6), DosOk);
    // Cuts at the current position, not at a size passed in, hence the seek to 6 before it.
    ASSERT_EQ(DosTruncateFile(handle), DosOk);
    EXPECT_EQ(DosFileSize(handle, &value), DosOk);
    EXPECT_EQ(value, 6);
    EXPECT_EQ(DosSeekFile(handle, -1), DosReadFault);
    ASSERT_EQ(DosCloseFile(handle), DosOk);
    EXPECT_EQ(DosCloseFile(handle), DosFileNotOpen);
    EXPECT_EQ(DosWriteFile(handle, "x", 1), DosFileNotOpen);
    EXPECT_EQ(DosReadFile(handle, buffer, 1, &done), DosFileNotOpen);
    EXPECT_EQ(HostContents("c/TEST.WAD"), "PWADab");

    ASSERT_EQ(DosOpenFile("C:\\TEST.WAD", DosOpenRead, &handle), DosOk);
    // The open mode is enforced for each handle: one opened for reading refuses writing and
    // truncating, and one opened for writing refuses reading.
    EXPECT_EQ(DosWriteFile(handle, "x", 1), DosAccessDenied);
    EXPECT_EQ(DosTruncateFile(handle), DosAccessDenied);
    ASSERT_EQ(DosReadExact(handle, buffer, 6), DosOk);
    EXPECT_EQ(DosCloseFile(handle), DosOk);
    ASSERT_EQ(DosOpenFile("C:\\TEST.WAD", DosOpenWrite, &handle), DosOk);
    EXPECT_EQ(DosReadFile(handle, buffer, 1, &done), DosAccessDenied);
    // Opening for writing does not empty the file as creating does, so this replaces only the
    // first byte: "PWADab" becomes "QWADab".
    EXPECT_EQ(DosWriteFile(handle, "Q", 1), DosOk);
    EXPECT_EQ(DosCloseFile(handle), DosOk);
    EXPECT_EQ(HostContents("c/TEST.WAD"), "QWADab");
}

TEST_F(DosTest, OpenFailures) {
    HostFile("c/DIR/X.WAD", "x");
    HostFile("c/RO.WAD", "x");
    fs::permissions(root + "/c/RO.WAD", fs::perms::owner_write, fs::perm_options::remove);
    int16_t handle = DosNoHandle;
    // A folder cannot be opened as a file, and an unmapped drive is a "path not found" here,
    // unlike the "invalid drive" that DosChangeDirectory gives.
    struct Case {
        const char* path;
        uint8_t mode;
        uint16_t error;
    } cases[] = {
        {"C:\\MISSING.WAD", DosOpenRead, DosFileNotFound},
        {"C:\\NODIR\\X.WAD", DosOpenRead, DosPathNotFound},
        {"C:\\DIR", DosOpenRead, DosAccessDenied},
        {"C:\\RO.WAD", DosOpenReadWrite, DosAccessDenied},
        {"C:\\RO.WAD", DosOpenWrite, DosAccessDenied},
        {"Q:\\X.WAD", DosOpenRead, DosPathNotFound},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DosOpenFile(c.path, c.mode, &handle), c.error) << c.path;
    }
    EXPECT_EQ(DosCreateFile("C:\\RO.WAD", &handle), DosAccessDenied);
    EXPECT_EQ(DosCreateFile("C:\\DIR", &handle), DosAccessDenied);
    // The refused create must not have emptied the file before it failed.
    EXPECT_EQ(HostContents("c/RO.WAD"), "x");
    ASSERT_EQ(DosOpenFile("C:\\RO.WAD", DosOpenRead, &handle), DosOk);
    EXPECT_EQ(DosCloseFile(handle), DosOk);
}

TEST_F(DosTest, TooManyOpenFiles) {
    HostFile("c/X.WAD", "x");
    std::vector<int16_t> handles;
    int16_t handle = DosNoHandle;
    // The whole limit is available to the program; the standard devices do not use up any of it.
    for (int i = 0; i < DosMaxOpenFiles; i++) {
        ASSERT_EQ(DosOpenFile("C:\\X.WAD", DosOpenRead, &handle), DosOk);
        handles.push_back(handle);
    }
    EXPECT_EQ(DosOpenFile("C:\\X.WAD", DosOpenRead, &handle), DosTooManyOpenFiles);
    EXPECT_EQ(DosCloseFile(handles[3]), DosOk);
    EXPECT_EQ(DosOpenFile("C:\\X.WAD", DosOpenRead, &handle), DosOk);
    // The table was full but for the slot just closed, so the new file has to get that same
    // number.
    EXPECT_EQ(handle, handles[3]);
    InitDos(); // closes them all
    EXPECT_EQ(DosCloseFile(handle), DosFileNotOpen);
}

TEST_F(DosTest, RenameReplaceAndDelete) {
    HostFile("c/Old.wad", "old");
    HostFile("c/Other.wad", "other");
    HostFile("c/Sub/x.txt", "x");
    HostFile("d/D.WAD", "d");
    MapDrives("C=" + root + "/c;D=" + root + "/d");
    // A plain rename does not overwrite an existing file; DosReplaceFile further down is the call
    // that does.
    EXPECT_EQ(DosRenameFile("C:\\OLD.WAD", "C:\\OTHER.WAD"), DosAccessDenied);
    EXPECT_EQ(DosRenameFile("C:\\MISSING.WAD", "C:\\NEW.WAD"), DosFileNotFound);
    // The drive letters decide here, even though both folders lie under the same host folder.
    EXPECT_EQ(DosRenameFile("C:\\OLD.WAD", "D:\\OLD.WAD"), DosNotSameDevice);
    EXPECT_EQ(DosRenameFile("C:\\OLD.WAD", "C:\\NODIR\\OLD.WAD"), DosPathNotFound);
    // A rename may move a file to another folder of the drive, and the new name lands on the host
    // in the case given.
    EXPECT_EQ(DosRenameFile("C:\\OLD.WAD", "C:\\SUB\\Moved.wad"), DosOk);
    EXPECT_EQ(HostContents("c/Sub/Moved.wad"), "old");
    EXPECT_EQ(DosReplaceFile("C:\\SUB\\MOVED.WAD", "C:\\other.WAD"), DosOk);
    EXPECT_EQ(HostContents("c/Other.wad"), "old") << "the replaced file keeps its host name";
    EXPECT_FALSE(fs::exists(root + "/c/Sub/Moved.wad"));
    // A folder is not replaced by a file, and the delete below refuses a folder as well.
    EXPECT_EQ(DosReplaceFile("C:\\OTHER.WAD", "C:\\SUB"), DosAccessDenied);

    EXPECT_EQ(DosDeleteFile("C:\\SUB"), DosAccessDenied);
    EXPECT_EQ(DosDeleteFile("C:\\MISSING.WAD"), DosFileNotFound);
    EXPECT_EQ(DosDeleteFile("C:\\other.wad"), DosOk);
    EXPECT_FALSE(fs::exists(root + "/c/Other.wad"));
}

// Create new file refuses a name that any entry has, in any letter case,
// and leaves that entry alone.
TEST_F(DosTest, CreateNewFileOnlyUnderAFreeName) {
    HostFile("c/mine.txt", "keep");
    fs::create_directories(root + "/c/SUB");
    int16_t handle = DosNoHandle;
    EXPECT_EQ(DosCreateNewFile("C:\\MINE.TXT", &handle), DosFileExists);
    // A folder takes up the name just as a file does.
    EXPECT_EQ(DosCreateNewFile("C:\\sub", &handle), DosFileExists);
    // The refused calls must leave the caller's handle as it was.
    EXPECT_EQ(handle, DosNoHandle);
    EXPECT_EQ(HostContents("c/mine.txt"), "keep");
    ASSERT_EQ(DosCreateNewFile("C:\\New.Txt", &handle), DosOk);
    EXPECT_EQ(DosWriteFile(handle, "abc", 3), DosOk);
    EXPECT_EQ(DosCloseFile(handle), DosOk);
    EXPECT_EQ(HostContents("c/New.Txt"), "abc");
    EXPECT_EQ(DosCreateNewFile("C:\\NOWHERE\\X.TXT", &handle), DosPathNotFound);
}

TEST_F(DosTest, FailWriteAfterMakesTheNthAndLaterWritesFail) {
    int16_t handle = DosNoHandle;
    ASSERT_EQ(DosCreateFile("C:\\SAVE.WAD", &handle), DosOk);
    // Counts from this call: with 3, the writes of "a" and "b" pass, and "c" and "d" fail.
    DosFailWriteAfter(3);
    EXPECT_EQ(DosWriteFile(handle, "a", 1), DosOk);
    EXPECT_EQ(DosWriteFile(handle, "b", 1), DosOk);
    EXPECT_EQ(DosWriteFile(handle, "c", 1), DosWriteFault);
    EXPECT_EQ(DosWriteFile(handle, "d", 1), DosWriteFault);
    // Zero switches the failures off, and the handle that had failed can be written again.
    DosFailWriteAfter(0);
    EXPECT_EQ(DosWriteFile(handle, "e", 1), DosOk);
    EXPECT_EQ(DosCloseFile(handle), DosOk);
    // The failed writes left no bytes and did not move the position, so "e" follows "b" directly.
    EXPECT_EQ(HostContents("c/SAVE.WAD"), "abe");
}

TEST_F(DosTest, StartDirectoryProgramPathAndArguments) {
    // The file is there only so that the folder Kaldo exists.
    HostFile("c/Kaldo/x", "");
    fs::current_path(root + "/c/Kaldo");
    // Without a drive list the working folder itself becomes C:, so the program starts in the
    // root.
    unsetenv("KALDO_DRIVES");
    InitDos();
    EXPECT_EQ(DosStartDirectory(), "C:\\");
    EXPECT_EQ(DosProgramPath(), "C:\\KALDO.EXE");
    // The host folder is compared in canonical form, since the temporary folder may itself be
    // reached through a link.
    EXPECT_EQ(DosDriveHostFolder(3), fs::canonical(root + "/c/Kaldo").string());

    // C: is now one level above the working folder, so the same start place shows as C:\KALDO.
    MapDrives("C=" + root + "/c");
    EXPECT_EQ(DosStartDirectory(), "C:\\KALDO");
    EXPECT_EQ(DosCurrentDirectory(), "C:\\KALDO");
    const char* argv[] = {"setup", "RAN", "1"};
    // The first argv entry is not used as the program path; the path is built from the start
    // directory and the name given here. The count of 3 includes that entry, so two arguments
    // remain.
    SetDosProgram("SETUP.EXE", 3, argv);
    EXPECT_EQ(DosProgramPath(), "C:\\KALDO\\SETUP.EXE");
    EXPECT_EQ(DosArgumentCount(), 2);
    EXPECT_EQ(DosArgument(0), "C:\\KALDO\\SETUP.EXE");
    EXPECT_EQ(DosArgument(1), "RAN");
    EXPECT_EQ(DosArgument(2), "1");
    // Asking past the last argument gives an empty string.
    EXPECT_EQ(DosArgument(3), "");

    // A start folder outside every drive starts at C:'s root.
    fs::current_path(root + "/d");
    InitDos();
    EXPECT_EQ(DosStartDirectory(), "C:\\");
}

TEST_F(DosTest, DrivesAndTheirTests) {
    // F: is mapped to a folder that does not exist and must count as not present, like a letter
    // that was never mapped.
    MapDrives("C=" + root + "/c;E=" + root + "/d;F=" + root + "/missing");
    struct Case {
        uint8_t drive;
        bool present;
    } cases[] = {{1, false}, {2, false}, {3, true}, {4, false}, {5, true}, {6, false}, {26, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(DosDrivePresent(c.drive), c.present) << int(c.drive);
        // Starts at a value neither call gives, which shows that the answer is written even for an
        // invalid drive.
        uint8_t answer = 9;
        EXPECT_EQ(DosRemovableMediaTest(c.drive, &answer), c.present ? DosOk : DosInvalidDrive);
        EXPECT_EQ(answer, c.present ? 1 : 0) << "mapped drives are fixed disks";
        EXPECT_EQ(DosLogicalDriveMap(c.drive, &answer), c.present ? DosOk : DosInvalidDrive);
        // For a present drive the 1 from the call before must be overwritten with 0.
        EXPECT_EQ(answer, 0);
    }
    // Number 26 is Z:, so 27 lies past the last drive letter.
    EXPECT_FALSE(DosDrivePresent(27));
}

TEST_F(DosTest, DosVersionFromTheEnvironment) {
    // A null setting means the variable is unset. Text that is not wholly a version falls back to
    // 6.22, so "7.1x" does not count as 7.1, and a lone major number gets minor 0.
    struct Case {
        const char* setting;
        uint8_t major;
        uint8_t minor;
    } cases[] = {{nullptr, 6, 22}, {"7.10", 7, 10}, {"5", 5, 0}, {"3.30", 3, 30},
                 {"seven", 6, 22}, {"7.1x", 6, 22}, {"", 6, 22}};
    for (const Case& c : cases) {
        if (c.setting == nullptr) {
            unsetenv("KALDO_DOS_VERSION");
        } else {
            setenv("KALDO_DOS_VERSION", c.setting, 1);
        }
        InitDos();
        EXPECT_EQ(DosVersion().major, c.major) << (c.setting ? c.setting : "unset");
        EXPECT_EQ(DosVersion().minor, c.minor) << (c.setting ? c.setting : "unset");
    }
}

TEST_F(DosTest, HostNamesDifferingOnlyInCaseShowAsOne) {
    // Needs a host file system that tells upper from lower case; on another one the second file
    // would overwrite the first.
    HostFile("c/dup.wad", "lower");
    HostFile("c/DUP.WAD", "upper");
    std::string first;
    // Which of the two comes first is up to the host, so the test looks it up instead of assuming
    // it.
    for (const std::string& name : HostOrder("c")) {
        if (first.empty() && (name == "dup.wad" || name == "DUP.WAD")) {
            first = name;
        }
    }
    EXPECT_EQ(FindAll("C:\\*.*", 0).size(), 1u);
    EXPECT_EQ(ReadAll("C:\\DUP.WAD"), first == "dup.wad" ? "lower" : "upper")
        << "the first in host order is the one the programs see";
}

TEST_F(DosTest, SymbolicLinksInsideAFolderAreFollowed) {
    HostFile("d/Real.wad", "real");
    // The link leads out of C:'s folder into d, which is on no drive here, and must still work as
    // an ordinary folder of C:.
    fs::create_directory_symlink(root + "/d", root + "/c/Linked");
    EXPECT_EQ(ReadAll("C:\\LINKED\\REAL.WAD"), "real");
    EXPECT_EQ(DosChangeDirectory("C:\\LINKED"), DosOk);
    EXPECT_EQ(DosChangeDirectory(".."), DosOk);
    EXPECT_EQ(DosCurrentDirectory(), "C:\\") << ".. goes back along the DOS path";
}

} // namespace

// A replacing write goes to the file a link on the drive names; a link off
// the drive, to nowhere, or to a name DOS cannot see is replaced itself.
TEST_F(DosTest, ReplacementTargetsOfLinks) {
    HostFile("c/STORE/Real.wad", "real");
    HostFile("c/STORE/long_name.wad", "long");
    HostFile("c/PLAIN.WAD", "plain");
    HostFile("d/OUT.BAT", "outside");
    fs::create_directories(root + "/c/MAPS");
    // A relative link is resolved from the folder that holds it, MAPS, so "../STORE" is C:\STORE.
    fs::create_symlink("../STORE/Real.wad", root + "/c/MAPS/map01.wad");
    fs::create_symlink(root + "/c/STORE/Real.wad", root + "/c/MAPS/ABS.WAD");
    // Folder d is not mapped in this test, so the link's target has no DOS path.
    fs::create_symlink(root + "/d/OUT.BAT", root + "/c/kdquit.bat");
    fs::create_symlink("NOWHERE.WAD", root + "/c/GONE.WAD");
    // The target is on the drive, but its base name has nine characters and so no DOS name to
    // return.
    fs::create_symlink("STORE/long_name.wad", root + "/c/LONG.WAD");
    struct Case {
        const char* path;
        const char* target;
    } cases[] = {
        {"C:\\MAPS\\MAP01.WAD", "C:\\STORE\\REAL.WAD"},
        {"C:\\MAPS\\ABS.WAD", "C:\\STORE\\REAL.WAD"},
        {"C:\\KDQUIT.BAT", "C:\\KDQUIT.BAT"},
        {"C:\\GONE.WAD", "C:\\GONE.WAD"},
        {"C:\\LONG.WAD", "C:\\LONG.WAD"},
        {"C:\\PLAIN.WAD", "C:\\PLAIN.WAD"},
        {"C:\\NEW.WAD", "C:\\NEW.WAD"},
    };
    // A plain file and a name that does not exist yet are their own targets, so callers can pass
    // any path they are about to write.
    for (const Case& c : cases) {
        EXPECT_EQ(DosReplacementTarget(c.path), c.target) << c.path;
    }
}

// A file put in place over another keeps the old one's permission bits.
TEST_F(DosTest, ReplacingKeepsThePermissionBits) {
    HostFile("c/MINE.WAD", "old");
    HostFile("c/MINE.~~~", "new");
    // The old file is private to its owner (0600) while the new one is 0744, so the result shows
    // whose bits were kept.
    fs::permissions(root + "/c/MINE.WAD", fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(root + "/c/MINE.~~~",
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    ASSERT_EQ(DosReplaceFile("C:\\MINE.~~~", "C:\\MINE.WAD"), DosOk);
    EXPECT_EQ(HostContents("c/MINE.WAD"), "new");
    // The mask limits the comparison to the permission bits proper.
    EXPECT_EQ(fs::status(root + "/c/MINE.WAD").permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write);
}

// Past the file size limit a write fails with 101 instead of the signal
// ending the program.
TEST_F(DosTest, AWritePastTheFileSizeLimitIsAWriteFault) {
    // The block runs in a child process, so the lowered limit cannot reach the other tests. A
    // child ended by the signal would not count as exiting with code 0, and codes 2 and 3 tell a
    // failed create from wrong write results. The first 600 bytes fit under the limit of 1000; the
    // second block would reach 1200 and must fail.
    EXPECT_EXIT(
        {
            int16_t handle = DosNoHandle;
            if (DosCreateFile("C:\\BIG.WAD", &handle) != DosOk) {
                std::exit(2);
            }
            struct rlimit limit;
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 1000;
            setrlimit(RLIMIT_FSIZE, &limit);
            std::string block(600, 'x');
            uint16_t first = DosWriteFile(handle, block.data(), uint32_t(block.size()));
            uint16_t second = DosWriteFile(handle, block.data(), uint32_t(block.size()));
            std::exit(first == DosOk && second == DosWriteFault ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}
