// Shared set-up of the help file tests: a C: drive in a temporary host folder
// with a HELP directory, the text dialogs in the help viewer's box style, and
// the link error boxes' rows as they showed.
#ifndef KALDO_TESTS_UI_HELP_TEST_SUPPORT_H
#define KALDO_TESTS_UI_HELP_TEST_SUPPORT_H

#include "dialog_test_support.h"
#include "platform/dos.h"
#include "ui/help_file.h"
#include "ui/text_dialogs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

// Rows 9 to 14 of the screen, where the link error boxes stand, as the
// first idle call of a box's wait saw them.
inline std::vector<std::string> BoxRowsSeen;

inline void RecordBoxRows() {
    if (!BoxRowsSeen.empty()) {
        return;
    }
    for (int row = 9; row <= 14; row++) {
        BoxRowsSeen.push_back(TextRowChars(row));
    }
}

inline bool BoxShowed(const std::string& text) {
    for (const std::string& row : BoxRowsSeen) {
        if (row.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The texts of the loaded section's lines.
inline std::vector<std::string> SectionLines() {
    std::vector<std::string> lines;
    for (HelpLine* line = HelpLinesHead; line != nullptr; line = line->Next) {
        lines.push_back(line->Text);
    }
    return lines;
}

// The machine of a help test; the help file is C:\HELP\help.dat, which the
// test writes with Write.
class HelpFileMachine : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/kaldo_help_file_XXXXXX";
        root = mkdtemp(pattern);
        std::filesystem::create_directories(root + "/c/help");
        setenv("KALDO_DRIVES", ("C=" + root + "/c").c_str(), 1);
        InitDos();
        StartDialogMachine(false);
        InitTextDialogUnit();
        // The help viewer's box style, under which the link errors show.
        TextDialogShadow = true;
        TextDialogTitleRow = 0;
        TextDialogTextRow = 1;
        TextDialogButtonRow = 1;
        TextDialogFrameInsetX = 0;
        TextDialogFrameInsetY = 0;
        InitHelpUnit();
        SetHelpFile("C:\\HELP\\help.dat");
        ResetHelpHistory();
        BoxRowsSeen.clear();
        SetIdleHook(RecordBoxRows);
    }
    void TearDown() override {
        CloseHelpFile();
        FreeHelpLines();
        FreeHelpHistory();
        ResetIdleHook();
        CloseBackend();
        unsetenv("KALDO_DRIVES");
        InitDos();
        std::error_code error;
        std::filesystem::remove_all(root, error);
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(root + "/c/help/" + name, std::ios::binary) << text;
    }
    // One ENTER for each error box the step is expected to show.
    void AnswerBoxes(int boxes) {
        std::string script;
        for (int i = 0; i < boxes; i++) {
            script += "wait 100\nkey ENTER\n";
        }
        StartDialogScript(script);
    }
    // Every scripted answer was taken and no key is left over.
    void ExpectAnswersTaken() {
        for (int i = 0; i < 200 && !HeadlessScriptDone(); i++) {
            PollBackend();
        }
        uint16_t word = 0;
        EXPECT_FALSE(BiosKeyWaiting(word)) << "a box that should have shown did not take its key";
    }
    std::string root; // the temporary host folder; C: is its "c" folder
};

#endif
