// What a replacing write leaves of what the user set on a file: its
// permission bits, the link that names it, files off the drive, and the
// temporary files of a write that was cut short.
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

#include "editor/level_files.h"
#include "editor/settings_writes.h"
#include "level/settings_files.h"
#include "tests/level/test_level.h"
#include "tests/level/wad_fixture.h"

namespace fs = std::filesystem;

namespace {

class ReplacingWritesTest : public WadTest {
  protected:
    void SetUp() override {
        WadTest::SetUp();
        char pattern[] = "/tmp/kaldo_outside_XXXXXX";
        outside = mkdtemp(pattern);
        BuildTestRoom(0, 0, 64, 64);
        CurrentLevelName = "E1M1";
    }
    void TearDown() override {
        std::error_code error;
        fs::remove_all(outside, error);
        WadTest::TearDown();
    }
    fs::perms Mode(const std::string& relative) {
        return fs::status(root + "/" + relative).permissions() & fs::perms::mask;
    }
    std::string outside; // a host folder on no drive
};

// The empty kdquit.bat of start-up, and every other write, replaces a link
// that leads off the drive instead of emptying the file out there.
TEST_F(ReplacingWritesTest, ALinkOffTheDriveIsReplacedNotWrittenThrough) {
    HostWrite("KALDO.INI", "KALDO Path=C:\\KALDO;\r\n");
    std::ofstream(outside + "/victim.bat", std::ios::binary)
        << "32 bytes that must stay as they are";
    fs::create_symlink(outside + "/victim.bat", root + "/KALDO/kdquit.bat");
    LoadIni();
    std::ifstream in(outside + "/victim.bat", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              "32 bytes that must stay as they are");
    EXPECT_FALSE(fs::is_symlink(root + "/KALDO/kdquit.bat"));
    EXPECT_EQ(HostRead("KALDO/kdquit.bat"), "");
    EXPECT_FALSE(HostExists("KALDO/kdquit.~~~"));
}

// A save keeps the permission bits the user gave the file.
TEST_F(ReplacingWritesTest, SavesKeepThePermissionBits) {
    HostWrite("KALDO.INI", "KALDO Path=C:\\KALDO;\r\n");
    struct Case {
        const char* file;
        bool (*save)();
    } cases[] = {
        {"MINE.WAD", [] { return SaveLevelWad("C:\\MINE.WAD", false, 'N'); }},
        {"KALDO.INI", [] { return SaveIni() == 0; }},
        {"MINE.INF", [] { return WriteInf("C:\\MINE.WAD"); }},
    };
    for (const Case& c : cases) {
        for (fs::perms mode :
             {fs::perms::owner_read | fs::perms::owner_write,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read | fs::perms::others_write}) {
            SCOPED_TRACE(c.file);
            HostWrite(c.file, "old contents");
            fs::permissions(root + "/" + c.file, mode);
            ASSERT_TRUE(c.save());
            EXPECT_EQ(Mode(c.file), mode);
            EXPECT_NE(HostRead(c.file), "old contents");
        }
    }
}

// A WAD that is a link to a file elsewhere on the drive is saved into that
// file (its temporary file beside it) and stays a link; a failed save
// leaves both as they were.
TEST_F(ReplacingWritesTest, ALinkedWadIsSavedThroughItsLink) {
    fs::create_directories(root + "/WADS");
    fs::create_directories(root + "/STORE");
    HostWrite("STORE/REAL.WAD", "old level");
    HostWrite("STORE/REAL.~~~", "left behind by a save cut short");
    fs::permissions(root + "/STORE/REAL.WAD", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("../STORE/REAL.WAD", root + "/WADS/MAP01.WAD");
    DosFailWriteAfter(2);
    EXPECT_FALSE(SaveLevelWad("C:\\WADS\\MAP01.WAD", false, 'N'));
    DosFailWriteAfter(0);
    EXPECT_EQ(HostRead("STORE/REAL.WAD"), "old level");
    EXPECT_TRUE(fs::is_symlink(root + "/WADS/MAP01.WAD"));
    EXPECT_FALSE(HostExists("STORE/REAL.~~~"));
    ASSERT_TRUE(SaveLevelWad("C:\\WADS\\MAP01.WAD", false, 'N'));
    EXPECT_TRUE(fs::is_symlink(root + "/WADS/MAP01.WAD"));
    EXPECT_EQ(HostRead("STORE/REAL.WAD").substr(0, 4), "PWAD");
    EXPECT_EQ(Mode("STORE/REAL.WAD"), fs::perms::owner_read | fs::perms::owner_write);
    for (const char* temp : {"STORE/REAL.~~~", "WADS/MAP01.~~~"}) {
        EXPECT_FALSE(HostExists(temp)) << temp;
    }
    // KALDO.INI through a link the same way.
    HostWrite("STORE/SETTINGS.INI", "Game=2;\r\n");
    fs::create_symlink("STORE/SETTINGS.INI", root + "/KALDO.INI");
    ASSERT_EQ(SaveIni(), 0);
    EXPECT_TRUE(fs::is_symlink(root + "/KALDO.INI"));
    EXPECT_EQ(HostRead("STORE/SETTINGS.INI").substr(0, 7), "Game=1;");
}

// A save cut short by the file size limit fails as a write error: the old
// WAD stays whole and no temporary file is left. Run in a child, so the
// limit (and, without the mend, the signal) stays there.
TEST_F(ReplacingWritesTest, TheFileSizeLimitFailsTheSave) {
    HostWrite("BIG.WAD", "old level");
    for (int16_t x = 128; x < 128 * 40; x += 128) {
        BuildTestRoom(x, 0, int16_t(x + 64), 64);
    }
    EXPECT_EXIT(
        {
            struct rlimit limit;
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 2000;
            setrlimit(RLIMIT_FSIZE, &limit);
            std::exit(SaveLevelWad("C:\\BIG.WAD", false, 'N') ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(HostRead("BIG.WAD"), "old level");
    EXPECT_FALSE(HostExists("BIG.~~~"));
    ASSERT_TRUE(SaveLevelWad("C:\\BIG.WAD", false, 'N'));
    EXPECT_GT(HostRead("BIG.WAD").size(), 2000u);
}

} // namespace
