// The house's shape read from the sources' own #include lines: every include
// between folders points down the order of the root README's layout
// (platform < level < ui < editor < tools < program, setup beside editor and
// using only platform, level and ui), and no two units of one folder include
// each other.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

// One quoted #include of a source file, paths from the source root.
struct IncludeLine {
    std::string file;     // "editor/map_view.cpp"
    int line;             // from 1
    std::string included; // "ui/menus.h"
};

// The folders whose sources make the house; data tools, scripts, tests and
// benchmarks stand outside it.
static const std::vector<std::string> HouseFolders = {"platform", "level",   "ui",   "editor",
                                                      "tools",    "program", "setup"};

static const char* FolderOrder = "platform < level < ui < editor < tools < program";

// The floor a folder stands on, lowest 0; setup shares editor's. -1 outside the house.
static int FloorOf(const std::string& folder) {
    static const std::map<std::string, int> floors = {{"platform", 0}, {"level", 1}, {"ui", 2},
                                                      {"editor", 3},   {"tools", 4}, {"program", 5},
                                                      {"setup", 3}};
    auto found = floors.find(folder);
    return found == floors.end() ? -1 : found->second;
}

static std::string TopFolder(const std::string& path) {
    return path.substr(0, path.find('/'));
}

// The unit a file belongs to: its path without the extension, so a .h and its
// .cpp are one unit.
static std::string UnitOf(const std::string& path) {
    return std::filesystem::path(path).replace_extension().string();
}

// The rule an include from folder `from` to folder `to` breaks, or "" when it
// keeps the house. Includes within one folder and into folders outside the
// house are not the order's business.
static std::string FolderRuleBroken(const std::string& from, const std::string& to) {
    if (from == to || FloorOf(from) < 0 || FloorOf(to) < 0) {
        return "";
    }
    if (to == "setup") {
        return "nothing but setup/ includes setup/";
    }
    if (from == "setup") {
        bool allowed = to == "platform" || to == "level" || to == "ui";
        return allowed ? "" : "setup/ includes only platform/, level/ and ui/";
    }
    if (FloorOf(to) > FloorOf(from)) {
        return from + "/ lies below " + to + "/ (" + FolderOrder + ")";
    }
    return "";
}

// Every quoted #include of the .h and .cpp files under the house's folders of
// `root`, file by file in path order.
static std::vector<IncludeLine> ReadIncludes(const std::filesystem::path& root) {
    static const std::regex includeLine(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<std::string> files;
    for (const std::string& folder : HouseFolders) {
        if (!std::filesystem::is_directory(root / folder)) {
            continue;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            std::string extension = entry.path().extension().string();
            if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp")) {
                files.push_back(std::filesystem::relative(entry.path(), root).generic_string());
            }
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<IncludeLine> includes;
    for (const std::string& file : files) {
        std::ifstream in(root / file);
        std::string text;
        int number = 0;
        std::smatch match;
        while (std::getline(in, text)) {
            ++number;
            if (std::regex_search(text, match, includeLine)) {
                includes.push_back({file, number, match[1].str()});
            }
        }
    }
    return includes;
}

// The house folders holding at least one .cpp, for the check that a scan saw
// the tree at all.
static std::set<std::string> FoldersRead(const std::filesystem::path& root) {
    std::set<std::string> folders;
    for (const std::string& folder : HouseFolders) {
        if (!std::filesystem::is_directory(root / folder)) {
            continue;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            if (entry.is_regular_file() && entry.path().extension() == ".cpp") {
                folders.insert(folder);
                break;
            }
        }
    }
    return folders;
}

static std::string Where(const IncludeLine& include) {
    return include.file + ":" + std::to_string(include.line) + " includes " + include.included;
}

// One line per include that breaks the folder order: where, what, which rule.
static std::vector<std::string> OrderOffences(const std::vector<IncludeLine>& includes) {
    std::vector<std::string> offences;
    for (const IncludeLine& include : includes) {
        std::string rule = FolderRuleBroken(TopFolder(include.file), TopFolder(include.included));
        if (!rule.empty()) {
            offences.push_back(Where(include) + ": " + rule);
        }
    }
    return offences;
}

// One line per pair of units of one top folder (its subfolders included)
// that include each other, with every include of the pair both ways. Pairs
// across folders always break the order as well and are reported there.
static std::vector<std::string> CircleOffences(const std::vector<IncludeLine>& includes) {
    std::map<std::pair<std::string, std::string>, std::vector<const IncludeLine*>> arrows;
    for (const IncludeLine& include : includes) {
        std::string from = UnitOf(include.file);
        std::string to = UnitOf(include.included);
        if (from != to && TopFolder(from) == TopFolder(to)) {
            arrows[{from, to}].push_back(&include);
        }
    }
    std::vector<std::string> offences;
    for (const auto& [pair, forward] : arrows) {
        if (pair.first > pair.second) {
            continue;
        }
        auto back = arrows.find({pair.second, pair.first});
        if (back == arrows.end()) {
            continue;
        }
        std::string offence = pair.first + " <-> " + pair.second + ":";
        const std::vector<const IncludeLine*>* bothWays[] = {&forward, &back->second};
        for (const auto* list : bothWays) {
            for (const IncludeLine* include : *list) {
                offence += " " + Where(*include) + ";";
            }
        }
        offence.pop_back();
        offence += ": two units include each other (what both need goes in a unit below them)";
        offences.push_back(offence);
    }
    return offences;
}

static std::string Listed(const std::vector<std::string>& offences) {
    std::string text = std::to_string(offences.size()) + " offence(s):\n";
    for (const std::string& offence : offences) {
        text += "  " + offence + "\n";
    }
    return text;
}

TEST(IncludeOrder, FolderRulesFollowTheHouse) {
    struct Case {
        const char* from;
        const char* to;
        bool allowed;
    };
    const Case cases[] = {
        {"platform", "platform", true}, {"level", "platform", true},  {"ui", "level", true},
        {"editor", "ui", true},         {"tools", "editor", true},    {"program", "tools", true},
        {"program", "platform", true},  {"setup", "platform", true},  {"setup", "level", true},
        {"setup", "ui", true},          {"setup", "setup", true},     {"editor", "data", true},
        {"data", "program", true},      {"platform", "level", false}, {"level", "ui", false},
        {"ui", "editor", false},        {"editor", "tools", false},   {"tools", "program", false},
        {"platform", "program", false}, {"setup", "editor", false},   {"setup", "tools", false},
        {"setup", "program", false},    {"editor", "setup", false},   {"program", "setup", false},
        {"platform", "setup", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FolderRuleBroken(c.from, c.to).empty(), c.allowed) << c.from << " -> " << c.to;
    }
}

// A small tree with one fault of each kind and lines that must not count.
class IncludeScanTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/kaldo_include_order_XXXXXX";
        root = mkdtemp(pattern);
    }
    void TearDown() override {
        std::error_code error;
        std::filesystem::remove_all(root, error);
    }
    void Write(const std::string& file, const std::string& text) {
        std::filesystem::create_directories((root / file).parent_path());
        std::ofstream(root / file) << text;
    }
    std::filesystem::path root;
};

TEST_F(IncludeScanTest, ListsEachOffendingIncludeWithItsLineAndRule) {
    Write("platform/backend.h", "#include <string>\n");
    Write("platform/backend.cpp", "#include \"platform/backend.h\"\n"
                                  "\n"
                                  "#include \"platform/backends/sdl/sdl_backend.h\"\n");
    Write("platform/backends/sdl/sdl_backend.cpp", "#include \"platform/backend.h\"\n");
    Write("level/wad_reader.cpp", "#include \"level/wad_reader.h\"\n"
                                  "// #include \"ui/commented_out.h\"\n"
                                  "  #  include \"ui/menus.h\"  // the picker\n"
                                  "#include \"platform/dos.h\"\n");
    Write("editor/map_view.h", "#include \"tools/sector_view.h\"\n");
    Write("editor/map_view.cpp", "#include \"editor/map_view.h\"\n#include \"editor/picking.h\"\n");
    Write("editor/picking.cpp", "#include \"editor/picking.h\"\n"
                                "#include \"editor/map_view.h\"\n"
                                "#include \"setup/setup_screen.h\"\n");
    Write("setup/setup_screen.cpp",
          "#include \"ui/text_screen.h\"\n#include \"editor/map_view.h\"\n");
    Write("setup/programs/setup_main.cpp", "#include \"setup/setup_screen.h\"\n");
    Write("program/menu_tree.cpp", "#include \"program/installed_games.h\"\n");
    Write("program/installed_games.cpp", "#include \"tools/sector_view.h\"\n");
    Write("data/compiler.cpp", "#include \"program/menu_tree.h\"\n");
    Write("editor/notes.txt", "#include \"tools/ignored.h\"\n");

    std::vector<IncludeLine> includes = ReadIncludes(root);
    EXPECT_EQ(OrderOffences(includes),
              (std::vector<std::string>{
                  "editor/map_view.h:1 includes tools/sector_view.h: editor/ lies below tools/ "
                  "(platform < level < ui < editor < tools < program)",
                  "editor/picking.cpp:3 includes setup/setup_screen.h: nothing but setup/ "
                  "includes setup/",
                  "level/wad_reader.cpp:3 includes ui/menus.h: level/ lies below ui/ "
                  "(platform < level < ui < editor < tools < program)",
                  "setup/setup_screen.cpp:2 includes editor/map_view.h: setup/ includes only "
                  "platform/, level/ and ui/",
              }));
    EXPECT_EQ(CircleOffences(includes),
              (std::vector<std::string>{
                  "editor/map_view <-> editor/picking: editor/map_view.cpp:2 includes "
                  "editor/picking.h; editor/picking.cpp:2 includes editor/map_view.h: two units "
                  "include each other (what both need goes in a unit below them)",
                  "platform/backend <-> platform/backends/sdl/sdl_backend: "
                  "platform/backend.cpp:3 includes platform/backends/sdl/sdl_backend.h; "
                  "platform/backends/sdl/sdl_backend.cpp:1 includes platform/backend.h: two "
                  "units include each other (what both need goes in a unit below them)",
              }));
}

// The tree this test was built from, seen whole; read once for both checks.
static const std::vector<IncludeLine>& SourceIncludes() {
    static const std::filesystem::path root = KALDO_SOURCE_DIR;
    EXPECT_EQ(FoldersRead(root), std::set<std::string>(HouseFolders.begin(), HouseFolders.end()))
        << "the scan of " << root << " missed a folder of the house";
    static const std::vector<IncludeLine> includes = ReadIncludes(root);
    return includes;
}

TEST(IncludeOrder, EveryIncludePointsDownTheHouse) {
    std::vector<std::string> offences = OrderOffences(SourceIncludes());
    EXPECT_TRUE(offences.empty()) << Listed(offences);
}

TEST(IncludeOrder, NoTwoUnitsIncludeEachOther) {
    std::vector<std::string> offences = CircleOffences(SourceIncludes());
    EXPECT_TRUE(offences.empty()) << Listed(offences);
}
