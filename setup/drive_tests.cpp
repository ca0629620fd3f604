/*
 * The drive functions all rest on DriveExists and keep no state, so each call asks DOS afresh; the
 * directory test is a separate single search.
 */
#include "setup/drive_tests.h"

#include "platform/dos.h"

constexpr uint8_t LastDrive = 26;

bool DriveExists(uint8_t drive) {
    uint8_t fixed = 0;
    // Only the return code counts; the value put in fixed is ignored, so fixed and removable
    // drives both pass.
    return DosRemovableMediaTest(drive, &fixed) == DosOk;
}

uint8_t CountDrives() {
    uint8_t count = 0;
    for (uint8_t drive = 1; drive <= LastDrive; drive++) {
        if (DriveExists(drive)) {
            count++;
        }
    }
    return count;
}

bool DriveBIsPhantom() {
    uint8_t letter = 0;
    return DriveExists(1) && DosLogicalDriveMap(1, &letter) == DosOk && letter == 2;
}

std::string DriveLetterList(const std::string& separator) {
    bool phantomB = DriveBIsPhantom();
    std::string list;
    for (uint8_t drive = 1; drive <= LastDrive; drive++) {
        if (!DriveExists(drive) || (drive == 2 && phantomB)) {
            continue;
        }
        // Drives 1 and 3 with separator ", " give "A, C".
        if (!list.empty()) {
            list += separator;
        }
        list += char('A' + drive - 1);
    }
    return list;
}

bool DirectoryExists(const std::string& path) {
    if (path.empty()) {
        return true;
    }
    // A wildcard would find some directory that a change of directory then cannot reach.
    if (path.find_first_of("*?") != std::string::npos) {
        return false;
    }
    DosSearch search;
    // A DOS search with the directory attribute also matches ordinary files, so success alone
    // proves no directory.
    return DosFindFirst(path, DosDirectory, &search) == DosOk && search.Attr == DosDirectory;
}
