#include "ui/file_selector.h"

#include "graphics_dialog_test_support.h"
#include "platform/dos.h"
#include "ui/graph_screen.h"
#include "ui/input_events.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Where the selector stands on the 640x480 layout: centred on the map
// window (124, 54)-(634, 474), inner size 320 x 225.
constexpr int X1 = 379 - 160;
constexpr int Y1 = 264 - 112;
constexpr int X2 = X1 + 320;
constexpr int Y2 = Y1 + 225;
constexpr int FilePaneX = X1 + 20;
constexpr int FilePaneY = Y1 + 67;
constexpr int DirPaneX = FilePaneX + 129 + 20;
constexpr int DirPaneY = Y1 + 40;
constexpr int DriveBoxY = DirPaneY + 86 + 20;

// A point in row r (from 0) of a pane whose top edge is at y.
int RowY(int pane_y, int r) {
    return pane_y + 3 + 10 * r + 4;
}

// A click with pauses between its steps, so that each is its own event.
std::string Click(int x, int y) {
    return "move " + std::to_string(x) + " " + std::to_string(y) +
           "\nwait 30\ndown left\nwait 30\nup left\nwait 50\n";
}

// The left button held at (x, y) for three seconds.
std::string Held(int x, int y) {
    return "move " + std::to_string(x) + " " + std::to_string(y) +
           "\ndown left\nwait 3000\nup left\nwait 50\n";
}

std::string FileRow(int r) {
    return Click(FilePaneX + 30, RowY(FilePaneY, r));
}

std::string DirRow(int r) {
    return Click(DirPaneX + 30, RowY(DirPaneY, r));
}

const std::string NameField = Click(X1 + 60, Y1 + 48);
const std::string FileDownArrow = Click(FilePaneX + 122, FilePaneY + 100);
const std::string FileUpArrow = Click(FilePaneX + 122, FilePaneY + 8);
const std::string FileDownPage = Click(FilePaneX + 122, FilePaneY + 70);
const std::string FileUpPage = Click(FilePaneX + 122, FilePaneY + 30);
const std::string DirDownArrow = Click(DirPaneX + 122, DirPaneY + 80);
const std::string DirUpArrow = Click(DirPaneX + 122, DirPaneY + 8);
const std::string DirDownPage = Click(DirPaneX + 122, DirPaneY + 60);
const std::string DirUpPage = Click(DirPaneX + 122, DirPaneY + 25);
const std::string DriveDown = Click(DirPaneX + 122, DriveBoxY + 12);
const std::string DriveUp = Click(DirPaneX + 122, DriveBoxY + 3);

// Drive C: with C:\DOOM holding 25 levels, a text file and the folders
// MAPS (A.WAD, B.WAD), OLD, a hidden .HIDDEN and a read-only LOCKED; a
// ROOT.WAD at C:\; drive D: with D1.WAD.
class FileSelectorTest : public GraphicsDialogTest {
  protected:
    void SetUp() override {
        GraphicsDialogTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        char pattern[] = "/tmp/kaldo_file_selector_XXXXXX";
        root_ = mkdtemp(pattern);
        std::filesystem::create_directories(root_ + "/c/doom/maps");
        std::filesystem::create_directories(root_ + "/c/doom/old");
        std::filesystem::create_directories(root_ + "/c/doom/.hidden");
        std::filesystem::create_directories(root_ + "/c/doom/locked");
        std::filesystem::create_directories(root_ + "/d");
        for (int i = 25; i >= 1; i--) {
            char name[16];
            std::snprintf(name, sizeof name, "LEVEL%02d.WAD", i);
            Touch("c/doom/" + std::string(name));
        }
        Touch("c/doom/readme.txt");
        Touch("c/doom/maps/b.wad");
        Touch("c/doom/maps/a.wad");
        Touch("c/root.wad");
        Touch("d/d1.wad");
        chmod((root_ + "/c/doom/locked").c_str(), 0555);
        setenv("KALDO_DRIVES", ("C=" + root_ + "/c;D=" + root_ + "/d").c_str(), 1);
        InitDos();
        DosChangeDirectory("C:\\DOOM");
        start_ = ScreenPlanesCopy();
    }
    void TearDown() override {
        if (!root_.empty()) {
            chmod((root_ + "/c/doom/locked").c_str(), 0755);
            std::filesystem::remove_all(root_);
        }
        GraphicsDialogTest::TearDown();
    }
    void Touch(const std::string& name) { std::ofstream(root_ + "/" + name) << "PWAD"; }
    // Runs the selector on the script; the screen must come back as it was.
    bool Run(const std::string& script, std::string& path, const std::string& initial = "") {
        StartDialogScript("wait 100\n" + script);
        bool accepted = FileDialog("Open File", " Open ", path, initial);
        FinishDialogScript();
        EXPECT_EQ(ScreenPlanesCopy(), start_) << script;
        return accepted;
    }

    std::string root_;
    std::vector<uint8_t> start_;
};

TEST_F(FileSelectorTest, NamesTypedInTheField) {
    struct Case {
        std::string typed;
        std::string path;
    } cases[] = {
        {"map", "C:\\DOOM\\MAP.WAD"},
        {"MYLEVEL12", "C:\\DOOM\\MYLEVEL1.WAD"},
        {"A.B", "C:\\DOOM\\A.B"},
        {"level07.wad", "C:\\DOOM\\LEVEL07.WAD"},
    };
    for (const Case& c : cases) {
        std::string path = "unchanged";
        EXPECT_TRUE(Run(NameField + "type " + c.typed + "\nkey ENTER\n", path));
        EXPECT_EQ(path, c.path) << c.typed;
    }
    // ENTER outside the field needs a name; ESC cancels and leaves the path alone.
    std::string path = "unchanged";
    EXPECT_FALSE(Run("key ENTER\nkey ESC\n", path));
    EXPECT_EQ(path, "unchanged");
    // An emptied field gives no name to accept.
    EXPECT_FALSE(Run(NameField + "key BACKSPACE\nkey ENTER\nkey ESC\n", path, "C:\\DOOM\\E1.WAD"));
    // The field edited, then a click on the action button: the click is handled.
    int w = GlyphTextWidth(" Open ");
    EXPECT_TRUE(Run(NameField + "type e3\n" + Click(X2 - w - 30, Y2 - 25), path));
    EXPECT_EQ(path, "C:\\DOOM\\E3.WAD");
    // "Cancel" cancels.
    EXPECT_FALSE(Run(Click(X2 - w - 100, Y2 - 25), path, "C:\\DOOM\\LEVEL01.WAD"));
    EXPECT_EQ(path, "C:\\DOOM\\E3.WAD");
}

TEST_F(FileSelectorTest, InitialPathAndEscapeInTheField) {
    std::string path;
    // The initial path's directory becomes current; its name fills the field.
    DosChangeDirectory("C:\\");
    EXPECT_TRUE(Run("key ENTER\n", path, "c:\\doom\\maps\\old.wad"));
    EXPECT_EQ(path, "C:\\DOOM\\MAPS\\OLD.WAD");
    EXPECT_EQ(DosCurrentDirectory(), "C:\\DOOM\\MAPS");
    // ESC while the field is edited puts the old name back and accepts.
    EXPECT_TRUE(Run(NameField + "type zz\nkey ESC\n", path, "C:\\DOOM\\LEVEL03.WAD"));
    EXPECT_EQ(path, "C:\\DOOM\\LEVEL03.WAD");
    // A file at a drive's root: its directory is the root, not the drive's current one.
    EXPECT_TRUE(Run("key ENTER\n", path, "C:\\ROOT.WAD"));
    EXPECT_EQ(path, "C:\\ROOT.WAD");
    // A bare name keeps the current directory.
    EXPECT_TRUE(Run("key ENTER\n", path, "NEW.WAD"));
    EXPECT_EQ(path, "C:\\NEW.WAD");
}

TEST_F(FileSelectorTest, DirectoryPaneAndDrives) {
    // C:\DOOM: rows C:, DOOM, then MAPS and OLD (LOCKED is read-only, .HIDDEN hidden).
    std::string path;
    EXPECT_TRUE(Run(DirRow(2) + FileRow(0) + "key ENTER\n", path));
    EXPECT_EQ(path, "C:\\DOOM\\MAPS\\A.WAD");
    EXPECT_EQ(DosCurrentDirectory(), "C:\\DOOM\\MAPS");
    // From MAPS the path rows lead back up: DOOM, then OLD beside MAPS.
    EXPECT_TRUE(Run(DirRow(1) + DirRow(3) + NameField + "type x\nkey ENTER\n", path));
    EXPECT_EQ(path, "C:\\DOOM\\OLD\\X.WAD");
    // Row 4 in C:\DOOM would be LOCKED: nothing is there.
    DosChangeDirectory("C:\\DOOM");
    EXPECT_FALSE(Run(DirRow(4) + DirRow(5) + "key ESC\n", path));
    EXPECT_EQ(DosCurrentDirectory(), "C:\\DOOM");
    // The drive entry goes to the root, with a single backslash in the path.
    EXPECT_TRUE(Run(DirRow(0) + FileRow(0) + "key ENTER\n", path));
    EXPECT_EQ(path, "C:\\ROOT.WAD");
    EXPECT_EQ(DosCurrentDirectory(), "C:\\");
    // The drive box steps to D: and back, and no further than the list goes.
    EXPECT_TRUE(Run(DriveDown + DriveDown + FileRow(0) + "key ENTER\n", path));
    EXPECT_EQ(path, "D:\\D1.WAD");
    EXPECT_EQ(DosCurrentDrive(), 4);
    // The box starts at the current drive.
    EXPECT_TRUE(Run(DriveUp + DriveUp + FileRow(0) + "key ENTER\n", path));
    EXPECT_EQ(path, "C:\\ROOT.WAD");
}

TEST_F(FileSelectorTest, DoubleClicks) {
    std::string path;
    // A double click accepts the file.
    int x = FilePaneX + 30;
    int y = RowY(FilePaneY, 4);
    EXPECT_TRUE(Run("move 300 300\nwait 300\n" + Click(x, y) + Click(x, y), path));
    EXPECT_EQ(path, "C:\\DOOM\\LEVEL05.WAD");
    // A move between the clicks makes the second a first click.
    EXPECT_FALSE(
        Run("move 300 300\nwait 300\n" + Click(x, y) + Click(x + 1, y) + "key ESC\n", path));
    // Slow clicks are two single clicks; the second selected file is the one taken.
    EXPECT_TRUE(Run(FileRow(1) + "wait 300\n" + FileRow(1) + FileRow(2) + "key ENTER\n", path));
    EXPECT_EQ(path, "C:\\DOOM\\LEVEL03.WAD");
    // A row past the last file is no file.
    EXPECT_FALSE(Run(DirRow(2) + FileRow(5) + "key ENTER\nkey ESC\n", path));
}

TEST_F(FileSelectorTest, ScrollingTheFilePane) {
    struct Case {
        std::string clicks;
        std::string file;
    } cases[] = {
        {FileDownArrow + FileRow(0), "LEVEL02"},
        {FileDownArrow + FileDownArrow + FileUpArrow + FileRow(0), "LEVEL02"},
        {FileDownPage + FileRow(0), "LEVEL11"},
        {FileDownPage + FileDownPage + FileRow(0), "LEVEL16"}, // the last ten files
        {FileDownPage + FileDownPage + FileDownPage + FileDownArrow + FileRow(9), "LEVEL25"},
        {FileDownPage + FileDownPage + FileUpPage + FileRow(0), "LEVEL06"},
        {FileDownPage + FileUpPage + FileUpPage + FileUpArrow + FileRow(0), "LEVEL01"},
        // Held: the list runs on until the last file stands at the bottom, and back.
        {Held(FilePaneX + 122, FilePaneY + 100) + FileRow(0), "LEVEL16"},
        {FileDownPage + Held(FilePaneX + 122, FilePaneY + 8) + FileRow(0), "LEVEL01"},
    };
    for (const Case& c : cases) {
        std::string path;
        EXPECT_TRUE(Run(c.clicks + "key ENTER\n", path));
        EXPECT_EQ(path, "C:\\DOOM\\" + c.file + ".WAD") << c.file;
    }
}

TEST_F(FileSelectorTest, ScrollingTheDirectoryPane) {
    // C:\DOOM\BIG with S01 to S20: the entries C:, DOOM, BIG, S01 ... S20
    // (23), eight rows a page. A row clicked enters that entry's directory.
    for (int i = 1; i <= 20; i++) {
        char name[8];
        std::snprintf(name, sizeof name, "s%02d", i);
        std::filesystem::create_directories(root_ + "/c/doom/big/" + name);
    }
    struct Case {
        std::string clicks;
        std::string directory; // where the clicks lead
    } cases[] = {
        {DirDownArrow + DirRow(7), "S06"},
        {DirDownArrow + DirDownArrow + DirUpArrow + DirRow(7), "S06"},
        {DirDownPage + DirRow(0), "S06"},
        {DirDownPage + DirDownPage + DirRow(0), "S13"}, // the last eight entries
        {DirDownPage + DirDownPage + DirDownArrow + DirDownPage + DirRow(7), "S20"},
        {DirDownPage + DirDownPage + DirUpPage + DirRow(0), "S05"},
        {DirDownPage + DirUpPage + DirUpPage + DirUpArrow + DirRow(3), "S01"},
        // Held: the pane runs on until the last entry stands at the bottom, and back.
        {Held(DirPaneX + 122, DirPaneY + 80) + DirRow(0), "S13"},
        {DirDownPage + Held(DirPaneX + 122, DirPaneY + 8) + DirRow(3), "S01"},
    };
    for (const Case& c : cases) {
        DosChangeDirectory("C:\\DOOM\\BIG");
        std::string path;
        EXPECT_TRUE(Run(c.clicks + NameField + "type x\nkey ENTER\n", path));
        EXPECT_EQ(path, "C:\\DOOM\\BIG\\" + c.directory + "\\X.WAD") << c.directory;
    }
    // The pane's bottom edge, below its eighth row, is no entry.
    DosChangeDirectory("C:\\DOOM\\BIG");
    std::string path;
    EXPECT_TRUE(Run(Click(DirPaneX + 30, DirPaneY + 85) + NameField + "type x\nkey ENTER\n", path));
    EXPECT_EQ(path, "C:\\DOOM\\BIG\\X.WAD");
}

// The selector as a user sees it: C:\DOOM, the list scrolled one page, a file selected.
TEST_F(FileSelectorTest, Screenshot) {
    std::string path;
    std::string shot = std::string(KALDO_BUILD_DIR) + "/tests/file_selector.png";
    std::remove(shot.c_str());
    EXPECT_TRUE(Run(FileDownPage + FileRow(2) + "move 450 420\nwait 50\n" +
                        ScriptShot("file_selector.png") + "key ENTER\n",
                    path));
    EXPECT_EQ(path, "C:\\DOOM\\LEVEL13.WAD");
    EXPECT_TRUE(std::filesystem::exists(shot));
}

} // namespace
