/*
 * Runs the small dialogs from prepared scripts of keys and clicks and checks what they return,
 * store and leave on the screen. A script is started before the dialog is called, because the call
 * does not return until the script has answered it. To know where to click, the tests draw the
 * same window or buttons themselves and then restore the background. Many compare a copy of the
 * screen taken before the dialog with one taken after it, which shows that a closed box leaves no
 * pixel behind. The preferences go to a folder made for the test, so that the written file can be
 * read back.
 */
#include "editor/small_dialogs.h"

#include "map_test_support.h"
#include "platform/dos.h"
#include "ui/help_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// The editor's screen with the preferences file in a folder of the test's own.
class SmallDialogsTest : public MapScreenTest {
  protected:
    void SetUp() override {
        MapScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        MakeTestFolder("SD", folder);
        // The editor gets the folder as a DOS path, while the tests open the same folder by its
        // host path when they look for KALDO.PRF.
        KaldoPath = "C:\\" + folder.filename().string();
        InitHelpUnit();
        HideMouse();
        RedrawMap(EditMode);
        ShowMouse();
    }
    void TearDown() override {
        // The folder is still empty when SetUp was skipped, and then there is nothing to remove.
        if (!folder.empty()) {
            std::filesystem::remove_all(folder);
        }
        MapScreenTest::TearDown();
    }
    std::filesystem::path folder;
};

// Pixels of the colour in the rectangle.
int CountColour(int x1, int y1, int x2, int y2, int colour) {
    // Both corners belong to the rectangle, so 0 to 39 is 40 pixels wide. The comparison adds 1
    // for a match and 0 otherwise.
    int n = 0;
    for (int y = y1; y <= y2; y++) {
        for (int x = x1; x <= x2; x++) {
            n += GraphPixel(x, y) == colour;
        }
    }
    return n;
}

// The dialogs' window corners, as DrawDialogFrame places a centred window.
void CentredCorners(int width, int height, int& x1, int& y1) {
    // The frame is really drawn to learn where it lands and is then wiped by restoring the
    // background. Width and height must be those of the dialog in question, or the points worked
    // out from the corner will miss.
    uint16_t a = 0, b = 0, c = 0, d = 0;
    RequestBackgroundSave();
    DrawDialogFrame("", width, height, false, a, b, c, d);
    RestoreBackground();
    x1 = a;
    y1 = b;
}

TEST(LevelSizeKb, WeightedSumInKb) {
    EXPECT_EQ(LevelSizeKb(10, 40, 30, 35, 5), 3);
    EXPECT_EQ(LevelSizeKb(0, 0, 0, 0, 0), 0);
    // 38 * 27 = 1026: just over one Kb.
    EXPECT_EQ(LevelSizeKb(27, 0, 0, 0, 0), 1);
    // 38 * 26 = 988 stays below 1024, and a part of a Kb is dropped, not rounded up.
    EXPECT_EQ(LevelSizeKb(26, 0, 0, 0, 0), 0);
}

TEST_F(SmallDialogsTest, GotoBoxResults) {
    // The first ENTER ends the entry in the field and the second accepts the box. 0 stands for a
    // cancelled box as well as for input that is no usable number. Cut to 16 bits, 65537 would
    // become 1 and 70000 would become 4464, so these two catch a conversion without a range check.
    struct Case {
        const char* script;
        int16_t result;
    } cases[] = {
        {"type 12\nkey ENTER\nkey ENTER", 12},
        {"type 0\nkey ENTER\nkey ENTER", 0},
        {"type -5\nkey ENTER\nkey ENTER", 0},
        {"type ab\nkey ENTER\nkey ENTER", 0},
        // Numbers past 16 bits give 0, not another object's number.
        {"type 32767\nkey ENTER\nkey ENTER", 32767},
        {"type 32768\nkey ENTER\nkey ENTER", 0},
        {"type 65537\nkey ENTER\nkey ENTER", 0},
        {"type 70000\nkey ENTER\nkey ENTER", 0},
        {"type -9999\nkey ENTER\nkey ENTER", 0},
        {"type 12\nkey ENTER\nkey ESC", 0},
        // ENTER in the field keeps the selected "1"; ENTER accepts it.
        {"key ENTER\nkey ENTER", 1},
    };
    std::vector<uint8_t> before = GraphScreenCopy();
    for (const Case& c : cases) {
        StartDialogScript(c.script);
        SetHelpTitle("x");
        // Set again for each case, so that the box has to put back the topic it found.
        HelpTopic = "map";
        EXPECT_EQ(AskObjectNumber("sector"), c.result) << c.script;
        EXPECT_EQ(HelpTopic, "map") << c.script;
        EXPECT_EQ(GraphScreenCopy(), before) << c.script;
    }
}

TEST_F(SmallDialogsTest, GotoBoxButtons) {
    // Where the box and its buttons land: the same window drawn on a saved screen.
    uint16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    RequestBackgroundSave();
    DrawMessageWindow("Goto Sector ", "Enter sector number:", 60, false, x1, y1, x2, y2);
    Rect ok, cancel;
    // The buttons are placed from the lower right corner of the window, so the message window has
    // to be drawn first to fill x2 and y2.
    DrawButtonPair(" OK ", "Cancel", x2, y2, 10, 10, 15, ok, cancel);
    RestoreBackground();
    std::string shots = std::string(KALDO_BUILD_DIR) + "/tests/";
    std::filesystem::create_directories(shots);
    StartDialogScript("type 34\nkey ENTER\nshot " + shots + "goto_box.png\n" +
                      ScriptClickAt((ok.x1 + ok.x2) / 2, (ok.y1 + ok.y2) / 2));
    EXPECT_EQ(AskObjectNumber("sector"), 34);
    StartDialogScript("type 34\nkey ENTER\n" +
                      ScriptClickAt((cancel.x1 + cancel.x2) / 2, (cancel.y1 + cancel.y2) / 2));
    EXPECT_EQ(AskObjectNumber("sector"), 0);
    // A click on the field edits it again: 7 replaces 34.
    int fx = x1 + 60 + 20, fy = y2 - 60 + 8;
    // The point is 80 right of the window's left edge and 52 above its bottom. Of the three
    // ENTERs, the first ends the entry of 34, the second that of 7 and the third accepts the box.
    StartDialogScript("type 34\nkey ENTER\n" + ScriptClickAt(fx, fy) +
                      "type 7\nkey ENTER\nkey ENTER");
    EXPECT_EQ(AskObjectNumber("thing"), 7);
    // The mouse left on OK: the box still starts in the field.
    SetMousePosition(uint16_t((ok.x1 + ok.x2) / 2), uint16_t((ok.y1 + ok.y2) / 2));
    StartDialogScript("type 5\nkey ENTER\nkey ENTER");
    EXPECT_EQ(AskObjectNumber("line"), 5);
}

TEST_F(SmallDialogsTest, InformationBoxDoom2) {
    Game = "2";
    // Written in small letters to show that the box turns the name into capitals, which is checked
    // below.
    CurrentFileName = "c:\\wads\\test.wad";
    for (int n = 1; n <= 3; n++) {
        MapsPresentDoom2[n] = true;
    }
    CurrentLevelName = "MAP02";
    for (int i = 0; i < 5; i++) {
        CreateVertex(int16_t(10 * i), 0);
    }
    std::vector<uint8_t> before = GraphScreenCopy();
    int x1 = 0, y1 = 0;
    // 401 by 190 is the size of the information box; the corner found here is compared with the
    // one that DrawMapInformation returns.
    CentredCorners(401, 190, x1, y1);
    std::string shots = std::string(KALDO_BUILD_DIR) + "/tests/";
    std::filesystem::create_directories(shots);
    // The script's shot sees the box; the key ends it. The box's pixels are
    // read by a second run that ends on a button held until the test looks.
    StartDialogScript("wait 50\nshot " + shots + "information_box.png\nkey x");
    ShowMapInformation();
    EXPECT_EQ(CurrentFileName, "C:\\WADS\\TEST.WAD");
    EXPECT_EQ(GraphScreenCopy(), before);
    // The key that closed the box must have been taken out of the queue, or the editor would act
    // on it next.
    EXPECT_FALSE(KeyWaiting());

    // The slots: MAP01-MAP03 white with a button, the second on; the rest grey without.
    uint16_t a = 0, b = 0, c = 0, d = 0;
    // The background is saved before the box is drawn by hand, so that the box can stay up while
    // its pixels are read and be removed afterwards.
    RequestBackgroundSave();
    HideMouse();
    DrawMapInformation(a, b, c, d);
    EXPECT_EQ(int(a), x1);
    EXPECT_EQ(int(b), y1);
    for (int n = 1; n <= 32; n++) {
        // The 32 slots stand in four columns of eight, filled downward. Slot 10 has column 1 and
        // row 1, so its label starts at x1 + 236 and y1 + 79.
        int col = (n - 1) / 8, row = (n - 1) % 8;
        int lx = x1 + 181 + 55 * col, ly = y1 + 67 + 12 * row;
        bool present = n <= 3;
        EXPECT_EQ(CountColour(lx, ly, lx + 39, ly + 7, WhiteColour) > 0, present) << n;
        EXPECT_EQ(CountColour(lx, ly, lx + 39, ly + 7, DarkGreyColour) > 0, !present) << n;
        // The button area is 10 by 10 pixels. An empty place is at least 90 of 100 light grey; a
        // drawn button covers enough of it to fall below that.
        EXPECT_EQ(CountColour(lx - 13, ly - 1, lx - 4, ly + 8, LightGreyColour) < 90, present) << n;
    }
    // The on button differs from the off ones.
    auto button = [&](int n) {
        std::vector<int> pixels;
        // Works for the first column, slots 1 to 8, which is enough for the three maps present.
        int ly = y1 + 67 + 12 * (n - 1), lx = x1 + 181;
        for (int y = ly - 1; y <= ly + 8; y++) {
            for (int x = lx - 13; x <= lx - 4; x++) {
                pixels.push_back(GraphPixel(x, y));
            }
        }
        return pixels;
    };
    // Maps 1 and 3 are present but not current, so their buttons match pixel for pixel; the
    // current MAP02 has to look different.
    EXPECT_EQ(button(1), button(3));
    EXPECT_NE(button(1), button(2));
    RestoreBackground();
    ShowMouse();
    EXPECT_EQ(GraphScreenCopy(), before);
}

TEST_F(SmallDialogsTest, InformationBoxDoom) {
    Game = "1";
    // The first index is the episode and the second the map. One of the two is the current level,
    // so both button states appear.
    MapsPresentDoom[1][1] = true;
    MapsPresentDoom[2][5] = true;
    CurrentLevelName = "E2M5";
    uint16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    RequestBackgroundSave();
    HideMouse();
    DrawMapInformation(x1, y1, x2, y2);
    // Button pixels 14 to the left of a label.
    auto button = [&](int e, int m) {
        std::vector<int> pixels;
        // Here a column is an episode and a row a map: E2M5 starts at x1 + 240 and y1 + 115. The
        // shorter labels are 32 pixels wide instead of 40.
        int lx = x1 + 185 + 55 * (e - 1), ly = y1 + 67 + 12 * (m - 1);
        for (int y = ly - 1; y <= ly + 8; y++) {
            for (int x = lx - 14; x <= lx - 5; x++) {
                pixels.push_back(GraphPixel(x, y));
            }
        }
        return pixels;
    };
    for (int e = 1; e <= 4; e++) {
        for (int m = 1; m <= 9; m++) {
            int lx = x1 + 185 + 55 * (e - 1), ly = y1 + 67 + 12 * (m - 1);
            bool present = (e == 1 && m == 1) || (e == 2 && m == 5);
            EXPECT_EQ(CountColour(lx, ly, lx + 31, ly + 7, WhiteColour) > 0, present) << e << m;
            EXPECT_EQ(CountColour(lx - 14, ly - 1, lx - 5, ly + 8, LightGreyColour) < 90, present)
                << e << m;
        }
    }
    EXPECT_NE(button(1, 1), button(2, 5));
    RestoreBackground();
    ShowMouse();
}

// The preferences dialog's check box of table row i (0-7), centre point.
void PreferenceBoxPoint(int i, int& x, int& y) {
    int x1 = 0, y1 = 0;
    CentredCorners(350, 217, x1, y1);
    // Two groups of rows 12 apart, with a gap between the fifth and the sixth, so the offset
    // cannot be computed from i alone.
    const int rows[8] = {45, 57, 69, 81, 93, 133, 145, 157};
    x = x1 + 25 + 5;
    y = y1 + rows[i] + 5;
}

std::vector<char> ReadFileBytes(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty vector,
    // which the caller's size check then reports.
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
}

TEST_F(SmallDialogsTest, PreferencesOkStoresAndWrites) {
    // The clicks below do not touch these two bytes. Their odd values show that the dialog carries
    // the whole record through to memory and file, not just the boxes it changed.
    Preferences.switches[8] = 3;
    Preferences.switches[9] = 4;
    PreferenceRecord start = Preferences;
    std::vector<uint8_t> before = GraphScreenCopy();
    std::string script;
    // Rows 0 (byte 0), 2 (byte 4) and 5 (byte 5) flipped.
    for (int row : {0, 2, 5}) {
        int x = 0, y = 0;
        PreferenceBoxPoint(row, x, y);
        script += ScriptClickAt(x, y);
    }
    std::string shots = std::string(KALDO_BUILD_DIR) + "/tests/";
    std::filesystem::create_directories(shots);
    script += "shot " + shots + "preferences.png\nkey ENTER";
    StartDialogScript(script);
    HelpTopic = "map";
    EditPreferences();
    EXPECT_EQ(HelpTopic, "map");
    EXPECT_EQ(GraphScreenCopy(), before);
    PreferenceRecord expected = start;
    // XOR turns the switch over whatever it was, so the test does not depend on the default
    // settings.
    expected.switches[0] ^= 1;
    expected.switches[4] ^= 1;
    expected.switches[5] ^= 1;
    for (int i = 0; i < PreferenceRecordSize; i++) {
        EXPECT_EQ(Preferences.switches[i], expected.switches[i]) << i;
    }
    std::vector<char> file = ReadFileBytes(folder / "KALDO.PRF");
    // The file is the bare record, one byte for each switch with no header, which lets the loop
    // compare it by index.
    ASSERT_EQ(file.size(), size_t(PreferenceRecordSize));
    for (int i = 0; i < PreferenceRecordSize; i++) {
        EXPECT_EQ(uint8_t(file[size_t(i)]), expected.switches[i]) << i;
    }
}

TEST_F(SmallDialogsTest, PreferencesCancelChangesNothing) {
    PreferenceRecord start = Preferences;
    int x = 0, y = 0;
    PreferenceBoxPoint(1, x, y);
    // Two boxes are changed before the dialog is left, so that there is something to throw away.
    std::string toggles = ScriptClickAt(x, y);
    PreferenceBoxPoint(7, x, y);
    toggles += ScriptClickAt(x, y);
    // Cancel's place: the pair drawn on a saved screen.
    int x1 = 0, y1 = 0;
    CentredCorners(350, 217, x1, y1);
    Rect ok, cancel;
    RequestBackgroundSave();
    DrawButtonPair(" OK ", "Cancel", x1 + 350, y1 + 217, 15, 10, 15, ok, cancel);
    RestoreBackground();
    std::vector<uint8_t> before = GraphScreenCopy();
    // ESC and the Cancel button are separate ways out, and both have to drop the changes.
    for (const std::string& end :
         {std::string("key ESC"),
          ScriptClickAt((cancel.x1 + cancel.x2) / 2, (cancel.y1 + cancel.y2) / 2)}) {
        StartDialogScript(toggles + end);
        EditPreferences();
        FinishDialogScript();
        EXPECT_EQ(std::memcmp(Preferences.switches, start.switches, PreferenceRecordSize), 0);
        // The folder belongs to this test, so a file found there would have been written by the
        // cancelled dialog.
        EXPECT_FALSE(std::filesystem::exists(folder / "KALDO.PRF"));
        EXPECT_EQ(GraphScreenCopy(), before);
    }
}

TEST_F(SmallDialogsTest, PreferencesNoviceChangeRedrawsMap) {
    // Novice mode off: the map's instruction lines go; the screen is the map drawn afresh.
    int x = 0, y = 0;
    PreferenceBoxPoint(7, x, y);
    // The click flips the switch, so it must be on at the start for the click to turn novice mode
    // off.
    ASSERT_EQ(Preferences.switches[NoviceMode], 1);
    StartDialogScript(ScriptClickAt(x, y) + "key ENTER");
    EditPreferences();
    EXPECT_EQ(Preferences.switches[NoviceMode], 0);
    std::vector<uint8_t> after = GraphScreenCopy();
    // The comparison runs the other way round here: the screen left by the dialog is kept, and the
    // map drawn afresh has to match it. A copy from before the dialog would still show the
    // instruction lines.
    HideMouse();
    RedrawMap(EditMode);
    HighlightSelection(EditMode);
    ShowMouse();
    EXPECT_EQ(GraphScreenCopy(), after);
}

TEST_F(SmallDialogsTest, CheckerQuestionAnswers) {
    // Button places: the same window drawn on a saved screen.
    uint16_t x1 = 15, y1 = 15, x2 = 0, y2 = 0;
    const std::string text = "Line 12 has no right side.|Check it?";
    RequestBackgroundSave();
    DrawMessageWindow("Level Check", text, 30, true, x1, y1, x2, y2);
    Rect next, cancel, fix;
    // Next and Cancel are measured from the right edge and the fix button from the left, all 30
    // above the bottom.
    DrawButton("Next", x2 - 60, y2 - 30, next);
    DrawButton("Cancel", x2 - 130, y2 - 30, cancel);
    DrawButton("Fix it", x1 + 10, y2 - 30, fix);
    RestoreBackground();
    auto click = [](const Rect& r) { return ScriptClickAt((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2); };
    // The result is false when the check is to stop, by ESC or Cancel, and true when it goes on.
    // The fixed flag may be true only when a fix was offered and chosen by INSERT or its button;
    // with none offered, INSERT still gives true but leaves the flag false.
    struct Case {
        std::string script;
        bool offered;
        bool result;
        bool fixed;
    } cases[] = {
        {"key ESC", true, false, false},
        {"key ENTER", true, true, false},
        {"key INSERT", true, true, true},
        {"key INSERT", false, true, false},
        {click(fix), true, true, true},
        // Without a fix offered its place is not a button: the later ENTER answers.
        {click(fix) + "key ENTER", false, true, false},
        {click(next), true, true, false},
        {click(cancel), true, false, false},
        {"key x\n" + click(cancel), false, false, false},
    };
    std::vector<uint8_t> before = GraphScreenCopy();
    std::string shots = std::string(KALDO_BUILD_DIR) + "/tests/";
    std::filesystem::create_directories(shots);
    bool first = true;
    for (const Case& c : cases) {
        // The picture is taken in the first case alone, where the fix button is offered and so
        // appears in it.
        StartDialogScript((first ? "shot " + shots + "checker_question.png\n" : std::string()) +
                          c.script);
        first = false;
        HelpTopic = "map";
        // Starts as the opposite of what is expected, so that the case fails unless the dialog
        // writes the flag itself.
        bool fixed = !c.fixed;
        EXPECT_EQ(AskCheckerAction("Level Check", text, "check", c.offered, "Fix it", fixed),
                  c.result)
            << c.script;
        FinishDialogScript();
        EXPECT_EQ(fixed, c.fixed) << c.script;
        EXPECT_EQ(HelpTopic, "map") << c.script;
        EXPECT_EQ(GraphScreenCopy(), before) << c.script;
    }
}

} // namespace
