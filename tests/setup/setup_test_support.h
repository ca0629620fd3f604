// Shared set-up of the setup utility's tests: a scratch folder as drive C
// (and more drives on request), the setup program's units started on a fresh
// machine with a mouse, and input from a headless script.
#ifndef KALDO_TESTS_SETUP_SETUP_TEST_SUPPORT_H
#define KALDO_TESTS_SETUP_SETUP_TEST_SUPPORT_H

#include "platform/dos.h"
#include "platform/run_time.h"
#include "setup/setup_program.h"
#include "setup/setup_screen.h"
#include "tests/ui/dialog_test_support.h"
#include "ui/text_dialogs.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// A scratch folder per test as drive C:; `drives` names more letters, each
// given a folder of its own ("ADE" gives A:, D: and E:).
class SetupTestBase : public ::testing::Test {
  protected:
    std::filesystem::path root;

    void StartDrives(const std::string& drives = "") {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = std::filesystem::path(KALDO_BUILD_DIR) / "tests" / "setup_scratch" /
               (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(root);
        std::string setting = "C=" + (root / "C").string();
        std::filesystem::create_directories(root / "C");
        for (char letter : drives) {
            std::filesystem::create_directories(root / std::string(1, letter));
            setting += std::string(";") + letter + "=" + (root / std::string(1, letter)).string();
        }
        setenv("KALDO_DRIVES", setting.c_str(), 1);
        InitDos();
    }

    // Drive C, its folders made, and the program's units as main starts them.
    void StartSetupMachine(const std::string& drives = "") {
        StartDrives(drives);
        StartDialogMachine(false);
        InitSetupProgram();
    }

    void TearDown() override {
        CloseBackend();
        unsetenv("KALDO_DRIVES");
    }

    std::filesystem::path Host(const std::string& relative) const { return root / "C" / relative; }

    void MakeFolder(const std::string& relative) const {
        std::filesystem::create_directories(Host(relative));
    }

    void WriteHostFile(const std::string& relative, const std::string& bytes) const {
        std::filesystem::create_directories(Host(relative).parent_path());
        std::ofstream(Host(relative), std::ios::binary) << bytes;
    }

    std::string ReadHostFile(const std::string& relative) const {
        std::ifstream in(Host(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

// A left click on the middle of text cell (column, row), in a shot's pixels.
inline std::string ClickTextCell(int column, int row) {
    return "wait 50\nmove " + std::to_string((column - 1) * 8 + 4) + " " +
           std::to_string((row - 1) * 16 + 8) + "\ndown left\nwait 30\nup left\nwait 30\n";
}

#endif
