// What a WAD file on disk holds besides one level: its other levels (of
// either game) and any other lump. A save writes a file of exactly one
// level, so before it replaces a file the save commands ask whether the rest
// may go, naming it with LostContentText.
#ifndef KALDO_EDITOR_WAD_CONTENTS_H
#define KALDO_EDITOR_WAD_CONTENTS_H

#include <string>
#include <vector>

// A WAD's directory as far as a save needs it.
struct WadContents {
    bool readable;                       // wad_contents: the header and directory read and checked
    std::vector<std::string> levels;     // wad_contents: level marker names in directory order
    std::vector<std::string> otherLumps; // wad_contents: names of lumps that belong to no level
};

// Reads the directory of the WAD file (a DOS path). readable is false when
// the file cannot be opened, is not an IWAD or PWAD, or its directory lies
// outside it; the lists are then empty. The save commands.
WadContents ReadWadContents(const std::string& fileName);

// The question's text when replacing the file would lose something: more
// than one level, any lump that belongs to no level, or a file that is no
// readable WAD; "" when the file holds at most one level and its lumps.
// Lines are separated by "|".
std::string LostContentText(const WadContents& contents);

#endif
