#include "ui/file_selector.h"

#include "level/editor_pictures.h"
#include "platform/dos.h"
#include "platform/file_util.h"
#include "platform/graphics.h"
#include "platform/sound_unit.h"
#include "ui/dialog_controls.h"
#include "ui/graph_screen.h"
#include "ui/input_events.h"
#include "ui/message_boxes.h"
#include "ui/mouse_unit.h"
#include "ui/saved_regions.h"

#include <algorithm>
#include <vector>

constexpr int FileRows = 10; // rows of the file pane
constexpr int DirRows = 8;   // rows of the directory pane
constexpr int MaxDrives = 6; // drives the drive box steps through
constexpr int MaxNameChars = 12;

// A list pane: the sunken rectangle and, at its right, its arrows and page areas.
struct ListPane {
    int x = 0;            // file_selector: left edge of the sunken rectangle
    int y = 0;            // file_selector: top edge
    int height = 0;       // file_selector: h: the rectangle is (x, y)-(x + 112, y + h + 6)
    Rect up_arrow = {};   // file_selector: the raised up button
    Rect down_arrow = {}; // file_selector: the raised down button
    Rect up_page =
        {}; // file_selector: between the up arrow and the middle; unused by the drive box
    Rect down_page = {}; // file_selector: between the middle and the down arrow
};

// The selector's state while it runs.
struct FileSelector {
    uint16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0; // file_selector: the dialog window
    std::vector<DirListEntry> dirs;          // file_selector: path components, then subdirectories
    int dir_position = 0;             // file_selector: entry of the current directory, from 1
    std::vector<FileListEntry> files; // file_selector: the directory's WAD files, sorted
    std::vector<std::string> drives;  // file_selector: at most 6 "C: LABEL" texts
    int shown_drive = 1;              // file_selector: the drive the box shows, from 1
    std::string name;                 // file_selector: the name field's text
    int first_file = 1;               // file_selector: first visible file, from 1
    int first_dir = 1;                // file_selector: first visible directory entry
    int selected = 0;                 // file_selector: selected file, 0 = none
    int32_t click_stamp = 0;          // file_selector: time of the last click in the file pane
    PanelControl name_field = {};     // file_selector: the 'T' field of 13 characters
    ListPane file_pane;               // file_selector: 10 rows of files
    ListPane dir_pane;                // file_selector: 8 rows of directories
    ListPane drive_box;               // file_selector: one row, arrows only
    Rect action = {};                 // file_selector: the caller's button
    Rect cancel = {};                 // file_selector: "Cancel"
};

// Lists.

static void SortByName(std::vector<DirListEntry>& entries, size_t from) {
    std::stable_sort(entries.begin() + long(from), entries.end(),
                     [](const DirListEntry& a, const DirListEntry& b) { return a.Name < b.Name; });
}

static void BuildDirList(FileSelector& s) {
    s.dirs.clear();
    std::string current = DosCurrentDirectory();
    size_t start = 0;
    while (start < current.size()) {
        size_t end = current.find('\\', start);
        if (end == std::string::npos) {
            end = current.size();
        }
        if (end > start) {
            s.dirs.push_back({current.substr(start, end - start), uint8_t(s.dirs.size() + 1)});
        }
        start = end + 1;
    }
    s.dir_position = int(s.dirs.size());
    DosSearch search;
    uint16_t result = DosFindFirst("*.*", DosDirectory, &search);
    while (result == DosOk) {
        if (search.Attr == DosDirectory && search.Name != "." && search.Name != "..") {
            s.dirs.push_back({search.Name, uint8_t(s.dir_position + 1)});
        }
        result = DosFindNext(&search);
    }
    SortByName(s.dirs, size_t(s.dir_position));
}

static void BuildFileList(FileSelector& s) {
    s.files.clear();
    DosSearch search;
    uint16_t result = DosFindFirst("*.WAD", DosArchive, &search);
    while (result == DosOk) {
        if ((search.Attr & DosDirectory) == 0) {
            s.files.push_back({search.Name});
        }
        result = DosFindNext(&search);
    }
    std::stable_sort(
        s.files.begin(), s.files.end(),
        [](const FileListEntry& a, const FileListEntry& b) { return a.Name < b.Name; });
}

static void BuildDriveList(FileSelector& s) {
    s.drives = MessageLines(FixedDriveList("|"));
    if (s.drives.size() > MaxDrives) {
        s.drives.resize(MaxDrives);
    }
    // The box starts at the current drive, so that it names the drive the lists show.
    s.shown_drive = 1;
    for (size_t i = 0; i < s.drives.size(); i++) {
        if (!s.drives[i].empty() &&
            uint8_t(UpperCaseChar(s.drives[i][0]) - 'A' + 1) == DosCurrentDrive()) {
            s.shown_drive = int(i + 1);
        }
    }
}

// Drawing.

static void FillRect(int colour, int x1, int y1, int x2, int y2) {
    SetGraphFillColour(colour);
    GraphBar(x1, y1, x2, y2);
}

// A raised arrow button with its glyph.
static void DrawArrowButton(const Rect& button, int glyph, bool pressed) {
    FillRect(LightGreyColour, button.x1, button.y1, button.x2, button.y2);
    if (pressed) {
        DrawSunkenFrameRect(button);
    } else {
        DrawRaisedFrameRect(button);
    }
    int height = button.y2 - button.y1 + 1;
    // The arrow's ink sits in rows 2-6 of its 9; centre it in the button.
    PutImageAt(GlyphTable[glyph].image, int16_t(button.x1 + 3),
               int16_t(button.y1 + (height - 9) / 2), XorPut);
}

static void LayOutPane(ListPane& pane, int x, int y, int height, bool page_areas) {
    pane.x = x;
    pane.y = y;
    pane.height = height;
    if (page_areas) {
        int middle = y + (height + 6) / 2;
        MakeRect(pane.up_arrow, uint16_t(x + 115), uint16_t(y + 1), uint16_t(x + 129),
                 uint16_t(y + 15));
        MakeRect(pane.down_arrow, uint16_t(x + 115), uint16_t(y + height - 9), uint16_t(x + 129),
                 uint16_t(y + height + 5));
        MakeRect(pane.up_page, uint16_t(x + 115), uint16_t(y + 16), uint16_t(x + 129),
                 uint16_t(middle));
        MakeRect(pane.down_page, uint16_t(x + 115), uint16_t(middle + 1), uint16_t(x + 129),
                 uint16_t(y + height - 10));
    } else {
        // Too short for two 15-pixel buttons: they meet in the middle.
        int middle = y + (height + 6) / 2;
        MakeRect(pane.up_arrow, uint16_t(x + 115), uint16_t(y), uint16_t(x + 129),
                 uint16_t(middle - 1));
        MakeRect(pane.down_arrow, uint16_t(x + 115), uint16_t(middle + 1), uint16_t(x + 129),
                 uint16_t(y + height + 6));
        pane.up_page = {};
        pane.down_page = {};
    }
}

// The pane's black inside, where its rows are written.
static void ClearPane(const ListPane& pane) {
    FillRect(BlackColour, pane.x + 1, pane.y + 1, pane.x + 111, pane.y + pane.height + 5);
}

static void DrawPaneFrame(const ListPane& pane, bool page_areas) {
    DrawSunkenFrame(int16_t(pane.x), int16_t(pane.y), int16_t(pane.x + 112),
                    int16_t(pane.y + pane.height + 6));
    ClearPane(pane);
    if (page_areas) {
        DrawSunkenFrame(int16_t(pane.x + 114), int16_t(pane.y), int16_t(pane.x + 130),
                        int16_t(pane.up_page.y2));
        DrawSunkenFrame(int16_t(pane.x + 114), int16_t(pane.down_page.y1), int16_t(pane.x + 130),
                        int16_t(pane.y + pane.height + 6));
    }
    DrawArrowButton(pane.up_arrow, UpArrowGlyph, false);
    DrawArrowButton(pane.down_arrow, DownArrowGlyph, false);
}

static void TextIn(int colour, int x, int y, const std::string& text) {
    SetGraphColour(colour);
    SetGraphTextStyle(DefaultFont, 1);
    GraphText(x, y, text);
}

// Text row of a visible file (0-9).
static int FileRowY(const FileSelector& s, int row) {
    return s.file_pane.y + 5 + 10 * row;
}

// XORs the dark grey bar of the selected file when it is visible.
static void XorSelectedFile(const FileSelector& s) {
    int row = s.selected - s.first_file;
    if (s.selected == 0 || row < 0 || row >= FileRows) {
        return;
    }
    int y = FileRowY(s, row);
    SetGraphWriteMode(XorWrite);
    SetGraphColour(DarkGreyColour);
    for (int line = y - 2; line <= y + 8; line++) {
        GraphLine(s.file_pane.x + 1, line, s.file_pane.x + 111, line);
    }
    SetGraphWriteMode(CopyWrite);
}

static void DrawFileRows(const FileSelector& s) {
    ClearPane(s.file_pane);
    for (int row = 0; row < FileRows && s.first_file + row <= int(s.files.size()); row++) {
        TextIn(WhiteColour, s.x1 + 28, FileRowY(s, row), s.files[s.first_file + row - 1].Name);
    }
    XorSelectedFile(s);
}

static void DrawDirRows(const FileSelector& s) {
    const ListPane& pane = s.dir_pane;
    ClearPane(pane);
    GraphViewport previous = GetGraphViewport();
    // The inside of the pane, so that deep names stop at its edge.
    SetGraphViewport(pane.x + 1, pane.y + 1, pane.x + 111, pane.y + pane.height + 5, true);
    for (int row = 0; row < DirRows && s.first_dir + row <= int(s.dirs.size()); row++) {
        int j = s.first_dir + row;
        const DirListEntry& entry = s.dirs[j - 1];
        int x = 5 * entry.Level - 1;
        int y = 3 + 10 * row - 1;
        int glyph = j == s.dir_position ? FolderGlyph + 1 : FolderGlyph;
        PutImageAt(GlyphTable[glyph].image, int16_t(x), int16_t(y), CopyPut);
        TextIn(WhiteColour, x + 14, y, entry.Name);
    }
    SetGraphViewport(previous.x1, previous.y1, previous.x2, previous.y2, previous.clip);
}

static void DrawDriveBox(const FileSelector& s) {
    const ListPane& box = s.drive_box;
    ClearPane(box);
    PutImageAt(GlyphTable[DriveGlyph].image, int16_t(box.x + 5), int16_t(box.y + 5), CopyPut);
    if (s.shown_drive >= 1 && s.shown_drive <= int(s.drives.size())) {
        TextIn(WhiteColour, box.x + 21, box.y + 5, s.drives[s.shown_drive - 1].substr(0, 11));
    }
}

static void DrawNameField(const FileSelector& s) {
    DrawFieldBox(s.name_field.Bounds);
    TextIn(BlackColour, s.x1 + 25, s.y1 + 45, s.name);
}

// A raised button with its outline and its label at the offset.
static void DrawLabelledButton(const Rect& button, const std::string& label, int label_x) {
    FillRect(LightGreyColour, button.x1, button.y1, button.x2, button.y2);
    DrawRaisedFrameRect(button);
    DrawButtonOutline(button);
    DrawGlyphText(int16_t(button.x1 + label_x), int16_t(button.y1 + 5), label);
}

static void DrawFileSelector(FileSelector& s, const std::string& title, const std::string& label) {
    RequestBackgroundSave();
    DrawDialogFrame(title, 320, 225, false, s.x1, s.y1, s.x2, s.y2);
    PanelControl field;
    InitTextControl(field, int16_t(s.x1 + 20), int16_t(s.y1 + 40), 13, NameControlKind);
    s.name_field = field;
    LayOutPane(s.file_pane, s.x1 + 20, s.y1 + 67, 100, true);
    LayOutPane(s.dir_pane, s.file_pane.x + 129 + 20, s.y1 + 40, 80, true);
    LayOutPane(s.drive_box, s.dir_pane.x, s.dir_pane.y + 80 + 6 + 20, 10, false);
    DrawPaneFrame(s.file_pane, true);
    DrawPaneFrame(s.dir_pane, true);
    DrawPaneFrame(s.drive_box, false);
    int width = GlyphTextWidth(label);
    MakeRect(s.action, uint16_t(s.x2 - width - 35), uint16_t(s.y2 - 35), uint16_t(s.x2 - 15),
             uint16_t(s.y2 - 15));
    MakeRect(s.cancel, uint16_t(s.x2 - width - 110), uint16_t(s.y2 - 35),
             uint16_t(s.x2 - width - 50), uint16_t(s.y2 - 15));
    DrawLabelledButton(s.action, label, 10);
    DrawLabelledButton(s.cancel, "Cancel", 9);
    DrawNameField(s);
    DrawFileRows(s);
    DrawDirRows(s);
    DrawDriveBox(s);
}

// Input.

static ScreenPoint MouseAt() {
    ScreenPoint point = {0, 0};
    MousePosition(point.x, point.y);
    return point;
}

// A button drawn pressed until the mouse button is released.
static void PressButton(const Rect& button, const std::string& label, int label_x) {
    HideMouse();
    DrawSunkenFrameRect(button);
    ShowMouse();
    WaitButtonsReleased();
    HideMouse();
    DrawLabelledButton(button, label, label_x);
    ShowMouse();
}

// The ways a click moves a list.
enum class Scroll { LineUp, PageUp, LineDown, PageDown };

// The file pane (true) or the directory pane: its first visible entry, entry count and rows.
static int& FirstShown(FileSelector& s, bool files) {
    return files ? s.first_file : s.first_dir;
}

static int EntryCount(const FileSelector& s, bool files) {
    return files ? int(s.files.size()) : int(s.dirs.size());
}

static int PaneRows(bool files) {
    return files ? FileRows : DirRows;
}

// True when the list's last entry lies below its pane.
static bool EntriesBelow(FileSelector& s, bool files) {
    return EntryCount(s, files) >= FirstShown(s, files) + PaneRows(files);
}

// True when the list can move that way.
static bool CanScroll(FileSelector& s, bool files, Scroll scroll) {
    if (scroll == Scroll::LineUp || scroll == Scroll::PageUp) {
        return FirstShown(s, files) > 1;
    }
    return EntriesBelow(s, files);
}

// Moves the list one step (a line, or a page of 10 files or 8 directories)
// and redraws it; false when it cannot move that way any more.
static bool ScrollList(FileSelector& s, bool files, Scroll scroll) {
    if (!CanScroll(s, files, scroll)) {
        return false;
    }
    int& first = FirstShown(s, files);
    int rows = PaneRows(files);
    int count = EntryCount(s, files);
    switch (scroll) {
    case Scroll::LineUp:
        first--;
        break;
    case Scroll::PageUp:
        first = std::max(1, first - rows);
        break;
    case Scroll::LineDown:
        first++;
        break;
    case Scroll::PageDown:
        first = count >= first + 2 * rows - 1 ? first + rows : count - rows + 1;
        break;
    }
    if (files) {
        DrawFileRows(s);
    } else {
        DrawDirRows(s);
    }
    return CanScroll(s, files, scroll);
}

// Scrolls at once and again while the button stays held: after 14
// hundredths, then every 7, as long as the list can move. An arrow is drawn
// pressed meanwhile; the page areas have none.
static void RepeatWhileHeld(FileSelector& s, bool files, Scroll scroll) {
    const ListPane& pane = files ? s.file_pane : s.dir_pane;
    bool up = scroll == Scroll::LineUp;
    bool arrow = up || scroll == Scroll::LineDown;
    const Rect& button = up ? pane.up_arrow : pane.down_arrow;
    int glyph = up ? UpArrowGlyph : DownArrowGlyph;
    HideMouse();
    if (arrow) {
        DrawArrowButton(button, glyph, true);
    }
    bool moving = ScrollList(s, files, scroll);
    ShowMouse();
    int32_t stamp = TimeOfDay();
    uint16_t pause = 14;
    while (MouseButtons() != 0) {
        if (moving && TimeElapsed(stamp, pause)) {
            HideMouse();
            moving = ScrollList(s, files, scroll);
            ShowMouse();
            stamp = TimeOfDay();
            pause = 7;
        }
    }
    if (arrow) {
        HideMouse();
        DrawArrowButton(button, glyph, false);
        ShowMouse();
    }
}

// A click on a pane's arrows or page areas; false when it hit none that can move.
static bool ClickScrollArea(FileSelector& s, bool files, ScreenPoint point) {
    const ListPane& pane = files ? s.file_pane : s.dir_pane;
    const Rect* areas[4] = {&pane.up_arrow, &pane.up_page, &pane.down_arrow, &pane.down_page};
    const Scroll scrolls[4] = {Scroll::LineUp, Scroll::PageUp, Scroll::LineDown, Scroll::PageDown};
    for (int i = 0; i < 4; i++) {
        if (CanScroll(s, files, scrolls[i]) && PointInRect(point, *areas[i])) {
            RepeatWhileHeld(s, files, scrolls[i]);
            return true;
        }
    }
    return false;
}

// The row (0 ...) of a pane under the mouse: (y - (pane y + 3)) div 10, toward 0.
static int PaneRow(const ListPane& pane, ScreenPoint point) {
    return (int(point.y) - (pane.y + 3)) / 10;
}

static bool InPane(const ListPane& pane, ScreenPoint point) {
    return PointInBounds(point, uint16_t(pane.x), uint16_t(pane.y), uint16_t(pane.x + 112),
                         uint16_t(pane.y + pane.height + 6));
}

// Both lists built afresh for the current directory, shown from the top with no file selected.
static void RefreshLists(FileSelector& s, bool drive_changed) {
    BuildDirList(s);
    BuildFileList(s);
    s.name.clear();
    s.selected = 0;
    s.first_file = 1;
    s.first_dir = 1;
    HideMouse();
    DrawFileRows(s);
    DrawDirRows(s);
    DrawNameField(s);
    if (drive_changed) {
        DrawDriveBox(s);
    }
    ShowMouse();
}

// The path of directory entry `chosen` (from 1), without its drive: the
// components leading to it, a subdirectory before it at its own level left out.
static std::string PathOfDirEntry(const FileSelector& s, int chosen) {
    std::vector<std::string> components;
    int previous_level = 0;
    for (int i = 1; i <= chosen; i++) {
        const DirListEntry& entry = s.dirs[i - 1];
        if (entry.Level > previous_level) {
            components.push_back(entry.Name);
        } else if (i == chosen && !components.empty()) {
            components.back() = entry.Name;
        }
        previous_level = entry.Level;
    }
    std::string path;
    for (size_t i = 1; i < components.size(); i++) {
        path += "\\" + components[i];
    }
    return path.empty() ? "\\" : path;
}

// A click in the file pane; true when it was the second of a double click.
static bool ClickFile(FileSelector& s, ScreenPoint point) {
    int row = PaneRow(s.file_pane, point);
    int entry = s.first_file + row;
    if (row > FileRows - 1 || entry > int(s.files.size())) {
        return false;
    }
    if (entry != s.selected) {
        HideMouse();
        XorSelectedFile(s);
        s.selected = entry;
        XorSelectedFile(s);
        s.name = s.files[entry - 1].Name;
        DrawNameField(s);
        ShowMouse();
    }
    if (!TimeElapsed(s.click_stamp, 20)) {
        return true;
    }
    s.click_stamp = TimeOfDay();
    return false;
}

static void ClickDir(FileSelector& s, ScreenPoint point) {
    int row = PaneRow(s.dir_pane, point);
    int entry = s.first_dir + row;
    if (row > DirRows - 1 || entry > int(s.dirs.size()) || entry == s.dir_position) {
        return;
    }
    DosChangeDirectory(PathOfDirEntry(s, entry));
    RefreshLists(s, false);
}

static void StepDrive(FileSelector& s, int step) {
    s.shown_drive += step;
    const std::string& drive = s.drives[s.shown_drive - 1];
    if (drive.size() >= 2) {
        DosSetCurrentDrive(uint8_t(UpperCaseChar(drive[0]) - 'A' + 1));
    }
    RefreshLists(s, true);
}

// The name field edited; true when ENTER or ESC ended the editing.
static bool EditName(FileSelector& s) {
    std::string text;
    bool changed = false;
    EditTextControl(s.name_field.Bounds, int16_t(s.x1 + 25), int16_t(s.y1 + 45), MaxNameChars,
                    s.name, text, changed);
    if (!text.empty() && FileNamePart(text).find('.') == std::string::npos) {
        text = text.substr(0, 8) + ".WAD";
    }
    s.name = text;
    HideMouse();
    DrawNameField(s);
    ShowMouse();
    return PushedEvent.empty();
}

enum class ClickOutcome { None, Accept, Cancel };

static ClickOutcome LeftClick(FileSelector& s, const std::string& label) {
    ScreenPoint point = MouseAt();
    if (!s.name.empty() && PointInRect(point, s.action)) {
        PressButton(s.action, label, 10);
        return ClickOutcome::Accept;
    }
    if (PointInRect(point, s.cancel)) {
        PressButton(s.cancel, "Cancel", 9);
        return ClickOutcome::Cancel;
    }
    if (ClickScrollArea(s, true, point)) {
        return ClickOutcome::None;
    }
    if (InPane(s.file_pane, point)) {
        // The second click of a double click accepts the file.
        if (ClickFile(s, point) && !s.name.empty()) {
            return ClickOutcome::Accept;
        }
    } else if (ClickScrollArea(s, false, point)) {
        return ClickOutcome::None;
    } else if (InPane(s.dir_pane, point)) {
        ClickDir(s, point);
    } else if (s.shown_drive > 1 && PointInRect(point, s.drive_box.up_arrow)) {
        StepDrive(s, -1);
    } else if (s.shown_drive < int(s.drives.size()) && PointInRect(point, s.drive_box.down_arrow)) {
        StepDrive(s, 1);
    } else if (ControlHit(point, s.name_field)) {
        // ENTER or ESC in the field accepts, once there is a name to accept.
        if (EditName(s) && !s.name.empty()) {
            return ClickOutcome::Accept;
        }
    }
    return ClickOutcome::None;
}

// "\\" reduced to "\" (the root directory already ends in one), all in upper case.
static std::string CleanPath(std::string path) {
    size_t doubled = path.find("\\\\");
    while (doubled != std::string::npos) {
        path.erase(doubled, 1);
        doubled = path.find("\\\\");
    }
    return UpperCaseText(path);
}

bool FileDialog(const std::string& title, const std::string& label, std::string& path,
                const std::string& initial) {
    FileSelector s;
    if (!initial.empty()) {
        std::string directory = DirectoryPart(initial);
        if (!directory.empty()) {
            // "C:" alone would be the drive's current directory, not its root.
            if (directory.back() == ':') {
                directory += "\\";
            }
            DosChangeDirectory(directory);
        }
        s.name = FileNamePart(initial);
    }
    HideMouse();
    BuildDirList(s);
    BuildDriveList(s);
    BuildFileList(s);
    DrawFileSelector(s, title, label);
    ShowMouse();
    WaitButtonsReleased();
    s.click_stamp = TimeOfDay();
    ClickOutcome outcome = ClickOutcome::None;
    while (outcome == ClickOutcome::None) {
        InputEvent event = NextEvent();
        if (event == "ENTER" && !s.name.empty()) {
            outcome = ClickOutcome::Accept;
        } else if (event == "ESC") {
            outcome = ClickOutcome::Cancel;
        } else if (event == "MMove") {
            RewindTime(s.click_stamp, 20);
        } else if (event == "MLeft") {
            outcome = LeftClick(s, label);
        }
    }
    if (outcome == ClickOutcome::Accept) {
        path = CleanPath(DosCurrentDirectory() + "\\" + s.name);
    }
    RestoreBackground();
    return outcome == ClickOutcome::Accept;
}
