// The hypertext help files (help.dat, errors.dat): the open help file read
// line by line, one section loaded as a list of lines, links between sections
// and files, the back-and-forward history of visited places, and the help
// topic that F1 opens, pushed and popped by every dialog.
//
// A help file is plain text. A section starts with a head line
// "{name|title}" and ends with a line beginning with "#"; a head line inside a
// section is an anchor. Lines outside sections are skipped, and a section
// without its "#" ends at the end of the file.
//
// The help viewer draws what this unit loads: after a routine here reports
// that the page changed, it draws the section title, the page and the scroll
// position, and its back and forward buttons follow HelpBackEnabled and
// HelpForwardEnabled.
#ifndef KALDO_UI_HELP_FILE_H
#define KALDO_UI_HELP_FILE_H

#include <cstdint>
#include <string>
#include <vector>

// One line of the loaded section.
struct HelpLine {
    std::string Text; // help_file: the line as it stands in the file, at most 255 characters
    HelpLine* Next;   // help_file: the following line; nullptr at HelpLinesTail
    HelpLine* Prev;   // help_file: the line before; nullptr at HelpLinesHead
};

// One visited place of the history.
struct HelpPlace {
    std::string FileName; // help_file: the help file's name (no directory), as HelpFileName
    int32_t SectionLine;  // help_file: 1-based file line where reading of the section starts
    int32_t TopLine;      // help_file: 1-based section line shown on the page's first row
    HelpPlace* Next;      // help_file: the place visited after it; nullptr at the newest
    HelpPlace* Prev;      // help_file: the place visited before it; nullptr at the oldest
};

// Help-topic state, kept for the whole run.
extern std::string HelpTopic; // help_file: section name F1 opens; "" = the file's first section
extern std::vector<std::string> HelpTopicStack; // help_file: earlier topics; top = back
extern std::string HelpFileName; // help_file: the help file's name; "help.dat" at start
extern std::string HelpDir;      // help_file: the help file's DOS directory; "." when none given
extern std::string HelpTitle;    // help_file: the text at the top left of the help screen

// The loaded section.
extern HelpLine* HelpLinesHead;      // help_file: first line; nullptr when the section is empty
extern HelpLine* HelpLinesTail;      // help_file: last line; nullptr when the section is empty
extern int32_t HelpLineCount;        // help_file: lines in the list from HelpLinesHead
extern std::string HelpSectionTitle; // help_file: the title of the loaded section's head line
extern int32_t HelpTopLine;   // help_file: 1-based number of the line on the page's first row
extern HelpLine* HelpPageTop; // help_file: line number HelpTopLine; nullptr past the last
extern HelpLine*
    HelpDrawCursor;             // help_file: the line NextHelpLine returns next; nullptr at the end
extern int32_t HelpSectionLine; // help_file: file line where reading of the section starts
extern HelpPlace* HelpHistoryHead;  // help_file: the oldest place; nullptr when there is none
extern HelpPlace* HelpCurrentPlace; // help_file: the place shown; nullptr when there is none
extern bool HelpBackEnabled;        // help_file: the current place has one before it
extern bool HelpForwardEnabled;     // help_file: the current place has one after it

// Unit start (program start and tests): topic stack empty, HelpTopic "",
// HelpFileName "help.dat", HelpDir ".", HelpTitle "", no file open, no lines,
// no history.
void InitHelpUnit();
// Points the help at a DOS path: HelpFileName := its file-name part, HelpDir
// := its directory part ("." when it has none). Called by the editor's
// start-up and by the level checker.
void SetHelpFile(const std::string& path);
// HelpTitle := text.
void SetHelpTitle(const std::string& text);

// Dialogs and tools, on opening: the current topic is kept on the stack and
// topic becomes current. A push past 65535 kept topics is refused (the topic
// stays) and the matching pop is then the one that does nothing.
void PushHelpTopic(const std::string& topic);
// Dialogs and tools, on closing: HelpTopic := the topic kept last, which is
// dropped; nothing when the stack is empty.
void PopHelpTopic();

// The open help file, read line by line (the viewer's index, search and
// printing read it too). Opens HelpDir\HelpFileName and reads it from its
// start; false when the file is not there (it then reads as an empty file).
// Other file errors end the program with the run time's error number.
bool OpenHelpFile();
// Closes the help file; nothing when none is open.
void CloseHelpFile();
// Reading starts again at the file's first line.
void RewindHelpFile();
// The next line of the file (cut to 255 characters, line ends removed);
// false, with the empty text, at the end of the file.
bool ReadHelpFileLine(std::string& line);
// The 1-based number of the line ReadHelpFileLine returned last; 0 after a rewind.
int32_t HelpFileLineNumber();
// True when no line is left to read.
bool HelpFileEnded();
// Reading goes on at file line `line` (1-based): the next ReadHelpFileLine returns it.
void SeekHelpFileLine(int32_t line);

// Reads on from the file's current line to the next head line and loads that
// section's lines (anchors left out) up to its "#" line or the file's end;
// HelpSectionTitle, HelpLineCount, HelpPageTop := the first line, HelpTopLine
// := 1. The caller frees the old lines first. A file without a further
// section gives an empty section with an empty title.
void LoadHelpSection();
// Frees every line of the loaded section; the list and page state are then empty.
void FreeHelpLines();
// Moves the page top `lines` lines down the section (HelpTopLine grows by
// them; HelpPageTop becomes nullptr past the last line).
void MoveHelpPageTop(int32_t lines);
// The viewer's line drawing: the text of the line at HelpDrawCursor, and the
// cursor moves on; "" when the cursor is past the last line.
std::string NextHelpLine();
// NextHelpLine with the text dropped.
void SkipHelpLine();

// Goes to a link's target: a section or anchor name of the open file, or
// "FILE:name,section" for a section of another help file in HelpDir (an
// empty section for its first one). Only a bare file name is accepted there
// (no drive, "\", "/" or ".."). Missing files and names show their " Link
// Error " box and leave the page as it was; a found file whose section is
// missing shows its first section. True when the page changed.
bool FollowHelpLink(const std::string& target);
// The viewer's start: opens HelpDir\HelpFileName and goes to the topic, or to
// the file's first section when the topic is "" or not found (after its error
// box). A missing help file shows a " Link Error " box and reads as an empty
// file. The page always changes; the place is recorded in the history.
void OpenHelpAt(const std::string& topic);

// No places and no current place (the viewer's start); the old places must
// have been freed. Both history buttons disabled.
void ResetHelpHistory();
// Frees every place; the history is then empty.
void FreeHelpHistory();
// Frees the places after the current one; the forward button is disabled.
void DropHelpPlacesAhead();
// Records HelpFileName, HelpSectionLine and HelpTopLine as a new place after
// the current one (the places ahead of it are dropped first) and makes it current.
void PushHelpHistory();
// The viewer's back button and LEFT key: returns to the place before the
// current one, reopening its file when it is another; true when the page
// changed. With none before it, the click and false.
bool HelpBack();
// The mirror image of HelpBack, to the place after the current one.
bool HelpForward();

#endif
