// The editor's shutdown on a disk that takes no more writes: each settings
// or view file that cannot be written is named on the text screen, and the
// program still ends normally.
#include "level/kaldo_ini.h"
#include "platform/console.h"
#include "program_test_support.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

class ShutdownTest : public EditorProgramTest {
  protected:
    std::string DriveFile(const std::string& relative) {
        std::ifstream in(drive_ / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(ShutdownTest, AFullDiskAtExitNamesTheFilesAndEndsNormally) {
    std::string ini = DriveFile("KALDO/KALDO.INI");
    std::string inf = DriveFile("WADS/MAP01.INF");
    // Shut down in a child: an unhandled write error would end it with 101.
    EXPECT_EXIT(
        {
            DosFailWriteAfter(1);
            ShutDown();
            for (int row = 1; row <= 25; row++) {
                std::fprintf(stderr, "%s\n", TextRowChars(row).c_str());
            }
            std::fflush(stderr);
            _exit(0);
        },
        ::testing::ExitedWithCode(0),
        "C:\\\\KALDO\\\\KALDO\\.INI could not be written\\..*"
        "The view file of C:\\\\WADS\\\\MAP01\\.WAD could not be written\\.");
    EXPECT_EQ(DriveFile("KALDO/KALDO.INI"), ini);
    EXPECT_EQ(DriveFile("WADS/MAP01.INF"), inf);
    for (const char* temp : {"KALDO/KALDO.~~~", "WADS/MAP01.~~~"}) {
        EXPECT_FALSE(std::filesystem::exists(drive_ / temp)) << temp;
    }
}

} // namespace
