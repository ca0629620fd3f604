#include "setup/directory_browser.h"

#include "setup/drive_tests.h"
#include "setup_test_support.h"
#include "ui/text_screen.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

namespace {

std::vector<std::string> ListedNames() {
    std::vector<std::string> names;
    for (int i = 1; i <= EntryCount; i++) {
        names.push_back(BrowserNameAt(i));
    }
    return names;
}

class DriveTestsTest : public SetupTestBase {};

TEST_F(DriveTestsTest, DrivesPresentAreListedInOrder) {
    StartDrives("ADE");
    EXPECT_TRUE(DriveExists(1));
    EXPECT_FALSE(DriveExists(2));
    EXPECT_TRUE(DriveExists(3));
    EXPECT_EQ(CountDrives(), 4);
    EXPECT_FALSE(DriveBIsPhantom()) << "every drive here has a letter of its own";
    EXPECT_EQ(DriveLetterList(","), "A,C,D,E");
    EXPECT_EQ(DriveLetterList(""), "ACDE");
}

TEST_F(DriveTestsTest, DirectoryExistsOnlyForAPlainDirectory) {
    StartDrives();
    MakeFolder("GAMES/DOOM");
    MakeFolder("LOCKED");
    WriteHostFile("GAMES/DOOM.WAD", "IWAD");
    chmod(Host("LOCKED").c_str(), 0555);
    struct Case {
        const char* path;
        bool exists;
    } cases[] = {
        {"", true},
        {"C:\\GAMES\\DOOM", true},
        {"c:\\games", true},
        {"GAMES\\DOOM", true},
        {"C:\\GAMES\\DOOM\\", false}, // a path ending in "\"
        {"C:\\", false},              // a drive's root
        {"C:\\GAMES\\DOOM.WAD", false},
        {"C:\\NOWHERE", false},
        {"C:\\LOCKED", false}, // read-only: more than the directory bit
        {"C:\\GAM*", false},
        {"Q:\\GAMES", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DirectoryExists(c.path), c.exists) << c.path;
    }
    chmod(Host("LOCKED").c_str(), 0755);
}

class BrowserTest : public SetupTestBase {
  protected:
    void StartBrowser(const std::string& drives = "") {
        StartSetupMachine(drives);
        SetSetupDialogStyle();
        MakeFolder("KALDO/ZETA");
        MakeFolder("KALDO/ALPHA");
        MakeFolder("KALDO/MIDDLE");
        WriteHostFile("KALDO/FILE.TXT", "x");
        CheckDosResult(DosChangeDirectory("C:\\KALDO"));
    }

    // Runs the browser in the setup program's area (columns 21-60, rows 3-16).
    std::string Browse(const std::string& script) {
        StartDialogScript(script);
        SetTextDialogArea(0, 3, 40, 16);
        SaveTextScreenArea();
        std::string result = BrowseDirectory(SearchBoxColours, AlertBoxColours, " Where? ");
        FinishDialogScript();
        return result;
    }
};

TEST_F(BrowserTest, ListsParentSortedSubdirectoriesThenDrives) {
    StartBrowser("ADE");
    MakeFolder("KALDO/LOCKED");
    chmod(Host("KALDO/LOCKED").c_str(), 0555);
    MakeFolder("KALDO/.HIDDEN");
    // Reading the list needs the browser's area: run one that ESC ends, then read again.
    EXPECT_EQ(Browse("key ESC"), std::string(1, char(27)));
    SetTextDialogArea(0, 3, 40, 16);
    ReadDirectoryList();
    std::vector<std::string> expected = {"[..]",  "ALPHA", "MIDDLE", "ZETA",
                                         "[-A-]", "[-C-]", "[-D-]",  "[-E-]"};
    EXPECT_EQ(ListedNames(), expected);
    EXPECT_EQ(HasParent, 1);
    EXPECT_EQ(FirstSortable, 2);
    EXPECT_EQ(FirstDrive, 5);
    // Seven rows shown from column 27 (x1 + 6), the first highlighted; the directory line.
    EXPECT_EQ(TextRowChars(8, 27, 30), "[..]");
    EXPECT_EQ(TextRowChars(14, 27, 31), "[-D-]");
    EXPECT_EQ(TextRowChars(15, 27, 31), "     ") << "the eighth entry waits below";
    EXPECT_EQ(TextCellAttr(26, 8) >> 4, SearchBoxColours.SelectedBg);
    EXPECT_EQ(TextCellAttr(26, 9) >> 4, 0);
    EXPECT_EQ(TextRowChars(6, 25, 32), "C:\\KALDO");
    FreeBrowserNames();
    chmod(Host("KALDO/LOCKED").c_str(), 0755);
}

TEST_F(BrowserTest, ARootHasNoParentEntry) {
    StartBrowser();
    CheckDosResult(DosChangeDirectory("C:\\"));
    EXPECT_EQ(Browse("key ESC"), std::string(1, char(27)));
    SetTextDialogArea(0, 3, 40, 16);
    ReadDirectoryList();
    std::vector<std::string> expected = {"KALDO", "[-C-]"};
    EXPECT_EQ(ListedNames(), expected);
    EXPECT_EQ(HasParent, 0);
    EXPECT_EQ(FirstSortable, 1);
    FreeBrowserNames();
}

TEST_F(BrowserTest, EnterWalksDirectoriesAndDrives) {
    StartBrowser("ADE");
    // DOWN to ALPHA, ENTER, then OK with INSERT.
    EXPECT_EQ(Browse("key DOWN\nkey ENTER\nkey INSERT"), "C:\\KALDO\\ALPHA");
    EXPECT_EQ(DosCurrentDirectory(), "C:\\KALDO\\ALPHA");
    // "[..]" goes up again.
    EXPECT_EQ(Browse("key ENTER\nkey INSERT"), "C:\\KALDO");
    // Entries: [..] ALPHA MIDDLE ZETA [-A-] [-C-] [-D-]: END then UP once is [-D-].
    EXPECT_EQ(Browse("key END\nkey UP\nkey ENTER\nkey INSERT"), "D:\\");
    EXPECT_EQ(DosCurrentDrive(), 4);
}

TEST_F(BrowserTest, EndPageDownAndHomeWithFourEntries) {
    StartBrowser();
    CheckDosResult(DosChangeDirectory("C:\\KALDO\\ALPHA"));
    MakeFolder("KALDO/ALPHA/ONE");
    MakeFolder("KALDO/ALPHA/TWO");
    // [..] ONE TWO [-C-]
    StartDialogScript("");
    Browse("key END\nkey ESC");
    EXPECT_EQ(SelectedEntry, 4);
    EXPECT_EQ(TopEntry, 1);
    EXPECT_EQ(TextCellAttr(26, 11) >> 4, SearchBoxColours.SelectedBg) << "row 4 highlighted";
    Browse("key PAGEDOWN\nkey ESC");
    EXPECT_EQ(SelectedEntry, 4);
    EXPECT_EQ(TopEntry, 1);
    Browse("key END\nkey HOME\nkey ESC");
    EXPECT_EQ(SelectedEntry, 1);
}

TEST_F(BrowserTest, ArrowsScrollTheListPastItsSevenRows) {
    StartBrowser();
    for (const char* name : {"D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8"}) {
        MakeFolder(std::string("KALDO/ALPHA/") + name);
    }
    CheckDosResult(DosChangeDirectory("C:\\KALDO\\ALPHA"));
    // [..] D1 .. D8 [-C-]: ten entries. Seven DOWNs reach D7 on row 1 + 7 = row 8.
    Browse("key DOWN\nkey DOWN\nkey DOWN\nkey DOWN\nkey DOWN\nkey DOWN\nkey DOWN\nkey ESC");
    EXPECT_EQ(SelectedEntry, 8);
    EXPECT_EQ(TopEntry, 2);
    EXPECT_EQ(TextRowChars(8, 27, 28), "D1") << "the rows moved up one";
    EXPECT_EQ(TextRowChars(14, 27, 28), "D7");
    Browse("key END\nkey PAGEUP\nkey ESC");
    EXPECT_EQ(SelectedEntry, 3);
    EXPECT_EQ(TopEntry, 1);
    // The selection scrolled out of sight above with the Dn button: UP takes the
    // entry above the list's top.
    std::string scroll;
    for (int i = 0; i < 3; i++) {
        scroll += ClickTextCell(42, 14);
    }
    Browse("key DOWN\nkey DOWN\n" + scroll + "key UP\nkey ESC");
    EXPECT_EQ(TopEntry, 3);
    EXPECT_EQ(SelectedEntry, 3);
    EXPECT_EQ(TextRowChars(8, 27, 28), "D2");
    EXPECT_EQ(TextCellAttr(26, 8) >> 4, SearchBoxColours.SelectedBg);
    // Scrolled out of sight below with the list at its top: UP leaves it on entry 1.
    std::string back = ClickTextCell(42, 8) + ClickTextCell(42, 8);
    Browse("key END\nkey UP\n" + back + "key UP\nkey ESC");
    EXPECT_EQ(TopEntry, 1);
    EXPECT_EQ(SelectedEntry, 1);
    EXPECT_EQ(TextCellAttr(26, 8) >> 4, SearchBoxColours.SelectedBg);
}

TEST_F(BrowserTest, ALongDirectoryLineKeepsTheDriveAndTheTail) {
    StartBrowser();
    // The line holds 30 characters in the setup program's area of 40 columns.
    struct Case {
        const char* folder;    // host folder under drive C
        const char* directory; // the current directory
        const char* line;      // what the directory line shows
    } cases[] = {
        {"ABCDEFGH/ABCDEFGH/ABCDEFG/A", "C:\\ABCDEFGH\\ABCDEFGH\\ABCDEFG\\A",
         "C:\\ABCDEFGH\\ABCDEFGH\\ABCDEFG\\A"}, // 30: as it is
        {"ABCDEFGH/ABCDEFGH/ABCDEFG/AB", "C:\\ABCDEFGH\\ABCDEFGH\\ABCDEFG\\AB",
         "C:\\...\\ABCDEFGH\\ABCDEFG\\AB"},
        {"GAMES/DOOMWADS/MEGAWADS/EPISODE1/MAPS", "C:\\GAMES\\DOOMWADS\\MEGAWADS\\EPISODE1\\MAPS",
         "C:\\...\\MEGAWADS\\EPISODE1\\MAPS"},
        // The cut falls on a backslash: no piece of a name is left to remove.
        {"A/B/C/D/E/F/G/H/I/J/K/L/M/N/O", "C:\\A\\B\\C\\D\\E\\F\\G\\H\\I\\J\\K\\L\\M\\N\\O",
         "C:\\...\\D\\E\\F\\G\\H\\I\\J\\K\\L\\M\\N\\O"},
    };
    for (const Case& c : cases) {
        MakeFolder(c.folder);
        CheckDosResult(DosChangeDirectory(c.directory));
        Browse("key ESC");
        // Columns 25 to 56 of row 6: the line, then black blanks to its end.
        std::string line = c.line;
        EXPECT_EQ(TextRowChars(6, 25, 56), line + std::string(32 - line.size(), ' '))
            << c.directory;
    }
}

TEST_F(BrowserTest, TypedPaths) {
    StartBrowser();
    MakeFolder("GAMES/DOOM");
    // A click on the directory line, then a path: the browser ends there.
    EXPECT_EQ(Browse(ClickTextCell(30, 6) + "type C:\\GAMES\\DOOM\nkey ENTER"), "C:\\GAMES\\DOOM");
    EXPECT_EQ(DosCurrentDirectory(), "C:\\GAMES\\DOOM");
    // An empty path ends it with an empty result, the directory unchanged.
    EXPECT_EQ(Browse(ClickTextCell(30, 6) + "key ENTER"), "");
    EXPECT_EQ(DosCurrentDirectory(), "C:\\GAMES\\DOOM");
    // A path that does not exist: the error box (OK), and the browser goes on.
    std::string result =
        Browse(ClickTextCell(30, 6) + "type C:\\NOWHERE\nkey ENTER\nwait 50\nkey ENTER\nkey ESC");
    EXPECT_EQ(result, std::string(1, char(27)));
    EXPECT_EQ(DosCurrentDirectory(), "C:\\GAMES\\DOOM");
}

// The error box's body row while it waits (an idle routine cannot take arguments).
std::string ErrorBoxRow;
void RecordErrorBoxRow() {
    ErrorBoxRow = TextRowChars(11, 29, 80);
}

TEST_F(BrowserTest, DiskErrorTexts) {
    StartBrowser();
    struct Case {
        uint16_t code;
        const char* text;
    } cases[] = {{3, "Path does not exist."},
                 {5, "Directory already exists."},
                 {15, "Drive not present."},
                 {152, "Drive not ready."},
                 {21, "Unknown disk error #21."}};
    Browse("key ESC");
    for (const Case& c : cases) {
        std::string text = c.text;
        StartDialogScript("wait 30\nkey ENTER");
        SetTextDialogArea(0, 3, 40, 16);
        std::vector<uint16_t> before = TextScreenCopy();
        SetIdleHook(RecordErrorBoxRow);
        ShowDiskError(c.code);
        ResetIdleHook();
        // The box spans x1 + 8 .. x1 + length + 19: the frame one column in, the text centred.
        EXPECT_EQ(ErrorBoxRow.substr(0, text.size() + 12), " \xB3    " + text + "    \xB3 ")
            << c.code;
        EXPECT_EQ(TextScreenCopy(), before) << "the box is restored";
    }
}

TEST_F(BrowserTest, CreateMakesAndEntersTheDirectory) {
    StartBrowser();
    EXPECT_EQ(Browse("key F7\ntype NEWDIR\nkey ENTER\nkey INSERT"), "C:\\KALDO\\NEWDIR");
    EXPECT_TRUE(std::filesystem::is_directory(Host("KALDO/NEWDIR")));
    // An existing name: "Directory already exists." and the browser stays where it was.
    CheckDosResult(DosChangeDirectory("C:\\KALDO"));
    EXPECT_EQ(Browse("key F7\ntype ALPHA\nkey ENTER\nwait 50\nkey ENTER\nkey INSERT"), "C:\\KALDO");
    // ESC in the name box makes nothing.
    EXPECT_EQ(Browse("key F7\ntype OTHER\nkey ESC\nkey INSERT"), "C:\\KALDO");
    EXPECT_FALSE(std::filesystem::exists(Host("KALDO/OTHER")));
}

TEST_F(BrowserTest, ButtonsByMouse) {
    StartBrowser();
    // Cancel at (x1 + 25.., y1 + 9) = (46.., 12); OK at row 14; a list row click enters.
    EXPECT_EQ(Browse(ClickTextCell(48, 12)), std::string(1, char(27)));
    EXPECT_EQ(Browse(ClickTextCell(48, 14)), "C:\\KALDO");
    // The list's second row (row 9) is ALPHA.
    EXPECT_EQ(Browse(ClickTextCell(30, 9) + ClickTextCell(48, 14)), "C:\\KALDO\\ALPHA");
    // A click on an empty row moves the highlight there and enters nothing.
    CheckDosResult(DosChangeDirectory("C:\\KALDO"));
    EXPECT_EQ(Browse(ClickTextCell(30, 14) + ClickTextCell(48, 14)), "C:\\KALDO");
}

} // namespace
