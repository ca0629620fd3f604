// The data tool: turns the readable sources of data/ into the files shipped
// beside the programs. Run by the build as
//   kaldo_data_tool SOURCE_DIR OUTPUT_DIR
// it writes every file into OUTPUT_DIR and ends with 1 and a message naming
// the source line at the first fault, so a bad source fails the build.

#include "data/art_reader.h"
#include "data/cover_picture.h"
#include "platform/planar_image.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

static std::string SourceDir;
static std::string OutputDir;

static void Fail(const std::string& message) {
    std::fprintf(stderr, "kaldo_data_tool: %s\n", message.c_str());
    std::exit(1);
}

static std::vector<std::string> ReadSourceLines(const std::string& name) {
    std::string path = SourceDir + "/" + name;
    std::ifstream file(path);
    if (!file) {
        Fail(path + ": cannot be read");
    }
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

static std::string SourceWhere(const std::string& name, size_t index) {
    return SourceDir + "/" + name + ":" + std::to_string(index + 1) + ": ";
}

// A source line that carries data: not empty and not a "#" comment.
static bool IsDataLine(const std::string& line) {
    return !line.empty() && line[0] != '#';
}

static void WriteOutput(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = OutputDir + "/" + name;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        Fail(path + ": cannot be written");
    }
}

// Text files end each line with a line feed alone: every reader takes that,
// whether or not it also drops a carriage return.
static void WriteTextOutput(const std::string& name, const std::vector<std::string>& lines) {
    std::vector<uint8_t> bytes;
    for (const std::string& line : lines) {
        bytes.insert(bytes.end(), line.begin(), line.end());
        bytes.push_back('\n');
    }
    WriteOutput(name, bytes);
}

static void PutBigEndianWord(std::vector<uint8_t>& bytes, uint32_t value) {
    bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
}

// Appends one size word (high byte first) and the picture as a PlanarImage.
static void PutSizedImage(std::vector<uint8_t>& bytes, const ArtPicture& picture) {
    std::vector<uint8_t> image =
        EncodePlanarImage(picture.pixels.data(), picture.width, picture.height);
    if (image.size() > 65529) {
        Fail(picture.name + ": picture too large");
    }
    PutBigEndianWord(bytes, static_cast<uint32_t>(image.size()));
    bytes.insert(bytes.end(), image.begin(), image.end());
}

static std::vector<ArtPicture> ReadArt(const std::string& name) {
    std::vector<ArtPicture> pictures;
    std::string error;
    if (!ReadArtFile(SourceDir + "/" + name, pictures, error)) {
        Fail(error);
    }
    return pictures;
}

// bigfont.dat: the glyph count, then size and image of codes 32 to 142.
static void BuildBigFont() {
    std::vector<ArtPicture> art = ReadArt("art/bigfont.txt");
    std::vector<const ArtPicture*> byCode(143, nullptr);
    for (const ArtPicture& glyph : art) {
        if (glyph.kind != "glyph") {
            Fail("art/bigfont.txt: " + glyph.name + " is not a glyph");
        }
        if (byCode[glyph.code] != nullptr) {
            Fail("art/bigfont.txt: glyph " + std::to_string(glyph.code) + " drawn twice");
        }
        byCode[glyph.code] = &glyph;
    }
    std::vector<uint8_t> bytes;
    bytes.push_back(111);
    for (int code = 32; code <= 142; code++) {
        if (byCode[code] == nullptr) {
            Fail("art/bigfont.txt: glyph " + std::to_string(code) + " is missing");
        }
        PutSizedImage(bytes, *byCode[code]);
    }
    WriteOutput("bigfont.dat", bytes);
}

// A file of one ignored count byte and `count` sized pictures of `art`.
static void BuildPictureFile(const std::string& art, size_t count, const std::string& output) {
    std::vector<ArtPicture> pictures = ReadArt(art);
    if (pictures.size() != count) {
        Fail(art + ": " + std::to_string(pictures.size()) + " pictures, " + std::to_string(count) +
             " wanted");
    }
    std::vector<uint8_t> bytes;
    bytes.push_back(static_cast<uint8_t>(count));
    for (const ArtPicture& picture : pictures) {
        PutSizedImage(bytes, picture);
    }
    WriteOutput(output, bytes);
}

// cursors.dat: per cursor its name, hot spot and the driver's two masks of
// 16 words (high byte first), bit 15 the leftmost pixel. The driver ANDs the
// screen mask and then XORs the cursor mask.
static void BuildCursors() {
    std::vector<ArtPicture> cursors = ReadArt("art/cursors.txt");
    if (cursors.size() != 4) {
        Fail("art/cursors.txt: 4 cursors wanted");
    }
    std::vector<uint8_t> bytes;
    for (const ArtPicture& cursor : cursors) {
        if (cursor.kind != "cursor" || cursor.width != 16 || cursor.height != 16) {
            Fail("art/cursors.txt: " + cursor.name + " must be a 16x16 cursor");
        }
        bytes.push_back(static_cast<uint8_t>(cursor.name.size()));
        bytes.insert(bytes.end(), cursor.name.begin(), cursor.name.end());
        bytes.push_back(static_cast<uint8_t>(cursor.hotX));
        bytes.push_back(static_cast<uint8_t>(cursor.hotY));
        std::vector<uint32_t> screenMask(16, 0);
        std::vector<uint32_t> cursorMask(16, 0);
        for (int y = 0; y < 16; y++) {
            for (int x = 0; x < 16; x++) {
                int pixel = cursor.pixels[y * 16 + x];
                uint32_t bit = 0x8000u >> x;
                // 0 transparent: keep; 1 black: clear; 2 white: set; 3: invert.
                if (pixel == 0 || pixel == 3) {
                    screenMask[y] |= bit;
                }
                if (pixel == 2 || pixel == 3) {
                    cursorMask[y] |= bit;
                }
            }
        }
        for (uint32_t word : screenMask) {
            PutBigEndianWord(bytes, word);
        }
        for (uint32_t word : cursorMask) {
            PutBigEndianWord(bytes, word);
        }
    }
    WriteOutput("cursors.dat", bytes);
}

// palette.dat: 256 lines of red, green and blue, 0-63 each. Returns the bytes
// for the title picture's colours.
static std::vector<uint8_t> BuildPalette() {
    std::vector<std::string> lines = ReadSourceLines("palette.txt");
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < lines.size(); i++) {
        if (!IsDataLine(lines[i])) {
            continue;
        }
        std::istringstream words(lines[i]);
        int red = -1;
        int green = -1;
        int blue = -1;
        words >> red >> green >> blue;
        if (!words || red < 0 || red > 63 || green < 0 || green > 63 || blue < 0 || blue > 63) {
            Fail(SourceWhere("palette.txt", i) + "three components 0-63 wanted");
        }
        bytes.push_back(static_cast<uint8_t>(red));
        bytes.push_back(static_cast<uint8_t>(green));
        bytes.push_back(static_cast<uint8_t>(blue));
    }
    if (bytes.size() != 768) {
        Fail("palette.txt: 256 colours wanted");
    }
    WriteOutput("palette.dat", bytes);
    return bytes;
}

static std::string ZeroPadded(int value, int digits) {
    std::string text = std::to_string(value);
    while (static_cast<int>(text.size()) < digits) {
        text = "0" + text;
    }
    return text;
}

// Splits "NUMBER REST" into the number and the rest after one blank.
static bool SplitNumber(const std::string& line, int& number, std::string& rest) {
    size_t blank = line.find(' ');
    if (blank == std::string::npos || blank == 0) {
        return false;
    }
    char* end = nullptr;
    std::string digits = line.substr(0, blank);
    long value = std::strtol(digits.c_str(), &end, 10);
    if (*end != '\0' || value < 0 || value > 9999) {
        return false;
    }
    number = static_cast<int>(value);
    rest = line.substr(blank + 1);
    return true;
}

// ltypes.dat: "[" category lines as they stand, and per line type the
// special in three digits, a blank and the description (two code letters
// and the text). The source writes "SPECIAL CODES TEXT".
static void BuildLineTypes() {
    std::vector<std::string> lines = ReadSourceLines("ltypes.txt");
    std::vector<std::string> out;
    for (size_t i = 0; i < lines.size(); i++) {
        const std::string& line = lines[i];
        if (!IsDataLine(line)) {
            continue;
        }
        if (line[0] == '[') {
            out.push_back(line);
            continue;
        }
        int special = 0;
        std::string rest;
        if (!SplitNumber(line, special, rest) || special > 999 || rest.size() < 4 ||
            rest[2] != ' ') {
            Fail(SourceWhere("ltypes.txt", i) + "'SPECIAL CODES TEXT' wanted");
        }
        out.push_back(ZeroPadded(special, 3) + " " + rest.substr(0, 2) + rest.substr(3));
    }
    WriteTextOutput("ltypes.dat", out);
}

// stypes.dat: the special in two digits, a blank and the description.
static void BuildSectorTypes() {
    std::vector<std::string> lines = ReadSourceLines("stypes.txt");
    std::vector<std::string> out;
    for (size_t i = 0; i < lines.size(); i++) {
        if (!IsDataLine(lines[i])) {
            continue;
        }
        int special = 0;
        std::string rest;
        if (!SplitNumber(lines[i], special, rest) || special > 99 || rest.empty()) {
            Fail(SourceWhere("stypes.txt", i) + "'SPECIAL TEXT' wanted");
        }
        out.push_back(ZeroPadded(special, 2) + " " + rest);
    }
    WriteTextOutput("stypes.dat", out);
}

// Whether a source entry marked with `games` ("12", "1" or "2") belongs to
// game 1 (Doom) or 2 (Doom II).
static bool ForGame(const std::string& games, int game) {
    return games.find(static_cast<char>('0' + game)) != std::string::npos;
}

static bool ValidGames(const std::string& games) {
    return games == "1" || games == "2" || games == "12";
}

// Appends `line` to the list of each game that `games` names.
static void AddForGames(std::vector<std::string> (&out)[2], const std::string& games,
                        const std::string& line) {
    for (int game = 1; game <= 2; game++) {
        if (ForGame(games, game)) {
            out[game - 1].push_back(line);
        }
    }
}

// texts.raw and texts2.raw from textures.txt: structure lines ("-" group,
// "[" sub-group, "=", and "." for a blank row) and texture names, each for
// both games or, followed by a blank and 1 or 2, for Doom or Doom II alone.
static void BuildTextureLists() {
    std::vector<std::string> lines = ReadSourceLines("textures.txt");
    std::vector<std::string> out[2];
    for (size_t i = 0; i < lines.size(); i++) {
        std::string line = lines[i];
        if (!IsDataLine(line)) {
            continue;
        }
        std::string games = "12";
        size_t close = line.find(']');
        size_t tagAt = line[0] == '[' ? close + 1 : line.find(' ');
        if (line[0] != '-' && tagAt != std::string::npos && tagAt < line.size()) {
            games = line.substr(tagAt);
            line.erase(tagAt);
            if (games.size() < 2 || games[0] != ' ') {
                Fail(SourceWhere("textures.txt", i) + "a blank and 1 or 2 wanted after the entry");
            }
            games.erase(0, 1);
        }
        bool structure = line[0] == '-' || line[0] == '[' || line == "=" || line == ".";
        if (!ValidGames(games) || (line[0] == '[' && close == std::string::npos) ||
            (!structure && line.size() > 8)) {
            Fail(SourceWhere("textures.txt", i) + "a structure line or 'NAME [1|2]' wanted");
        }
        if (line == ".") {
            line.clear();
        }
        AddForGames(out, games, line);
    }
    WriteTextOutput("texts.raw", out[0]);
    WriteTextOutput("texts2.raw", out[1]);
}

// flats.raw and flats2.raw from flats.txt: "NAME" or "NAME 1" / "NAME 2".
static void BuildFlatLists() {
    std::vector<std::string> lines = ReadSourceLines("flats.txt");
    std::vector<std::string> out[2];
    for (size_t i = 0; i < lines.size(); i++) {
        if (!IsDataLine(lines[i])) {
            continue;
        }
        std::istringstream words(lines[i]);
        std::string name;
        std::string games = "12";
        words >> name >> games;
        if (name.size() > 8 || !ValidGames(games)) {
            Fail(SourceWhere("flats.txt", i) + "'NAME [1|2]' wanted");
        }
        AddForGames(out, games, name);
    }
    WriteTextOutput("flats.raw", out[0]);
    WriteTextOutput("flats2.raw", out[1]);
}

// things.raw and things2.raw from things.txt: "[" category lines go to both;
// a thing is "NUMBER RADIUS SPRITE GAMES DESCRIPTION", written in the fixed
// columns of the name lists: number in 4 digits, radius in 3, the sprite
// frame in 6 columns ("-" for none), then the description.
static void BuildThingLists() {
    std::vector<std::string> lines = ReadSourceLines("things.txt");
    std::vector<std::string> out[2];
    for (size_t i = 0; i < lines.size(); i++) {
        const std::string& line = lines[i];
        if (!IsDataLine(line)) {
            continue;
        }
        if (line[0] == '[') {
            AddForGames(out, "12", line);
            continue;
        }
        std::istringstream words(line);
        int number = -1;
        int radius = -1;
        std::string sprite;
        std::string games;
        words >> number >> radius >> sprite >> games;
        std::string description;
        std::getline(words, description);
        if (!description.empty() && description[0] == ' ') {
            description.erase(0, 1);
        }
        bool spriteOk = sprite == "-" || sprite.size() == 6;
        if (!words.eof() || number < 0 || number > 9999 || radius < 0 || radius > 255 ||
            !spriteOk || !ValidGames(games) || description.empty()) {
            Fail(SourceWhere("things.txt", i) + "'NUMBER RADIUS SPRITE GAMES TEXT' wanted");
        }
        sprite.resize(6, ' ');
        std::string written =
            ZeroPadded(number, 4) + " " + ZeroPadded(radius, 3) + " " + sprite + " " + description;
        AddForGames(out, games, written);
    }
    WriteTextOutput("things.raw", out[0]);
    WriteTextOutput("things2.raw", out[1]);
}

// KALDO.CFG is written as its source stands.
static void BuildConfig() {
    WriteTextOutput("KALDO.CFG", ReadSourceLines("kaldo_cfg.txt"));
}

// help.dat and errors.dat are written as their sources stand, after a check
// of the shape the help reader relies on: plain printable characters, lines
// of at most 255 characters, the first line a section's head line
// "{name|title}", and every section closed by a line beginning with "#".
static void BuildHelpFile(const std::string& source, const std::string& output) {
    std::vector<std::string> lines = ReadSourceLines(source);
    bool inSection = false;
    for (size_t i = 0; i < lines.size(); i++) {
        const std::string& line = lines[i];
        if (line.size() > 255) {
            Fail(SourceWhere(source, i) + "line longer than 255 characters");
        }
        for (char c : line) {
            if (c != '\t' && (c < 32 || c > 126)) {
                Fail(SourceWhere(source, i) + "only printable ASCII and tabs are allowed");
            }
        }
        bool head = !line.empty() && line[0] == '{';
        if (head && (line.find('|') == std::string::npos || line.find('}') == std::string::npos)) {
            Fail(SourceWhere(source, i) + "a head line is {name|title}");
        }
        if (!inSection && !head) {
            Fail(SourceWhere(source, i) + "a section's head line {name|title} wanted");
        }
        if (head) {
            inSection = true;
        } else if (!line.empty() && line[0] == '#') {
            inSection = false;
        }
    }
    if (inSection || lines.empty()) {
        Fail(source + ": the last section must end with a line beginning with #");
    }
    WriteTextOutput(output, lines);
}

static void BuildCover(const std::vector<uint8_t>& palette) {
    std::vector<ArtPicture> font = ReadArt("art/bigfont.txt");
    std::vector<ArtPicture> cover = ReadArt("art/cover.txt");
    std::vector<uint8_t> bytes;
    std::string error;
    if (!BuildCoverPicture(cover, font, palette, bytes, error)) {
        Fail("art/cover.txt: " + error);
    }
    WriteOutput("cover.dat", bytes);
}

int main(int argc, char** argv) {
    if (argc != 3) {
        Fail("usage: kaldo_data_tool SOURCE_DIR OUTPUT_DIR");
    }
    SourceDir = argv[1];
    OutputDir = argv[2];
    BuildBigFont();
    BuildPictureFile("art/tools.txt", 11, "tools.dat");
    BuildPictureFile("art/icons.txt", 37, "icons.dat");
    BuildPictureFile("art/logo.txt", 1, "kdpic.dat");
    BuildCursors();
    BuildCover(BuildPalette());
    BuildLineTypes();
    BuildSectorTypes();
    BuildTextureLists();
    BuildFlatLists();
    BuildThingLists();
    BuildConfig();
    BuildHelpFile("help/help.txt", "help.dat");
    BuildHelpFile("help/errors.txt", "errors.dat");
    return 0;
}
