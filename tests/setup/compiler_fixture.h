// A scratch folder as drive C: for the compiler's tests: C:\KALDO holds the
// name lists and index files, C:\GAME the main WAD; and small main WADs
// built in code.
#ifndef KALDO_TESTS_SETUP_COMPILER_FIXTURE_H
#define KALDO_TESTS_SETUP_COMPILER_FIXTURE_H

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "level/kaldo_ini.h"
#include "platform/dos.h"
#include "setup/game_data_compiler.h"

// A small main WAD built lump by lump; positions are known as it grows.
struct CompilerTestWad {
    struct Lump {
        std::string name;
        std::string data;
        int32_t position; // forced position, or -1 for where the data lies
    };
    std::vector<Lump> lumps;

    void Add(const std::string& name, const std::string& data = "", int32_t position = -1) {
        lumps.push_back({name, data, position});
    }

    // The file: header, lump data, directory. Lump data starts at 12.
    std::string Bytes() const {
        std::string body;
        std::string directory;
        for (const Lump& lump : lumps) {
            int32_t position =
                lump.position >= 0 ? lump.position : static_cast<int32_t>(12 + body.size());
            body += lump.data;
            directory +=
                Long(position) + Long(static_cast<int32_t>(lump.data.size())) + Name8(lump.name);
        }
        return "IWAD" + Long(static_cast<int32_t>(lumps.size())) +
               Long(static_cast<int32_t>(12 + body.size())) + body + directory;
    }

    // Where the data of the named lump (its nth occurrence) lies.
    int32_t PositionOf(const std::string& name, int nth = 1) const {
        int32_t position = 12;
        for (const Lump& lump : lumps) {
            if (lump.name == name && --nth == 0) {
                return lump.position >= 0 ? lump.position : position;
            }
            position += static_cast<int32_t>(lump.data.size());
        }
        ADD_FAILURE() << name << " not in the test WAD";
        return -1;
    }

    static std::string Long(int32_t value) {
        std::string bytes;
        for (int i = 0; i < 4; i++) {
            bytes += static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
        }
        return bytes;
    }
    static std::string Word(int16_t value) { return Long(value).substr(0, 2); }
    static std::string Name8(const std::string& name) {
        std::string padded = name.substr(0, 8);
        padded.append(8 - padded.size(), '\0');
        return padded;
    }
};

struct CompilerTestTexture {
    std::string name;
    int16_t width, height, patches;
};

// A texture lump: count, offset table, then each definition with its patch
// descriptors. Returns each definition's offset within the lump.
inline std::string TextureLump(const std::vector<CompilerTestTexture>& textures,
                               std::vector<int32_t>& offsets) {
    std::string definitions;
    int32_t head = static_cast<int32_t>(4 + 4 * textures.size());
    offsets.clear();
    for (const CompilerTestTexture& texture : textures) {
        offsets.push_back(head + static_cast<int32_t>(definitions.size()));
        definitions += CompilerTestWad::Name8(texture.name) + CompilerTestWad::Long(0) +
                       CompilerTestWad::Word(texture.width) +
                       CompilerTestWad::Word(texture.height) + CompilerTestWad::Long(0) +
                       CompilerTestWad::Word(texture.patches);
        definitions += std::string(10 * texture.patches, '\x01');
    }
    std::string lump = CompilerTestWad::Long(static_cast<int32_t>(textures.size()));
    for (int32_t offset : offsets) {
        lump += CompilerTestWad::Long(offset);
    }
    return lump + definitions;
}

inline std::string PatchNamesLump(const std::vector<std::string>& names) {
    std::string lump = CompilerTestWad::Long(static_cast<int32_t>(names.size()));
    for (const std::string& name : names) {
        lump += CompilerTestWad::Name8(name);
    }
    return lump;
}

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
        // The compile's texts as plain lines on standard output; the tests of
        // its windows switch them on.
        CompileWindowsShown = false;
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
