// Modal windows on the 80x25 text screen: the current dialog area, the stack
// of saved screen areas that lets windows open over one another and close in
// reverse order, a framed dialog with a centred title and a body of lines
// separated by "|", a message box with up to ten buttons and an input box
// with a one-line field. Public style variables shape the next dialog.
//
// Every modal text window runs as: SetTextDialogArea, SaveTextScreenArea,
// the dialog (DrawTextDialog, TextMessageBox, TextInputBox or a pop-up menu),
// RestoreTextScreenArea. The help viewer and the setup utility use it.
// Nothing here writes outside the 80x25 screen: areas, rows and texts that
// reach past its edges are cut there.
#ifndef KALDO_UI_TEXT_DIALOGS_H
#define KALDO_UI_TEXT_DIALOGS_H

#include <cstdint>
#include <string>

// Six colours (0-15 of the text palette) passed by value to every text dialog.
struct TextDialogColours {
    uint8_t TextFg;     // text_dialogs: title, body lines and input text
    uint8_t BoxBg;      // text_dialogs: background of the whole dialog area
    uint8_t SelectedFg; // text_dialogs: the chosen button or menu item
    uint8_t SelectedBg; // text_dialogs: the chosen button or menu item
    uint8_t ButtonFg;   // text_dialogs: the other buttons or items
    uint8_t ButtonBg;   // text_dialogs: the other buttons or items
};

// The fixed colour sets the help viewer and the setup utility share.
extern const TextDialogColours SearchBoxColours;  // 11, 1, 11, 3, 11, 1
extern const TextDialogColours AlertBoxColours;   // 15, 4, 8, 7, 7, 4
extern const TextDialogColours InfoBoxColours;    // 15, 2, 15, 0, 15, 2
extern const TextDialogColours MainScreenColours; // 11, 3, 11, 1, 11, 3

// A rectangle of screen cells.
struct TextCellArea {
    uint8_t X1; // text_dialogs: left column, 1-80
    uint8_t Y1; // text_dialogs: top row, 1-25
    uint8_t X2; // text_dialogs: right column, X1-80 (inclusive)
    uint8_t Y2; // text_dialogs: bottom row, Y1-25 (inclusive)
};

// text_dialogs: the area the next dialog is drawn in; within the screen.
extern TextCellArea TextDialogArea;

// Style variables; ResetTextDialogStyle gives each the default in brackets.
extern bool TextDialogShadow;            // drop shadow, cells under it saved too [off]
extern uint8_t TextDialogShadowHeight;   // shadow rows below the box [1]
extern uint8_t TextDialogShadowWidth;    // shadow columns right of the box [2]
extern uint8_t TextDialogAlignment;      // non-zero: body lines centred, else left [1]
extern bool TextDialogAnimate;           // growing-box opening animation [off]
extern uint8_t TextFieldFilter;          // 0: codes 32-254; 1: "+", "-" and digits [0]
extern bool TextFieldPassword;           // the field echoes chr(254) [off]
extern uint8_t TextDialogDefaultButton;  // button selected when a message box opens [1]
extern char TextDialogLineSeparator;     // separates body lines and button labels ["|"]
extern char TextDialogSingleRule;        // a body line equal to it is a single rule ["-"]
extern char TextDialogDoubleRule;        // a body line equal to it is a double rule ["="]
extern uint8_t TextDialogRuleInset;      // columns left free at each end of a rule [0]
extern uint8_t TextFieldMargin;          // columns between the area's sides and the field [5]
extern uint8_t TextFieldRow;             // input field row, counted up from Y2 [2]
extern uint8_t TextDialogButtonRow;      // button row, counted up from Y2 [2]
extern uint8_t TextDialogTitleRow;       // title row below Y1 [1]
extern uint8_t TextDialogTextRow;        // first body row below Y1 [2]
extern uint8_t TextDialogLeftMargin;     // column offset of left-aligned body lines [6]
extern int8_t TextDialogFrameInsetX;     // frame inset in columns; negative: no frame [3]
extern int8_t TextDialogFrameInsetY;     // frame inset in rows [1]
extern uint8_t TextDialogAnimationSteps; // rectangles the opening animation draws [5]
extern std::string TextDialogFrame;      // frame characters while a dialog draws [double]

// How an input field may end besides ENTER; set by InitTextDialogUnit only.
extern bool TextFieldEscEnds;    // text_dialogs: ESC (and both buttons) end the field; on
extern bool TextFieldTabEnds;    // text_dialogs: TAB ends the field; off
extern bool TextFieldInsertEnds; // text_dialogs: INSERT ends the field; off

extern std::string SavedFrameChars;  // text_dialogs: the caller's FrameChars while a dialog draws
extern uint8_t SavedTextMouseColour; // text_dialogs: the text mouse colour SwapTextMouseColour kept
extern bool TextMouseSwapArmed;      // text_dialogs: DrawTextDialog may swap the mouse colour; on

// One open window's saved screen cells.
struct SavedTextArea {
    uint8_t Left, Top, Right, Bottom; // text_dialogs: TextDialogArea when it was saved
    uint8_t CursorStart, CursorEnd;   // text_dialogs: the cursor shape then
    uint8_t CursorX, CursorY;         // text_dialogs: the cursor's screen cell then, 1-based
    bool HadShadow;                   // text_dialogs: TextDialogShadow then
    TextCellArea Saved;               // text_dialogs: the rectangle of Cells, within the screen
    uint16_t* Cells;                  // text_dialogs: heap cells of Saved, row by row
};

constexpr int SavedTextAreaStackSize = 10;
// text_dialogs: entry 0 is the screen at start-up and is never popped.
extern SavedTextArea* SavedTextAreaStack[SavedTextAreaStackSize];
extern int SavedTextAreaCount; // text_dialogs: entries in use, 1-10 once the unit started

// Program start, after the text screen's: field-ending switches and the mouse
// swap armed, ResetTextDialogStyle, the stack emptied (old entries freed),
// the area the whole screen, and that screen saved as the base entry.
void InitTextDialogUnit();
// Every style variable back to its default.
void ResetTextDialogStyle();
// Sets TextDialogArea. x1 = 0 centres a width x2 across the screen, y1 = 0 a
// height y2 down it; the area is then cut at the screen's edges.
void SetTextDialogArea(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2);
// The four edges of TextDialogArea.
uint8_t TextDialogLeft();
uint8_t TextDialogTop();
uint8_t TextDialogRight();
uint8_t TextDialogBottom();
// Fills the rectangle (cut at the screen's edges) with blanks in the
// console's attribute; the console window is set back afterwards.
void ClearTextArea(int x1, int y1, int x2, int y2);
// Pushes the cells of TextDialogArea (with its shadow when TextDialogShadow),
// the cursor shape and position. A push onto a full stack is refused and its
// matching RestoreTextScreenArea then does nothing.
void SaveTextScreenArea();
// Puts the top entry's cells back exactly where they were saved, with its
// cursor shape and position, frees it, and TextDialogArea becomes the area of
// the entry below. Nothing when only the base entry is left.
void RestoreTextScreenArea();
// Keeps the text mouse colour and disarms the swap; when the colour equals
// background, the mouse shows in (colour + 8) mod 16 instead.
void SwapTextMouseColour(uint8_t background);
// Re-arms the swap and sets the kept text mouse colour again.
void RestoreTextMouseColour();
// The growing-box animation of TextDialogArea.
void AnimateTextDialogOpening(TextDialogColours colours);
// Draws the dialog in TextDialogArea: cleared, framed, titled, with the body's
// lines (rules, "\n\" row prefixes) and the shadow.
void DrawTextDialog(TextDialogColours colours, const std::string& title, const std::string& text);
// Writes text as body line n of the current area, aligned like the body.
void WriteTextDialogLine(TextDialogColours colours, const std::string& text, uint8_t n);
// Edits one line in the cells x1..x2 of row y and returns the text without
// trailing blanks, prefixed with chr(27) when ESC (or both buttons) ended it,
// chr(9) for TAB, chr(2) for INSERT. A field off the screen returns the
// initial text at once.
std::string EditTextField(int x1, int x2, int y, const std::string& initial);
// The dialog with the prompt as its body and an input field; the result as EditTextField's.
std::string TextInputBox(TextDialogColours colours, const std::string& title,
                         const std::string& prompt, const std::string& initial);
// The dialog with the buttons ("|"-separated labels) on its button row; the
// chosen button 1..n, or 0 for ESC or both mouse buttons.
uint8_t TextMessageBox(TextDialogColours colours, const std::string& title, const std::string& text,
                       const std::string& buttons);
// TextMessageBox with the choice dropped.
void ShowTextMessage(TextDialogColours colours, const std::string& title, const std::string& text,
                     const std::string& buttons);

#endif
