// The setup utility's directory browser on the text screen: the current
// directory's subdirectories and the drives in a seven-row list, walked with
// the keys, the mouse and the scroll buttons; new directories made with F7;
// a path typed on the directory line. It runs in the caller's
// TextDialogArea, which the caller saves before and restores after, and
// leaves the chosen directory as the current one.
#ifndef KALDO_SETUP_DIRECTORY_BROWSER_H
#define KALDO_SETUP_DIRECTORY_BROWSER_H

#include <cstdint>
#include <string>

#include "ui/text_dialogs.h"

// Rows of the browser's list box.
constexpr int BrowserListRows = 7;
// Longest name of an entry: "[..]", a directory's 8.3 name or a drive "[-C-]".
constexpr size_t BrowserNameLength = 12;

// One entry of the list, in display order.
struct BrowserEntry {
    std::string Name;   // directory_browser: "[..]", an upper-case directory name or "[-X-]",
                        // at most BrowserNameLength characters
    BrowserEntry* Next; // directory_browser: the next entry; nullptr after the last
};

extern int EntryCount;    // directory_browser: entries in the list, >= 0
extern int HasParent;     // directory_browser: 1 when entry 1 is "[..]", else 0
extern int FirstSortable; // directory_browser: HasParent + 1, the first subdirectory entry
extern int FirstDrive;    // directory_browser: the first drive entry, after the directories
extern int TopEntry;      // directory_browser: the entry on the list's first row, >= 1
extern int SelectedEntry; // directory_browser: the highlighted entry, >= 1; after a click on
                          // an empty row it may lie past EntryCount and names no entry

// Appends an entry with the name (cut to BrowserNameLength) and counts it.
void AddBrowserName(const std::string& name);
// The name of entry n (1-based); empty when there is no such entry.
std::string BrowserNameAt(int n);
// Frees every entry; EntryCount := 0.
void FreeBrowserNames();
// Sorts entries FirstSortable .. FirstDrive - 1 ascending by character codes.
void SortBrowserNames();
// Draws entry n (or a blank for no entry) on row r (1-7) of the list box,
// highlighted when n is SelectedEntry.
void DrawBrowserRow(int n, int r);
// Builds the list for the current directory ("[..]" first, the sorted
// subdirectories, then the drives), shows the directory on the directory line
// (shortened with "\..." when too long) and draws the first seven entries,
// entry 1 selected.
void ReadDirectoryList();
// The " Error! " box over the browser in its second colours for the DOS
// error: 3 "Path does not exist.", 5 "Directory already exists.", 15 "Drive
// not present.", 152 "Drive not ready.", else "Unknown disk error #N.".
void ShowDiskError(uint16_t code);
// Runs the browser in TextDialogArea with the colours (boxes over it in the
// second colours) and the title. Returns the chosen directory (OK, INSERT,
// or a typed path that exists), or a text beginning with chr(27) when it was
// cancelled; the chosen directory is left current. Changing into a listed
// directory or a created one ends the program with the run time's error when
// it fails. The setup program's path settings call it.
std::string BrowseDirectory(TextDialogColours colours, TextDialogColours secondColours,
                            const std::string& title);

#endif
