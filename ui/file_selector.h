// The editor's modal file selector on the graphics screen, used to open and
// to save WAD files: a name field, a pane of the current directory's path
// and subdirectories, a pane of the directory's WAD files, a box that steps
// through the fixed drives, the caller's action button and "Cancel". The
// directory and drive the user goes to stay current after it.
#ifndef KALDO_UI_FILE_SELECTOR_H
#define KALDO_UI_FILE_SELECTOR_H

#include <cstdint>
#include <string>

// One entry of the directory pane.
struct DirListEntry {
    std::string Name; // file_selector: at most 12 characters: a drive ("C:") or a directory name
    uint8_t Level;    // file_selector: 1 the drive, 2 the path's first directory, ...; the
                      // subdirectories one level below the current directory
};

// One entry of the file pane.
struct FileListEntry {
    std::string Name; // file_selector: a "*.WAD" file of the current directory, 8.3, upper case
};

// The modal selector. Starts in the directory part of initial (when it has
// one) with its file-name part in the name field. True when the user
// accepted (ENTER, the action button, a double click on a file, or ENTER or
// ESC in the name field), with path := the current directory, "\" and the
// name, in upper case; false when cancelled (ESC, "Cancel"), path unchanged.
// The screen under it comes back. Called by the file commands.
bool FileDialog(const std::string& title, const std::string& label, std::string& path,
                const std::string& initial);

#endif
