/*
 * Draws modal windows straight onto the text screen and runs them until the user answers. A caller
 * sets the dialog area, saves the cells under it, runs a dialog and then restores; areas nest as a
 * stack, and each restore makes the area of the window below current again. TextMessageBox and
 * TextInputBox both draw through DrawTextDialog and then run their own event loop, leaving the
 * finished box on the screen for the restore to remove. The dialogs share the current area, the
 * style variables, FrameChars and the mouse colour, so a style set for one dialog stays in force
 * until it is changed or reset.
 */
#include "ui/text_dialogs.h"

#include "platform/console.h"
#include "platform/sound_unit.h"
#include "platform/video.h"
#include "ui/input_events.h"
#include "ui/mouse_unit.h"
#include "ui/text_screen.h"

#include <vector>

// The values follow the field order of TextDialogColours, in foreground and background pairs. Here
// text is 11 on 1, the chosen button 11 on 3 and the other buttons 11 on 1.
const TextDialogColours SearchBoxColours = {11, 1, 11, 3, 11, 1};
const TextDialogColours AlertBoxColours = {15, 4, 8, 7, 7, 4};
const TextDialogColours InfoBoxColours = {15, 2, 15, 0, 15, 2};
const TextDialogColours MainScreenColours = {11, 3, 11, 1, 11, 3};

TextCellArea TextDialogArea = {1, 1, 80, 25};

// These starting values repeat those in ResetTextDialogStyle, so a changed default has to be
// changed in both places. TextDialogFrame is the exception: it is empty until the first reset
// fills it.
bool TextDialogShadow = false;
uint8_t TextDialogShadowHeight = 1;
uint8_t TextDialogShadowWidth = 2;
uint8_t TextDialogAlignment = 1;
bool TextDialogAnimate = false;
uint8_t TextFieldFilter = 0;
bool TextFieldPassword = false;
uint8_t TextDialogDefaultButton = 1;
char TextDialogLineSeparator = '|';
char TextDialogSingleRule = '-';
char TextDialogDoubleRule = '=';
uint8_t TextDialogRuleInset = 0;
uint8_t TextFieldMargin = 5;
uint8_t TextFieldRow = 2;
uint8_t TextDialogButtonRow = 2;
uint8_t TextDialogTitleRow = 1;
uint8_t TextDialogTextRow = 2;
uint8_t TextDialogLeftMargin = 6;
int8_t TextDialogFrameInsetX = 3;
int8_t TextDialogFrameInsetY = 1;
uint8_t TextDialogAnimationSteps = 5;
std::string TextDialogFrame;

bool TextFieldEscEnds = true;
bool TextFieldTabEnds = false;
bool TextFieldInsertEnds = false;

// One slot, not a stack: TextMessageBox and TextInputBox overwrite it when they open and read it
// back when they end. DrawTextDialog keeps its own local copy, so it can run inside either of them
// without disturbing this one.
std::string SavedFrameChars;
uint8_t SavedTextMouseColour = 4;
// True while no box holds a swapped mouse colour. It tells DrawTextDialog whether it owns the swap
// or an outer box already made it.
bool TextMouseSwapArmed = true;

// Entries 0 to SavedTextAreaCount - 1 own their heap memory; a popped slot is set back to null.
SavedTextArea* SavedTextAreaStack[SavedTextAreaStackSize] = {};
int SavedTextAreaCount = 0;

// Saves refused because the stack was full; their restores do nothing.
static int RefusedAreaSaves = 0;

// Body lines and button labels past these counts are dropped, and longer ones are cut, when
// SplitAt takes the text apart.
constexpr size_t MaxBodyLines = 15;
constexpr size_t MaxBodyLineLength = 80;
constexpr size_t MaxButtons = 10;
constexpr size_t MaxButtonLabel = 25;
constexpr char PasswordChar = char(254);

static int Columns() {
    return ScreenColumns;
}

static int Rows() {
    return ScreenRows;
}

static int Clip(int value, int low, int high) {
    return value < low ? low : (value > high ? high : value);
}

// The visible part of a text at (column, row): only cells on the screen are written.
static void WriteClipped(const std::string& text, int column, int row, uint8_t fg, uint8_t bg) {
    // Positions arrive as int and are cut before the casts to uint8_t below, because a negative or
    // large column would wrap to a wrong cell.
    if (row < 1 || row > Rows() || text.empty()) {
        return;
    }
    std::string visible = text;
    if (column < 1) {
        // A text that ends left of column 1 has nothing to show: three characters at column -2
        // fill columns -2 to 0. A longer one loses only its hidden start, so "HELLO" at column -1
        // becomes "LLO" at column 1.
        if (size_t(1 - column) >= visible.size()) {
            return;
        }
        visible.erase(0, size_t(1 - column));
        column = 1;
    }
    if (column > Columns()) {
        return;
    }
    // Ten characters at column 75 would end at column 84; on 80 columns they are cut to the six
    // that fit.
    if (column + int(visible.size()) - 1 > Columns()) {
        visible.resize(size_t(Columns() - column + 1));
    }
    WriteColouredText(visible, uint8_t(column), uint8_t(row), fg, bg);
}

static void SetConsoleColours(uint8_t fg, uint8_t bg) {
    SetConsoleTextColour(fg);
    SetConsoleBackground(bg);
}

// Splits text at the separator into at most `limit` pieces of at most `length`
// characters; the piece after the last separator counts even when empty.
static std::vector<std::string> SplitAt(const std::string& text, char separator, size_t limit,
                                        size_t length) {
    std::vector<std::string> pieces;
    size_t start = 0;
    // At least one piece comes back for a limit above 0, even from an empty text, and "A||B" gives
    // "A", "" and "B". TextMessageBox relies on this for having at least one button.
    while (pieces.size() < limit) {
        size_t end = text.find(separator, start);
        std::string piece = text.substr(start, end == std::string::npos ? end : end - start);
        if (piece.size() > length) {
            piece.resize(length);
        }
        pieces.push_back(piece);
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return pieces;
}

// Resets looks only: the dialog area, the saved areas and the switches for how a field may end
// keep their values.
void ResetTextDialogStyle() {
    TextDialogShadow = false;
    TextDialogShadowHeight = 1;
    TextDialogShadowWidth = 2;
    TextDialogAlignment = 1;
    TextDialogAnimate = false;
    TextFieldFilter = 0;
    TextFieldPassword = false;
    TextDialogDefaultButton = 1;
    TextDialogLineSeparator = '|';
    TextDialogSingleRule = '-';
    TextDialogDoubleRule = '=';
    TextDialogRuleInset = 0;
    TextFieldMargin = 5;
    TextFieldRow = 2;
    TextDialogButtonRow = 2;
    TextDialogTitleRow = 1;
    TextDialogTextRow = 2;
    TextDialogLeftMargin = 6;
    TextDialogFrameInsetX = 3;
    TextDialogFrameInsetY = 1;
    TextDialogAnimationSteps = 5;
    TextDialogFrame = DoubleFrameChars;
}

// Frees the record together with its cells; the caller must clear the stack slot that pointed to
// it.
static void FreeSavedArea(SavedTextArea* area) {
    delete[] area->Cells;
    delete area;
}

void InitTextDialogUnit() {
    TextFieldEscEnds = true;
    TextFieldTabEnds = false;
    TextFieldInsertEnds = false;
    TextMouseSwapArmed = true;
    SavedTextMouseColour = TextMouseColour;
    SavedFrameChars = "";
    ResetTextDialogStyle();
    for (int i = 0; i < SavedTextAreaCount; i++) {
        FreeSavedArea(SavedTextAreaStack[i]);
        SavedTextAreaStack[i] = nullptr;
    }
    // Both counters must be zero before the save below, so that the screen lands in entry 0. The
    // style reset has already turned the shadow off and the area is set first, because the save
    // reads both.
    SavedTextAreaCount = 0;
    RefusedAreaSaves = 0;
    SetTextDialogArea(0, 0, uint8_t(Columns()), uint8_t(Rows()));
    SaveTextScreenArea();
}

// One side of the area: a centred run of `size` cells when start is 0.
static void PlaceSpan(int start, int end, int screen, uint8_t& low, uint8_t& high) {
    // With end = 40 on 80 columns the span becomes 21 to 60. A size larger than the screen gives a
    // start below 1, and the clipping then leaves the whole screen.
    if (start == 0) {
        start = (screen - end) / 2 + 1;
        end = start + end - 1;
    }
    low = uint8_t(Clip(start, 1, screen));
    // The lower limit is the clipped start, so the area is never inverted: 50 to 30 becomes the
    // single column 50.
    high = uint8_t(Clip(end, low, screen));
}

// Only sets the coordinates; nothing is drawn or saved. Call it before SaveTextScreenArea, which
// takes its rectangle from here. Each direction is centred on its own, so x1 = 0 can go with a
// fixed y1.
void SetTextDialogArea(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2) {
    PlaceSpan(x1, x2, Columns(), TextDialogArea.X1, TextDialogArea.X2);
    PlaceSpan(y1, y2, Rows(), TextDialogArea.Y1, TextDialogArea.Y2);
}

uint8_t TextDialogLeft() {
    return TextDialogArea.X1;
}

uint8_t TextDialogTop() {
    return TextDialogArea.Y1;
}

uint8_t TextDialogRight() {
    return TextDialogArea.X2;
}

uint8_t TextDialogBottom() {
    return TextDialogArea.Y2;
}

void ClearTextArea(int x1, int y1, int x2, int y2) {
    x1 = Clip(x1, 1, Columns());
    y1 = Clip(y1, 1, Rows());
    x2 = Clip(x2, 1, Columns());
    y2 = Clip(y2, 1, Rows());
    if (x1 > x2 || y1 > y2) {
        return;
    }
    // The clear works on the current console window, so the window is narrowed to the rectangle
    // for the call and the caller's window is put back.
    ConsoleWindowRect saved = ConsoleWindow;
    SetConsoleWindow(x1, y1, x2, y2);
    ConsoleClearScreen();
    SetConsoleWindow(saved.left, saved.top, saved.right, saved.bottom);
}

// The cells a save of the current area covers: the area, with the shadow's
// band when the shadow is on, cut at the screen's last column and row.
static TextCellArea SavedRectangle(bool shadow) {
    TextCellArea rect = TextDialogArea;
    // The band lies to the right and below, matching what DrawTextDialog dims. With the default
    // width of 2, a right edge at 60 grows to 62, and one at 79 stops at 80.
    if (shadow) {
        rect.X2 = uint8_t(Clip(rect.X2 + TextDialogShadowWidth, rect.X1, Columns()));
        rect.Y2 = uint8_t(Clip(rect.Y2 + TextDialogShadowHeight, rect.Y1, Rows()));
    }
    return rect;
}

// The shadow style must be set before this call: it decides whether the shadow's band is kept, and
// a shadow turned on later would stay on the screen after the restore.
void SaveTextScreenArea() {
    if (SavedTextAreaCount >= SavedTextAreaStackSize) {
        // A count is enough to match refused saves to their restores, because windows close in
        // reverse order: the refused ones opened last and so close first.
        RefusedAreaSaves++;
        return;
    }
    HideMouse();
    SavedTextArea* area = new SavedTextArea;
    area->Left = TextDialogArea.X1;
    area->Top = TextDialogArea.Y1;
    area->Right = TextDialogArea.X2;
    area->Bottom = TextDialogArea.Y2;
    GetCursorShape(area->CursorStart, area->CursorEnd);
    int column = 0;
    int row = 0;
    BiosGetCursorPosition(column, row);
    // The BIOS position counts from 0 and the record from 1; the restore subtracts the 1 again.
    area->CursorX = uint8_t(column + 1);
    area->CursorY = uint8_t(row + 1);
    area->HadShadow = TextDialogShadow;
    area->Saved = SavedRectangle(TextDialogShadow);
    int width = area->Saved.X2 - area->Saved.X1 + 1;
    int height = area->Saved.Y2 - area->Saved.Y1 + 1;
    area->Cells = new uint16_t[size_t(width * height)];
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            // Saved coordinates count from 1 while TextCells starts at index 0 and runs row by
            // row. On 80 columns, column 21 of row 5 is index 4 * 80 + 20 = 340.
            area->Cells[y * width + x] =
                TextCells[(area->Saved.Y1 - 1 + y) * TextColumns + area->Saved.X1 - 1 + x];
        }
    }
    SavedTextAreaStack[SavedTextAreaCount] = area;
    SavedTextAreaCount++;
    ShowMouse();
}

void RestoreTextScreenArea() {
    if (RefusedAreaSaves > 0) {
        RefusedAreaSaves--;
        return;
    }
    // The base entry stays because the code below needs an entry under the popped one to take the
    // dialog area from.
    if (SavedTextAreaCount <= 1) {
        return;
    }
    SavedTextArea* area = SavedTextAreaStack[SavedTextAreaCount - 1];
    HideMouse();
    int width = area->Saved.X2 - area->Saved.X1 + 1;
    int height = area->Saved.Y2 - area->Saved.Y1 + 1;
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            TextCells[(area->Saved.Y1 - 1 + y) * TextColumns + area->Saved.X1 - 1 + x] =
                area->Cells[y * width + x];
        }
    }
    // The cells were written directly, not through the console, so the change has to be reported.
    MarkVideoChanged();
    ShowMouse();
    SetCursorShape(area->CursorStart, area->CursorEnd);
    BiosSetCursorPosition(area->CursorX - 1, area->CursorY - 1);
    FreeSavedArea(area);
    SavedTextAreaCount--;
    SavedTextAreaStack[SavedTextAreaCount] = nullptr;
    // Windows set their area before saving, so the entry below holds the area of the window that
    // is now on top. Left to Bottom are used instead of Saved, which may include the shadow's
    // band.
    SavedTextArea* below = SavedTextAreaStack[SavedTextAreaCount - 1];
    TextDialogArea = {below->Left, below->Top, below->Right, below->Bottom};
}

// Calls must pair with RestoreTextMouseColour: a second swap before it would keep the already
// changed colour as the original. With colour 4 on background 4 the mouse becomes 12.
void SwapTextMouseColour(uint8_t background) {
    TextMouseSwapArmed = false;
    SavedTextMouseColour = TextMouseColour;
    if (TextMouseColour == background) {
        SetTextMouseColour(uint8_t((TextMouseColour + 8) % 16));
    }
}

void RestoreTextMouseColour() {
    TextMouseSwapArmed = true;
    SetTextMouseColour(SavedTextMouseColour);
}

// A frame of the text screen's current frame set, when it lies on the screen.
static void DrawClippedFrame(int x1, int y1, int x2, int y2) {
    // All or nothing: a frame with any edge off the screen, or less than two columns or rows in
    // size, is left out whole.
    if (x1 < 1 || y1 < 1 || x2 > Columns() || y2 > Rows() || x1 >= x2 || y1 >= y2) {
        return;
    }
    DrawTextFrame(int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2));
}

void AnimateTextDialogOpening(TextDialogColours colours) {
    const TextCellArea& a = TextDialogArea;
    SetConsoleColours(colours.TextFg, colours.BoxBg);
    // h and w are how far the rectangle is still drawn in from each side. An area of 40 by 10
    // starts at w = 19 and h = 4, a block of 2 by 2 cells in the middle.
    int h = (a.Y2 - a.Y1 + 1) / 2 - 1;
    int w = (a.X2 - a.X1 + 1) / 2 - 1;
    int steps = TextDialogAnimationSteps;
    for (int i = 1; i <= steps; i++) {
        ClearTextArea(a.X1 + w, a.Y1 + h, a.X2 - w, a.Y2 - h);
        if (a.X1 + w + 1 < a.X2 - w - 1 && a.Y1 + h + 1 < a.Y2 - h - 1) {
            DrawClippedFrame(a.X1 + w + 1, a.Y1 + h + 1, a.X2 - w - 1, a.Y2 - h - 1);
        }
        // Each step removes an equal share of what is left. From 19 with five steps, w is 19, 16,
        // 12, 8 and 4 as the rectangles are drawn, so the last one is still short of the full area
        // and DrawTextDialog clears the rest. The divisor runs from steps down to 1 and is never
        // 0.
        h -= h / (steps - i + 1);
        w -= w / (steps - i + 1);
    }
}

// Column of a text of `length` characters centred in the area.
static int CentredColumn(size_t length) {
    // In an area from 21 to 60, 11 characters start at 21 + 29 / 2 = 35, and the odd spare column
    // falls on the right. A text wider than the area starts left of it: 50 characters start at 16
    // and are cut at the screen's edges only.
    return TextDialogArea.X1 + (TextDialogArea.X2 - TextDialogArea.X1 - int(length) + 1) / 2;
}

// Body line j (1-based) of the current area: a rule, or a text on its row
// (its own "\n\" row when it starts with one).
static void DrawBodyLine(TextDialogColours colours, std::string line, int j) {
    const TextCellArea& a = TextDialogArea;
    int row = a.Y1 + TextDialogTextRow + j - 1;
    // A rule is a line holding that one character and nothing else; "--" is written as text. If
    // both rule characters are set alike, the double rule wins.
    bool double_rule = line == std::string(1, TextDialogDoubleRule);
    if (double_rule || line == std::string(1, TextDialogSingleRule)) {
        int length = a.X2 - a.X1 - 2 * TextDialogRuleInset + 1;
        if (length > 0) {
            std::string rule(size_t(length), double_rule ? char(205) : char(196));
            WriteClipped(rule, a.X1 + TextDialogRuleInset, row, colours.TextFg, colours.BoxBg);
        }
        return;
    }
    // With the area's top at row 8, "\5\Name" writes "Name" on row 12. Two leading backslashes
    // stand for one and leave the row alone, and a prefix that isn't all digits is written as it
    // is. The following lines keep the rows of their own position in the text.
    if (line.size() >= 2 && line[0] == '\\') {
        size_t close = line.find('\\', 1);
        if (line[1] == '\\') {
            line.erase(0, 1);
        } else if (close != std::string::npos && close > 1 &&
                   line.find_first_not_of("0123456789", 1) == close) {
            int n = 0;
            // Stopping once n reaches 1000 keeps a long run of digits from overflowing; such a row
            // is off the screen and WriteClipped drops the line.
            for (size_t k = 1; k < close && n < 1000; k++) {
                n = n * 10 + (line[k] - '0');
            }
            row = a.Y1 + n - 1;
            line.erase(0, close + 1);
        }
    }
    int column =
        TextDialogAlignment != 0 ? CentredColumn(line.size()) : a.X1 + TextDialogLeftMargin;
    WriteClipped(line, column, row, colours.TextFg, colours.BoxBg);
}

// The shadow's cells: background black, bright foregrounds dimmed.
static void DimShadowCells(int x1, int y1, int x2, int y2) {
    x2 = x2 > Columns() ? Columns() : x2;
    y2 = y2 > Rows() ? Rows() : y2;
    for (int y = y1; y <= y2; y++) {
        for (int x = x1; x <= x2; x++) {
            uint16_t& cell = TextCells[(y - 1) * TextColumns + x - 1];
            // The low byte of a cell is the character, and bits 8 to 11 are the foreground.
            // Attribute 0x1F, 15 on 1, becomes 0x07. Dimming a cell again changes nothing, so the
            // shadow's two bands may overlap at the corner.
            int fg = (cell >> 8) & 0x0F;
            if (fg > 8) {
                fg -= 8;
            }
            cell = uint16_t((cell & 0x00FF) | (fg << 8));
        }
    }
    MarkVideoChanged();
}

void DrawTextDialog(TextDialogColours colours, const std::string& title, const std::string& text) {
    // When an outer box has swapped the mouse colour already, this call neither swaps nor restores
    // it; otherwise the mouse would go back to its old colour while that box still waits for
    // input.
    bool swapped = TextMouseSwapArmed;
    if (swapped) {
        SwapTextMouseColour(colours.BoxBg);
    }
    std::string caller_frame = FrameChars;
    FrameChars = TextDialogFrame;
    PushCursorShape();
    HideTextCursor();
    HideMouse();
    if (TextDialogAnimate) {
        AnimateTextDialogOpening(colours);
    }
    const TextCellArea& a = TextDialogArea;
    SetConsoleColours(colours.TextFg, colours.BoxBg);
    ClearTextArea(a.X1, a.Y1, a.X2, a.Y2);
    // Only a negative column inset turns the frame off; the row inset is not tested.
    if (TextDialogFrameInsetX >= 0) {
        DrawClippedFrame(a.X1 + TextDialogFrameInsetX, a.Y1 + TextDialogFrameInsetY,
                         a.X2 - TextDialogFrameInsetX, a.Y2 - TextDialogFrameInsetY);
    }
    WriteClipped(title, CentredColumn(title.size()), a.Y1 + TextDialogTitleRow, colours.TextFg,
                 colours.BoxBg);
    std::vector<std::string> lines =
        SplitAt(text, TextDialogLineSeparator, MaxBodyLines, MaxBodyLineLength);
    // The body ends at its first empty line, so "A||B" shows only "A". A line holding one blank
    // leaves a gap without ending the body.
    for (size_t j = 0; j < lines.size() && !lines[j].empty(); j++) {
        DrawBodyLine(colours, lines[j], int(j + 1));
    }
    if (TextDialogShadow) {
        int sw = TextDialogShadowWidth;
        int sh = TextDialogShadowHeight;
        // For an area of 21 to 60 by 8 to 17 with the default sizes, the bands are columns 23 to
        // 62 of row 18 and columns 61 to 62 of rows 9 to 18.
        DimShadowCells(a.X1 + sw, a.Y2 + 1, a.X2 + sw, a.Y2 + sh);
        DimShadowCells(a.X2 + 1, a.Y1 + sh, a.X2 + sw, a.Y2 + sh);
    }
    PopCursorShape();
    // Only the background goes back to 0; the console's foreground stays the dialog's text colour.
    SetConsoleBackground(0);
    if (swapped) {
        RestoreTextMouseColour();
    }
    ShowMouse();
    FrameChars = caller_frame;
}

void WriteTextDialogLine(TextDialogColours colours, const std::string& text, uint8_t n) {
    // The text is not split, so a line separator in it is written like any character, while rules
    // and row prefixes still work. Nothing is cleared first: a shorter text leaves the end of a
    // longer one standing.
    std::string line = text.size() > MaxBodyLineLength ? text.substr(0, MaxBodyLineLength) : text;
    DrawBodyLine(colours, line, n);
}

// The message box's buttons: labels, their start columns and the selection.
struct TextButtonRow {
    std::vector<std::string> labels; // text_dialogs: 1 to 10 labels of at most 25 characters
    std::vector<int> starts;         // text_dialogs: screen column of each label's first character
    int row;                         // text_dialogs: the screen row of the buttons
    int previous;                    // text_dialogs: 1-based button drawn highlighted last
    int selected;                    // text_dialogs: 1-based chosen button
};

// A button's span: a blank, the label and a blank, from one column left of the label.
static void DrawButtonSpan(const TextButtonRow& buttons, int i, uint8_t fg, uint8_t bg) {
    const std::string& label = buttons.labels[size_t(i - 1)];
    WriteClipped(" " + label + " ", buttons.starts[size_t(i - 1)] - 1, buttons.row, fg, bg);
}

static void DrawTextButtonSelection(TextDialogColours colours, TextButtonRow& buttons) {
    HideMouse();
    // The order matters: when previous and selected are the same button, the second call must win
    // to leave it highlighted.
    DrawButtonSpan(buttons, buttons.previous, colours.ButtonFg, colours.ButtonBg);
    DrawButtonSpan(buttons, buttons.selected, colours.SelectedFg, colours.SelectedBg);
    ShowMouse();
    buttons.previous = buttons.selected;
}

// The button under a click on the button row (its span counts), or 0.
static int ButtonAt(const TextButtonRow& buttons, int x, int y) {
    if (y != buttons.row) {
        return 0;
    }
    for (size_t i = 0; i < buttons.labels.size(); i++) {
        // "Yes" starting at column 30 answers to columns 29 to 33, the same cells DrawButtonSpan
        // paints. With three blanks between labels, one column between neighbours belongs to
        // neither.
        int first = buttons.starts[i] - 1;
        int last = buttons.starts[i] + int(buttons.labels[i].size());
        if (x >= first && x <= last) {
            return int(i + 1);
        }
    }
    return 0;
}

// The first button whose label starts with the character (letters in either case), or 0.
static int ButtonForKey(const TextButtonRow& buttons, char key) {
    // Of two labels with the same first letter, only the first can be chosen by key; the other
    // needs the arrows or the mouse.
    for (size_t i = 0; i < buttons.labels.size(); i++) {
        const std::string& label = buttons.labels[i];
        if (!label.empty() && UpperCaseChar(label[0]) == UpperCaseChar(key)) {
            return int(i + 1);
        }
    }
    return 0;
}

uint8_t TextMessageBox(TextDialogColours colours, const std::string& title, const std::string& text,
                       const std::string& buttons_text) {
    SavedFrameChars = FrameChars;
    FrameChars = TextDialogFrame;
    HideMouse();
    // Swapped here and not left to DrawTextDialog, so that the mouse stays visible on the box for
    // the whole event loop.
    SwapTextMouseColour(colours.BoxBg);
    DrawTextDialog(colours, title, text);

    TextButtonRow buttons;
    buttons.labels = SplitAt(buttons_text, TextDialogLineSeparator, MaxButtons, MaxButtonLabel);
    std::string row_text;
    // Offsets are collected from 0 first, since the row can be centred only when its full width is
    // known. "Yes|No" gives offsets 0 and 6 and a width of 8; in an area from 21 to 60 the labels
    // then start at columns 37 and 43.
    for (size_t i = 0; i < buttons.labels.size(); i++) {
        if (i > 0) {
            row_text += "   ";
        }
        buttons.starts.push_back(int(row_text.size()));
        row_text += buttons.labels[i];
    }
    int start = CentredColumn(row_text.size());
    for (int& label_start : buttons.starts) {
        label_start += start;
    }
    buttons.row = TextDialogArea.Y2 - TextDialogButtonRow;
    WriteClipped(row_text, start, buttons.row, colours.ButtonFg, colours.ButtonBg);
    int count = int(buttons.labels.size());
    // A default of 0 selects the first button, and one past the end selects the last.
    buttons.selected = Clip(TextDialogDefaultButton, 1, count);
    buttons.previous = buttons.selected;
    DrawButtonSpan(buttons, buttons.selected, colours.SelectedFg, colours.SelectedBg);
    ShowMouse();

    bool cancelled = false;
    bool done = false;
    while (!done) {
        std::string event = NextEvent();
        if (event == "ENTER") {
            done = true;
        } else if (event == "ESC" || event == "MBoth") {
            done = true;
            cancelled = true;
        } else if (event == "LEFT") {
            buttons.selected = buttons.selected == 1 ? count : buttons.selected - 1;
        } else if (event == "RIGHT") {
            buttons.selected = buttons.selected == count ? 1 : buttons.selected + 1;
        } else if (event.size() == 1) {
            int chosen = ButtonForKey(buttons, event[0]);
            if (chosen != 0) {
                buttons.selected = chosen;
                done = true;
            }
        } else if (event == "MLeft") {
            uint16_t x = 0;
            uint16_t y = 0;
            MousePosition(x, y);
            // With a single button a click anywhere on the screen chooses it; with more, a click
            // outside the buttons is ignored.
            int chosen = count == 1 ? 1 : ButtonAt(buttons, x, y);
            if (chosen != 0) {
                buttons.selected = chosen;
                done = true;
            }
        }
        // Runs after the closing event too, so the chosen button is highlighted when the box
        // returns.
        DrawTextButtonSelection(colours, buttons);
    }
    FrameChars = SavedFrameChars;
    SetConsoleBackground(0);
    RestoreTextMouseColour();
    return cancelled ? 0 : uint8_t(buttons.selected);
}

void ShowTextMessage(TextDialogColours colours, const std::string& title, const std::string& text,
                     const std::string& buttons) {
    TextMessageBox(colours, title, text, buttons);
}

static bool FilterAccepts(char c) {
    // The cast matters where char is signed: codes from 128 up would be negative there and fail
    // the range test. Filter values other than 0 and 1 accept no character.
    uint8_t code = uint8_t(c);
    if (TextFieldFilter == 0) {
        return code >= 32 && code <= 254;
    }
    if (TextFieldFilter == 1) {
        return c == '+' || c == '-' || (c >= '0' && c <= '9');
    }
    return false;
}

// Changes the character and leaves the cell's colours. EditTextField uses it to shift cells by
// copying what is on the screen, so a password field moves its echo characters and not the typed
// text.
static void PutFieldChar(int x, int y, char c) {
    PutScreenChar(uint8_t(x), uint8_t(y), uint8_t(c));
}

// Writes one character of the field in the console's colours. Straight into
// the cell: the console would scroll the screen after the bottom right cell.
static void EchoFieldChar(int x, int y, char c) {
    PutScreenChar(uint8_t(x), uint8_t(y), uint8_t(TextFieldPassword ? PasswordChar : c));
    PutScreenAttr(uint8_t(x), uint8_t(y), ConsoleAttribute);
}

std::string EditTextField(int x1, int x2, int y, const std::string& initial) {
    x1 = x1 < 1 ? 1 : x1;
    x2 = x2 > Columns() ? Columns() : x2;
    if (y < 1 || y > Rows() || x1 > x2) {
        return initial;
    }
    size_t width = size_t(x2 - x1 + 1);
    std::string buffer = initial.size() > width ? initial.substr(0, width) : initial;
    for (size_t i = 0; i < buffer.size(); i++) {
        EchoFieldChar(x1 + int(i), y, buffer[i]);
    }
    // A full field puts the cursor past its last cell, so that BACKSPACE
    // takes the last character; the first other key brings it back.
    int c = x1 + int(buffer.size());
    // From here on the buffer is exactly as long as the field, and the cell at column c belongs to
    // buffer[c - x1]. Each insertion and deletion below has to keep that length.
    buffer.resize(width, ' ');

    std::string ending;
    while (ending.empty()) {
        ConsoleGotoXY(c, y);
        std::string event = NextEvent();
        // A click becomes the matching key, so both buttons together are ignored, like ESC, when
        // TextFieldEscEnds is off.
        if (event == "MBoth" || event == "MLeft") {
            WaitButtonsReleased();
            event = event == "MBoth" ? "ESC" : "ENTER";
        }
        if (event == "BACKSPACE") {
            if (c == x1) {
                ErrorBeep();
            } else {
                // One step left and then a deletion under the cursor: the event is renamed so that
                // the DELETE branch below does the work.
                c--;
                event = "DELETE";
            }
        }
        if (event.size() == 1 && FilterAccepts(event[0])) {
            // The field counts as full when its last cell isn't blank, and inserting would push
            // that character out. At x2 itself typing replaces the last character instead.
            if ((buffer.back() != ' ' && c != x2) || c > x2) {
                ErrorBeep();
            } else {
                if (c == x2) {
                    buffer.back() = event[0];
                } else {
                    // Goes from right to left so that each character is copied before its cell is
                    // overwritten; the deletion below goes the other way for the same reason.
                    for (int x = x2; x > c; x--) {
                        PutFieldChar(x, y, char(ScreenCharAt(uint8_t(x - 1), uint8_t(y))));
                    }
                    buffer.insert(size_t(c - x1), 1, event[0]);
                    buffer.pop_back();
                }
                EchoFieldChar(c, y, event[0]);
                c++;
            }
        } else if (event == "DELETE" && c <= x2) {
            for (int x = c; x < x2; x++) {
                PutFieldChar(x, y, char(ScreenCharAt(uint8_t(x + 1), uint8_t(y))));
            }
            buffer.erase(size_t(c - x1), 1);
            buffer.push_back(' ');
            PutFieldChar(x2, y, ' ');
        } else if (event == "LEFT") {
            c--;
        } else if (event == "RIGHT") {
            c++;
        } else if (event == "HOME") {
            c = x1;
        } else if (event == "END") {
            // Goes to the last cell of the field, not to the end of the text.
            c = x2;
        } else if (event == "ENTER" || (event == "ESC" && TextFieldEscEnds) ||
                   (event == "TAB" && TextFieldTabEnds) ||
                   (event == "INSERT" && TextFieldInsertEnds)) {
            ending = event;
        }
        // Typing in the last cell moves c to x2 + 1 and this brings it back, so the next character
        // typed replaces the one just entered.
        c = Clip(c, x1, x2);
        FlushKeyboard();
    }
    // Blanks fill the unused cells, so blanks typed at the end can't be told from them and are
    // lost; leading blanks stay.
    size_t last = buffer.find_last_not_of(' ');
    std::string result = last == std::string::npos ? "" : buffer.substr(0, last + 1);
    // The text is returned whichever key ended the field, so callers must look at the first
    // character before using it. The filters refuse codes below 32, so a typed character can't be
    // taken for one of these marks.
    if (ending == "INSERT") {
        return std::string(1, char(2)) + result;
    }
    if (ending == "ESC") {
        return std::string(1, char(27)) + result;
    }
    if (ending == "TAB") {
        return std::string(1, char(9)) + result;
    }
    return result;
}

std::string TextInputBox(TextDialogColours colours, const std::string& title,
                         const std::string& prompt, const std::string& initial) {
    SavedFrameChars = FrameChars;
    FrameChars = TextDialogFrame;
    HideMouse();
    SwapTextMouseColour(colours.BoxBg);
    DrawTextDialog(colours, title, prompt);
    // Must follow DrawTextDialog, which pushes and pops the cursor shape itself; this push keeps
    // the caller's shape while the field shows its own.
    PushCursorShape();
    int x1 = TextDialogArea.X1 + TextFieldMargin;
    int x2 = TextDialogArea.X2 - TextFieldMargin;
    int y = TextDialogArea.Y2 - TextFieldRow;
    if (y >= 1 && y <= Rows()) {
        // The whole field is painted first because EditTextField colours only cells it echoes a
        // character into. With the default margin an area from 21 to 60 gives a field from 26 to
        // 55, which also limits the text to 30 characters.
        for (int x = x1 < 1 ? 1 : x1; x <= x2 && x <= Columns(); x++) {
            WriteColouredText(" ", uint8_t(x), uint8_t(y), colours.TextFg, 0);
        }
    }
    // EditTextField echoes in the console's colours, so they must match the field painted above.
    SetConsoleColours(colours.TextFg, 0);
    ShowMouse();
    SetCursorShape(6, 7);
    std::string result = EditTextField(x1, x2, y, initial);
    PopCursorShape();
    RestoreTextMouseColour();
    FrameChars = SavedFrameChars;
    SetConsoleBackground(0);
    return result;
}
