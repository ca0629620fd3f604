// What the compiler shows on the setup program's text screen: a window per
// stage with its progress line, the " Done " box that waits for the user, the
// error line at the console cursor over the windows, and the screen put back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/video.h"
#include "setup/game_data_compiler.h"
#include "setup/setup_screen.h"
#include "tests/setup/compiler_test_wad.h"
#include "tests/ui/dialog_test_support.h"
#include "ui/input_events.h"
#include "ui/text_dialogs.h"

namespace {

// The screen as a failed compile leaves it, written by an exit handler of
// the dying process; the path lives in a plain array so that it outlives
// every destructor that runs at exit.
char ScreenDumpPath[4096];

void DumpTextScreen() {
    std::FILE* file = std::fopen(ScreenDumpPath, "wb");
    if (file != nullptr) {
        std::fwrite(TextCells, sizeof(uint16_t), size_t(TextColumns) * TextRows, file);
        std::fclose(file);
    }
}

// The screen the first time the idle hook runs: the compile waits for input
// only in its closing box.
std::vector<uint16_t> WaitingScreen;

void CaptureWaitingScreen() {
    if (WaitingScreen.empty()) {
        WaitingScreen = TextScreenCopy();
    }
}

uint16_t PatternCell(int i) {
    return uint16_t(((i % 7 + 1) << 12) | ((i % 15 + 1) << 8) | ('a' + i % 26));
}

// A text drawn at row `row` of a window, centred in it as the dialogs centre.
struct WindowLine {
    int row;
    std::string text;
};

// One window of the setup style as the characters of its rows top .. bottom,
// columns x1 .. x1 + width - 1: the single frame one column in, the title on
// its top edge, then the lines in order over it.
std::vector<std::string> WindowRows(int width, int top, int bottom, const std::string& title,
                                    const std::vector<WindowLine>& lines) {
    std::vector<std::string> rows;
    for (int row = top; row <= bottom; row++) {
        std::string cells(size_t(width), ' ');
        char edge = row == top || row == bottom ? char(0xC4) : ' ';
        cells.replace(2, size_t(width - 4), size_t(width - 4), edge);
        if (row == top) {
            cells[1] = char(0xDA);
            cells[size_t(width - 2)] = char(0xBF);
        } else if (row == bottom) {
            cells[1] = char(0xC0);
            cells[size_t(width - 2)] = char(0xD9);
        } else {
            cells[1] = char(0xB3);
            cells[size_t(width - 2)] = char(0xB3);
        }
        rows.push_back(cells);
    }
    auto overlay = [&](int row, const std::string& text) {
        rows[size_t(row - top)].replace((size_t(width) - text.size()) / 2, text.size(), text);
    };
    overlay(top, title);
    for (const WindowLine& line : lines) {
        overlay(line.row, line.text);
    }
    return rows;
}

class CompilerWindowsTest : public CompilerWadTest {
  protected:
    void SetUp() override {
        CompilerWadTest::SetUp();
        CompileWindowsShown = true;
        StartDialogMachine(false);
        InitTextDialogUnit();
        SetSetupScreen();
        // Something under the windows worth putting back: every cell different.
        for (int i = 0; i < TextColumns * TextRows; i++) {
            TextCells[i] = PatternCell(i);
        }
        WaitingScreen.clear();
        SetIdleHook(CaptureWaitingScreen);
        std::snprintf(ScreenDumpPath, sizeof ScreenDumpPath, "%s", HostPath("screen.bin").c_str());
    }

    void TearDown() override {
        ResetIdleHook();
        CloseBackend();
        CompilerWadTest::TearDown();
    }

    // The window's rows on `screen` match `rows` from column x1 on, in the
    // box's colours (the selected button's span, when given, in its own); the
    // error's cells (from errorColumn of the last row on) are left to the caller.
    void ExpectWindow(const std::vector<uint16_t>& screen, int width, int top,
                      const std::vector<std::string>& rows, int errorColumn = 81,
                      TextCellArea selected = {0, 0, 0, 0}) {
        int x1 = (TextColumns - width) / 2 + 1;
        for (size_t r = 0; r < rows.size(); r++) {
            int row = top + int(r);
            bool last = r + 1 == rows.size();
            for (int c = 0; c < width; c++) {
                int column = x1 + c;
                if (last && column >= errorColumn) {
                    break;
                }
                uint16_t cell = screen[size_t((row - 1) * TextColumns + column - 1)];
                EXPECT_EQ(char(cell & 0xFF), rows[r][size_t(c)])
                    << "column " << column << " row " << row;
                bool button = row == selected.Y1 && column >= selected.X1 && column <= selected.X2;
                EXPECT_EQ(cell >> 8, button ? 0x3B : 0x1B) << "column " << column << " row " << row;
            }
        }
        // The setup style's shadow: black right of the box.
        int x2 = x1 + width - 1;
        uint16_t shadow = screen[size_t((top + 1) * TextColumns + x2)];
        EXPECT_EQ(shadow >> 12, 0) << "shadow";
    }

    // Rows outside first .. last hold the pattern still.
    void ExpectPatternOutside(const std::vector<uint16_t>& screen, int first, int last) {
        for (int i = 0; i < TextColumns * TextRows; i++) {
            int row = i / TextColumns + 1;
            if (row < first || row > last) {
                ASSERT_EQ(screen[size_t(i)], PatternCell(i)) << "cell " << i;
            }
        }
    }
};

TEST_F(CompilerWindowsTest, DoneBoxWaitsForTheKeyAndEveryWindowIsPutBack) {
    WriteDoomFiles();
    StartDialogScript("wait 100\nkey ENTER");
    CompileGameWad(1, "C:\\GAME\\DOOM.WAD");
    FinishDialogScript();

    // The box waited (the idle hook ran) over the screen the stage windows
    // had already given back.
    ASSERT_FALSE(WaitingScreen.empty()) << "the box did not wait";
    std::vector<std::string> done =
        WindowRows(35, 8, 11, " Done ", {{9, "Finished compiling data."}, {10, "  OK  "}});
    ExpectWindow(WaitingScreen, 35, 8, done, 81, {37, 10, 42, 10});
    ExpectPatternOutside(WaitingScreen, 8, 12);
    for (int row = 8; row <= 12; row++) {
        for (int column = 1; column <= 80; column++) {
            int i = (row - 1) * TextColumns + column - 1;
            if (column < 23 || column > 59) {
                EXPECT_EQ(WaitingScreen[size_t(i)], PatternCell(i)) << column << "," << row;
            }
        }
    }

    // Afterwards the whole screen is as it was and no window is left open.
    for (int i = 0; i < TextColumns * TextRows; i++) {
        ASSERT_EQ(TextCells[i], PatternCell(i)) << "cell " << i;
    }
    EXPECT_EQ(SavedTextAreaCount, 1);
    EXPECT_TRUE(HostFileExists("KALDO/things.dat"));
    ExpectNoTemporaryFiles();
}

// A compile that fails in a stage leaves that stage's window with its last
// progress line, the error line written at the console cursor (right after
// the window's frame) over it, and exit code 1.
struct StageFailure {
    const char* stage;
    int width;
    const char* title;
    CompilerCaseChange change;
    // The progress lines drawn so far on row 9, from the built WAD.
    std::vector<std::string> (*progress)(const CompilerBuiltWad& built);
    const char* error;
};

const StageFailure StageFailures[] = {
    {"initialising", 30, "",
     [](CompilerWadPieces& pieces, std::string&, std::string&, std::string&) {
         pieces.skip = {"S_START"};
     },
     [](const CompilerBuiltWad&) { return std::vector<std::string>{"Initialising..."}; },
     "S_START not in main WAD!"},
    {"textures", 40, " Compiling Textures ",
     [](CompilerWadPieces&, std::string& texts, std::string&, std::string&) {
         texts = "DOOR2\r\nWALL1\r\nNOPE\r\n";
     },
     [](const CompilerBuiltWad& built) {
         int32_t texture1 = built.wad.PositionOf("TEXTURE1");
         return std::vector<std::string>{
             "   " + WithNul("DOOR2") + " 32 72 2 " +
                 std::to_string(texture1 + built.texture1Offsets[1] + 22) + "   ",
             "   " + WithNul("WALL1") + " 64 128 1 " +
                 std::to_string(texture1 + built.texture1Offsets[0] + 22) + "   "};
     },
     "NOPE was not in the array!"},
    {"patches", 40, " Compiling Patches ",
     [](CompilerWadPieces& pieces, std::string&, std::string&, std::string&) {
         pieces.patchNames = {"WALLP", "GHOSTP"};
     },
     [](const CompilerBuiltWad& built) {
         return std::vector<std::string>{"   " + WithNul("WALLP") + " " +
                                         std::to_string(built.wad.PositionOf("WALLP", 2)) +
                                         " 50   "};
     },
     "GHOSTP not in array!"},
    {"flats", 40, " Compiling Flats ",
     [](CompilerWadPieces&, std::string&, std::string& flats, std::string&) {
         flats = "FLOOR1\r\nNOFLAT\r\n";
     },
     [](const CompilerBuiltWad& built) {
         return std::vector<std::string>{"   " + WithNul("FLOOR1") + " " +
                                         std::to_string(built.wad.PositionOf("FLOOR1")) + "   "};
     },
     "Flat: NOFLAT not in array!"},
    {"sprites", 50, " Compiling Sprites ",
     [](CompilerWadPieces&, std::string&, std::string&, std::string& things) {
         things = "0001 016 PLAYA1 Player 1 start\r\n0007 020 BOSSA1 Boss\r\n";
     },
     [](const CompilerBuiltWad&) {
         return std::vector<std::string>{std::string(32, ' '),
                                         "       0001 016 Player 1 start       "};
     },
     "BOSS not in array!"},
};

TEST_F(CompilerWindowsTest, FailedStageLeavesItsWindowAndTheErrorLine) {
    for (const StageFailure& c : StageFailures) {
        SCOPED_TRACE(c.stage);
        WriteChangedDoomFiles(c.change);
        std::remove(ScreenDumpPath);
        EXPECT_EXIT(
            {
                dup2(2, 1); // the error line goes to standard output
                std::atexit(DumpTextScreen);
                CompileGameWad(1, "C:\\GAME\\DOOM.WAD");
            },
            testing::ExitedWithCode(1), std::string(c.error) + "\n");
        ExpectOldIndexFilesKept("");

        std::string bytes = ReadHostFile("screen.bin");
        ASSERT_EQ(bytes.size(), sizeof(uint16_t) * TextColumns * TextRows);
        std::vector<uint16_t> screen(size_t(TextColumns) * TextRows);
        std::memcpy(screen.data(), bytes.data(), bytes.size());

        std::vector<WindowLine> lines;
        if (c.width == 30) {
            lines.push_back({8, " "});
        }
        for (const std::string& text : c.progress(built)) {
            lines.push_back({9, text});
        }
        int x2 = (TextColumns - c.width) / 2 + c.width;
        ExpectWindow(screen, c.width, 7, WindowRows(c.width, 7, 11, c.title, lines), x2);
        // The error line from the cell after the frame's last corner on,
        // wrapping at the screen's edge, light cyan on black.
        std::string error = c.error;
        for (size_t k = 0; k < error.size(); k++) {
            size_t i = size_t(10 * TextColumns + x2 - 1) + k;
            EXPECT_EQ(char(screen[i] & 0xFF), error[k]) << "error character " << k;
            EXPECT_EQ(screen[i] >> 8, 0x0B) << "error character " << k;
        }
        ExpectPatternOutside(screen, 7, 12);
    }
}

// The driver from the command line: the windows on the headless screen with
// a script's key for the box, or plain lines with --no-windows.
class CompileDataDriverTest : public CompilerWadTest {};

TEST_F(CompileDataDriverTest, ExitCodesAndWhatItPrints) {
    const struct {
        const char* what;
        const char* arguments;
        const char* script; // nullptr: no KALDO_SCRIPT (an empty script)
        const char* flats;
        int exitCode;
        const char* output; // must appear in standard output and error
        bool compiled;      // the new index files are in place afterwards
    } cases[] = {
        {"windows, box answered", "1 'C:\\GAME\\DOOM.WAD' 'C:\\KALDO'", "wait 50\nkey ENTER\n",
         DoomFlatList, 0, "", true},
        // The compile is complete before the box waits in vain.
        {"windows, no key", "1 'C:\\GAME\\DOOM.WAD' 'C:\\KALDO'", nullptr, DoomFlatList, 124,
         "No display and no terminal", true},
        {"plain lines", "--no-windows 1 'C:\\GAME\\DOOM.WAD' 'C:\\KALDO'", nullptr, DoomFlatList, 0,
         "Finished compiling data.\n", true},
        {"windows, failed lookup", "1 'C:\\GAME\\DOOM.WAD' 'C:\\KALDO'", nullptr,
         "FLOOR1\r\nNOFLAT\r\n", 1, "Flat: NOFLAT not in array!\n", false},
        {"no game", "3 'C:\\GAME\\DOOM.WAD' 'C:\\KALDO'", nullptr, DoomFlatList, 2,
         "usage:", false},
        {"flag alone", "--no-windows", nullptr, DoomFlatList, 2, "usage:", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteDoomFiles();
        WriteHostFile("KALDO/flats.raw", c.flats);
        WriteOldIndexFiles("");
        std::string command = "KALDO_DRIVES='C=" + root.string() + "' KALDO_VIDEO=headless ";
        if (c.script != nullptr) {
            WriteHostFile("script.txt", c.script);
            command += "KALDO_SCRIPT='" + HostPath("script.txt").string() + "' ";
        }
        command += std::string(KALDO_BUILD_DIR) + "/tests/compile_data " + c.arguments + " > '" +
                   HostPath("out.txt").string() + "' 2>&1";
        int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        std::string output = ReadHostFile("out.txt");
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << output;
        EXPECT_NE(output.find(c.output), std::string::npos) << output;
        if (c.compiled) {
            EXPECT_NE(ReadHostFile("KALDO/flats.dat"), "old flats\r\n");
            ExpectNoTemporaryFiles();
        } else {
            ExpectOldIndexFilesKept("");
        }
    }
}

} // namespace
