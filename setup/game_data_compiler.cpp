#include "setup/game_data_compiler.h"

#include <cstdio>

#include "level/kaldo_ini.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/run_time.h"
#include "platform/sound_unit.h"
#include "ui/text_dialogs.h"

std::vector<LumpNameEntry> LumpNameTable;
int32_t CompiledTextureCount = 0;
int32_t CompiledFlatCount = 0;
int32_t SpriteGroupCount = 0;
bool CompileWindowsShown = true;

// One entry of the main WAD's directory, read once per compile.
// The bytes of a flat: 64 by 64 pixels.
constexpr int32_t FlatLumpBytes = 4096;

struct DirectoryEntry {
    std::string Name;      // the 8 name bytes as stored, case kept
    std::string UpperName; // Name upper-cased
    int32_t Position;      // lump position in the WAD
    int32_t Size;          // lump size in bytes
};

// The files and markers of one game.
struct GameDataFiles {
    const char* TextureList; // name lists, in the KALDO path
    const char* FlatList;
    const char* ThingList;
    const char* TextureIndex; // index files, in the KALDO path
    const char* PatchIndex;
    const char* FlatIndex;
    const char* ThingIndex;
    const char* TextureTemp; // the index files while the compile runs
    const char* PatchTemp;
    const char* FlatTemp;
    const char* ThingTemp;
    bool HasTexture2;     // Doom's second texture lump
    const char* PatchEnd; // end marker of the patch walk
    const char* FlatEnd;  // end marker of the flat walk
};

static const GameDataFiles DoomFiles = {"texts.raw",   "flats.raw", "things.raw", "texts.dat",
                                        "patches.dat", "flats.dat", "things.dat", "texts.tmp",
                                        "patches.tmp", "flats.tmp", "things.tmp", true,
                                        "P2_END",      "F2_END"};
static const GameDataFiles Doom2Files = {"texts2.raw",   "flats2.raw", "things2.raw", "texts2.dat",
                                         "patches2.dat", "flats2.dat", "things2.dat", "texts2.tmp",
                                         "patches2.tmp", "flats2.tmp", "things2.tmp", false,
                                         "P3_END",       "F3_END"};

// Directory indexes of the markers a compile needs; -1 while not met.
struct MarkerIndexes {
    int32_t Texture1;    // the TEXTURE1 lump
    int32_t Texture2;    // the TEXTURE2 lump (Doom only)
    int32_t PatchNames;  // the PNAMES lump
    int32_t PatchStart;  // the entry after P1_START
    int32_t FlatStart;   // the entry after F1_START
    int32_t SpriteStart; // the entry after S_START
};

static std::vector<DirectoryEntry> Directory; // the main WAD's directory, in file order
static int32_t DirectoryPosition = 0;         // WAD position of the directory's first entry
static int16_t MainWadFile = DosNoHandle;     // open while a compile runs
static std::vector<std::string> TempFiles;    // DOS paths of the temporary index files made
static int16_t IndexFile = DosNoHandle;       // the index file being written, while open

void InitGameDataCompiler() {
    LumpNameTable.clear();
    CompiledTextureCount = 0;
    CompiledFlatCount = 0;
    SpriteGroupCount = 0;
    Directory.clear();
    DirectoryPosition = 0;
    TempFiles.clear();
    MainWadFile = DosNoHandle;
    IndexFile = DosNoHandle;
    CompileWindowsShown = true;
}

// ---- names and texts ------------------------------------------------------

std::string NormaliseLumpName(const std::string& text) {
    size_t last = text.find_last_not_of(' ');
    std::string name = last == std::string::npos ? std::string() : text.substr(0, last + 1);
    size_t first = name.find_first_not_of(' ');
    name = first == std::string::npos ? std::string() : name.substr(first);
    if (name.size() < 8) {
        name.append(8 - name.size(), '\0');
    }
    return name;
}

// A name as read from the WAD: upper case, cut at its first NUL and padded
// with NULs again, so stray bytes after the NUL do not spoil a comparison.
static std::string CleanWadName(const std::string& raw) {
    std::string name = raw.substr(0, raw.find('\0'));
    UpperCaseText(name);
    name.append(8 - name.size(), '\0');
    return name;
}

// A name as an error line shows it: cut at its first NUL, unprintable bytes as "?".
static std::string EchoName(const std::string& name) {
    std::string shown = name.substr(0, name.find('\0'));
    for (char& c : shown) {
        unsigned char code = static_cast<unsigned char>(c);
        if (code < 32 || code > 126) {
            c = '?';
        }
    }
    return shown;
}

static std::string RightAligned(int32_t value, size_t width) {
    std::string text = IntToText(value);
    if (text.size() < width) {
        text.insert(0, width - text.size(), ' ');
    }
    return text;
}

// Columns first .. first + count - 1 (1-based) of a line, as far as it reaches.
static std::string Columns(const std::string& line, size_t first, size_t count) {
    if (line.size() < first) {
        return std::string();
    }
    return line.substr(first - 1, count);
}

// ---- failure --------------------------------------------------------------

static void DropTemporaryFiles() {
    if (IndexFile != DosNoHandle) {
        DosCloseFile(IndexFile);
        IndexFile = DosNoHandle;
    }
    for (const std::string& path : TempFiles) {
        DosDeleteFile(path);
    }
    TempFiles.clear();
}

// The compile's one-line error: shown, the half-written index files dropped,
// and the program ended with exit code 1.
[[noreturn]] static void FailCompile(const std::string& text) {
    ShowCompileError(text);
    DropTemporaryFiles();
    std::fflush(stdout);
    DosExit(1);
}

// A file error ends the program with the run time's error number, after the
// half-written index files have been dropped.
static void CheckCompileIo(uint16_t code) {
    if (code != DosOk) {
        DropTemporaryFiles();
        RunError(code);
    }
}

// ---- reading the main WAD --------------------------------------------------

// n bytes of the main WAD at a position; a read error (past the end included)
// ends the program with the run time's error number.
static void ReadWadBlock(int32_t position, uint32_t n, LumpBuffer& buffer) {
    CheckCompileIo(LoadLump(MainWadFile, position, n, buffer));
}

void LoadLumpHere(int16_t file, uint32_t n, LumpBuffer& buffer) {
    BufferAlloc(buffer, n);
    CheckCompileIo(DosReadExact(file, buffer.data.data(), n));
}

// Reads the header and the whole directory, bounded by the header's lump
// count; a directory that runs past the end of the file is a read error.
static void ReadDirectory() {
    LumpBuffer header;
    ReadWadBlock(0, 12, header);
    int32_t ident;
    int32_t count;
    BufferGetLong(header, ident);
    BufferGetLong(header, count);
    BufferGetLong(header, DirectoryPosition);
    BufferFree(header);
    Directory.clear();
    if (count <= 0) {
        return;
    }
    int32_t fileSize;
    CheckCompileIo(DosFileSize(MainWadFile, &fileSize));
    if (DirectoryPosition < 0 || DirectoryPosition > fileSize ||
        count > (fileSize - DirectoryPosition) / 16) {
        CheckCompileIo(DosReadFault);
    }
    CheckCompileIo(DosSeekFile(MainWadFile, DirectoryPosition));
    LumpBuffer entries;
    LoadLumpHere(MainWadFile, static_cast<uint32_t>(count) * 16, entries);
    for (int32_t i = 0; i < count; i++) {
        DirectoryEntry entry;
        BufferGetLong(entries, entry.Position);
        BufferGetLong(entries, entry.Size);
        BufferGetName8(entries, entry.Name);
        entry.UpperName = entry.Name;
        UpperCaseText(entry.UpperName);
        Directory.push_back(entry);
    }
    BufferFree(entries);
}

static int32_t DirectoryEntryPosition(int32_t index) {
    return DirectoryPosition + 16 * index;
}

// The marker scan: names compared as stored, the first of each kept.
static MarkerIndexes FindMarkers(const GameDataFiles& files) {
    MarkerIndexes found = {-1, -1, -1, -1, -1, -1};
    for (int32_t i = 0; i < static_cast<int32_t>(Directory.size()); i++) {
        const std::string& name = Directory[i].Name;
        if (name == NormaliseLumpName("TEXTURE1") && found.Texture1 < 0) {
            found.Texture1 = i;
        } else if (name == NormaliseLumpName("TEXTURE2") && found.Texture2 < 0) {
            found.Texture2 = i;
        } else if (name == NormaliseLumpName("PNAMES") && found.PatchNames < 0) {
            found.PatchNames = i;
        } else if (name == NormaliseLumpName("P1_START") && found.PatchStart < 0) {
            found.PatchStart = i + 1;
        } else if (name == NormaliseLumpName("F1_START") && found.FlatStart < 0) {
            found.FlatStart = i + 1;
        } else if (name == NormaliseLumpName("S_START") && found.SpriteStart < 0) {
            found.SpriteStart = i + 1;
        }
    }
    const struct {
        int32_t index;
        const char* name;
    } required[] = {
        {found.Texture1, "TEXTURE1"},  {files.HasTexture2 ? found.Texture2 : 0, "TEXTURE2"},
        {found.PatchNames, "PNAMES"},  {found.PatchStart, "P1_START"},
        {found.FlatStart, "F1_START"}, {found.SpriteStart, "S_START"}};
    for (const auto& marker : required) {
        if (marker.index < 0) {
            FailCompile(std::string(marker.name) + " not in main WAD!");
        }
    }
    return found;
}

// The directory index of the first entry from start on whose upper-cased name
// is the marker (or, with prefix, begins with it); a missing marker is the
// compile's error.
static int32_t FindEndMarker(int32_t start, const std::string& marker, bool prefix) {
    std::string padded = NormaliseLumpName(marker);
    for (int32_t i = start; i < static_cast<int32_t>(Directory.size()); i++) {
        const std::string& name = Directory[i].UpperName;
        if (prefix ? name.compare(0, marker.size(), marker) == 0 : name == padded) {
            return i;
        }
    }
    FailCompile(marker + " not in main WAD!");
}

// `count` 32-bit values from a WAD position.
static std::vector<int32_t> ReadLongs(int32_t position, int32_t count) {
    LumpBuffer buffer;
    ReadWadBlock(position, static_cast<uint32_t>(count) * 4, buffer);
    std::vector<int32_t> values(count);
    for (int32_t& value : values) {
        BufferGetLong(buffer, value);
    }
    BufferFree(buffer);
    return values;
}

// The count at the start of a lump that holds count records of recordSize
// bytes after it; a count the lump cannot hold is the compile's error.
static int32_t LumpRecordCount(const DirectoryEntry& lump, int32_t recordSize) {
    if (lump.Size < 4) {
        FailCompile(EchoName(lump.Name) + " is damaged!");
    }
    LumpBuffer buffer;
    ReadWadBlock(lump.Position, 4, buffer);
    int32_t count;
    BufferGetLong(buffer, count);
    BufferFree(buffer);
    if (count < 0 || count > (lump.Size - 4) / recordSize) {
        FailCompile(EchoName(lump.Name) + " is damaged!");
    }
    return count;
}

// ---- name lists and index files -------------------------------------------

// The lines of a name list in the KALDO path; a line ends at LF, a CR before it
// dropped; a last line without a line end still counts.
static std::vector<std::string> ReadNameList(const char* name) {
    std::string text;
    CheckCompileIo(DosReadWholeFile(KaldoPathFile(name), &text));
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

static void CreateIndexFile(const char* tempName) {
    std::string path = KaldoPathFile(tempName);
    CheckCompileIo(DosCreateFile(path, &IndexFile));
    TempFiles.push_back(path);
}

static void WriteIndexLine(const std::string& text) {
    std::string line = text + "\r\n";
    CheckCompileIo(DosWriteFile(IndexFile, line.data(), static_cast<uint32_t>(line.size())));
}

static void CloseIndexFile() {
    CheckCompileIo(DosCloseFile(IndexFile));
    IndexFile = DosNoHandle;
}

// ---- the stages -------------------------------------------------------------

// The first entry of LumpNameTable with the name; nullptr when none has it.
static const LumpNameEntry* FindLumpName(const std::string& name) {
    for (const LumpNameEntry& entry : LumpNameTable) {
        if (entry.Name == name) {
            return &entry;
        }
    }
    return nullptr;
}

// A patch by its PNAMES name: the patch section's lump, or else the first lump
// of that name in the whole directory (textures may use sprites as patches).
// False when neither holds it.
static bool FindPatchLump(const std::string& name, int32_t& position, int32_t& size) {
    const LumpNameEntry* patch = FindLumpName(name);
    if (patch != nullptr) {
        position = patch->Offset;
        size = patch->Size;
        return true;
    }
    for (const DirectoryEntry& lump : Directory) {
        if (CleanWadName(lump.Name) == name) {
            position = lump.Position;
            size = lump.Size;
            return true;
        }
    }
    return false;
}

static void ReadTextureLump(const DirectoryEntry& lump) {
    int32_t count = LumpRecordCount(lump, 4);
    std::vector<int32_t> table = ReadLongs(lump.Position + 4, count);
    for (int32_t offset : table) {
        if (offset < 0 || offset > lump.Size - 22) {
            FailCompile(EchoName(lump.Name) + " is damaged!");
        }
        LumpNameEntry entry = {"", lump.Position + offset, 0, 0, 0, 0};
        LumpNameTable.push_back(entry);
    }
}

static void CompileTextures(const GameDataFiles& files, const MarkerIndexes& markers) {
    OpenCompileWindow(40, 7, 11, " Compiling Textures ", "");
    LumpNameTable.clear();
    ReadTextureLump(Directory[markers.Texture1]);
    if (files.HasTexture2) {
        ReadTextureLump(Directory[markers.Texture2]);
    }
    CompiledTextureCount = static_cast<int32_t>(LumpNameTable.size());
    for (LumpNameEntry& entry : LumpNameTable) {
        LumpBuffer head;
        ReadWadBlock(entry.Offset, 22, head);
        std::string name;
        int32_t skipped;
        BufferGetName8(head, name);
        BufferGetLong(head, skipped);
        BufferGetWord(head, entry.Width);
        BufferGetWord(head, entry.Height);
        BufferGetLong(head, skipped);
        BufferGetWord(head, entry.PatchCount);
        BufferFree(head);
        entry.Name = CleanWadName(name);
        entry.Offset += 22;
    }
    std::vector<std::string> lines = ReadNameList(files.TextureList);
    CreateIndexFile(files.TextureTemp);
    for (const std::string& line : lines) {
        if (line.empty() || line[0] == '-' || line[0] == '[' || line == "=" || line == " ") {
            WriteIndexLine(line);
            continue;
        }
        std::string name = NormaliseLumpName(line);
        const LumpNameEntry* found = FindLumpName(name);
        if (found == nullptr) {
            FailCompile(EchoName(name) + " was not in the array!");
        }
        std::string values = IntToText(found->Width) + " " + IntToText(found->Height) + " " +
                             IntToText(found->PatchCount) + " " + IntToText(found->Offset);
        WriteIndexLine(name + " " + values);
        ShowCompileProgress("   " + name + " " + values + "   ");
    }
    CloseIndexFile();
    CloseCompileWindow();
}

static void CompilePatches(const GameDataFiles& files, const MarkerIndexes& markers) {
    OpenCompileWindow(40, 7, 11, " Compiling Patches ", "");
    const DirectoryEntry& patchNames = Directory[markers.PatchNames];
    int32_t nameCount = LumpRecordCount(patchNames, 8);
    LumpNameTable.clear();
    int32_t end = FindEndMarker(markers.PatchStart, files.PatchEnd, false);
    for (int32_t i = markers.PatchStart; i < end; i++) {
        const DirectoryEntry& lump = Directory[i];
        if (lump.Position != 0) {
            LumpNameEntry entry = {CleanWadName(lump.Name), lump.Position, lump.Size, 0, 0, 0};
            LumpNameTable.push_back(entry);
        }
    }
    CreateIndexFile(files.PatchTemp);
    LumpBuffer buffer;
    ReadWadBlock(patchNames.Position + 4, static_cast<uint32_t>(nameCount) * 8, buffer);
    for (int32_t k = 0; k < nameCount; k++) {
        std::string raw;
        BufferGetName8(buffer, raw);
        std::string name = CleanWadName(raw);
        int32_t position;
        int32_t size;
        if (!FindPatchLump(name, position, size)) {
            FailCompile(EchoName(name) + " not in array!");
        }
        std::string values = IntToText(position) + " " + IntToText(size);
        WriteIndexLine(values);
        ShowCompileProgress("   " + name + " " + values + "   ");
    }
    BufferFree(buffer);
    CloseIndexFile();
    CloseCompileWindow();
}

static void CompileFlats(const GameDataFiles& files, const MarkerIndexes& markers) {
    OpenCompileWindow(40, 7, 11, " Compiling Flats ", "");
    LumpNameTable.clear();
    int32_t end = FindEndMarker(markers.FlatStart, files.FlatEnd, false);
    for (int32_t i = markers.FlatStart; i < end; i++) {
        const DirectoryEntry& lump = Directory[i];
        if (lump.Size != 0) {
            LumpNameEntry entry = {CleanWadName(lump.Name), lump.Position, lump.Size, 0, 0, 0};
            LumpNameTable.push_back(entry);
        }
    }
    CompiledFlatCount = static_cast<int32_t>(LumpNameTable.size());
    int32_t wadSize = 0;
    CheckCompileIo(DosFileSize(MainWadFile, &wadSize));
    std::vector<std::string> lines = ReadNameList(files.FlatList);
    CreateIndexFile(files.FlatTemp);
    for (const std::string& line : lines) {
        std::string name = NormaliseLumpName(Columns(line, 1, 8));
        UpperCaseText(name);
        const LumpNameEntry* found = FindLumpName(name);
        if (found == nullptr) {
            FailCompile("Flat: " + EchoName(name) + " not in array!");
        }
        // The flat previews read 4096 bytes at the position: a lump that
        // cannot give them is refused here rather than shown as garbage.
        if (found->Size < FlatLumpBytes || found->Offset < 0 ||
            int64_t(found->Offset) + FlatLumpBytes > wadSize) {
            FailCompile("Flat: " + EchoName(name) + " is damaged!");
        }
        WriteIndexLine(found->Name + " " + IntToText(found->Offset));
        ShowCompileProgress("   " + found->Name + " " + IntToText(found->Offset) + "   ");
    }
    CloseIndexFile();
    CloseCompileWindow();
}

static void CompileSprites(const GameDataFiles& files, const MarkerIndexes& markers) {
    OpenCompileWindow(50, 7, 11, " Compiling Sprites ", "");
    LumpNameTable.clear();
    int32_t end = FindEndMarker(markers.SpriteStart, "S_END", true);
    for (int32_t i = markers.SpriteStart; i < end; i++) {
        const std::string& name = Directory[i].UpperName;
        if (LumpNameTable.empty() || LumpNameTable.back().Name.compare(0, 4, name, 0, 4) != 0) {
            LumpNameEntry group = {
                CleanWadName(Directory[i].Name), DirectoryEntryPosition(i), 0, 0, 0, 0};
            LumpNameTable.push_back(group);
        }
    }
    SpriteGroupCount = static_cast<int32_t>(LumpNameTable.size());
    std::vector<std::string> lines = ReadNameList(files.ThingList);
    CreateIndexFile(files.ThingTemp);
    for (const std::string& line : lines) {
        if (line.empty() || line[0] == ' ' || line[0] == '\r' || line[0] == '[') {
            WriteIndexLine(line);
            continue;
        }
        std::string number = Columns(line, 1, 8);
        std::string sprite = Columns(line, 10, 6);
        std::string description = line.size() >= 17 ? line.substr(16) : std::string();
        int32_t position = 0;
        int32_t size = 0;
        if (sprite.empty() || sprite[0] != '-') {
            std::string groupName = sprite.substr(0, 4);
            int32_t first = -1;
            for (const LumpNameEntry& group : LumpNameTable) {
                if (group.Name.compare(0, 4, groupName) == 0 && groupName.size() == 4) {
                    first = (group.Offset - DirectoryPosition) / 16;
                    break;
                }
            }
            if (first < 0) {
                FailCompile(EchoName(groupName) + " not in array!");
            }
            int32_t frame = -1;
            for (int32_t i = first; i < static_cast<int32_t>(Directory.size()); i++) {
                if (Directory[i].UpperName.compare(0, 6, sprite) == 0 && sprite.size() == 6) {
                    frame = i;
                    break;
                }
            }
            if (frame < 0) {
                FailCompile(EchoName(sprite) + " not in array!");
            }
            position = Directory[frame].Position;
            size = Directory[frame].Size;
        }
        WriteIndexLine(number + " " + RightAligned(position, 8) + " " + RightAligned(size, 5) +
                       " " + description);
        ShowCompileProgress(std::string(32, ' '));
        ShowCompileProgress("       " + number + " " + description + "       ");
    }
    CloseIndexFile();
    CloseCompileWindow();
}

// The new index files replace the old ones only now that all four are complete.
static void InstallIndexFiles(const GameDataFiles& files) {
    const char* pairs[4][2] = {{files.TextureTemp, files.TextureIndex},
                               {files.PatchTemp, files.PatchIndex},
                               {files.FlatTemp, files.FlatIndex},
                               {files.ThingTemp, files.ThingIndex}};
    for (const auto& pair : pairs) {
        std::string temp = KaldoPathFile(pair[0]);
        std::string final = KaldoPathFile(pair[1]);
        CheckCompileIo(DosReplaceFile(temp, final));
    }
    TempFiles.clear();
}

void CompileGameWad(int game, const std::string& mainWad) {
    const GameDataFiles& files = game == 1 ? DoomFiles : Doom2Files;
    OpenCompileWindow(30, 7, 11, "", " |Initialising...");
    CheckCompileIo(DosOpenFile(mainWad, DosOpenRead, &MainWadFile));
    ReadDirectory();
    MarkerIndexes markers = FindMarkers(files);
    CloseCompileWindow();
    CompileTextures(files, markers);
    CompilePatches(files, markers);
    CompileFlats(files, markers);
    CompileSprites(files, markers);
    DosCloseFile(MainWadFile);
    MainWadFile = DosNoHandle;
    InstallIndexFiles(files);
    ShowCompileDone();
}

void CompileGameData(int game) {
    CompileGameWad(game, GameMainWadPath(game));
}

// ---- display ----------------------------------------------------------------

// Standard output stands in for the text screen: NULs show as blanks there.
static void PrintScreenLine(const std::string& text) {
    std::string shown = text;
    for (char& c : shown) {
        if (c == '\0') {
            c = ' ';
        }
    }
    std::fputs(shown.c_str(), stdout);
    std::fputc('\n', stdout);
}

void OpenCompileWindow(int width, int top, int bottom, const std::string& title,
                       const std::string& body) {
    if (!CompileWindowsShown) {
        if (!title.empty()) {
            PrintScreenLine(title);
        }
        if (!body.empty()) {
            PrintScreenLine(body);
        }
        return;
    }
    SetTextDialogArea(0, static_cast<uint8_t>(top), static_cast<uint8_t>(width),
                      static_cast<uint8_t>(bottom));
    SaveTextScreenArea();
    DrawTextDialog(SearchBoxColours, title, body);
    PresentBackend();
}

void ShowCompileProgress(const std::string& text) {
    if (!CompileWindowsShown) {
        PrintScreenLine(text);
        return;
    }
    WriteTextDialogLine(SearchBoxColours, text, 2);
    // The compile reads no input while it works, so it shows its progress itself.
    PresentBackend();
}

void CloseCompileWindow() {
    if (CompileWindowsShown) {
        RestoreTextScreenArea();
    }
}

void ShowCompileDone() {
    if (!CompileWindowsShown) {
        PrintScreenLine(" Done ");
        PrintScreenLine("Finished compiling data.");
        return;
    }
    SetTextDialogArea(0, 8, 35, 11);
    SaveTextScreenArea();
    ShowTextMessage(SearchBoxColours, " Done ", "Finished compiling data.", " OK ");
    RestoreTextScreenArea();
}

void ShowCompileError(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    std::fputs("\n", stdout);
    if (CompileWindowsShown) {
        ConsoleWriteLine(text);
    }
}
