// The setup utility's small drive and directory tests: which drives exist,
// the phantom drive B of a one-floppy machine, the letters of the drives the
// directory browser lists, and whether a path names a directory.
#ifndef KALDO_SETUP_DRIVE_TESTS_H
#define KALDO_SETUP_DRIVE_TESTS_H

#include <cstdint>
#include <string>

// True when the removable-media test (IOCTL 4408h) answers for the drive (1 = A) without error.
bool DriveExists(uint8_t drive);
// The number of the drives 1 to 26 for which DriveExists holds.
uint8_t CountDrives();
// True when drive A exists and the logical drive map (IOCTL 440Eh) of drive A
// answers without error with 2: B is only A under another letter.
bool DriveBIsPhantom();
// The letters of the existing drives A to Z in order, B left out when
// DriveBIsPhantom, joined by the separator. The directory browser's drive entries.
std::string DriveLetterList(const std::string& separator);
// True for the empty path; otherwise true when a search for the path with the
// directory attribute finds an entry whose attribute is exactly "directory"
// (so a drive's root, a path ending in "\" and a read-only directory are not
// found). A path holding "*" or "?" names no one directory and is not found.
// The browser's typed path and the setup program's start directories.
bool DirectoryExists(const std::string& path);

#endif
