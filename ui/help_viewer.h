// The modal hypertext help viewer on the 80x25 text screen: a title bar, the
// section title, a page of 22 lines with coloured text and clickable links,
// a button bar with the scroll position, scrolling by keys and by the right
// mouse button, back and forward through the visited places, an index of
// every section and anchor, a text search, printing of a section or of the
// whole help file, and three boxes of help on the viewer itself.
//
// The editor comes here only through ShowHelp: its F1 hand-over and its Help
// menu switch to the text screen first and back to graphics afterwards. The
// help file, its loaded section, the page state and the history are the help
// file unit's; this unit draws them and drives them. Rows and columns are
// 1-based screen cells.
#ifndef KALDO_UI_HELP_VIEWER_H
#define KALDO_UI_HELP_VIEWER_H

#include "ui/mouse_unit.h"

#include <cstdint>
#include <string>

// One button of the bar on row 25.
struct HelpButton {
    std::string Label; // help_viewer: up to 10 characters, between "[" and "]"
    Rect Bounds;       // help_viewer: one row, from the "[" to the "]"
    bool Enabled;      // help_viewer: a disabled button ignores clicks; label brown
};

extern HelpButton HelpBackButton;    // help_viewer: column 2, HelpBack
extern HelpButton HelpForwardButton; // help_viewer: column 8, HelpForward
extern HelpButton HelpIndexButton;   // help_viewer: column 16, ShowLinkIndex
extern HelpButton HelpSearchButton;  // help_viewer: column 24, SearchHelpText
extern HelpButton HelpPrintButton;   // help_viewer: column 36, PrintHelp
extern HelpButton HelpOnHelpButton;  // help_viewer: column 45, ShowHelpOnHelp
extern HelpButton HelpDoneButton;    // help_viewer: column 74, leaves the viewer

extern const Rect HelpUpperHalf; // help_viewer: (1, 3)-(80, 13): the right button scrolls up
extern const Rect HelpLowerHalf; // help_viewer: (1, 14)-(80, 24): the right button scrolls down

// A link of the page shown.
struct LinkArea {
    bool Used;          // help_viewer: the entry holds a link of the page
    Rect Bounds;        // help_viewer: one row of cells within the page, x1 <= x2
    std::string Target; // help_viewer: the link's target, at most 40 characters
};

constexpr int MaxLinkAreas = 50;
extern LinkArea
    LinkAreas[MaxLinkAreas]; // help_viewer: the links of the page; further ones are not clickable
extern int LinkAreaCount;    // help_viewer: used entries, 0-50

// One entry of the link index, kept on the heap while the index shows.
struct LinkIndexEntry {
    std::string Title;    // help_viewer: the head line's title, at most 40 characters
    std::string HeadLine; // help_viewer: the head line as in the file, at most 50 characters
    uint16_t LineNumber;  // help_viewer: its 1-based line in the file
};

extern bool PrintAbort; // help_viewer: set when the user stops at a printer error

// The characters of the line-drawing set that printing replaces, and at the
// same positions what it prints instead.
extern const std::string BoxCharacters;
extern const std::string BoxReplacements;

// The viewer: InitHelpScreen(topic), RunHelpLoop, CloseHelp. The topic is a
// section or anchor name of the current help file; "" opens its first
// section. A missing file or topic shows its " Link Error " box first. Called
// by the F1 hand-over and the editor's Help menu on the text screen; the
// caller puts its own screen back afterwards.
void ShowHelp(const std::string& topic);
// Sets the viewer's box style (kept afterwards), draws the screen, starts an
// empty history and opens the help at the topic.
void InitHelpScreen(const std::string& topic);
// Hides the text cursor, bright backgrounds, clears the screen white on
// black and draws rows 1 and 25 with the seven buttons (back and forward disabled).
void DrawHelpScreen();
// The event loop, until Done, ALT-X or a confirmed ESC or F10.
void RunHelpLoop();
// Closes the help file, frees the history and the lines, shows the text
// cursor again and clears the screen.
void CloseHelp();

// Row 2: the bar in light cyan on cyan with HelpSectionTitle centred.
void DrawSectionTitle();
// Blanks columns 2-79 of rows 3-24 in white on black.
void ClearHelpPage();
// Draws the page from HelpPageTop: up to 22 lines on rows 3-24, with their links.
void DrawHelpPage();
// Draws one section line on page line n (1-22, row n + 2) from column 2,
// markup rendered and links registered; nothing past column 79 is written.
void DrawHelpLine(const std::string& text, int n);
// Row 25, column 65: how far down the page reaches, in per cent, and "%  ".
void DrawScrollPercent();
// Draws everything a changed page shows: section title, percent, page and
// the back and forward buttons as the history has them.
void ShowHelpPage();

// Sets the button's label and bounds at the column and row and draws it, enabled.
void MakeHelpButton(HelpButton& button, int column, int row, const std::string& label);
// Sets Enabled and redraws the label in yellow (enabled) or brown (disabled) on blue.
void EnableHelpButton(HelpButton& button);
void DisableHelpButton(HelpButton& button);
// True when the button is enabled and the mouse lies on it; shows the press first.
bool HelpButtonHit(const HelpButton& button);
// The label cells in brown on blue until the mouse buttons are released, then yellow.
void PressHelpButton(const Rect& bounds);

// Every link area free.
void ClearLinkAreas();
// Registers a link of the page in the first free area (target cut to 40
// characters); nothing when all 50 are used.
void AddLinkArea(const std::string& target, int x1, int y1, int x2, int y2);
// Moves every link area by rows; one that leaves rows 3-24 becomes free.
void ScrollLinkAreas(int rows);
// A left click: follows the first link under the mouse after showing its
// press; true when a link was hit.
bool ClickLinkArea();

// Page movement by one line, one page, to the top and to the end; a
// refused movement sounds the click and changes nothing.
void HelpLineDown();
void HelpLineUp();
void HelpPageDown();
void HelpPageUp();
void HelpHome();
void HelpEnd();

// The alphabetical index of every head line of the file; a picked entry is followed.
void ShowLinkIndex();
// The line without its markup, as the page shows it (tabs to their tab
// stops, links as their text, colour and highlight marks and escapes removed).
std::string StripHelpMarkup(const std::string& line);
// The 1-based column of text in the stripped line, letters in either case
// alike; 0 when it is not there (or text is empty).
int FindInLine(const std::string& text, const std::string& line);
// Asks for a text and shows each line of the file that holds it, one per ENTER.
void SearchHelpText();
// Asks "Section" or "File" and prints it on the first printer port.
void PrintHelp();
// The three boxes of help on the viewer, one after another.
void ShowHelpOnHelp();
// "Really quit help?"; true for Yes.
bool AskQuitHelp();

// Printing, used by PrintHelp (and open to tests). Prints a character, asking
// Retry or Stop on a printer error (Stop sets PrintAbort).
void PrintCharChecked(char c);
// Each character until PrintAbort.
void PrintText(const std::string& text);
// The text, then a line feed and a carriage return.
void PrintTextLine(const std::string& text);
// An empty line, a rule of "-", the title, the rule again, an empty line.
void PrintSectionTitle(const std::string& title);
// One section line as plain text with the line-drawing characters replaced.
void PrintHelpLine(const std::string& line);
// The printable text of a section line, without its line end.
std::string HelpLinePrintText(const std::string& line);

#endif
