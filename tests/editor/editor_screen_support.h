// The start every editor screen test shares: C: on the build folder, the
// shipped font, tool pictures and logo loaded, and a fresh 640x480 machine
// with an empty script.
#ifndef KALDO_TESTS_EDITOR_EDITOR_SCREEN_SUPPORT_H
#define KALDO_TESTS_EDITOR_EDITOR_SCREEN_SUPPORT_H

#include "../ui/dialog_test_support.h"
#include "level/editor_pictures.h"
#include "level/kaldo_config.h"
#include "level/kaldo_ini.h"
#include "ui/graph_screen.h"

#include <cstdlib>
#include <filesystem>
#include <string>

// The shipped picture file the editor screen needs that is not built, or ""
// when all are there.
inline std::string MissingShippedPicture() {
    std::filesystem::path output(KALDO_OUTPUT_DIR);
    for (const char* name : {"bigfont.dat", "tools.dat", "kdpic.dat"}) {
        if (!std::filesystem::exists(output / name)) {
            return (output / name).string();
        }
    }
    return "";
}

inline void StartEditorScreenMachine() {
    std::filesystem::path output(KALDO_OUTPUT_DIR);
    setenv("KALDO_DRIVES", ("C=" + output.parent_path().string()).c_str(), 1);
    InitDos();
    InitKaldoIni();
    KaldoPath = "C:\\KALDO";
    InitEditorPictures();
    LoadBigFont();
    LoadToolImages();
    LoadLogoImage();
    StartDialogMachine(true);
    StartDialogScript("");
    InitScreenUnit();
    InitGraphScreen();
    InitKaldoConfig();
}

// The fixture the editor screen tests build on: skipped when the shipped
// pictures are not built, else the machine above started. A derived SetUp
// calls this one first and returns when IsSkipped().
class EditorScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string missing = MissingShippedPicture();
        if (!missing.empty()) {
            GTEST_SKIP() << "the shipped " << missing << " is not built";
        }
        StartEditorScreenMachine();
    }
};

#endif
