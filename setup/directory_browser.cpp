/*
 * Runs a modal directory picker on the text screen, with the process's DOS current directory as
 * its main state: entering an entry changes that directory and the list is rebuilt from it.
 * BrowseDirectory keeps the caller's area and colours in statics, draws the frame, fills the list
 * through ReadDirectoryList and then loops over events. Mouse clicks are mostly turned into the
 * same command words as the keys, so both take one path. Entries are numbered from 1 across
 * parent, subdirectories and drives, and the movement functions keep TopEntry and SelectedEntry in
 * step with what is drawn.
 */
#include "setup/directory_browser.h"

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/run_time.h"
#include "platform/sound_unit.h"
#include "setup/drive_tests.h"
#include "setup/text_popup_menu.h"
#include "ui/input_events.h"
#include "ui/mouse_unit.h"
#include "ui/text_screen.h"

int EntryCount = 0;
int HasParent = 0;
int FirstSortable = 1;
int FirstDrive = 1;
int TopEntry = 1;
int SelectedEntry = 1;

// The list owns its nodes. Both pointers are null when it is empty, and LastEntry lets
// AddBrowserName append without walking the chain.
static BrowserEntry* FirstEntry = nullptr;
static BrowserEntry* LastEntry = nullptr;

// The running browser's area and colours, for its drawing and its error box.
static TextCellArea BrowserArea = {1, 1, 80, 25};
static TextDialogColours BrowserColours = {};
static TextDialogColours BoxColours = {};

void AddBrowserName(const std::string& name) {
    BrowserEntry* entry = new BrowserEntry;
    entry->Name = name.substr(0, BrowserNameLength);
    entry->Next = nullptr;
    if (LastEntry == nullptr) {
        FirstEntry = entry;
    } else {
        LastEntry->Next = entry;
    }
    LastEntry = entry;
    EntryCount++;
}

// Walks from the head, so the cost grows with n. Numbers below 1 or past the end give nullptr,
// which BrowserNameAt turns into an empty name.
static BrowserEntry* EntryAt(int n) {
    if (n < 1) {
        return nullptr;
    }
    BrowserEntry* entry = FirstEntry;
    for (int i = 1; i < n && entry != nullptr; i++) {
        entry = entry->Next;
    }
    return entry;
}

std::string BrowserNameAt(int n) {
    BrowserEntry* entry = EntryAt(n);
    return entry == nullptr ? "" : entry->Name;
}

void FreeBrowserNames() {
    while (FirstEntry != nullptr) {
        // The link is read before the delete, because the node is gone afterwards.
        BrowserEntry* next = FirstEntry->Next;
        delete FirstEntry;
        FirstEntry = next;
    }
    // Without this reset the next AddBrowserName would link its entry onto a freed node.
    LastEntry = nullptr;
    EntryCount = 0;
}

// Bubble sort that exchanges the names and leaves the nodes linked as they are. It repeats until a
// pass makes no exchange; equal names are not exchanged, so duplicates cannot keep it running.
void SortBrowserNames() {
    bool swapped = true;
    while (swapped) {
        swapped = false;
        // Both entries of a pair stay below FirstDrive. With "[..]" and three subdirectories,
        // FirstSortable is 2 and FirstDrive is 5, so i takes 2 and 3 and the drives are never
        // touched.
        for (int i = FirstSortable; i + 1 < FirstDrive; i++) {
            BrowserEntry* a = EntryAt(i);
            BrowserEntry* b = a == nullptr ? nullptr : a->Next;
            if (b != nullptr && b->Name < a->Name) {
                std::swap(a->Name, b->Name);
                swapped = true;
            }
        }
    }
}

// The browser's parts, relative to its area.
static Rect ListBoxRect() {
    Rect r;
    // Corners are inclusive: sixteen columns and seven rows, so the height has to agree with
    // BrowserListRows.
    MakeRect(r, BrowserArea.X1 + 4, BrowserArea.Y1 + 5, BrowserArea.X1 + 19, BrowserArea.Y1 + 11);
    return r;
}

static Rect DirectoryLineRect() {
    Rect r;
    MakeRect(r, BrowserArea.X1 + 4, BrowserArea.Y1 + 3, BrowserArea.X2 - 4, BrowserArea.Y1 + 3);
    return r;
}

static Rect BrowserButtonRect(int row) {
    Rect r;
    // Nine columns wide; the eight-character labels leave the last cell blank, and the key hint
    // starts in the column after it.
    MakeRect(r, BrowserArea.X1 + 25, BrowserArea.Y1 + row, BrowserArea.X1 + 33,
             BrowserArea.Y1 + row);
    return r;
}

static Rect UpButtonRect() {
    Rect r;
    MakeRect(r, BrowserArea.X1 + 20, BrowserArea.Y1 + 5, BrowserArea.X1 + 21, BrowserArea.Y1 + 5);
    return r;
}

static Rect DownButtonRect() {
    Rect r;
    MakeRect(r, BrowserArea.X1 + 20, BrowserArea.Y1 + 11, BrowserArea.X1 + 21, BrowserArea.Y1 + 11);
    return r;
}

// Rows counted from the area's top line. Drawing and click testing both use them, so a button is
// clickable where it is painted.
constexpr int CreateButtonRow = 6;
constexpr int CancelButtonRow = 9;
constexpr int OkButtonRow = 11;

static void WriteBrowserText(const std::string& text, int column, int row, uint8_t fg, uint8_t bg) {
    // The range is tested on the int values, before the casts to uint8_t could wrap an off-screen
    // position back onto the screen.
    if (row >= 1 && row <= ScreenRows && column >= 1 && column <= ScreenColumns) {
        WriteColouredText(text, uint8_t(column), uint8_t(row), fg, bg);
    }
}

void DrawBrowserRow(int n, int r) {
    int row = BrowserArea.Y1 + 4 + r;
    // The highlight depends on SelectedEntry at the moment of the call, so callers set it before
    // drawing.
    uint8_t bg = n == SelectedEntry ? BrowserColours.SelectedBg : 0;
    HideMouse();
    // Fourteen blanks wipe the old name and form the bar; a name of up to twelve characters then
    // sits inside with a blank on each side.
    WriteBrowserText(std::string(14, ' '), BrowserArea.X1 + 5, row, BrowserColours.TextFg, bg);
    WriteBrowserText(BrowserNameAt(n), BrowserArea.X1 + 6, row, BrowserColours.TextFg, bg);
    ShowMouse();
}

// Paints the list box black and draws the entries from TopEntry on.
static void RedrawBrowserList() {
    PaintTextRect(ListBoxRect(), BrowserColours.TextFg, 0);
    // Stops after the last entry; the rows below stay blank from the paint above.
    for (int r = 1; r <= BrowserListRows && TopEntry + r - 1 <= EntryCount; r++) {
        DrawBrowserRow(TopEntry + r - 1, r);
    }
}

// A directory too long for the line keeps its drive and its tail: "C:\...\TAIL".
static std::string ShortenedDirectory(std::string directory, size_t limit) {
    if (directory.size() <= limit || limit < 8) {
        return directory;
    }
    // Four characters are reserved for "\...". With limit 20, the 25 characters of
    // "C:\GAMES\KALDO\LEVELS\OLD" are first cut to the 16 of "C:LDO\LEVELS\OLD".
    const size_t keep = limit - 4;
    directory.erase(2, directory.size() - keep);
    size_t slash = directory.find('\\', 2);
    // Drops the name the cut left incomplete, here "LDO", so the result is "C:\...\LEVELS\OLD".
    // When no backslash is left, everything after the drive goes and "C:\..." remains.
    directory.erase(2, slash == std::string::npos ? std::string::npos : slash - 2);
    return directory.insert(2, "\\...");
}

// Shows the current directory on the directory line.
static void ShowCurrentDirectory() {
    Rect line = DirectoryLineRect();
    PaintTextRect(line, BrowserColours.TextFg, 0);
    std::string directory = DosCurrentDirectory();
    UpperCaseText(directory);
    directory = ShortenedDirectory(directory, size_t(BrowserArea.X2 - BrowserArea.X1 - 9));
    HideMouse();
    WriteBrowserText(directory, line.x1, line.y1, BrowserColours.TextFg, 0);
    ShowMouse();
}

void ReadDirectoryList() {
    FreeBrowserNames();
    HasParent = 0;
    TopEntry = 1;
    SelectedEntry = 1;
    PaintTextRect(ListBoxRect(), BrowserColours.TextFg, 0);
    ShowCurrentDirectory();
    DosSearch search;
    for (uint16_t found = DosFindFirst("*.*", DosDirectory, &search); found == DosOk;
         found = DosFindNext(&search)) {
        // The attribute must be exactly the directory value, so files and directories carrying a
        // further attribute bit are left out. "." is skipped because entering it would lead
        // nowhere.
        if (search.Attr != DosDirectory || search.Name == ".") {
            continue;
        }
        if (search.Name == "..") {
            AddBrowserName("[..]");
            HasParent = 1;
        } else {
            std::string name = search.Name;
            AddBrowserName(UpperCaseText(name));
        }
    }
    // Counts on ".." having been found before any subdirectory, so that it is entry 1 and stays
    // out of the sort.
    FirstSortable = HasParent + 1;
    // Taken before the drives are appended, so it is the number the first drive will get.
    FirstDrive = EntryCount + 1;
    // The empty separator makes every character of the returned text a drive letter.
    for (char letter : DriveLetterList("")) {
        AddBrowserName(std::string("[-") + letter + "-]");
    }
    SortBrowserNames();
    RedrawBrowserList();
}

void ShowDiskError(uint16_t code) {
    std::string text;
    switch (code) {
    case 3:
        text = "Path does not exist.";
        break;
    case 5:
        text = "Directory already exists.";
        break;
    case 15:
        text = "Drive not present.";
        break;
    case 152:
        text = "Drive not ready.";
        break;
    default:
        text = "Unknown disk error #" + IntToText(code) + ".";
        break;
    }
    // The box is always drawn with a shadow; the caller's setting is put back at the end.
    bool shadow = TextDialogShadow;
    TextDialogShadow = true;
    int x1 = BrowserArea.X1 + 8;
    int y1 = BrowserArea.Y1 + 7;
    // The box is twelve columns wider than its text: the 16 characters of "Drive not ready." give
    // 28 columns. The right edge is held at column 80 below.
    int x2 = BrowserArea.X1 + int(text.size()) + 19;
    int y2 = BrowserArea.Y1 + 2 * TextDialogFrameInsetY + 10;
    SetTextDialogArea(uint8_t(x1), uint8_t(y1), uint8_t(x2 > 80 ? 80 : x2), uint8_t(y2));
    SaveTextScreenArea();
    PushCursorShape();
    HideTextCursor();
    ShowTextMessage(BoxColours, " Error! ", text, " OK ");
    RestoreTextScreenArea();
    SetConsoleTextColour(BrowserColours.TextFg);
    PopCursorShape();
    TextDialogShadow = shadow;
    // Put back only after the box's screen area is restored. Later boxes, and the caller's own
    // restore after the browser ends, count on finding the browser's area here.
    TextDialogArea = BrowserArea;
}

// Changes into a directory the list or the user named; a failure ends the program.
static void EnterDirectory(const std::string& path) {
    CheckDosResult(DosChangeDirectory(path));
}

// F7 and " Create ": asks for a name and makes that directory, then enters it.
static void CreateDirectoryCommand() {
    SetTextDialogArea(0, uint8_t(BrowserArea.Y1 + 4), 44, uint8_t(BrowserArea.Y1 + 8));
    SaveTextScreenArea();
    std::string name = TextInputBox(
        BoxColours, " Create Directory:", "Enter new directory name:|(ESC cancels)", "");
    RestoreTextScreenArea();
    TextDialogArea = BrowserArea;
    // An empty name and ESC both leave the list and the current directory alone.
    if (name.empty() || name[0] == char(27)) {
        return;
    }
    uint16_t result = DosMakeDirectory(name);
    if (result != DosOk) {
        ShowDiskError(result);
        return;
    }
    EnterDirectory(name);
    ReadDirectoryList();
}

// ENTER on an entry: up, into a subdirectory, or to a drive's root.
static void EnterSelectedEntry() {
    // A click on an empty row can leave the selection past the last entry, and ENTER must then do
    // nothing.
    if (SelectedEntry < 1 || SelectedEntry > EntryCount) {
        return;
    }
    std::string name = BrowserNameAt(SelectedEntry);
    if (SelectedEntry < FirstDrive) {
        EnterDirectory(name == "[..]" ? ".." : name);
        ReadDirectoryList();
        return;
    }
    // Unlike a listed subdirectory, a drive that cannot be entered does not end the program, so
    // the present directory is kept for the way back.
    std::string kept = DosCurrentDirectory();
    // The letter is the third character of the entry: "[-D-]" gives "D:\".
    uint16_t result = DosChangeDirectory(name.substr(2, 1) + ":\\");
    if (result == DosOk) {
        ReadDirectoryList();
        return;
    }
    ShowDiskError(result);
    // Going back can fail too, so the error is shown again until the kept directory is reachable.
    // The list still belongs to that directory and needs no rebuild.
    for (uint16_t back = DosChangeDirectory(kept); back != DosOk; back = DosChangeDirectory(kept)) {
        ShowDiskError(back);
    }
}

// The scroll buttons move TopEntry without the selection, so the highlighted entry may lie outside
// the visible rows.
static bool SelectionShown() {
    return SelectedEntry >= TopEntry && SelectedEntry <= TopEntry + BrowserListRows - 1;
}

// Moves the list box's rows down (by = 1) or up (by = -1) one, the row
// coming free left blank in the list's colours.
static void ShiftListRows(int by) {
    Rect box = ListBoxRect();
    // Hidden so that the pointer is not copied along with the cells.
    HideMouse();
    // The copy starts at the end the rows move towards, so each row is read before it is
    // overwritten. For rows 6 to 12 moving down, 12 takes 11, then 11 takes 10, until row 6 is
    // free.
    int first = by > 0 ? box.y2 : box.y1;
    int last = by > 0 ? box.y1 : box.y2;
    for (int y = first; y != last; y -= by) {
        for (int x = box.x1; x <= box.x2; x++) {
            uint8_t from = uint8_t(y - by);
            PutScreenChar(uint8_t(x), uint8_t(y), ScreenCharAt(uint8_t(x), from));
            PutScreenAttr(uint8_t(x), uint8_t(y),
                          uint8_t(ScreenBackgroundAt(uint8_t(x), from) << 4 |
                                  ScreenForegroundAt(uint8_t(x), from)));
        }
    }
    ShowMouse();
    Rect freed = box;
    freed.y1 = uint16_t(last);
    freed.y2 = uint16_t(last);
    PaintTextRect(freed, BrowserColours.TextFg, 0);
}

static void ScrollListUp() {
    if (TopEntry >= 2) {
        ShiftListRows(1);
        TopEntry--;
        DrawBrowserRow(TopEntry, 1);
    }
}

static void ScrollListDown() {
    if (TopEntry + BrowserListRows - 1 < EntryCount) {
        ShiftListRows(-1);
        // TopEntry still has its old value here: with 1, entry 8 is drawn on row 7, and the
        // increment then makes the numbers agree.
        DrawBrowserRow(TopEntry + BrowserListRows, BrowserListRows);
        TopEntry++;
    }
}

static void SelectionUp() {
    if (SelectedEntry < 2) {
        return;
    }
    if (!SelectionShown()) {
        // A selection scrolled out of view first jumps to the top visible row and moves on from
        // there. With entry 2 selected and TopEntry 5, it becomes 5, then 4, and the list scrolls
        // to show 4.
        SelectedEntry = TopEntry;
    } else {
        int was = SelectedEntry;
        // Zero matches no entry, so the old row is redrawn without its highlight before the number
        // is put back.
        SelectedEntry = 0;
        DrawBrowserRow(was, was - TopEntry + 1);
        SelectedEntry = was;
    }
    if (SelectedEntry > TopEntry) {
        SelectedEntry--;
        DrawBrowserRow(SelectedEntry, SelectedEntry - TopEntry + 1);
    } else if (TopEntry >= 2) {
        // Changed before scrolling, so that the row ScrollListUp draws comes out highlighted.
        SelectedEntry--;
        ScrollListUp();
    } else {
        // The top of the list: the selection stays on entry 1, highlighted.
        DrawBrowserRow(SelectedEntry, 1);
    }
}

static void SelectionDown() {
    if (SelectedEntry >= EntryCount) {
        return;
    }
    int lastRow = TopEntry + BrowserListRows - 1;
    if (!SelectionShown()) {
        SelectedEntry = lastRow;
    } else {
        int was = SelectedEntry;
        SelectedEntry = 0;
        DrawBrowserRow(was, was - TopEntry + 1);
        SelectedEntry = was;
    }
    if (SelectedEntry < lastRow) {
        SelectedEntry++;
        DrawBrowserRow(SelectedEntry, SelectedEntry - TopEntry + 1);
    } else if (lastRow < EntryCount) {
        SelectedEntry++;
        ScrollListDown();
    } else {
        // Reached only when the jump above landed on the last entry; a visible selection there has
        // already returned at the top.
        DrawBrowserRow(SelectedEntry, BrowserListRows);
    }
}

static void PageUp() {
    if (SelectedEntry >= 2) {
        // View and selection are clamped separately: from TopEntry 4 and selection 9 they go to 1
        // and 2.
        TopEntry = TopEntry - BrowserListRows < 1 ? 1 : TopEntry - BrowserListRows;
        SelectedEntry = SelectedEntry - BrowserListRows < 1 ? 1 : SelectedEntry - BrowserListRows;
        RedrawBrowserList();
    }
}

static void PageDown() {
    if (SelectedEntry < EntryCount) {
        TopEntry += BrowserListRows;
        SelectedEntry += BrowserListRows;
        if (SelectedEntry > EntryCount) {
            SelectedEntry = EntryCount;
        }
        // Keeps the last page full. With ten entries, TopEntry 1 and selection 2 become 8 and 9,
        // and TopEntry is pulled back to 4 to show entries 4 to 10.
        if (TopEntry + BrowserListRows - 1 > EntryCount) {
            TopEntry = EntryCount - BrowserListRows + 1 < 1 ? 1 : EntryCount - BrowserListRows + 1;
        }
        RedrawBrowserList();
    }
}

// The browser's frame, labels, list box, scroll bar and buttons.
static void DrawBrowserLayout() {
    const TextCellArea& a = BrowserArea;
    const TextDialogColours& c = BrowserColours;
    HideMouse();
    WriteBrowserText("Dir:", a.X1 + 4, a.Y1 + 2, c.TextFg, c.BoxBg);
    PaintTextRect(DirectoryLineRect(), c.TextFg, 0);
    PaintTextRect(ListBoxRect(), c.TextFg, 0);
    WriteBrowserText("Up", a.X1 + 20, a.Y1 + 5, c.SelectedFg, c.SelectedBg);
    WriteBrowserText("Dn", a.X1 + 20, a.Y1 + 11, c.SelectedFg, c.SelectedBg);
    // The bar between the two buttons is only drawn; a click on it gives no command.
    for (int row = a.Y1 + 6; row <= a.Y1 + 10; row++) {
        WriteBrowserText(std::string(2, char(177)), a.X1 + 20, row, c.SelectedBg, c.BoxBg);
    }
    const struct {
        int row;
        const char* label;
        const char* hint;
    } buttons[] = {{CreateButtonRow, " Create ", "F7"},
                   {CancelButtonRow, " Cancel ", "Esc"},
                   {OkButtonRow, "   OK   ", "Ins"}};
    for (const auto& button : buttons) {
        PaintTextRect(BrowserButtonRect(button.row), c.SelectedFg, c.SelectedBg);
        WriteBrowserText(button.label, a.X1 + 25, a.Y1 + button.row, c.SelectedFg, c.SelectedBg);
        WriteBrowserText(button.hint, a.X1 + 34, a.Y1 + button.row, 14, c.BoxBg);
    }
    ShowMouse();
}

// A path typed on the directory line. True when the browser ends with it.
static bool TypeDirectoryPath(std::string& result) {
    Rect line = DirectoryLineRect();
    PaintTextRect(line, BrowserColours.TextFg, 0);
    SetConsoleTextColour(BrowserColours.TextFg);
    SetConsoleBackground(0);
    PushCursorShape();
    SetCursorShape(6, 7);
    std::string typed = EditTextField(line.x1, line.x2, line.y1, "");
    PopCursorShape();
    if (!typed.empty() && typed[0] == char(27)) {
        // ESC leaves the line as it was.
        ShowCurrentDirectory();
        return false;
    }
    // DirectoryExists accepts the empty path, so confirming an empty line ends the browser with an
    // empty result and the current directory unchanged.
    if (DirectoryExists(typed)) {
        result = typed;
        if (!typed.empty()) {
            EnterDirectory(typed);
        }
        return true;
    }
    ShowCurrentDirectory();
    ShowDiskError(3);
    return false;
}

// A left click turned into a command ("" for none); may end the browser.
static std::string BrowserClick(bool& done, std::string& result) {
    uint16_t x = 0;
    uint16_t y = 0;
    MousePosition(x, y);
    ScreenPoint point = {x, y};
    const TextDialogColours& c = BrowserColours;
    if (PointInRect(point, UpButtonRect()) || PointInRect(point, DownButtonRect())) {
        // The "s" commands scroll the view only, while "UP" and "DOWN" move the selection.
        std::string command = PointInRect(point, UpButtonRect()) ? "sUP" : "sDOWN";
        DelayMs(50);
        // If the left button is still down after the pause, the click is queued again, so holding
        // it keeps scrolling at no more than about twenty rows a second.
        if (MouseButtons() & 1) {
            PushBackEvent("MLeft");
        }
        return command;
    }
    if (PointInRect(point, BrowserButtonRect(CancelButtonRow))) {
        FlashTextRect(BrowserButtonRect(CancelButtonRow), c.SelectedFg, c.SelectedBg);
        return "ESC";
    }
    if (PointInRect(point, BrowserButtonRect(OkButtonRow))) {
        FlashTextRect(BrowserButtonRect(OkButtonRow), c.SelectedFg, c.SelectedBg);
        // OK finishes here, and the empty command it returns matches no branch in the event loop.
        done = true;
        result = DosCurrentDirectory();
        return "";
    }
    if (PointInRect(point, DirectoryLineRect())) {
        done = TypeDirectoryPath(result);
        return "";
    }
    if (PointInRect(point, BrowserButtonRect(CreateButtonRow))) {
        FlashTextRect(BrowserButtonRect(CreateButtonRow), c.SelectedFg, c.SelectedBg);
        return "F7";
    }
    Rect box = ListBoxRect();
    if (PointInRect(point, box)) {
        int r = y - box.y1 + 1;
        int was = SelectedEntry;
        SelectedEntry = TopEntry + r - 1;
        // The old highlight is removed only if its row is visible; otherwise the drawing would
        // land outside the box.
        if (was >= TopEntry && was <= TopEntry + BrowserListRows - 1) {
            DrawBrowserRow(was, was - TopEntry + 1);
        }
        DrawBrowserRow(SelectedEntry, r);
        // Waits for the release before ENTER can put a new list under the pointer. One click
        // therefore both selects and enters.
        WaitButtonsReleased();
        return SelectedEntry <= EntryCount ? "ENTER" : "";
    }
    return "";
}

std::string BrowseDirectory(TextDialogColours colours, TextDialogColours secondColours,
                            const std::string& title) {
    // Kept because the error and input boxes change TextDialogArea while the browser runs.
    BrowserArea = TextDialogArea;
    BrowserColours = colours;
    BoxColours = secondColours;
    SetConsoleTextColour(colours.TextFg);
    SetConsoleBackground(0);
    HideMouse();
    SwapTextMouseColour(colours.BoxBg);
    DrawTextDialog(colours, title, "");
    DrawBrowserLayout();
    ReadDirectoryList();
    ShowMouse();

    std::string result;
    bool done = false;
    while (!done) {
        std::string command = NextEvent();
        if (command == "MLeft") {
            command = BrowserClick(done, result);
        }
        if (command == "ESC") {
            done = true;
            // Only the cancel mark is returned; directories entered before it stay entered, as
            // nothing here goes back to the starting one.
            result = std::string(1, char(27));
        } else if (command == "INSERT") {
            done = true;
            result = DosCurrentDirectory();
        } else if (command == "F7") {
            CreateDirectoryCommand();
        } else if (command == "ENTER") {
            EnterSelectedEntry();
        } else if (command == "UP") {
            SelectionUp();
        } else if (command == "DOWN") {
            SelectionDown();
        } else if (command == "sUP") {
            ScrollListUp();
        } else if (command == "sDOWN") {
            ScrollListDown();
        } else if (command == "PAGEUP") {
            PageUp();
        } else if (command == "PAGEDOWN") {
            PageDown();
        } else if (command == "HOME" && SelectedEntry >= 2) {
            SelectedEntry = 1;
            TopEntry = 1;
            RedrawBrowserList();
        } else if (command == "END" && SelectedEntry < EntryCount) {
            SelectedEntry = EntryCount;
            // Puts the last entry on the bottom row: ten entries give 4, seven or fewer give 1.
            TopEntry = EntryCount <= BrowserListRows - 1 ? 1 : EntryCount - BrowserListRows + 1;
            RedrawBrowserList();
        }
    }
    FreeBrowserNames();
    RestoreTextMouseColour();
    return result;
}
