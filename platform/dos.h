// DOS file and directory services over host folders.
//
// A DOS path (C:\KALDO\KALDO.INI, \WADS, E1.WAD, D:LEVEL.WAD) names a file on a
// drive; each drive letter stands for a host folder (KALDO_DRIVES="C=/a;D=/b",
// or C: = the host folder the program started in). Every component is matched
// case-insensitively against the host folder's entries, and only host names
// that are valid 8.3 names are visible. Host names beginning with one "." are
// visible without it and hidden. A component the program gives must itself be
// a valid 8.3 name; anything else is refused with a DOS error before the host
// is touched, and ".." at a drive's root is "path not found", so no DOS path
// reaches outside its drive's folder. Symbolic links inside a folder are
// followed.
//
// Every routine that can fail returns a DOS error code (0 = done).
#ifndef KALDO_PLATFORM_DOS_H
#define KALDO_PLATFORM_DOS_H

#include <cstdint>
#include <string>
#include <vector>

// DOS error codes, as the run time reports them.
constexpr uint16_t DosOk = 0;
constexpr uint16_t DosFileNotFound = 2;
constexpr uint16_t DosPathNotFound = 3;
constexpr uint16_t DosTooManyOpenFiles = 4;
constexpr uint16_t DosAccessDenied = 5;
constexpr uint16_t DosInvalidDrive = 15;
constexpr uint16_t DosNotSameDevice = 17;
constexpr uint16_t DosNoMoreFiles = 18;
constexpr uint16_t DosReadFault = 100;  // host read error, or a block read past the end
constexpr uint16_t DosWriteFault = 101; // host write error, or a write made to fail
constexpr uint16_t DosFileNotOpen = 103;
constexpr uint16_t DosFileExists = 80; // create new file: the name is taken

// File attribute bits.
constexpr uint8_t DosReadOnly = 0x01;
constexpr uint8_t DosHidden = 0x02;
constexpr uint8_t DosSystemFile = 0x04;
constexpr uint8_t DosVolumeId = 0x08;
constexpr uint8_t DosDirectory = 0x10;
constexpr uint8_t DosArchive = 0x20;
constexpr uint8_t DosAnyFile = 0x3F;

// Access modes of DosOpenFile.
constexpr uint8_t DosOpenRead = 0;
constexpr uint8_t DosOpenWrite = 1;
constexpr uint8_t DosOpenReadWrite = 2;

// Handles start at 5 as under DOS (0 to 4 are the standard devices); at most
// DosMaxOpenFiles files are open at once.
constexpr int DosMaxOpenFiles = 15;
constexpr int16_t DosNoHandle = -1;

// One entry a search found.
struct DosFoundEntry {
    std::string Name; // dos: upper-case 8.3 name, "." or "..", or the volume label
    uint8_t Attr = 0; // dos: attribute bits
    int32_t Size = 0; // dos: file size in bytes (0 for directories and labels)
};

// One search of DosFindFirst/DosFindNext: the found entry, then the rest of
// the search that DosFindNext walks.
struct DosSearch {
    std::string Name; // dos: the entry found last (see DosFoundEntry)
    uint8_t Attr = 0; // dos: its attribute bits
    int32_t Size = 0; // dos: its size in bytes
    std::vector<DosFoundEntry>
        pending;     // dos: every match, in host order, taken when the search began
    size_t next = 0; // dos: index into pending of the entry DosFindNext returns
};

// The DOS version number the programs see.
struct DosVersionNumber {
    uint8_t major; // dos: 6 unless KALDO_DOS_VERSION says otherwise
    uint8_t minor; // dos: 22 unless KALDO_DOS_VERSION says otherwise
};

// Full reset, called by main first and by tests: closes every open file, reads
// KALDO_DRIVES, KALDO_LABELS and KALDO_DOS_VERSION, takes the host's current
// folder as the start directory, program KALDO.EXE with no arguments, no write
// failure pending. Drives whose folder is missing are absent (a note on stderr).
void InitDos();

// Program file and command line, set by main after InitDos: the program's own
// file is <start directory>\<exe_name>; argv[1..] are the arguments.
void SetDosProgram(const std::string& exe_name, int argc, const char* const* argv);
// The program's own file, such as C:\KALDO\KALDO.EXE.
std::string DosProgramPath();
// The start directory (current drive and directory when InitDos ran), such as C:\KALDO.
std::string DosStartDirectory();
// Number of command-line arguments.
int DosArgumentCount();
// Argument i (1-based); 0 gives the program path, an index past the last the empty text.
std::string DosArgument(int index);
// Closes every open file and ends the program with the exit code.
[[noreturn]] void DosExit(uint8_t code);

// Files. Handles are those DosCreateFile and DosOpenFile gave out.
// Creates the file (empties it when it exists) and opens it for reading and
// writing; a new host file takes the name's case as given. 3 bad path or name,
// 5 a directory or read-only file of that name, or a new file in a host
// folder without its owner's write bit (also for root), 4 no free handle.
uint16_t DosCreateFile(const std::string& path, int16_t* handle);
// Creates a file only when no entry of that name (in any letter case) is
// there yet, and opens it for reading and writing (DOS create new file, 5Bh),
// so nothing of the user's is ever emptied. 80 when the name is taken, else
// as DosCreateFile.
uint16_t DosCreateNewFile(const std::string& path, int16_t* handle);
// Opens an existing file in DosOpenRead, DosOpenWrite or DosOpenReadWrite mode.
// 2 no such file, 3 bad path, 5 a directory, or writing to a read-only file.
uint16_t DosOpenFile(const std::string& path, uint8_t mode, int16_t* handle);
// Reads up to count bytes at the file position; *done says how many (fewer at
// the end of the file, which is no error). 103 bad handle, 5 write-only, 100 host error.
uint16_t DosReadFile(int16_t handle, void* buffer, uint32_t count, uint32_t* done);
// Reads exactly count bytes or fails with 100 (past the end) like a block read.
uint16_t DosReadExact(int16_t handle, void* buffer, uint32_t count);
// Writes count bytes at the file position. 103 bad handle, 5 read-only mode,
// 101 host error (a full disk, or a write past the file size limit: that
// signal is ignored from InitDos on) or a failure DosFailWriteAfter asked
// for (nothing written).
uint16_t DosWriteFile(int16_t handle, const void* buffer, uint32_t count);
// Moves the file position to an absolute offset (past the end is allowed). 103, or 100 when
// negative.
uint16_t DosSeekFile(int16_t handle, int32_t position);
// The file position. 103 bad handle.
uint16_t DosFilePosition(int16_t handle, int32_t* position);
// The file size in bytes. 103 bad handle.
uint16_t DosFileSize(int16_t handle, int32_t* size);
// Cuts the file at its position. 103 bad handle, 5 read-only mode, 101 host error.
uint16_t DosTruncateFile(int16_t handle);
// Closes the file. 103 when the handle is not open.
uint16_t DosCloseFile(int16_t handle);
// Renames or moves a file or directory on one drive. 2 no source, 3 bad path,
// 5 the new name exists, 17 another drive.
uint16_t DosRenameFile(const std::string& old_path, const std::string& new_path);
// Renames a file over an existing one in one step (a save's temporary file
// over the user's file); as DosRenameFile, but an existing target file is
// replaced (5 when the target is a directory or read-only) and its
// permission bits pass to the new file.
uint16_t DosReplaceFile(const std::string& old_path, const std::string& new_path);
// The file a replacing write of path must go to: when path is a symbolic
// link to a file on the same drive whose every folder and name DOS can see,
// that file's DOS path (so the save writes what the link names, its
// temporary file beside it); otherwise path itself, so a link that leads
// off the drive, or nowhere, is replaced and nothing outside is written.
// The writers of the programs' files call it before they make the temporary file.
std::string DosReplacementTarget(const std::string& path);
// Deletes a file. 2 no such file, 3 bad path, 5 a directory or read-only file.
uint16_t DosDeleteFile(const std::string& path);
// Attribute bits of a file or directory. 2 no such entry, 3 bad path.
uint16_t DosGetAttributes(const std::string& path, uint8_t* attr);
// Reads a whole file into data (for the settings and data loaders). Errors as DosOpenFile, 100.
uint16_t DosReadWholeFile(const std::string& path, std::string* data);

// Test hook for failed saves: the n-th DosWriteFile from now (1 = the next
// one) and every one after it fail with 101 and write nothing, as on a full
// disk; n <= 0 switches the failure off.
void DosFailWriteAfter(int32_t n);

// Searches. The pattern's last component may hold * and ?. Normal files are
// always found; hidden, system and directory entries only when attr asks for
// them; with DosVolumeId the drive's label alone. "." and ".." come first in a
// subdirectory. 3 bad path, 18 nothing (more) found.
uint16_t DosFindFirst(const std::string& pattern, uint8_t attr, DosSearch* search);
uint16_t DosFindNext(DosSearch* search);

// Drives and directories. Drive numbers: 1 = A, 0 = the current drive.
// The current drive (1 = A).
uint8_t DosCurrentDrive();
// Makes the drive current. 15 when the drive is absent.
uint16_t DosSetCurrentDrive(uint8_t drive);
// The drive's current directory with drive and root, such as C:\DOOM or C:\. 15 absent drive.
uint16_t DosGetCurrentDirectory(uint8_t drive, std::string* directory);
// The current directory of the current drive (never fails).
std::string DosCurrentDirectory();
// Changes the current directory of the path's drive; a path with a drive
// letter makes that drive current too. 3 no such directory, 15 absent drive.
uint16_t DosChangeDirectory(const std::string& path);
// Makes a directory. 3 bad path, 5 the name exists.
uint16_t DosMakeDirectory(const std::string& path);
// True when the drive (1 = A) is mapped onto a host folder.
bool DosDrivePresent(uint8_t drive);
// The removable-media test (IOCTL 4408h): *fixed := 1 for a mapped drive (all
// are fixed disks). 15 absent drive.
uint16_t DosRemovableMediaTest(uint8_t drive, uint8_t* fixed);
// The logical drive map (IOCTL 440Eh): *letter := 0 (one letter per drive). 15 absent drive.
uint16_t DosLogicalDriveMap(uint8_t drive, uint8_t* letter);
// The drive's volume label (at most 11 characters, empty when it has none).
std::string DosVolumeLabel(uint8_t drive);
// Sets the drive's volume label (cut to 11 characters; empty removes it).
void DosSetVolumeLabel(uint8_t drive, const std::string& label);
// The DOS version (6.22 unless KALDO_DOS_VERSION sets "major.minor").
DosVersionNumber DosVersion();

// The host folder a present drive stands for (for messages and tests); empty when absent.
std::string DosDriveHostFolder(uint8_t drive);

// The host path a DOS path stands for, for handing a file to a host program
// (the launcher's node builder and game): an existing entry's host name, or
// for a name not there yet the host name DosCreateFile would give it; a
// directory path gives its folder. 3 bad path or name, or an absent drive.
uint16_t DosHostPath(const std::string& path, std::string* host_path);

#endif
