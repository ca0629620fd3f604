/*
 * Keeps one help file in memory as lines and turns it into what the viewer draws: the current
 * section as a linked list, and a history of visited places. OpenHelpFile fills FileLines, and
 * NextFileLine is the read position in them. A link scans from the first line for its head line,
 * then LoadSectionAt seeks, frees the old list and loads the new one, and PushHelpHistory records
 * the place so that back and forward can load it again. HelpPageTop and HelpTopLine name the same
 * line and have to move together.
 */
#include "ui/help_file.h"

#include "platform/dos.h"
#include "platform/file_util.h"
#include "platform/run_time.h"
#include "platform/sound_unit.h"
#include "ui/text_dialogs.h"

#include <vector>

std::string HelpTopic;
std::vector<std::string> HelpTopicStack;
std::string HelpFileName = "help.dat";
std::string HelpDir = ".";
std::string HelpTitle;

HelpLine* HelpLinesHead = nullptr;
HelpLine* HelpLinesTail = nullptr;
int32_t HelpLineCount = 0;
std::string HelpSectionTitle;
int32_t HelpTopLine = 1;
HelpLine* HelpPageTop = nullptr;
HelpLine* HelpDrawCursor = nullptr;
int32_t HelpSectionLine = 1;
HelpPlace* HelpHistoryHead = nullptr;
HelpPlace* HelpCurrentPlace = nullptr;
bool HelpBackEnabled = false;
bool HelpForwardEnabled = false;

// The open help file is read whole when it opens; reading then walks its lines.
static std::vector<std::string> FileLines;
static size_t NextFileLine = 0; // 0-based index of the line ReadHelpFileLine returns next
static bool FileOpen = false;
// Pushes refused because the stack was full; their pops do nothing.
static uint32_t RefusedTopicPushes = 0;

constexpr uint16_t MaxKeptTopics = 65535;
constexpr size_t MaxHelpLineLength = 255;

void InitHelpUnit() {
    CloseHelpFile();
    FreeHelpLines();
    FreeHelpHistory();
    HelpTopicStack.clear();
    RefusedTopicPushes = 0;
    HelpTopic = "";
    HelpFileName = "help.dat";
    HelpDir = ".";
    HelpTitle = "";
    HelpSectionLine = 1;
}

// Changes the names only: lines already read stay in FileLines until the next OpenHelpFile.
void SetHelpFile(const std::string& path) {
    HelpFileName = FileNameOf(path);
    HelpDir = DirectoryOf(path);
    if (HelpDir.empty()) {
        HelpDir = ".";
    }
}

void SetHelpTitle(const std::string& text) {
    HelpTitle = text;
}

void PushHelpTopic(const std::string& topic) {
    // Pushes and pops are nested, so refused pushes are the innermost ones. After two refusals the
    // counter is 2, the next two pops count it down to 0, and the third restores a kept topic.
    if (HelpTopicStack.size() >= MaxKeptTopics) {
        RefusedTopicPushes++;
        return;
    }
    HelpTopicStack.push_back(HelpTopic);
    HelpTopic = topic;
}

void PopHelpTopic() {
    if (RefusedTopicPushes > 0) {
        RefusedTopicPushes--;
        return;
    }
    if (HelpTopicStack.empty()) {
        return;
    }
    HelpTopic = HelpTopicStack.back();
    HelpTopicStack.pop_back();
}

// HelpDir\name, without doubling the "\" of a root directory.
static std::string HelpPath(const std::string& name) {
    // With HelpDir "C:\" the name help.dat gives "C:\help.dat"; with "." it gives ".\help.dat".
    if (!HelpDir.empty() && HelpDir.back() == '\\') {
        return HelpDir + name;
    }
    return HelpDir + "\\" + name;
}

// Cuts the data at each "\n" and drops one "\r" before it: "a\r\nb" gives "a" and "b". A last line
// without a line end is kept, and a final "\n" adds no empty line after it.
static void SplitFileLines(const std::string& data) {
    FileLines.clear();
    size_t start = 0;
    while (start < data.size()) {
        size_t end = data.find('\n', start);
        // The missing line end is handled on its own, because npos + 1 wraps to 0 and the loop
        // would start again at the beginning.
        size_t next = end == std::string::npos ? data.size() : end + 1;
        if (end == std::string::npos) {
            end = data.size();
        }
        std::string line = data.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.size() > MaxHelpLineLength) {
            line.resize(MaxHelpLineLength);
        }
        FileLines.push_back(line);
        start = next;
    }
}

bool OpenHelpFile() {
    CloseHelpFile();
    std::string data;
    uint16_t result = DosReadWholeFile(HelpPath(HelpFileName), &data);
    FileOpen = true;
    NextFileLine = 0;
    // A missing file is sorted out before CheckDosResult sees the code, so a broken link or a
    // wrong path leaves an empty file to read instead of ending the program.
    if (result == DosFileNotFound || result == DosPathNotFound) {
        FileLines.clear();
        return false;
    }
    CheckDosResult(result);
    SplitFileLines(data);
    return true;
}

void CloseHelpFile() {
    FileLines.clear();
    NextFileLine = 0;
    FileOpen = false;
}

void RewindHelpFile() {
    NextFileLine = 0;
}

bool ReadHelpFileLine(std::string& line) {
    if (NextFileLine >= FileLines.size()) {
        line = "";
        return false;
    }
    line = FileLines[NextFileLine];
    NextFileLine++;
    return true;
}

int32_t HelpFileLineNumber() {
    // NextFileLine is the 0-based index of the line to come, which equals the 1-based number of
    // the line just read: after the first line it is 1.
    return int32_t(NextFileLine);
}

bool HelpFileEnded() {
    return NextFileLine >= FileLines.size();
}

void SeekHelpFileLine(int32_t line) {
    // Lines below 1 mean the first line. There is no upper check: a position past the end simply
    // makes ReadHelpFileLine return false, as happens when a section start is taken after a
    // closing "#" on the last line.
    NextFileLine = line < 1 ? 0 : size_t(line - 1);
}

static bool IsHeadLine(const std::string& line) {
    return !line.empty() && line[0] == '{';
}

static bool IsSectionEnd(const std::string& line) {
    return !line.empty() && line[0] == '#';
}

// The title of a head line: from after its first "|" up to the "}" after it
// (the rest of the line when there is no "}"); "" without a "|".
static std::string HeadLineTitle(const std::string& line) {
    size_t bar = line.find('|');
    if (bar == std::string::npos) {
        return "";
    }
    size_t close = line.find('}', bar + 1);
    if (close == std::string::npos) {
        return line.substr(bar + 1);
    }
    // For "{intro|Welcome}" the bar is at 6 and the brace at 14, so 7 characters from position 7
    // are taken: "Welcome".
    return line.substr(bar + 1, close - bar - 1);
}

void LoadHelpSection() {
    std::string line;
    HelpSectionTitle = "";
    bool found = false;
    while (!found && ReadHelpFileLine(line)) {
        found = IsHeadLine(line);
    }
    if (found) {
        HelpSectionTitle = HeadLineTitle(line);
        // The "#" line is consumed too, so the read position ends up after the section.
        while (ReadHelpFileLine(line) && !IsSectionEnd(line)) {
            // Anchors take no place in the list. FollowHelpLink and the viewer's search count
            // section lines by the same rule; if one of them changes, page tops land on the wrong
            // line.
            if (IsHeadLine(line)) {
                continue;
            }
            HelpLine* added = new HelpLine{line, nullptr, HelpLinesTail};
            if (HelpLinesTail == nullptr) {
                HelpLinesHead = added;
            } else {
                HelpLinesTail->Next = added;
            }
            HelpLinesTail = added;
            HelpLineCount++;
        }
    }
    HelpPageTop = HelpLinesHead;
    HelpDrawCursor = HelpLinesHead;
    HelpTopLine = 1;
}

// Deletes a chain of heap records linked by Next, from `first` on.
template <typename Record> static void DeleteChain(Record* first) {
    while (first != nullptr) {
        // The link is read before the record that holds it is deleted.
        Record* next = first->Next;
        delete first;
        first = next;
    }
}

void FreeHelpLines() {
    DeleteChain(HelpLinesHead);
    HelpLinesHead = nullptr;
    HelpLinesTail = nullptr;
    HelpLineCount = 0;
    HelpPageTop = nullptr;
    HelpDrawCursor = nullptr;
    HelpTopLine = 1;
}

// Steps down from the present top, so zero or a negative count moves nothing.
void MoveHelpPageTop(int32_t lines) {
    for (int32_t i = 0; i < lines; i++) {
        if (HelpPageTop != nullptr) {
            HelpPageTop = HelpPageTop->Next;
        }
        HelpTopLine++;
    }
}

// Advances the drawing position alone; the page top stays, so a page can be drawn again from
// HelpPageTop.
std::string NextHelpLine() {
    if (HelpDrawCursor == nullptr) {
        return "";
    }
    std::string text = HelpDrawCursor->Text;
    HelpDrawCursor = HelpDrawCursor->Next;
    return text;
}

void SkipHelpLine() {
    NextHelpLine();
}

// The link errors: a box of the given width, centred across rows 9 to 14.
static void ShowLinkError(const std::string& text, uint8_t width) {
    SetTextDialogArea(0, 9, width, 14);
    SaveTextScreenArea();
    ShowTextMessage(AlertBoxColours, " Link Error ", text, " OK ");
    RestoreTextScreenArea();
}

static void ShowLinkFileError(const std::string& file) {
    ShowLinkError(" |Link file (" + file + ") not found!| ", 41);
}

// Reads the section that starts at file line `section_line` into the list.
static void LoadSectionAt(int32_t section_line) {
    SeekHelpFileLine(section_line);
    // PushHelpHistory reads HelpSectionLine, so it is set here, before the place is recorded. The
    // old list has to be freed before loading because LoadHelpSection appends at the tail.
    HelpSectionLine = section_line;
    FreeHelpLines();
    LoadHelpSection();
}

static void KeepCurrentTopLine() {
    // Has to run before a new section is loaded, since loading sets HelpTopLine back to 1 and the
    // reader's position would be lost for the way back.
    if (HelpCurrentPlace != nullptr) {
        HelpCurrentPlace->TopLine = HelpTopLine;
    }
}

// A file name a "FILE:" link may name: a bare name in the help directory.
static bool IsBareFileName(const std::string& file) {
    return !file.empty() && file.find_first_of(":\\/") == std::string::npos &&
           file.find("..") == std::string::npos && file != ".";
}

static bool FollowFileLink(const std::string& target) {
    // "FILE:more.dat,intro" leaves "more.dat,intro", which splits at the comma into the file
    // "more.dat" and the section "intro".
    std::string rest = target.substr(5);
    size_t comma = rest.find(',');
    std::string file = comma == std::string::npos ? rest : rest.substr(0, comma);
    std::string section = comma == std::string::npos ? "" : rest.substr(comma + 1);
    // Checked while the old file is still open, so a refused link leaves the file, the page and
    // the history untouched.
    if (!IsBareFileName(file) || !FileExists(HelpPath(file))) {
        ShowLinkFileError(file);
        return false;
    }
    CloseHelpFile();
    HelpFileName = file;
    OpenHelpFile();
    // A successful call has already loaded the section and recorded the place, hence the direct
    // return. After a failure the new file is already open, so its first section is shown instead.
    if (!section.empty() && FollowHelpLink(section)) {
        return true;
    }
    KeepCurrentTopLine();
    LoadSectionAt(1);
    PushHelpHistory();
    return true;
}

bool FollowHelpLink(const std::string& target) {
    if (target.compare(0, 5, "FILE:") == 0) {
        return FollowFileLink(target);
    }
    // Scan the file for the head line named target, keeping where its
    // section starts and how far into the section it stands.
    RewindHelpFile();
    int32_t section_start = 1;
    int32_t anchor_offset = 0;
    bool in_section = false;
    bool found = false;
    std::string line;
    while (!found && ReadHelpFileLine(line)) {
        if (IsHeadLine(line)) {
            // The length test keeps the index of the "|" inside the line. Requiring the "|" stops
            // "int" from matching "{intro|...".
            found = line.size() > target.size() + 1 &&
                    line.compare(1, target.size(), target) == 0 && line[target.size() + 1] == '|';
            if (!in_section) {
                in_section = true;
                anchor_offset = 0;
            }
        } else if (IsSectionEnd(line)) {
            // The line after "#" need not be a head line: LoadHelpSection skips forward to the
            // next one.
            section_start = HelpFileLineNumber() + 1;
            anchor_offset = 0;
            in_section = false;
        } else if (in_section) {
            anchor_offset++;
        }
    }
    if (!found) {
        ShowLinkError(" |Link entry not found!| ", 31);
        return false;
    }
    KeepCurrentTopLine();
    LoadSectionAt(section_start);
    PushHelpHistory();
    MoveHelpPageTop(anchor_offset);
    return true;
}

void OpenHelpAt(const std::string& topic) {
    if (!OpenHelpFile()) {
        ShowLinkFileError(HelpFileName);
    } else if (!topic.empty() && FollowHelpLink(topic)) {
        return;
    }
    LoadSectionAt(1);
    PushHelpHistory();
}

void ResetHelpHistory() {
    HelpHistoryHead = nullptr;
    HelpCurrentPlace = nullptr;
    HelpBackEnabled = false;
    HelpForwardEnabled = false;
}

void FreeHelpHistory() {
    DeleteChain(HelpHistoryHead);
    ResetHelpHistory();
}

void DropHelpPlacesAhead() {
    if (HelpCurrentPlace == nullptr) {
        return;
    }
    DeleteChain(HelpCurrentPlace->Next);
    HelpCurrentPlace->Next = nullptr;
    HelpForwardEnabled = false;
}

void PushHelpHistory() {
    // With places A, B, C and B current, a new place D frees C and the history becomes A, B, D.
    if (HelpCurrentPlace != nullptr && HelpCurrentPlace->Next != nullptr) {
        DropHelpPlacesAhead();
    }
    HelpPlace* place =
        new HelpPlace{HelpFileName, HelpSectionLine, HelpTopLine, nullptr, HelpCurrentPlace};
    if (HelpCurrentPlace == nullptr) {
        // A history without a current place is empty: its places were freed.
        HelpHistoryHead = place;
    } else {
        HelpCurrentPlace->Next = place;
    }
    HelpCurrentPlace = place;
    HelpForwardEnabled = false;
    HelpBackEnabled = place->Prev != nullptr;
}

// Shows the place the history moved to.
static void ShowHelpPlace(const HelpPlace* place) {
    if (place->FileName != HelpFileName) {
        CloseHelpFile();
        HelpFileName = place->FileName;
        OpenHelpFile();
    }
    LoadSectionAt(place->SectionLine);
    // Loading has set the top line to 1, so a stored top line of 8 needs a move of 7.
    MoveHelpPageTop(place->TopLine - 1);
}

// One step through the history, back or forward: the place left keeps its
// page top, the button of the way taken goes off at the end of the history,
// and the other one comes on.
static bool StepHelpHistory(bool back) {
    HelpPlace* to = nullptr;
    if (HelpCurrentPlace != nullptr) {
        to = back ? HelpCurrentPlace->Prev : HelpCurrentPlace->Next;
    }
    if (to == nullptr) {
        Click();
        return false;
    }
    // Stored before ShowHelpPlace loads the other section and overwrites HelpTopLine.
    HelpCurrentPlace->TopLine = HelpTopLine;
    HelpCurrentPlace = to;
    bool more = (back ? to->Prev : to->Next) != nullptr;
    // Going back from C to B in A, B, C leaves both directions open; going on to A turns back off,
    // while forward stays on because B lies ahead.
    HelpBackEnabled = back ? more : true;
    HelpForwardEnabled = back ? true : more;
    ShowHelpPlace(to);
    return true;
}

bool HelpBack() {
    return StepHelpHistory(true);
}

bool HelpForward() {
    return StepHelpHistory(false);
}
