/*
 * Shows the help on a text screen and runs it until the user leaves: ShowHelp draws the frame,
 * opens a topic, handles events in RunHelpLoop and cleans up. The help file unit loads sections
 * and keeps the history; this code lays out the markup, draws 22 rows and notes where links stand
 * on them. LayOutHelpLine is the common step for drawing, searching and printing, so a position in
 * its result means the same column everywhere. LinkAreas describes the rows now on screen and has
 * to be cleared, scrolled and refilled together with them. Boxes save the screen under them and
 * are restored in reverse order.
 */
#include "ui/help_viewer.h"

#include "platform/console.h"
#include "platform/sound_unit.h"
#include "platform/video.h"
#include "ui/help_file.h"
#include "ui/input_events.h"
#include "ui/picture_screen.h"
#include "ui/text_dialogs.h"
#include "ui/text_screen.h"

#include <algorithm>
#include <vector>

// DrawHelpScreen fills and draws the buttons. Enabled decides both the label's colour and whether
// a click counts.
HelpButton HelpBackButton;
HelpButton HelpForwardButton;
HelpButton HelpIndexButton;
HelpButton HelpSearchButton;
HelpButton HelpPrintButton;
HelpButton HelpOnHelpButton;
HelpButton HelpDoneButton;

// The two halves split the 22 page rows evenly, 11 each; a right click in them scrolls up or down.
const Rect HelpUpperHalf = {1, 3, 80, 13, 0};
const Rect HelpLowerHalf = {1, 14, 80, 24, 0};

// Scrolling can free a slot in the middle, so the used slots need not be the first LinkAreaCount
// ones. Loops go over the whole array and test Used.
LinkArea LinkAreas[MaxLinkAreas];
int LinkAreaCount = 0;

// Set when the user stops after a printer error. From then on PrintText sends nothing more, until
// PrintHelp clears it for the next job.
bool PrintAbort = false;

// The two strings are parallel, 14 characters each: the character at a position here is printed as
// the one at the same position in BoxReplacements. Change them together.
const std::string BoxCharacters = "\xFE\xF9\xBF\xC0\xD9\xDA\xB3\xC4\xC1\xC2\xC3\xB4\xBA\xCD";
const std::string BoxReplacements = "o.++++|-',><H=";

constexpr int PageFirstRow = 3;
constexpr int PageLastRow = 24;
// Has to equal PageLastRow - PageFirstRow + 1, here 24 - 3 + 1 = 22, as scrolling and the
// percentage are reckoned with it.
constexpr int PageLines = 22;
constexpr int PageFirstColumn = 2;
constexpr int PageLastColumn = 79;
constexpr int ButtonRow = 25;
constexpr int PercentColumn = 65;
constexpr size_t MaxLinkTarget = 40;
constexpr size_t MaxIndexTitle = 40;
constexpr size_t MaxIndexHeadLine = 50;
constexpr int IndexRows = 10;
constexpr uint16_t RepeatDelayMs = 40;

// Colours of the page and the bars.
constexpr uint8_t White = 15;
constexpr uint8_t Yellow = 14;
constexpr uint8_t LightGreen = 10;
constexpr uint8_t Brown = 6;
constexpr uint8_t Blue = 1;
constexpr uint8_t Black = 0;
constexpr uint8_t LightCyan = 11;
constexpr uint8_t Cyan = 3;

// The cursor shape the viewer found, shown again when it closes.
static uint8_t CallerCursorStart = 6;
static uint8_t CallerCursorEnd = 7;

// One cell of a section line as the page shows it.
struct HelpLineCell {
    char Character; // help_viewer: what the cell shows
    uint8_t Colour; // help_viewer: foreground 0-15 on black
    int Link;       // help_viewer: index into the line's link targets; -1 outside links
};

// The next tab stop after column x: 7, 12, 17, ... as the page starts at column 2.
static int NextTabStop(int x) {
    // Whole division finds the tab group: x = 2 to 6 gives 7, and x = 7 already gives 12, so a tab
    // fills at least one cell. x must not be below 2.
    return ((x - PageFirstColumn) / 5) * 5 + 7;
}

// Walks a section line's markup into cells from column 2, collecting the
// link targets. Printing keeps the "_" marks as characters (keep_underscores).
static std::vector<HelpLineCell>
LayOutHelpLine(const std::string& text, std::vector<std::string>& targets, bool keep_underscores) {
    // Cell i belongs to screen column 2 + i. Nothing is cut at the page edge here; DrawHelpLine
    // does that. For "_a_<x|y>" the result is a yellow "a" and a light green "y" with link 0, and
    // targets holds "x".
    std::vector<HelpLineCell> cells;
    auto put = [&cells](char c, uint8_t colour, int link) {
        cells.push_back(HelpLineCell{c, colour, link});
    };
    auto put_tab = [&cells, &put](uint8_t colour) {
        // The column comes from the cells made so far, not from the raw text, so marks that are
        // not shown don't shift tab stops. After three cells x is 5 and two blanks lead to column
        // 7.
        int x = PageFirstColumn + int(cells.size());
        int stop = NextTabStop(x);
        for (; x < stop; x++) {
            put(' ', colour, -1);
        }
    };
    // A run up to the closing mark: escapes and tabs inside it.
    auto put_run = [&](size_t& i, char close, uint8_t colour) {
        // An escaped closing mark is shown and doesn't end the run. Without a closing mark the run
        // goes on to the end of the line, and a lone backslash there is dropped.
        while (i < text.size() && text[i] != close) {
            if (text[i] == '\\' && i + 1 < text.size()) {
                i++;
                put(text[i], colour, -1);
            } else if (text[i] == '\t') {
                put_tab(colour);
            } else if (text[i] != '\\') {
                put(text[i], colour, -1);
            }
            i++;
        }
        i++; // the closing mark is not shown
    };
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\t') {
            put_tab(White);
            i++;
        } else if (c == '<') {
            size_t bar = text.find('|', i + 1);
            // With no "|" the rest of the line becomes the target and nothing is shown; with no
            // ">" the link text runs to the end of the line. Both cases move i past the end, which
            // stops the loop.
            if (bar == std::string::npos) {
                bar = text.size();
            }
            size_t close = bar < text.size() ? text.find('>', bar + 1) : std::string::npos;
            if (close == std::string::npos) {
                close = text.size();
            }
            int link = int(targets.size());
            // The target is stored even when the link has no text, so that link numbers and
            // positions in targets stay equal. "<intro|See there>" stores "intro" and shows "See
            // there".
            targets.push_back(text.substr(i + 1, bar - i - 1));
            // Link text is copied as it stands: tabs, escapes and colour marks have no effect
            // inside it.
            for (size_t k = bar + 1; k < close; k++) {
                put(text[k], LightGreen, link);
            }
            i = close + 1;
        } else if (c == '@') {
            uint8_t colour = White;
            if (i + 1 < text.size()) {
                // The character after "@" is a colour as one upper-case hex digit: "@Ehello@"
                // shows "hello" in colour 14. Another character gives white, but is skipped all
                // the same.
                size_t digit = std::string("0123456789ABCDEF").find(text[i + 1]);
                colour = digit == std::string::npos ? White : uint8_t(digit);
            }
            i += 2;
            put_run(i, '@', colour);
        } else if (c == '\\') {
            // The escaped character is shown plainly, so "\<" puts a "<" on the page without
            // starting a link. A backslash at the end of the line shows nothing.
            if (i + 1 < text.size()) {
                put(text[i + 1], White, -1);
            }
            i += 2;
        } else if (c == '_' && !keep_underscores) {
            i++;
            put_run(i, '_', Yellow);
        } else {
            put(c, White, -1);
            i++;
        }
    }
    return cells;
}

// Changes colours only and leaves the characters standing; both corners of the rectangle are
// included. Callers hide the mouse around it.
static void SetCellAttributes(const Rect& bounds, uint8_t attribute) {
    for (uint16_t y = bounds.y1; y <= bounds.y2; y++) {
        for (uint16_t x = bounds.x1; x <= bounds.x2; x++) {
            PutScreenAttr(uint8_t(x), uint8_t(y), attribute);
        }
    }
}

static void WriteBlankRow(int row, uint8_t foreground, uint8_t background) {
    WriteColouredText(std::string(TextColumns, ' '), 1, uint8_t(row), foreground, background);
}

// The line with 1-based number n of the loaded section; nullptr past the last.
static HelpLine* SectionLineAt(int32_t n) {
    // Walks from the head on each call, as the list has no index. A number below 1 gives the first
    // line.
    HelpLine* line = HelpLinesHead;
    for (int32_t i = 1; i < n && line != nullptr; i++) {
        line = line->Next;
    }
    return line;
}

// Sets the number and the pointer together, to an absolute line; MoveHelpPageTop moves them
// relative to the present top.
static void SetPageTop(int32_t n) {
    HelpTopLine = n;
    HelpPageTop = SectionLineAt(n);
}

static void DrawHelpButton(const HelpButton& button) {
    uint8_t x = uint8_t(button.Bounds.x1);
    uint8_t y = uint8_t(button.Bounds.y1);
    HideMouse();
    WriteColouredText("[", x, y, White, Blue);
    WriteColouredText(button.Label, uint8_t(x + 1), y, button.Enabled ? Yellow : Brown, Blue);
    WriteColouredText("]", uint8_t(button.Bounds.x2), y, White, Blue);
    ShowMouse();
}

void MakeHelpButton(HelpButton& button, int column, int row, const std::string& label) {
    // The label is cut to 10 characters and the bounds include both brackets. "Index" at column 16
    // has its brackets at 16 and 22 and its text from 17 to 21.
    button.Label = label.substr(0, 10);
    MakeRect(button.Bounds, uint16_t(column), uint16_t(row),
             uint16_t(column + int(button.Label.size()) + 1), uint16_t(row));
    button.Enabled = true;
    DrawHelpButton(button);
}

void EnableHelpButton(HelpButton& button) {
    button.Enabled = true;
    DrawHelpButton(button);
}

void DisableHelpButton(HelpButton& button) {
    button.Enabled = false;
    DrawHelpButton(button);
}

// The back and forward buttons as the history has them.
static void SyncHistoryButtons() {
    if (HelpBackEnabled && !HelpBackButton.Enabled) {
        EnableHelpButton(HelpBackButton);
    } else if (!HelpBackEnabled && HelpBackButton.Enabled) {
        DisableHelpButton(HelpBackButton);
    }
    if (HelpForwardEnabled && !HelpForwardButton.Enabled) {
        EnableHelpButton(HelpForwardButton);
    } else if (!HelpForwardEnabled && HelpForwardButton.Enabled) {
        DisableHelpButton(HelpForwardButton);
    }
}

void PressHelpButton(const Rect& bounds) {
    Rect label;
    // The brackets are left out, so they keep their white while the label changes colour.
    MakeRect(label, uint16_t(bounds.x1 + 1), bounds.y1, uint16_t(bounds.x2 - 1), bounds.y2);
    HideMouse();
    SetCellAttributes(label, 0x16);
    ShowMouse();
    WaitButtonsReleased();
    HideMouse();
    // 0x1E is yellow on blue, the colours DrawHelpButton gives an enabled label, so the button
    // looks as before once the mouse button is up.
    SetCellAttributes(label, 0x1E);
    ShowMouse();
}

// More than a test: a hit shows the press and waits for the release before returning true, so the
// caller acts after the button is up.
bool HelpButtonHit(const HelpButton& button) {
    if (!button.Enabled || !MouseInRect(button.Bounds)) {
        return false;
    }
    PressHelpButton(button.Bounds);
    return true;
}

void ClearLinkAreas() {
    for (LinkArea& area : LinkAreas) {
        area.Used = false;
        area.Target = "";
    }
    LinkAreaCount = 0;
}

void AddLinkArea(const std::string& target, int x1, int y1, int x2, int y2) {
    // Takes the first free slot. When none is free the link stays visible on the page but gets no
    // area, so clicks on it find nothing.
    for (LinkArea& area : LinkAreas) {
        if (!area.Used) {
            area.Used = true;
            area.Target = target.substr(0, MaxLinkTarget);
            MakeRect(area.Bounds, uint16_t(x1), uint16_t(y1), uint16_t(x2), uint16_t(y2));
            LinkAreaCount++;
            return;
        }
    }
}

void ScrollLinkAreas(int rows) {
    for (LinkArea& area : LinkAreas) {
        if (!area.Used) {
            continue;
        }
        // An area lies on a single row, so one row number decides. A link on row 3 scrolled by -1
        // would reach row 2, the title bar, and gives up its slot.
        int row = int(area.Bounds.y1) + rows;
        if (row < PageFirstRow || row > PageLastRow) {
            area.Used = false;
            LinkAreaCount--;
        } else {
            area.Bounds.y1 = uint16_t(row);
            area.Bounds.y2 = uint16_t(row);
        }
    }
}

void DrawSectionTitle() {
    HideMouse();
    WriteBlankRow(2, LightCyan, Cyan);
    int column = (TextColumns - int(HelpSectionTitle.size())) / 2;
    // A title wider than the screen would give a column below 1, so it starts at column 1 instead.
    WriteColouredText(HelpSectionTitle, uint8_t(std::max(column, 1)), 2, LightCyan, Cyan);
    ShowMouse();
}

void ClearHelpPage() {
    HideMouse();
    std::string blanks(PageLastColumn - PageFirstColumn + 1, ' ');
    for (int row = PageFirstRow; row <= PageLastRow; row++) {
        WriteColouredText(blanks, PageFirstColumn, uint8_t(row), White, Black);
    }
    ShowMouse();
}

void DrawHelpLine(const std::string& text, int n) {
    // n is the page row, 1 to 22, which lands on screen rows 3 to 24.
    int row = n + 2;
    std::vector<std::string> targets;
    std::vector<HelpLineCell> cells = LayOutHelpLine(text, targets, false);
    // 0 means the link has no cell on the page yet. That works because page columns start at 2.
    std::vector<int> first(targets.size(), 0);
    std::vector<int> last(targets.size(), 0);
    HideMouse();
    for (size_t i = 0; i < cells.size(); i++) {
        int x = PageFirstColumn + int(i);
        // What lies beyond column 79 is neither drawn nor clickable; a link that crosses the edge
        // keeps an area for its visible part.
        if (x > PageLastColumn) {
            break;
        }
        PutScreenChar(uint8_t(x), uint8_t(row), uint8_t(cells[i].Character));
        PutScreenAttr(uint8_t(x), uint8_t(row), cells[i].Colour);
        int link = cells[i].Link;
        if (link >= 0) {
            // The first cell fixes the left edge and each later one moves the right edge: link
            // text in cells 3 to 6 gives columns 5 to 8.
            first[size_t(link)] = first[size_t(link)] == 0 ? x : first[size_t(link)];
            last[size_t(link)] = x;
        }
    }
    ShowMouse();
    // A link with no text on the page has nothing to click.
    for (size_t k = 0; k < targets.size(); k++) {
        if (first[k] != 0) {
            AddLinkArea(targets[k], first[k], row, last[k], row);
        }
    }
}

void DrawHelpPage() {
    HelpDrawCursor = HelpPageTop;
    ClearHelpPage();
    // The old areas must go before the lines are drawn, because DrawHelpLine adds the new ones.
    // Otherwise clicks would still reach links of the previous page.
    ClearLinkAreas();
    for (int i = 1; i <= PageLines && HelpDrawCursor != nullptr; i++) {
        DrawHelpLine(NextHelpLine(), i);
    }
}

void DrawScrollPercent() {
    int percent = 100;
    if (HelpLineCount > 0) {
        double reach = double(HelpTopLine + PageLines - 1) / double(HelpLineCount) * 100.0;
        percent = int(std::min(100.0, reach));
    }
    HideMouse();
    // The blanks after "%" wipe what is left of a longer number, as when 100% becomes 50%.
    WriteColouredText(IntToText(percent) + "%  ", PercentColumn, ButtonRow, White, Blue);
    ShowMouse();
}

void ShowHelpPage() {
    HideMouse();
    DrawSectionTitle();
    DrawScrollPercent();
    DrawHelpPage();
    SyncHistoryButtons();
    ShowMouse();
}

// Moves the page rows by one row up (-1) or down (+1), blanking the row
// that comes free; the link areas move with them.
static void ScrollPageRows(int rows) {
    HideMouse();
    // Scrolling up copies rows 4 to 24 from the top, scrolling down copies rows 23 to 3 from the
    // bottom. Each row is thus read before another is written over it.
    int from = rows < 0 ? PageFirstRow + 1 : PageLastRow - 1;
    int step = rows < 0 ? 1 : -1;
    for (int row = from; row >= PageFirstRow && row <= PageLastRow; row += step) {
        for (int x = PageFirstColumn; x <= PageLastColumn; x++) {
            // Screen rows and columns count from 1 and TextCells from 0, hence the subtractions.
            int source = (row - 1) * TextColumns + x - 1;
            TextCells[source + rows * TextColumns] = TextCells[source];
        }
    }
    int freed = rows < 0 ? PageLastRow : PageFirstRow;
    WriteColouredText(std::string(PageLastColumn - PageFirstColumn + 1, ' '), PageFirstColumn,
                      uint8_t(freed), White, Black);
    MarkVideoChanged();
    // The areas move before the caller draws the freed row. If that line were drawn first, its own
    // links would be shifted along with the old ones.
    ScrollLinkAreas(rows);
    ShowMouse();
}

void HelpLineDown() {
    // The last useful top line is the count less 21: a section of 30 lines stops at 9, which shows
    // 9 to 30. With 22 lines or fewer the limit is 1 or less, so the page doesn't scroll.
    if (HelpTopLine >= HelpLineCount - (PageLines - 1)) {
        Click();
        return;
    }
    SetPageTop(HelpTopLine + 1);
    DrawScrollPercent();
    ScrollPageRows(-1);
    // Rows already on screen were copied, so just the line that came into view is laid out: top
    // line plus 21, on page row 22.
    HelpLine* last = SectionLineAt(HelpTopLine + PageLines - 1);
    if (last != nullptr) {
        DrawHelpLine(last->Text, PageLines);
    }
}

void HelpLineUp() {
    if (HelpTopLine < 2) {
        Click();
        return;
    }
    SetPageTop(HelpTopLine - 1);
    DrawScrollPercent();
    ScrollPageRows(1);
    if (HelpPageTop != nullptr) {
        DrawHelpLine(HelpPageTop->Text, 1);
    }
}

// A new page top, drawn with the percent.
static void MovePageTo(int32_t n) {
    SetPageTop(n);
    DrawScrollPercent();
    DrawHelpPage();
}

void HelpPageUp() {
    if (HelpTopLine < 2) {
        Click();
        return;
    }
    MovePageTo(std::max(1, HelpTopLine - PageLines));
}

void HelpPageDown() {
    if (HelpTopLine + PageLines >= HelpLineCount) {
        Click();
        return;
    }
    MovePageTo(HelpTopLine + PageLines);
}

void HelpHome() {
    if (HelpTopLine < 2) {
        Click();
        return;
    }
    MovePageTo(1);
}

void HelpEnd() {
    if (HelpTopLine >= HelpLineCount - (PageLines - 1)) {
        Click();
        return;
    }
    MovePageTo(HelpLineCount - (PageLines - 1));
}

// Follows a link or an index entry; the page is drawn when it changed.
static void GoToHelpTarget(const std::string& target) {
    if (FollowHelpLink(target)) {
        ShowHelpPage();
    }
}

bool ClickLinkArea() {
    uint16_t x = 0;
    uint16_t y = 0;
    MousePosition(x, y);
    for (const LinkArea& area : LinkAreas) {
        if (!area.Used || !PointInRect(ScreenPoint{x, y}, area.Bounds)) {
            continue;
        }
        // Copied, because following the link can redraw the page, and that clears and refills
        // LinkAreas.
        std::string target = area.Target;
        Rect bounds = area.Bounds;
        HideMouse();
        SetCellAttributes(bounds, 0x07);
        ShowMouse();
        WaitButtonsReleased();
        HideMouse();
        // 0x0A is light green on black, the normal look of a link. It is put back before the jump
        // because a link that fails leaves this page on screen.
        SetCellAttributes(bounds, 0x0A);
        ShowMouse();
        GoToHelpTarget(target);
        // The click counts as used even when the link failed, so the caller doesn't go on to test
        // the buttons.
        return true;
    }
    return false;
}

// Opens a box of the viewer: the area (width centred across, rows y1 to y2), saved.
static void OpenHelpBox(uint8_t width, uint8_t y1, uint8_t y2) {
    SetTextDialogArea(0, y1, width, y2);
    SaveTextScreenArea();
}

// A message box of the viewer in its own saved area; the chosen button.
static uint8_t AskInHelpBox(uint8_t width, uint8_t y1, uint8_t y2, TextDialogColours colours,
                            const std::string& title, const std::string& text,
                            const std::string& buttons) {
    OpenHelpBox(width, y1, y2);
    uint8_t choice = TextMessageBox(colours, title, text, buttons);
    RestoreTextScreenArea();
    return choice;
}

bool AskQuitHelp() {
    return AskInHelpBox(30, 10, 13, AlertBoxColours, " Exit ", "Really quit help?", " Yes | No ") ==
           1;
}

// While the right button alone stays held after a step, the step comes again.
static void RepeatWhileRightHeld() {
    DelayMs(RepeatDelayMs);
    if (MouseButtons() == 2) {
        // The step is repeated through the event queue and not in a loop here, so the caller tests
        // the pointer again each time. Dragging into the other half turns the direction round.
        PushBackEvent("MRight");
    }
}

static std::string PadText(const std::string& text, size_t width) {
    // The result has exactly the given width, so a short title drawn over a long one leaves
    // nothing of it behind.
    std::string padded = text.substr(0, width);
    padded.resize(width, ' ');
    return padded;
}

// The title of a head line: between the first "|" and the "}" after it.
static std::string HeadTitle(const std::string& line) {
    size_t bar = line.find('|');
    if (bar == std::string::npos) {
        return "";
    }
    size_t close = line.find('}', bar + 1);
    return line.substr(bar + 1, close == std::string::npos ? std::string::npos : close - bar - 1);
}

// Reads every head line of the file, sorted by title in character-code order.
static void BuildLinkIndex(std::vector<LinkIndexEntry>& entries) {
    // Works on the file lines and leaves the loaded section alone. Anchors have the same form as
    // section heads, so they appear in the index too.
    RewindHelpFile();
    std::string line;
    while (ReadHelpFileLine(line)) {
        if (!line.empty() && line[0] == '{') {
            entries.push_back({HeadTitle(line).substr(0, MaxIndexTitle),
                               line.substr(0, MaxIndexHeadLine), uint16_t(HelpFileLineNumber())});
        }
    }
    // Neighbours swapped until in order: titles that compare equal keep the file's order.
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (size_t i = 0; i + 1 < entries.size(); i++) {
            // The strict comparison also ends the loop: if equal titles were swapped as well, the
            // pass would report a swap each time and never finish.
            if (entries[i + 1].Title < entries[i].Title) {
                std::swap(entries[i], entries[i + 1]);
                swapped = true;
            }
        }
    }
}

static void DrawIndexRows(const std::vector<LinkIndexEntry>& list, size_t first) {
    HideMouse();
    for (size_t r = 0; r < IndexRows && first + r < list.size(); r++) {
        WriteTextDialogLine(SearchBoxColours, PadText(list[first + r].Title, MaxIndexTitle),
                            uint8_t(r + 1));
    }
    ShowMouse();
}

// Runs the index box; the picked entry's position in the list, or -1.
static int RunLinkIndexBox(const std::vector<LinkIndexEntry>& list) {
    OpenHelpBox(50, 6, 17);
    // The box's corners are copied here and used for the mouse areas below.
    const TextCellArea box = TextDialogArea;
    std::string body;
    for (size_t r = 0; r < IndexRows && r < list.size(); r++) {
        body += (r > 0 ? "|" : "") + PadText(list[r].Title, MaxIndexTitle);
    }
    DrawTextDialog(SearchBoxColours, " Link Index ", body);
    Rect upper;
    Rect lower;
    Rect whole;
    // The ten entries stand on the rows Y1 + 1 to Y1 + 10. Right clicks on the first five scroll
    // up, and below them down.
    MakeRect(upper, box.X1 + 1, box.Y1 + 1, box.X2 - 1, box.Y1 + 5);
    MakeRect(lower, box.X1 + 1, box.Y1 + 6, box.X2 - 1, box.Y2);
    MakeRect(whole, box.X1, box.Y1, box.X2, box.Y2);
    size_t first = 0;
    int picked = -1;
    bool done = false;
    while (!done) {
        InputEvent event = NextEvent();
        uint16_t x = 0;
        uint16_t y = 0;
        MousePosition(x, y);
        ScreenPoint point{x, y};
        bool in_list = PointInRect(point, upper) || PointInRect(point, lower);
        if (event == "MRight" && in_list) {
            // A right click is turned into the matching key name, so mouse and keyboard share the
            // scrolling code below.
            event = PointInRect(point, upper) ? "UP" : "DOWN";
            RepeatWhileRightHeld();
        }
        if (event == "UP") {
            if (first == 0) {
                Click();
            } else {
                first--;
                DrawIndexRows(list, first);
            }
        } else if (event == "DOWN") {
            // Scrolling stops when the last entry is on the bottom row. All ten rows therefore
            // stay filled after a step, and DrawIndexRows never has to blank one.
            if (first + IndexRows >= list.size()) {
                Click();
            } else {
                first++;
                DrawIndexRows(list, first);
            }
        } else if (event == "MLeft" && in_list) {
            // With Y1 at 6, a click on row 9 gives offset 3, the third visible entry, at first +
            // 2. A click below the last entry only makes the click sound.
            size_t offset = size_t(y - box.Y1);
            if (offset >= 1 && offset <= IndexRows && first + offset - 1 < list.size()) {
                picked = int(first + offset - 1);
                done = true;
            } else {
                Click();
            }
        } else if (event == "MLeft" && !PointInRect(point, whole)) {
            done = true;
        } else if (event == "ESC") {
            done = true;
        }
    }
    RestoreTextScreenArea();
    return picked;
}

void ShowLinkIndex() {
    OpenHelpBox(40, 9, 13);
    DrawTextDialog(InfoBoxColours, "", " |Building link index...");
    std::vector<LinkIndexEntry> entries;
    BuildLinkIndex(entries);
    // The notice goes before the index opens, so the index box saves the page itself and not the
    // notice.
    RestoreTextScreenArea();

    int picked = RunLinkIndexBox(entries);
    std::string target;
    if (picked >= 0) {
        const std::string& head = entries[size_t(picked)].HeadLine;
        size_t bar = head.find('|');
        // Cuts the name out of the head line: for "{intro|Welcome}" the bar is at 6, so 5
        // characters from position 1 give "intro". Without a bar the rest of the line is taken.
        target = head.substr(1, bar == std::string::npos ? std::string::npos : bar - 1);
    }
    if (picked >= 0) {
        GoToHelpTarget(target);
    }
}

std::string StripHelpMarkup(const std::string& line) {
    std::vector<std::string> targets;
    std::string text;
    // One character for each cell, so position i in the result is screen column i + 2. The search
    // highlight depends on this.
    for (const HelpLineCell& cell : LayOutHelpLine(line, targets, false)) {
        text += cell.Character;
    }
    return text;
}

int FindInLine(const std::string& text, const std::string& line) {
    if (text.empty()) {
        return 0;
    }
    std::string wanted = text;
    // Searches what the reader sees: marks and link targets don't match, while text that runs
    // across a mark does. Case is ignored. "CAT" in "_Big_ cat" is found at position 4 of "Big
    // cat" and returned as 5, which keeps 0 free for "not found".
    std::string stripped = StripHelpMarkup(line);
    size_t at = UpperCaseText(stripped).find(UpperCaseText(wanted));
    return at == std::string::npos ? 0 : int(at) + 1;
}

// Where the search reads on: the file line after the last find, and the
// section that line lies in.
struct HelpSearchPosition {
    // Kept between finds, so that a search going on inside a section still knows where it starts
    // and how many of its lines have passed.
    int32_t NextLine;     // help_viewer: 1-based file line the search reads next
    int32_t SectionStart; // help_viewer: file line the section's reading starts at
    int32_t SectionLine;  // help_viewer: section lines passed so far (anchors not counted)
    bool InSection;       // help_viewer: between a section's head line and its "#" line
};

// Reads on for the next line holding the text; its column, or 0 at the file's end.
static int FindNextHelpLine(const std::string& text, HelpSearchPosition& at) {
    SeekHelpFileLine(at.NextLine);
    std::string line;
    int column = 0;
    while (column == 0 && ReadHelpFileLine(line)) {
        bool head = !line.empty() && line[0] == '{';
        if (!line.empty() && line[0] == '#') {
            at.SectionStart = HelpFileLineNumber() + 1;
            at.SectionLine = 0;
            at.InSection = false;
        } else if (head && !at.InSection) {
            at.InSection = true;
            at.SectionLine = 0;
        } else if (!head && at.InSection) {
            at.SectionLine++;
            if (!line.empty()) {
                column = FindInLine(text, line);
            }
        }
    }
    // The search resumes on the line after the find, so a line that holds the text twice is
    // reported once.
    at.NextLine = HelpFileLineNumber() + 1;
    return column;
}

// The found text's cells on the first page row, white on light grey, with
// the cells under them kept so that the highlight can go again. A find
// past the page's last column is not highlighted: false.
static bool HighlightFoundText(int column, size_t length) {
    // Column 1 of the text is screen column 2. A find at column 5 with 3 characters covers columns
    // 6 to 8; a longer one is cut at 79.
    int x1 = column + 1;
    int x2 = std::min(PageLastColumn, column + int(length));
    if (x1 > PageLastColumn) {
        return false;
    }
    bool shadow = TextDialogShadow;
    // Off just while the area is set and saved, as the highlight has no shadow. It is put back at
    // once for the boxes that follow.
    TextDialogShadow = false;
    SetTextDialogArea(uint8_t(x1), PageFirstRow, uint8_t(std::max(x1, x2)), PageFirstRow);
    SaveTextScreenArea();
    TextDialogShadow = shadow;
    Rect cells;
    MakeRect(cells, uint16_t(x1), PageFirstRow, uint16_t(std::max(x1, x2)), PageFirstRow);
    HideMouse();
    SetCellAttributes(cells, 0x7F);
    ShowMouse();
    // True leaves one saved area behind, and the caller has to restore it exactly once.
    return true;
}

void SearchHelpText() {
    RewindHelpFile();
    if (HelpCurrentPlace != nullptr) {
        // Noted before the first find changes HelpTopLine, so that back returns to where the
        // reader started the search.
        HelpCurrentPlace->TopLine = HelpTopLine;
    }
    std::string offer;
    HelpSearchPosition at{1, 1, 0, false};
    bool highlighted = false;
    bool found_any = false;
    int32_t found_section = 1;
    while (true) {
        OpenHelpBox(35, 9, 13);
        std::string answer =
            TextInputBox(SearchBoxColours, " Search ", "Enter text to search for:", offer);
        RestoreTextScreenArea();
        // An empty answer, or one that begins with the escape character, ends the search and keeps
        // the page of the last find.
        if (answer.empty() || answer[0] == char(27)) {
            break;
        }
        int column = FindNextHelpLine(answer, at);
        if (column == 0) {
            AskInHelpBox(30, 10, 13, AlertBoxColours, " Search ", "Search text not found", " OK ");
            break;
        }
        // The old highlight goes before the new page is drawn; restored later, it would put cells
        // of the previous page over the new one.
        if (highlighted) {
            RestoreTextScreenArea();
        }
        SeekHelpFileLine(at.SectionStart);
        HelpSectionLine = at.SectionStart;
        FreeHelpLines();
        LoadHelpSection();
        // Puts the found line on the first page row, which is the row HighlightFoundText colours.
        SetPageTop(at.SectionLine);
        HideMouse();
        DrawSectionTitle();
        DrawScrollPercent();
        DrawHelpPage();
        ShowMouse();
        highlighted = HighlightFoundText(column, answer.size());
        found_any = true;
        found_section = at.SectionStart;
        // The last text is offered again, so confirming it finds the next place. A different text
        // also goes on from here and not from the file's start.
        offer = answer;
    }
    if (found_any) {
        if (highlighted) {
            RestoreTextScreenArea();
        }
        HelpSectionLine = found_section;
        // However many finds there were, the history gets one place, the last one. It takes its
        // section and top line from the current page.
        PushHelpHistory();
        SyncHistoryButtons();
    }
    SetConsoleTextColour(White);
    SetConsoleBackground(Black);
}

void PrintCharChecked(char c) {
    // The same character is sent again until the printer takes it or the user stops, so a retry
    // loses nothing.
    while (!PrintChar(uint8_t(c))) {
        ErrorBeep();
        uint8_t choice =
            AskInHelpBox(30, 10, 14, AlertBoxColours, " Printer Error ",
                         "An error occurred writing|to the printer!", " Retry | Stop ");
        if (choice != 1) {
            PrintAbort = true;
            return;
        }
    }
}

void PrintText(const std::string& text) {
    // The flag is tested before each character, so after a stop the rest of this text and of later
    // calls is skipped.
    for (size_t i = 0; i < text.size() && !PrintAbort; i++) {
        PrintCharChecked(text[i]);
    }
}

void PrintTextLine(const std::string& text) {
    PrintText(text + "\n\r");
}

void PrintSectionTitle(const std::string& title) {
    // The rules are two longer than the title, which is set in by one: "INTRO" gets 7 dashes.
    std::string rule(title.size() + 2, '-');
    PrintTextLine("");
    PrintTextLine(rule);
    PrintTextLine(" " + title);
    PrintTextLine(rule);
    PrintTextLine("");
}

std::string HelpLinePrintText(const std::string& line) {
    std::vector<std::string> targets;
    std::string text;
    // Underscores stay in as characters, since paper has no yellow to show them by. They count as
    // cells, so tab stops after them differ from those on screen.
    for (const HelpLineCell& cell : LayOutHelpLine(line, targets, true)) {
        size_t box = BoxCharacters.find(cell.Character);
        text += box == std::string::npos ? cell.Character : BoxReplacements[box];
    }
    return text;
}

void PrintHelpLine(const std::string& line) {
    PrintText(HelpLinePrintText(line));
    PrintTextLine("");
}

// After each printed line: ESC waiting asks whether to stop; true for Stop.
static bool PrintingStopped() {
    if (PrintAbort) {
        return true;
    }
    uint8_t ascii = 0;
    uint8_t scan = 0;
    // Looks whether a key is waiting before reading one, so printing doesn't halt for input. Keys
    // other than ESC are taken and dropped.
    if (!EnhancedKeyAvailable(ascii, scan)) {
        return false;
    }
    ReadBiosKey(ascii, scan);
    if (KeyName(ascii, scan) != "ESC") {
        return false;
    }
    // Button 2 is Stop. Another answer returns false and printing goes on with the next line.
    return AskInHelpBox(30, 10, 14, AlertBoxColours, " Print ", "Printing paused...|Stop printing?",
                        " Continue | Stop ") == 2;
}

static void PrintLoadedSection() {
    std::string title = HelpSectionTitle;
    PrintSectionTitle(UpperCaseText(title));
    // Prints from the loaded list, so the file is not read again.
    for (HelpLine* line = HelpLinesHead; line != nullptr; line = line->Next) {
        PrintHelpLine(line->Text);
        if (PrintingStopped()) {
            return;
        }
    }
}

static void PrintWholeHelpFile() {
    // Reads the file lines directly and leaves the loaded section as it is, so the page on screen
    // still matches its list afterwards.
    RewindHelpFile();
    bool in_section = false;
    std::string line;
    while (!PrintAbort && ReadHelpFileLine(line)) {
        bool head = !line.empty() && line[0] == '{';
        // Only the head that opens a section prints a title; heads inside it are anchors and are
        // passed over.
        if (head && !in_section) {
            std::string title = HeadTitle(line);
            PrintSectionTitle(UpperCaseText(title));
            in_section = true;
        } else if (!line.empty() && line[0] == '#') {
            // Two blank lines set sections apart. A "#" outside a section prints nothing.
            if (in_section) {
                PrintTextLine("");
                PrintTextLine("");
            }
            in_section = false;
        } else if (in_section && !head) {
            PrintHelpLine(line);
        }
        if (PrintingStopped()) {
            return;
        }
    }
}

void PrintHelp() {
    // Without this, a job after a stopped one would print nothing.
    PrintAbort = false;
    InitPrinter();
    uint8_t choice = AskInHelpBox(36, 8, 15, SearchBoxColours, " Print ",
                                  "NOTE: Some diagrams will not|print exactly as displayed.| "
                                  "|Print this section only|or entire help file?",
                                  " Section | File ");
    // Closing the question without choosing a button gives another number and prints nothing.
    if (choice != 1 && choice != 2) {
        return;
    }
    // Stays open during the whole job; the boxes for errors and pauses open over it and are
    // restored before it is.
    OpenHelpBox(30, 10, 13);
    DrawTextDialog(SearchBoxColours, " Print ", "Now printing...|Press ESC to stop.");
    if (choice == 1) {
        PrintLoadedSection();
    } else {
        PrintWholeHelpFile();
    }
    RestoreTextScreenArea();
}

// One box of help on help: shown until a key (dropped) or a mouse button (released).
static void ShowHelpOnHelpBox(uint8_t width, uint8_t y1, uint8_t y2, const std::string& body) {
    OpenHelpBox(width, y1, y2);
    DrawTextDialog(InfoBoxColours, " Help ", body);
    while (true) {
        InputEvent event = NextEvent();
        if (event == "MLeft" || event == "MRight" || event == "MBoth") {
            WaitButtonsReleased();
            break;
        }
        // Idle, mouse movement and shift key events don't close the box. Any other event does.
        if (event != "MNone" && event != "MMove" && event != "KeyFlags") {
            break;
        }
    }
    RestoreTextScreenArea();
}

void ShowHelpOnHelp() {
    // The three boxes follow one another; each is restored before the next opens.
    ShowHelpOnHelpBox(59, 7, 15,
                      PadText("LINKS:", 50) + "|   The information is divided into sections. Most"
                                              "|sections will contain one or more links to other "
                                              "|related sections in the file.                    "
                                              "|   The linked areas are shown in green.          "
                                              "|   Click the left mouse button on linked text to "
                                              "|jump to the related area.                        ");
    ShowHelpOnHelpBox(53, 7, 18,
                      "MOVEMENT:                                 "
                      "|   Click the right mouse button in the top"
                      "|half of the screen to move up, and in the "
                      "|lower half to move down.                  "
                      "|\x18           Move up one line   "
                      "|\x19           Move down one line "
                      "|PageUp      Move up one page   "
                      "|PageDown    Move down one page "
                      "|Home        Move to top of file"
                      "|End         Move to end of file");
    ShowHelpOnHelpBox(48, 8, 16,
                      "COMMANDS:                              "
                      "|\x1B           Previous link       "
                      "|\x1A           Next link           "
                      "|F1          This help screen   "
                      "|F5          Link index         "
                      "|F7          Search for text    "
                      "|Esc         Quit help          ");
}

void DrawHelpScreen() {
    // Read before the cursor is hidden, because CloseHelp puts this shape back.
    GetCursorShape(CallerCursorStart, CallerCursorEnd);
    HideTextCursor();
    EnableBrightBackgrounds();
    HideMouse();
    SetConsoleWindow(1, 1, TextColumns, TextRows);
    SetConsoleTextColour(White);
    SetConsoleBackground(Black);
    ConsoleClearScreen();
    WriteBlankRow(1, White, Blue);
    WriteColouredText(HelpTitle, 2, 1, White, Blue);
    WriteBlankRow(ButtonRow, White, Blue);
    // Column and label length fix each button's width: back takes 2 to 6, forward 8 to 12, Help 45
    // to 50 and Done 74 to 79. The percentage stands in the gap at column 65, so new or longer
    // labels must leave room for it.
    MakeHelpButton(HelpBackButton, 2, ButtonRow, "\x11\xCD\xCD");
    MakeHelpButton(HelpForwardButton, 8, ButtonRow, "\xCD\xCD\x10");
    MakeHelpButton(HelpIndexButton, 16, ButtonRow, "Index");
    MakeHelpButton(HelpSearchButton, 24, ButtonRow, "Search");
    MakeHelpButton(HelpPrintButton, 36, ButtonRow, "Print");
    MakeHelpButton(HelpOnHelpButton, 45, ButtonRow, "Help");
    MakeHelpButton(HelpDoneButton, 74, ButtonRow, "Done");
    // Making a button enables it, but there is no history yet. SyncHistoryButtons compares with
    // Enabled, so the flags must match what is drawn from the start.
    DisableHelpButton(HelpBackButton);
    DisableHelpButton(HelpForwardButton);
    ShowMouse();
}

void InitHelpScreen(const std::string& topic) {
    // Set before the topic is opened, since OpenHelpAt may already show an error box in this
    // style.
    TextDialogAnimate = false;
    TextDialogShadow = true;
    TextDialogFrame = std::string(7, '\xDB') + "\xDF\xDF\xDC" + std::string(5, '\xDB');
    TextDialogTitleRow = 0;
    TextDialogTextRow = 1;
    TextDialogRuleInset = 1;
    TextDialogFrameInsetX = 0;
    TextDialogFrameInsetY = 0;
    TextDialogButtonRow = 1;
    TextFieldRow = 1;
    DrawHelpScreen();
    // A history left by an earlier run is freed before the new one starts.
    FreeHelpHistory();
    // Loads a section in each case, an empty one if the file is missing, so the page can be drawn
    // without testing the result.
    OpenHelpAt(topic);
    ShowHelpPage();
}

// A history step: the page is drawn when it changed.
static void ShowHistoryStep(bool changed) {
    if (changed) {
        ShowHelpPage();
    }
    SyncHistoryButtons();
}

// A left click on the page or the button bar; true when it leaves the viewer.
static bool HelpLeftClick() {
    if (ClickLinkArea()) {
        return false;
    }
    // Done leaves at once, while ESC and F10 ask first.
    if (HelpButtonHit(HelpDoneButton)) {
        return true;
    }
    // The chain stops at the first button hit, so one click runs one command. A click elsewhere
    // does nothing.
    if (HelpButtonHit(HelpIndexButton)) {
        ShowLinkIndex();
    } else if (HelpButtonHit(HelpSearchButton)) {
        SearchHelpText();
    } else if (HelpButtonHit(HelpOnHelpButton)) {
        ShowHelpOnHelp();
    } else if (HelpButtonHit(HelpPrintButton)) {
        PrintHelp();
    } else if (HelpButtonHit(HelpBackButton)) {
        ShowHistoryStep(HelpBack());
    } else if (HelpButtonHit(HelpForwardButton)) {
        ShowHistoryStep(HelpForward());
    }
    return false;
}

void RunHelpLoop() {
    bool leave = false;
    while (!leave) {
        InputEvent event = NextEvent();
        if (event == "MLeft") {
            leave = HelpLeftClick();
        } else if (event == "MRight") {
            if (MouseInRect(HelpUpperHalf)) {
                HelpLineUp();
            } else if (MouseInRect(HelpLowerHalf)) {
                HelpLineDown();
            }
            // Runs after the step, so holding the button scrolls line by line with a short pause
            // between steps.
            RepeatWhileRightHeld();
        } else if (event == "ESC" || event == "F10") {
            leave = AskQuitHelp();
        } else if (event == "ALT-X") {
            leave = true;
        } else if (event == "F1") {
            ShowHelpOnHelp();
        } else if (event == "F5") {
            ShowLinkIndex();
        } else if (event == "F7") {
            SearchHelpText();
        } else if (event == "UP") {
            HelpLineUp();
        } else if (event == "DOWN") {
            HelpLineDown();
        } else if (event == "PAGEUP") {
            HelpPageUp();
        } else if (event == "PAGEDOWN") {
            HelpPageDown();
        } else if (event == "HOME") {
            HelpHome();
        } else if (event == "END") {
            HelpEnd();
        } else if (event == "LEFT") {
            ShowHistoryStep(HelpBack());
        } else if (event == "RIGHT") {
            ShowHistoryStep(HelpForward());
        }
    }
}

void CloseHelp() {
    // Releases the file, the history and the lines, then gives back the cursor shape read by
    // DrawHelpScreen and clears the screen. The caller has to draw its own screen again.
    HideMouse();
    CloseHelpFile();
    FreeHelpHistory();
    FreeHelpLines();
    ClearLinkAreas();
    SetCursorShape(CallerCursorStart, CallerCursorEnd);
    EnableBrightBackgrounds();
    SetConsoleWindow(1, 1, TextColumns, TextRows);
    SetConsoleTextColour(7);
    SetConsoleBackground(Black);
    ConsoleClearScreen();
    ShowMouse();
}

// Returns once the user has left the help. The three steps belong together: the loop needs the
// section and buttons that the first one sets up.
void ShowHelp(const std::string& topic) {
    InitHelpScreen(topic);
    RunHelpLoop();
    CloseHelp();
}
