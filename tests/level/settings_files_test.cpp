/*
 * Checks that settings files are read as lines whatever their line ends, and written back through
 * a temporary file that replaces the old one. Tests place and inspect files by host path, while
 * the code under test gets DOS paths on drive C:, which the fixture maps to the same folder.
 * Failures end the program with a runtime error, so those cases run as death tests.
 */
#include "level/settings_files.h"

#include "tests/level/settings_fixture.h"

namespace {

using SettingsFileIo = SettingsFilesTest;

TEST_F(SettingsFileIo, ReadsCrLfAndLfLinesAlike) {
    const char* files[] = {"A=1;\r\nB=2;\r\n\r\nC=3;", "A=1;\nB=2;\n\nC=3;\n",
                           "A=1;\r\nB=2;\n\nC=3;\r\n"};
    for (const char* contents : files) {
        HostWrite("T.TXT", contents);
        std::vector<std::string> lines = ReadSettingsFile("C:\\T.TXT");
        // The blank line stays as an empty string, while a line break at the very end adds no
        // further line.
        EXPECT_EQ(lines, (std::vector<std::string>{"A=1;", "B=2;", "", "C=3;"})) << contents;
    }
    HostWrite("T.TXT", "");
    EXPECT_TRUE(ReadSettingsFile("C:\\T.TXT").empty());
    // The 45 characters past the 255th are dropped, not carried into a second line, so "next"
    // still comes second.
    HostWrite("T.TXT", std::string(300, 'x') + "\r\nnext");
    std::vector<std::string> lines = ReadSettingsFile("C:\\t.txt");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(255, 'x'));
    EXPECT_EQ(lines[1], "next");
}

TEST_F(SettingsFileIo, WritesCrLfThroughATemporaryFile) {
    HostWrite("KALDO/OLD.TXT", "old");
    WriteSettingsFile("C:\\KALDO\\OLD.TXT", {"A=1;", "B=;"});
    EXPECT_EQ(HostRead("KALDO/OLD.TXT"), "A=1;\r\nB=;\r\n");
    EXPECT_FALSE(HostExists("KALDO/OLD.~~~"));
    EXPECT_EQ(ReplacementTempPath("C:\\KALDO\\KALDO.INI"), "C:\\KALDO\\KALDO.~~~");
    // With no extension to replace, the temporary one is appended.
    EXPECT_EQ(ReplacementTempPath("LONGNAME"), "LONGNAME.~~~");
    // A backslash is put in only when the folder is not empty and does not already end in one.
    EXPECT_EQ(JoinDosPath("C:\\", "X.WAD"), "C:\\X.WAD");
    EXPECT_EQ(JoinDosPath("C:", "X.WAD"), "C:\\X.WAD");
    EXPECT_EQ(JoinDosPath("", "X.WAD"), "X.WAD");
}

TEST_F(SettingsFileIo, AFailedWriteLeavesTheOldFileWhole) {
    HostWrite("KALDO/OLD.TXT", "precious");
    // The statement runs in a child process: its write failure setting ends with it, but its
    // changes on disk remain for the checks below.
    EXPECT_EXIT(
        {
            DosFailWriteAfter(1);
            WriteSettingsFile("C:\\KALDO\\OLD.TXT", {"A=1;"});
        },
        ::testing::ExitedWithCode(101), "Runtime error 101");
    EXPECT_EQ(HostRead("KALDO/OLD.TXT"), "precious");
    EXPECT_FALSE(HostExists("KALDO/OLD.~~~"));
}

// A read-only file named like the temporary file is left alone: the write
// goes through the next free name and leaves none behind. A writable one is
// what an earlier write left behind, and goes.
TEST_F(SettingsFileIo, ATemporaryNameInUseIsPassedOver) {
    HostWrite("KALDO/KALDO.INI", "old");
    // The lower-case host name still occupies KALDO.~~~, since DOS names ignore case.
    HostWrite("KALDO/kaldo.~~~", "the user's own");
    chmod((root + "/KALDO/kaldo.~~~").c_str(), 0444);
    HostWrite("KALDO/KALDO.~07", "left behind");
    WriteSettingsFile("C:\\KALDO\\KALDO.INI", {"A=1;"});
    EXPECT_EQ(HostRead("KALDO/KALDO.INI"), "A=1;\r\n");
    EXPECT_EQ(HostRead("KALDO/kaldo.~~~"), "the user's own");
    EXPECT_FALSE(HostExists("KALDO/KALDO.~01"));
    EXPECT_FALSE(HostExists("KALDO/KALDO.~07"));
    // The second argument picks the fallback name, as two digits after the "~".
    EXPECT_EQ(ReplacementTempPath("C:\\KALDO\\KALDO.INI", 1), "C:\\KALDO\\KALDO.~01");
    EXPECT_EQ(ReplacementTempPath("C:\\KALDO\\KALDO.INI", 42), "C:\\KALDO\\KALDO.~42");
    EXPECT_EXIT(
        {
            DosFailWriteAfter(1);
            WriteSettingsFile("C:\\KALDO\\KALDO.INI", {"B=2;"});
        },
        ::testing::ExitedWithCode(101), "Runtime error 101");
    // This is the text of the successful write above, not "old".
    EXPECT_EQ(HostRead("KALDO/KALDO.INI"), "A=1;\r\n");
    EXPECT_EQ(HostRead("KALDO/kaldo.~~~"), "the user's own");
    EXPECT_FALSE(HostExists("KALDO/KALDO.~01"));
}

TEST_F(SettingsFileIo, AMissingFileEndsWithFileNotFound) {
    EXPECT_EXIT(ReadSettingsFile("C:\\NOPE.TXT"), ::testing::ExitedWithCode(2), "Runtime error 2");
}

} // namespace
