// A fresh host folder mapped as drive C: with the KALDO path C:\KALDO and
// every settings unit at its defaults; for the tests of the settings files.
#ifndef KALDO_TESTS_LEVEL_SETTINGS_FIXTURE_H
#define KALDO_TESTS_LEVEL_SETTINGS_FIXTURE_H

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "level/kaldo_config.h"
#include "level/kaldo_ini.h"
#include "level/level_presence.h"
#include "level/preferences.h"
#include "level/run_state.h"
#include "level/view_file.h"
#include "level/view_state.h"
#include "platform/dos.h"
#include "tests/drivers/settings_units.h"

class SettingsFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/kaldo_settings_XXXXXX";
        root = mkdtemp(pattern);
        std::filesystem::create_directories(root + "/KALDO");
        setenv("KALDO_DRIVES", ("C=" + root).c_str(), 1);
        InitDos();
        SetDosProgram("KALDO.EXE", 0, nullptr);
        ResetSettingsUnits();
    }
    void TearDown() override {
        DosFailWriteAfter(0);
        InitDos();
        unsetenv("KALDO_DRIVES");
        std::error_code error;
        std::filesystem::remove_all(root, error);
    }
    // Host files, relative to the folder of drive C:.
    void HostWrite(const std::string& relative, const std::string& contents) {
        std::ofstream(root + "/" + relative, std::ios::binary) << contents;
    }
    std::string HostRead(const std::string& relative) {
        std::ifstream in(root + "/" + relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool HostExists(const std::string& relative) {
        return std::filesystem::exists(root + "/" + relative);
    }
    std::string root;
};

#endif
