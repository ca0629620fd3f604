// Path and drive functions: the file-name and directory parts of a DOS path,
// a file-existence test, the fixed-disk test, the DOS version and volume
// labels. Used by the settings readers, the data loaders, the help file, the
// editor's start-up, the file selector and the setup utility.
#ifndef KALDO_PLATFORM_FILE_UTIL_H
#define KALDO_PLATFORM_FILE_UTIL_H

#include <cstdint>
#include <string>

// file_util: the DOS error of the last FileExists (0 = it opened); 0 at start.
extern int16_t LastIOResult;

// Start of the program: LastIOResult := 0.
void InitFileUtilUnit();

// The text after the last "\" (the whole path when it has none).
std::string FileNameOf(const std::string& path);
// Same as FileNameOf.
std::string FileNamePart(const std::string& path);
// The path up to its last "\", without that "\" unless it is the whole result:
// C:\DOOM\E1.WAD gives C:\DOOM, C:\E1.WAD gives C:, \E1.WAD gives "\", a bare name "".
std::string DirectoryOf(const std::string& path);
// Same as DirectoryOf.
std::string DirectoryPart(const std::string& path);
// True when the file opens (for reading); every error counts as absent and
// is kept in LastIOResult.
bool FileExists(const std::string& path);
// True only when the removable-media test succeeds for the drive (1 = A) and says fixed.
bool IsFixedDisk(uint8_t drive);
// The DOS major version; 0 counts as 1.
uint8_t DosMajorVersion();
// The drive's volume label as a label search finds it (the first "." taken
// out); eleven blanks when the drive has no label or cannot be made current.
// The current drive and directory are as before afterwards.
std::string VolumeLabel(uint8_t drive);
// For each fixed disk C to Z: its letter, ": ", its label ("(No name)" for
// eleven blanks) and the separator; the whole text's last character removed.
// Empty without fixed disks.
std::string FixedDriveList(const std::string& separator);

#endif
