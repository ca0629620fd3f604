// The type-table loaders' tests: the settings fixture with the tables, the
// text screen and the keyboard reset, and index-file lines built in code.
#ifndef KALDO_TESTS_LEVEL_TYPE_TABLES_FIXTURE_H
#define KALDO_TESTS_LEVEL_TYPE_TABLES_FIXTURE_H

#include "level/type_tables.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "tests/level/settings_fixture.h"

#include <string>
#include <vector>

// Lines as the setup utility writes them: each ended by CR LF.
inline std::string CrLfLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

// A name padded with NUL characters to 8, as the index files hold it.
inline std::string Nul8(const std::string& name) {
    std::string padded = name;
    padded.resize(8, '\0');
    return padded;
}

class TypeTablesTest : public SettingsFilesTest {
  protected:
    void SetUp() override {
        SettingsFilesTest::SetUp();
        InitTypeTables();
        InitVideo();
        InitKeyboard();
    }
    // Writes a file of the KALDO path, bytes as given.
    void WriteKaldoFile(const std::string& name, const std::string& contents) {
        HostWrite("KALDO/" + name, contents);
    }
    void TearDown() override {
        InitTypeTables();
        SettingsFilesTest::TearDown();
    }
};

#endif
