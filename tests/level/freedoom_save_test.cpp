// Every freedoom level saved by the WAD writer: the file is byte for byte the
// PWAD the level in memory makes (built on its own by LevelPwadImage), and,
// for the freedoom release the table was taken from, the very bytes the
// writer gave before its one-pass rewrite.
#include <cinttypes>
#include <cstdio>
#include <map>

#include "editor/level_files.h"
#include "tests/drivers/pwad_image.h"
#include "tests/level/freedoom_levels.h"

namespace {

// Digests of the WADs the table below was taken from.
constexpr uint64_t RecordedFreedoom1 = 0x79c661aec4db4ff9ull;
constexpr uint64_t RecordedFreedoom2 = 0x2a5e11a011b7843cull;

// Digests of each level's saved file, as the writer that made one block write
// per record gave them with the stand-in tables; for the six levels with line
// specials the shipped list lacks, as it gave them once those were kept
// rather than zeroed.
const std::map<std::string, uint64_t>& RecordedSaves() {
    static const std::map<std::string, uint64_t> saves = {
        {"E1M1", 0xcb693402177f6fbaull},  {"E1M2", 0xa3cd2a2be32ce0c2ull},
        {"E1M3", 0x9e97cccaede5c3c9ull},  {"E1M4", 0x1a58d003549c5179ull},
        {"E1M5", 0x0b0c76d3619588b6ull},  {"E1M6", 0x8cf556311e101f2aull},
        {"E1M7", 0xc0dd65d3d6cc8396ull},  {"E1M8", 0x35be15d01bac09d4ull},
        {"E1M9", 0x941689820aac9e78ull},  {"E2M1", 0x370eee7b5ca59fc1ull},
        {"E2M2", 0xa51461bb7882db38ull},  {"E2M3", 0xda49c5a650d40469ull},
        {"E2M4", 0x5769b7ee3e10007cull},  {"E2M5", 0xf57394391b884618ull},
        {"E2M6", 0xe7d7589d7a81f4baull},  {"E2M7", 0xac894f211f341f56ull},
        {"E2M8", 0x863d411bace87860ull},  {"E2M9", 0xc89e95ba7caf3d18ull},
        {"E3M1", 0x213926b13cfa57caull},  {"E3M2", 0x7bd4188700e451eeull},
        {"E3M3", 0xe02ef084c7442f03ull},  {"E3M4", 0xa73ffee2aac0fcaeull},
        {"E3M5", 0xd2f8fc880712652cull},  {"E3M6", 0x0fb4f5c61aa82092ull},
        {"E3M7", 0x1a7786a8b48a8964ull},  {"E3M8", 0x1168857227690602ull},
        {"E3M9", 0x80e4b94ab40dc477ull},  {"E4M1", 0x20ceed702f78547cull},
        {"E4M2", 0xf91c5358573bfbcbull},  {"E4M3", 0x6cdf2d1dc51b404bull},
        {"E4M4", 0xe312264d28151707ull},  {"E4M5", 0xdb7297a03783e278ull},
        {"E4M6", 0xdc58f40edbcb3d0eull},  {"E4M7", 0x9f88d6815197aca9ull},
        {"E4M8", 0xe35f341cfaa586f8ull},  {"E4M9", 0x59a0d0264da457d2ull},
        {"MAP01", 0x01f0686750bb96baull}, {"MAP02", 0xe969378732ed088eull},
        {"MAP03", 0x0fbfbfc65374549cull}, {"MAP04", 0xa39c96c542488dc7ull},
        {"MAP05", 0x351f85b30eb0ab10ull}, {"MAP06", 0xcf73f902782bb408ull},
        {"MAP07", 0xbdb12e2b9404b0e0ull}, {"MAP08", 0x16e3bb42e1755c48ull},
        {"MAP09", 0x7f5e31974877630cull}, {"MAP10", 0x60491b404c742b84ull},
        {"MAP11", 0x344751cbdca0dfeeull}, {"MAP12", 0xb256770c8fabbb18ull},
        {"MAP13", 0xa82d770c0d92dab1ull}, {"MAP14", 0xb05decc753eaa612ull},
        {"MAP15", 0x1e12a7b5f06bcf32ull}, {"MAP16", 0x301619bc5b18213full},
        {"MAP17", 0x6f2916615853d84eull}, {"MAP18", 0x0a55b4d3015a5a04ull},
        {"MAP19", 0x95c26251fd83dacdull}, {"MAP20", 0xcd290f05e3d19cdcull},
        {"MAP21", 0x72cd8bc3f9ab1a0full}, {"MAP22", 0x4f6b19b119fb64fdull},
        {"MAP23", 0x70a0e224f3bad88full}, {"MAP24", 0x981b320ef9e442d7ull},
        {"MAP25", 0xd599a18739568ebcull}, {"MAP26", 0x0c13d471bef3c1e9ull},
        {"MAP27", 0xab88d95a5467ece0ull}, {"MAP28", 0xb997189264ef5da7ull},
        {"MAP29", 0x0f68afc0d784e1afull}, {"MAP30", 0xdc966013930a1979ull},
        {"MAP31", 0x558a7d6f4f80d353ull}, {"MAP32", 0x70c4e01af6c08b7bull},
    };
    return saves;
}

// The digest of a freedoom WAD, read once per run.
uint64_t FreedoomDigest(int game) {
    static std::map<int, uint64_t> digests;
    if (digests.count(game) == 0) {
        std::ifstream in(FreedoomHostWad(game), std::ios::binary);
        digests[game] = BytesDigest(std::string(std::istreambuf_iterator<char>(in), {}));
    }
    return digests[game];
}

class FreedoomSaveTest : public FreedoomLevelTest,
                         public testing::WithParamInterface<FreedoomLevel> {};

TEST_P(FreedoomSaveTest, SavedBytesAreTheLevelsPwad) {
    const FreedoomLevel& level = GetParam();
    if (FreedoomHostWad(level.game).empty()) {
        GTEST_SKIP() << "freedoom" << level.game
                     << ".wad is missing (install the freedoom package)";
    }
    ASSERT_TRUE(LoadFreedoomLevel(level)) << WadReaderMessage;
    ASSERT_TRUE(SaveLevelWad("C:\\OUT.WAD", false, 'N'));
    std::string saved = HostRead("OUT.WAD");
    // After the save the store holds what the clean-up left, which is what
    // the file must show.
    EXPECT_TRUE(saved == LevelPwadImage(level.level)) << level.level << " differs";
    uint64_t digest = BytesDigest(saved);
    if (std::getenv("KALDO_PRINT_SAVE_DIGESTS") != nullptr) {
        std::printf("        {\"%s\", 0x%016" PRIx64 "ull},\n", level.level.c_str(), digest);
    }
    uint64_t wad = FreedoomDigest(level.game);
    uint64_t recorded = level.game == 1 ? RecordedFreedoom1 : RecordedFreedoom2;
    if (wad != recorded) {
        GTEST_SKIP() << "freedoom" << level.game << ".wad is not the release the saved digests "
                     << "were taken from; the bytes were checked against the level's PWAD only";
    }
    auto found = RecordedSaves().find(level.level);
    ASSERT_NE(found, RecordedSaves().end());
    EXPECT_EQ(digest, found->second) << level.level;
}

INSTANTIATE_TEST_SUITE_P(AllLevels, FreedoomSaveTest, testing::ValuesIn(AllFreedoomLevels()),
                         [](const testing::TestParamInfo<FreedoomLevel>& info) {
                             return info.param.level;
                         });

} // namespace
