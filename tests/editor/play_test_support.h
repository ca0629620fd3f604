// A level in memory saved, built by zdbsp and played by chocolate-doom
// (tests/e2e/play_support.h).
#ifndef KALDO_TESTS_EDITOR_PLAY_TEST_SUPPORT_H
#define KALDO_TESTS_EDITOR_PLAY_TEST_SUPPORT_H

#include "../e2e/play_support.h"
#include "editor/level_files.h"
#include "level/level_presence.h"
#include "level/wad_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// Saves the level in memory as MAP01 into C:\TESTS\<name>.WAD (C: is the
// build folder in the editor tests), then builds and plays it.
inline void ExpectSavedLevelPlays(const std::string& name, char editMode) {
    std::string missing = MissingForPlay();
    CurrentLevelName = "MAP01";
    ASSERT_TRUE(SaveLevelWad("C:\\TESTS\\" + name + ".WAD", false, editMode));
    if (!missing.empty()) {
        GTEST_SKIP() << missing << ": the saved level is not built or played";
    }
    ExpectBuildsAndPlays(std::filesystem::path(KALDO_BUILD_DIR) / "tests" / (name + ".WAD"));
}

#endif
