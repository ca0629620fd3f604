// A scratch folder as drive C: for the compiler's tests: C:\KALDO holds the
// name lists and index files, C:\GAME the main WAD.
#ifndef KALDO_TESTS_SETUP_COMPILER_FIXTURE_H
#define KALDO_TESTS_SETUP_COMPILER_FIXTURE_H

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "level/kaldo_ini.h"
#include "platform/dos.h"
#include "setup/game_data_compiler.h"

class CompilerFixture : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kaldo_compiler_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        std::filesystem::create_directory(root / "KALDO");
        std::filesystem::create_directory(root / "GAME");
        setenv("KALDO_DRIVES", ("C=" + root.string()).c_str(), 1);
        InitDos();
        InitKaldoIni();
        InitGameDataCompiler();
        KaldoPath = "C:\\KALDO";
    }

    void TearDown() override {
        InitDos(); // closes whatever a failed test left open
        unsetenv("KALDO_DRIVES");
        std::filesystem::remove_all(root);
    }

    std::filesystem::path HostPath(const std::string& relative) const { return root / relative; }

    void WriteHostFile(const std::string& relative, const std::string& data) const {
        std::ofstream out(HostPath(relative), std::ios::binary | std::ios::trunc);
        out << data;
        ASSERT_TRUE(out.good()) << relative;
    }

    std::string ReadHostFile(const std::string& relative) const {
        std::ifstream in(HostPath(relative), std::ios::binary);
        EXPECT_TRUE(in.good()) << relative << " is missing";
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    bool HostFileExists(const std::string& relative) const {
        return std::filesystem::exists(HostPath(relative));
    }

    void LinkHostFile(const std::string& relative, const std::string& target) const {
        std::filesystem::create_symlink(target, HostPath(relative));
    }

    void ExpectNoTemporaryFiles() const {
        for (const auto& entry : std::filesystem::directory_iterator(root / "KALDO")) {
            EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
        }
    }

    std::filesystem::path root;
};

#endif
