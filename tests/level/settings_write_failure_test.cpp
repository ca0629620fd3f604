// The editor's settings writes that may come while a level is unsaved
// (KALDO.PRF, the view file, runtemp.dat): a write that fails says so in a
// box and gives false, the old file stays as it was, and nothing ends.
#include <filesystem>

#include "editor/settings_writes.h"
#include "level/level_presence.h"
#include "level/preferences.h"
#include "level/run_state.h"
#include "level/view_file.h"
#include "platform/dos.h"
#include "tests/drivers/box_answers.h"
#include "tests/level/settings_fixture.h"

namespace {

class SettingsWriteFailureTest : public SettingsFilesTest {
  protected:
    void SetUp() override {
        SettingsFilesTest::SetUp();
        StartBoxAnswers();
    }
    void TearDown() override {
        DosFailWriteAfter(0);
        StopBoxAnswers();
        SettingsFilesTest::TearDown();
    }
};

TEST_F(SettingsWriteFailureTest, AFailedWriteSaysSoAndKeepsTheOldFile) {
    struct Case {
        const char* name;
        const char* file; // host path of the file written
        bool (*write)();
    } cases[] = {
        {"KALDO.PRF", "KALDO/KALDO.PRF", [] { return SavePreferences(); }},
        {"runtemp.dat", "KALDO/runtemp.dat", [] { return SaveRunState(); }},
        {"the view file", "MINE.INF", [] { return WriteInf("C:\\MINE.WAD"); }},
        {"a copied view file", "MINE.INF", [] { return CopyInf("C:\\OLD.WAD", "C:\\MINE.WAD"); }},
    };
    HostWrite("OLD.INF", "Map=E1M2;\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostWrite(c.file, "old contents");
        // A full disk: the write fails.
        int fed = AnswersFed;
        DosFailWriteAfter(1);
        EXPECT_FALSE(c.write());
        DosFailWriteAfter(0);
        EXPECT_EQ(AnswersFed - fed, 1) << "one box, answered";
        EXPECT_EQ(HostRead(c.file), "old contents");
        // And written once the disk has room again.
        EXPECT_TRUE(c.write());
        EXPECT_NE(HostRead(c.file), "old contents");
    }
    for (const char* temp : {"KALDO/KALDO.~~~", "KALDO/runtemp.~~~", "MINE.~~~"}) {
        EXPECT_FALSE(HostExists(temp)) << temp;
    }
    // A KALDO path that does not exist fails the same way.
    KaldoPath = "C:\\NOWHERE";
    int fed = AnswersFed;
    EXPECT_FALSE(SavePreferences());
    EXPECT_FALSE(SaveRunState());
    EXPECT_EQ(AnswersFed - fed, 2);
}

} // namespace
