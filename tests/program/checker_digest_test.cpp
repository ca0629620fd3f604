// The level checker's findings kept as digests: on freedoom levels and on
// made-up levels, one run answering "Next" to every question and one taking
// every fix, each question's title, text, mode and selections (by record
// number) and, for the fixing run, the level it leaves, folded into one
// 64-bit digest a level. The expected digests in
// tests/fixtures/checker_digests.txt were taken from the checker before its
// searches were made fast; any change in what it finds, shows or repairs
// changes them. Under the sanitizers a few levels are checked; with
// KALDO_ALL_CHECKER_DIGESTS=1 (meant for a Release build) all 68 freedoom
// levels and every made-up size. KALDO_WRITE_CHECKER_DIGESTS=1 writes the
// digests found instead of comparing them; KALDO_DUMP_DIGEST=/tmp/x writes
// what each digest was taken over (/tmp/xMAP12.next, ...) for a diff.
#include "checker_test_support.h"
#include "editor/level_files.h"
#include "level/wad_reader.h"
#include "level/wad_writer.h"
#include "tests/drivers/made_up_levels.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

uint64_t Fnv1a(const std::string& text) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

bool EnvironmentOn(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && std::string(value) == "1";
}

// The number every record carries, read through its kind.
int RecordNumber(char kind, const void* item) {
    switch (kind) {
    case 'V':
        return static_cast<const Vertex*>(item)->number;
    case 'L':
    case 'S':
        return static_cast<const LineDef*>(item)->number;
    case 'T':
        return static_cast<const Thing*>(item)->number;
    default:
        return static_cast<const Sector*>(item)->number;
    }
}

std::string NumbersOf(char kind, const ObjectList& list) {
    std::string text;
    for (ObjectListNode* node = list.head; node != nullptr; node = node->next) {
        text += std::to_string(RecordNumber(kind, node->item)) + ",";
    }
    return text;
}

// What each question showed, written while it is up (the records named may
// be gone by the end of the run).
std::string Shown;
size_t SeenWritten = 0;

void DigestingIdle() {
    AnswerCheckerIdle();
    while (SeenWritten < Seen.size()) {
        const SeenQuestion& seen = Seen[SeenWritten];
        Shown += seen.question.title + "|" + seen.question.text + "|" + seen.question.fixLabel +
                 "|" + seen.mode + "|" + NumbersOf(seen.mode, Selection) + "|" +
                 NumbersOf('R', SectorSelection) + "\n";
        SeenWritten++;
    }
}

// One run with every question answered the same way; the digest of what it
// showed, its findings, its notices and report, and (fixing) the level after.
std::string DumpName;
uint64_t CheckDigest(Answer answer) {
    for (int k = 0; k <= 4; k++) {
        Preferences.switches[k] = 1;
    }
    StartAnswers({}, answer);
    Shown.clear();
    SeenWritten = 0;
    SetIdleHook(DigestingIdle);
    CheckLevel();
    StopAnswers();
    std::string text = Shown;
    for (int step = 1; step <= 30; step++) {
        text += std::to_string(CheckerStepFindings[step]) + " ";
    }
    for (const std::string& notice : Notices) {
        text += notice + "\n";
    }
    text += LastCheckerReport + "\n";
    if (answer == Fix) {
        text += LevelRecordsText();
    }
    if (const char* dump = std::getenv("KALDO_DUMP_DIGEST")) {
        std::ofstream(std::string(dump) + DumpName + (answer == Fix ? ".fix" : ".next")) << text;
    }
    return Fnv1a(text);
}

struct DigestCase {
    std::string name; // "MAP12", "E1M1" or "pillars-16000"
    int game;         // 1 or 2 for a freedoom level; 0 for a made-up one
    MadeUpKind kind;  // the made-up level's kind
    int lines;        // the made-up level's size
};

std::vector<DigestCase> DigestCases(bool all) {
    std::vector<DigestCase> cases;
    if (all) {
        for (int episode = 1; episode <= 4; episode++) {
            for (int map = 1; map <= 9; map++) {
                cases.push_back(
                    {"E" + std::to_string(episode) + "M" + std::to_string(map), 1, MadeUpGrid, 0});
            }
        }
        for (int map = 1; map <= 32; map++) {
            cases.push_back({std::string("MAP") + char('0' + map / 10) + char('0' + map % 10), 2,
                             MadeUpGrid, 0});
        }
    } else {
        // A small and a large level of each game, and the ones whose checks
        // find the most (unclosed sectors, bogus sides, fixes of every kind).
        for (const char* level : {"E1M1", "E2M4", "E4M9"}) {
            cases.push_back({level, 1, MadeUpGrid, 0});
        }
        for (const char* level : {"MAP01", "MAP07", "MAP12", "MAP29"}) {
            cases.push_back({level, 2, MadeUpGrid, 0});
        }
    }
    std::vector<int> sizes = MadeUpSizes();
    if (!all) {
        sizes = {1000, 4000};
    }
    for (MadeUpKind kind : {MadeUpGrid, MadeUpRooms, MadeUpPillars}) {
        for (int lines : sizes) {
            cases.push_back(
                {std::string(MadeUpKindName(kind)) + "-" + std::to_string(lines), 0, kind, lines});
        }
    }
    return cases;
}

std::string DigestFile() {
    return std::string(KALDO_SOURCE_DIR) + "/tests/fixtures/checker_digests.txt";
}

// name -> "next fix" digests, in hex.
std::map<std::string, std::string> ReadDigests() {
    std::map<std::string, std::string> digests;
    std::ifstream in(DigestFile());
    std::string name;
    std::string next;
    std::string fix;
    while (in >> name >> next >> fix) {
        digests[name] = next + " " + fix;
    }
    return digests;
}

std::string Hex(uint64_t value) {
    std::ostringstream out;
    out << std::hex << value;
    return out.str();
}

class CheckerDigestTest : public CheckerProgramTest {
  protected:
    // The case's level in the store, freshly loaded or built.
    bool LoadCase(const DigestCase& c) {
        NewLevel();
        if (c.game == 0) {
            BuildMadeUpLevel(c.kind, c.lines);
            return true;
        }
        // Fresh tables for each level: a level's unknown line and thing
        // types take entries that the next level would otherwise inherit.
        UseGameTables(c.game);
        LineTypeTable.resize(UnknownLineTypeFirst);
        ThingTypeTable.resize(UnknownThingTypeFirst);
        std::string wad = c.game == 1 ? "C:\\GAMES\\DOOM\\DOOM.WAD" : "C:\\GAMES\\DOOM2\\DOOM2.WAD";
        StartAnswers({}, Next);
        bool loaded = LoadLevel(wad, c.name);
        StopAnswers();
        return loaded;
    }
};

TEST_F(CheckerDigestTest, FindingsMatchTheKeptDigests) {
    if (!started_) {
        return;
    }
    bool all = EnvironmentOn("KALDO_ALL_CHECKER_DIGESTS");
    bool write = EnvironmentOn("KALDO_WRITE_CHECKER_DIGESTS");
    std::map<std::string, std::string> expected = ReadDigests();
    std::map<std::string, std::string> found;
    for (const DigestCase& c : DigestCases(all)) {
        if (c.game != 0 && FreedoomHostWadMissing(c.game)) {
            continue;
        }
        DumpName = c.name;
        ASSERT_TRUE(LoadCase(c)) << c.name << ": " << WadReaderMessage;
        std::string next = Hex(CheckDigest(Next));
        ASSERT_TRUE(LoadCase(c)) << c.name;
        std::string fix = Hex(CheckDigest(Fix));
        EXPECT_TRUE(SelectionsHoldOnlyLiveRecords()) << c.name;
        found[c.name] = next + " " + fix;
        if (!write) {
            ASSERT_EQ(expected.count(c.name), 1u) << c.name << " has no kept digest";
            EXPECT_EQ(found[c.name], expected[c.name]) << c.name;
        }
    }
    UseGameTables(2);
    if (write) {
        for (const auto& [name, digests] : expected) {
            found.emplace(name, digests);
        }
        std::ofstream out(DigestFile());
        for (const auto& [name, digests] : found) {
            out << name << " " << digests << "\n";
        }
    }
}

// The made-up levels are written by the level's own writer as PWADs that
// the node builder takes.
TEST_F(CheckerDigestTest, MadeUpLevelsAreWrittenAndTakenByTheNodeBuilder) {
    if (!started_) {
        return;
    }
    if (std::system("command -v zdbsp > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "zdbsp is missing (apt-get install -y zdbsp)";
    }
    namespace fs = std::filesystem;
    fs::create_directories(drive_ / "MADEUP");
    std::vector<int> sizes = {1000, 4000};
    if (EnvironmentOn("KALDO_ALL_CHECKER_DIGESTS")) {
        sizes = MadeUpSizes();
    }
    for (MadeUpKind kind : {MadeUpGrid, MadeUpRooms, MadeUpPillars}) {
        for (int lines : sizes) {
            std::string name =
                std::string(MadeUpKindName(kind)).substr(0, 1) + std::to_string(lines / 1000);
            SCOPED_TRACE(name);
            NewLevel();
            BuildMadeUpLevel(kind, lines);
            EXPECT_GT(LevelData.LineDefCount, std::min(lines, 16000) * 9 / 10);
            ASSERT_TRUE(SaveLevelWad("C:\\MADEUP\\" + name + ".WAD", false, EditMode));
            fs::path host = drive_ / "MADEUP" / (name + ".WAD");
            std::string build = "zdbsp -o " + (drive_ / "MADEUP" / (name + "N.WAD")).string() +
                                " " + host.string() + " > /dev/null 2>&1";
            EXPECT_EQ(std::system(build.c_str()), 0);
        }
    }
}

} // namespace
