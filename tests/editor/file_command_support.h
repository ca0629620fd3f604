// The start the file command and hand-over tests share: the editor's screen
// with a folder of the test's own on drive C: as the KALDO path, the current
// directory and both WAD paths, and the two rooms as a modified untitled
// Doom II level.
#ifndef KALDO_TESTS_EDITOR_FILE_COMMAND_SUPPORT_H
#define KALDO_TESTS_EDITOR_FILE_COMMAND_SUPPORT_H

#include "editor/edit_modes.h"
#include "editor/file_commands.h"
#include "editor/level_files.h"
#include "editor/repair_reports.h"
#include "level/run_state.h"
#include "level/view_file.h"
#include "level/wad_reader.h"
#include "level/wad_writer.h"
#include "map_test_support.h"
#include "platform/dos.h"
#include "ui/help_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

inline std::string ReadHostFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The editor's screen with a folder of the test's own on drive C:, the
// current directory and both WAD paths there, and the two rooms loaded as
// an untitled Doom II level.
class FileCommandTest : public MapScreenTest {
  protected:
    void SetUp() override {
        MapScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        dos = MakeTestFolder("FC", folder);
        KaldoPath = "C:\\" + dos;
        WadPath = KaldoPath;
        Wad2Path = KaldoPath;
        DosChangeDirectory(KaldoPath);
        InitHelpUnit();
        InitViewFile();
        InitLevelFiles();
        InitWadWriter();
        InitRepairReports();
        InitRunState();
        Game = "2";
        FileCommandBox.clear();
        SetUpNewLevel();
        BuildTwoRooms();
        MarkLevelModified();
    }
    void TearDown() override {
        DosFailWriteAfter(0);
        if (!folder.empty()) {
            std::filesystem::remove_all(folder);
        }
        SetEditMode('N');
        ClearAllSelections('N');
        // The mode switch leaves its novice text and help topic behind.
        MapOverlayText.clear();
        MapHint.clear();
        InitHelpUnit();
        MapScreenTest::TearDown();
    }
    // Runs the command on the script and lets the script finish.
    void Run(const std::string& script, const std::function<void()>& command) {
        StartDialogScript("wait 50\n" + script);
        command();
        FinishDialogScript();
    }
    std::string Dos(const std::string& file) const { return KaldoPath + "\\" + file; }

    std::string dos;
    std::filesystem::path folder;
};

#endif
