// KALDO.INI and view files as users write them by hand: blanks around "=",
// keys in other letter case, lines ended by CR or LF alone are read as the
// settings they mean; a file with lines that are no settings lines is kept
// exactly as it is rather than written over.
#include "editor/settings_writes.h"
#include "level/settings_files.h"
#include "level/settings_lines.h"
#include "tests/drivers/box_answers.h"
#include "tests/level/settings_fixture.h"

namespace {

class HandWrittenSettingsTest : public SettingsFilesTest {
  protected:
    void SetUp() override {
        SettingsFilesTest::SetUp();
        StartBoxAnswers();
    }
    void TearDown() override {
        StopBoxAnswers();
        SettingsFilesTest::TearDown();
    }
};

// The nine settings of one KALDO.INI in the form the editor writes.
const char* const CanonicalIni = "Game=2;\r\n"
                                 "Version=<1.666;\r\n"
                                 "DOOM Path=C:\\DOOM;\r\n"
                                 "DOOM ][ Path=C:\\DOOM2;\r\n"
                                 "KALDO Path=C:\\KALDO;\r\n"
                                 "WAD Path=C:\\WADS;\r\n"
                                 "WAD2 Path=C:\\WADS2;\r\n"
                                 "Last File=C:\\WADS2\\MAP12.WAD;\r\n"
                                 "Thing Views=2,3,4,1;\r\n";

// The canonical lines with each line end replaced and a change applied to
// every line.
std::string IniForm(const std::string& lineEnd, std::string (*change)(const std::string&)) {
    std::string text;
    std::string rest = CanonicalIni;
    while (!rest.empty()) {
        std::size_t end = rest.find("\r\n");
        text += change(rest.substr(0, end)) + lineEnd;
        rest = rest.substr(end + 2);
    }
    return text;
}

std::string Same(const std::string& line) {
    return line;
}
std::string BlanksAroundEquals(const std::string& line) {
    std::size_t equals = line.find('=');
    return line.substr(0, equals) + " = " + line.substr(equals + 1, line.size() - equals - 2) +
           " ;  ";
}
std::string LowerCaseKey(const std::string& line) {
    std::string result = line;
    for (std::size_t i = 0; i < result.find('='); i++) {
        if (result[i] >= 'A' && result[i] <= 'Z') {
            result[i] = char(result[i] - 'A' + 'a');
        }
    }
    return result;
}
std::string UpperCaseKeyAndTabs(const std::string& line) {
    std::string result = line;
    std::size_t equals = result.find('=');
    for (std::size_t i = 0; i < equals; i++) {
        if (result[i] >= 'a' && result[i] <= 'z') {
            result[i] = char(result[i] - 'a' + 'A');
        }
    }
    return "\t" + result.substr(0, equals) + "\t=" + result.substr(equals + 1);
}

TEST_F(HandWrittenSettingsTest, HandWrittenKaldoIniFormsAreReadAsTheirSettings) {
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"LF alone", IniForm("\n", Same)},
        {"CR alone", IniForm("\r", Same)},
        {"blanks around =", IniForm("\r\n", BlanksAroundEquals)},
        {"lower-case keys, LF", IniForm("\n", LowerCaseKey)},
        {"upper-case keys and tabs, CR", IniForm("\r", UpperCaseKeyAndTabs)},
        {"all at once, no last line end",
         IniForm("\r", BlanksAroundEquals).substr(0, IniForm("\r", BlanksAroundEquals).size() - 1)},
        {"empty lines between", "\r\n\n" + IniForm("\n\n", LowerCaseKey) + "   \r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSettingsUnits();
        HostWrite("KALDO.INI", c.text);
        LoadIni();
        EXPECT_FALSE(IniUnreadable);
        EXPECT_EQ(Game, "2");
        EXPECT_EQ(DoomVersion, "<1.666");
        EXPECT_EQ(DoomPath, "C:\\DOOM");
        EXPECT_EQ(Doom2Path, "C:\\DOOM2");
        EXPECT_EQ(KaldoPath, "C:\\KALDO");
        EXPECT_EQ(WadPath, "C:\\WADS");
        EXPECT_EQ(Wad2Path, "C:\\WADS2");
        EXPECT_EQ(CurrentFileName, "C:\\WADS2\\MAP12.WAD");
        EXPECT_EQ(ThingViews[0], 2);
        EXPECT_EQ(ThingViews[3], 1);
        EXPECT_EQ(IwadPath, "C:\\DOOM2\\doom2.wad");
        // Written back in the form the editor writes.
        ASSERT_EQ(SaveIni(), 0);
        EXPECT_EQ(HostRead("KALDO.INI"), CanonicalIni);
    }
}

// Files whose lines the reader cannot take whole are left byte for byte as
// they are, whatever the editor would write.
TEST_F(HandWrittenSettingsTest, AnUnreadableKaldoIniIsLeftAsItWas) {
    const std::string cases[] = {
        std::string(CanonicalIni) + "remember: the paths above are mine\r\n",
        "[KALDO]\r\n" + std::string(CanonicalIni),
        "Game=2;\r\nDOOM Path=C:\\DOOM\r\n", // no ";": the last character would go
        std::string("Game=2;\r\nDOOM Path=C:\\DO\0OM;\r\n", 30),
        "Game=2;\r\n= ;\r\n",
        "\x1b[0m binary\x01\x02\r\n",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        ResetSettingsUnits();
        HostWrite("KALDO.INI", text);
        LoadIni();
        EXPECT_TRUE(IniUnreadable);
        CurrentFileName = "C:\\WADS\\OTHER.WAD";
        Game = "1";
        EXPECT_EQ(SaveIni(), 0);
        EXPECT_EQ(HostRead("KALDO.INI"), text);
        EXPECT_FALSE(HostExists("KALDO.~~~"));
    }
    // Readable again once the user has mended it.
    ResetSettingsUnits();
    HostWrite("KALDO.INI", CanonicalIni);
    LoadIni();
    EXPECT_FALSE(IniUnreadable);
}

TEST_F(HandWrittenSettingsTest, ViewFilesReadInAnyFormAndKeptWhenUnreadable) {
    HostWrite("MINE.INF",
              "addfile = A.WAD ;\rMAP=E1M3;\rx = 12;\ny=-5;\nzoom=3;\r\n"
              "grid=OFF;\nSNAP = ON ;\ngridsize=32;\nsnapsize=16;\nplace=4,1,2,16,8,0;\n");
    ClearPlaceMarks();
    ASSERT_TRUE(ReadInf("C:\\MINE.WAD"));
    EXPECT_FALSE(InfKeptUnread("C:\\MINE.WAD"));
    EXPECT_EQ(ExtraFiles, "A.WAD");
    EXPECT_EQ(CurrentLevelName, "E1M3");
    EXPECT_EQ(ViewCenterX, 12);
    EXPECT_EQ(ViewCenterY, -5);
    EXPECT_EQ(ZoomSteps, 3);
    EXPECT_FALSE(UseGrid);
    EXPECT_TRUE(UseSnap);
    EXPECT_EQ(GridSize, 32);
    EXPECT_EQ(SnapSize, 16);
    EXPECT_TRUE(PlaceMarks[4].set);
    ASSERT_TRUE(WriteInf("C:\\MINE.WAD"));
    EXPECT_EQ(HostRead("MINE.INF").substr(0, 24), "AddFile=A.WAD;\r\nMap=E1M3");

    const std::string unreadable = "Map=E1M3;\r\nthe level with the blue door\r\n";
    HostWrite("NOTES.INF", unreadable);
    ASSERT_TRUE(ReadInf("C:\\NOTES.WAD"));
    EXPECT_TRUE(InfKeptUnread("C:\\notes.wad"));
    EXPECT_EQ(TryWriteInf("C:\\NOTES.WAD"), 0);
    int fed = AnswersFed;
    EXPECT_TRUE(WriteInf("C:\\NOTES.WAD"));
    EXPECT_EQ(AnswersFed - fed, 1) << "a box says the file is left as it was";
    EXPECT_EQ(HostRead("NOTES.INF"), unreadable);
    EXPECT_FALSE(HostExists("NOTES.~~~"));
}

} // namespace
