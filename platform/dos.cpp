/*
 * Answers DOS-style file, directory and drive calls out of host folders, returning DOS error codes
 * instead of host ones. A path argument is first split by ParseDosPath into a drive, directories
 * and a last name; ResolveDirectories then walks the host folders, matching each by the 8.3 name
 * it shows, and the call acts on the host path found. Open files live in a fixed slot table, and a
 * handle is a slot's index plus an offset. The drives, their current directories, the slots, the
 * program name and the pending write failure are file-level state without locking. InitDos fills
 * that state from the environment and must run before any path is used; SetDosProgram belongs
 * after it, since InitDos resets the name and arguments.
 */
#include "platform/dos.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

// One drive letter. Each drive keeps its own current directory, so "D:FILE" is looked up where D:
// was left, even while another drive is current.
struct DosDriveState {
    bool present = false; // drive is mapped onto an existing host folder
    std::string
        host_root;     // absolute host folder of the drive's root, no trailing "/" unless it is "/"
    std::string label; // volume label, at most 11 characters, may be empty
    std::vector<std::string> current; // current directory, upper-case DOS names below the root
};

// One entry of the open file table. The slot owns its descriptor from OpenHostFile until
// DosCloseFile or CloseAllFiles closes it.
struct DosOpenSlot {
    int fd = -1;      // host descriptor; -1 = slot free
    uint8_t mode = 0; // DosOpenRead, DosOpenWrite or DosOpenReadWrite
};

// A path taken apart: the drive, the directories below its root (already
// stripped of "." and ".."), and the last component.
struct DosParsedPath {
    int drive = 0;                 // 0-based drive index
    bool drive_given = false;      // the path named its drive letter
    std::vector<std::string> dirs; // upper-case valid 8.3 names
    std::string last;              // last component as given (empty for a directory path)
    std::string last_upper;        // last upper-cased, a trailing "." dropped
    bool last_valid = false;       // last is a valid name (or pattern when wildcards were allowed)
};

// One visible host entry.
struct DosHostEntry {
    std::string host_name; // name in the host folder
    std::string dos_name;  // upper-case 8.3 name
    uint8_t attr = 0;      // DOS attribute bits
    int32_t size = 0;      // bytes, 0 for directories
};

// One entry per letter A to Z, indexed from 0. The public calls number drives from 1 and take 0
// for the current drive, so they subtract 1 before indexing.
static constexpr int DriveCount = 26;
// DOS gives handles 0 to 4 to its standard devices, so files start at 5: slot 0 is handle 5, slot
// 3 is handle 8.
static constexpr int FirstHandle = 5;

static DosDriveState Drives[DriveCount];
// A 0-based index into Drives, so 2 is C:. DosCurrentDrive adds 1 before handing it out.
static int CurrentDriveIndex = 2;
static DosOpenSlot Files[DosMaxOpenFiles];
static int32_t WriteFailCountdown = 0; // writes left before the failure; 0 = no failure pending
static bool WritesFailing = false;     // every write fails (the countdown ran out)
static std::string ProgramName = "KALDO.EXE";
// Taken once at the end of the drive setup in InitDos. Later directory changes leave it alone, so
// DosProgramPath stays the same for the whole run.
static std::string StartDirectory = "C:\\";
static std::vector<std::string> Arguments; // argv[1..] as SetDosProgram was given them
static DosVersionNumber Version = {6, 22};

// A host path below a folder.
static std::string JoinHost(const std::string& folder, const std::string& name) {
    return folder == "/" ? folder + name : folder + "/" + name;
}

// Characters allowed in names: letters, digits, "_", "-" and "~". DOS allows
// more, but names end up in batch lines and host command lines, where the
// other punctuation has meanings of its own.
static bool IsNameChar(unsigned char c) {
    // The ranges are spelled out so that the locale has no say: bytes above 127 are refused, and a
    // host name with accented letters stays invisible.
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
        return true;
    }
    return c == '_' || c == '-' || c == '~';
}

// Changes only a to z, in step with the letters IsNameChar accepts. Every DOS name that is
// compared goes through this first, as the comparisons themselves are exact.
static char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

static std::string UpperAscii(const std::string& text) {
    std::string result = text;
    for (char& c : result) {
        c = UpperAscii(c);
    }
    return result;
}

// One part of an 8.3 name: 1..max name characters (or wildcards), empty only when allowed.
static bool IsValidNamePart(const std::string& part, size_t max, bool may_be_empty,
                            bool wildcards) {
    if (part.empty()) {
        return may_be_empty;
    }
    if (part.size() > max) {
        return false;
    }
    // Wildcards count towards the length like other characters, so a base part of nine "?" has
    // already been refused above.
    for (char c : part) {
        bool wild = wildcards && (c == '*' || c == '?');
        if (!wild && !IsNameChar(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

// A name of at most 8 characters, then optionally "." and at most 3.
static bool IsValidDosName(const std::string& name, bool wildcards) {
    // Splits at the first dot. A second dot lands in the extension, where it is no name character,
    // so "A.B.C" fails; ".TXT" fails on its empty base, while "NAME." passes because the extension
    // may be empty.
    size_t dot = name.find('.');
    if (dot == std::string::npos) {
        return IsValidNamePart(name, 8, false, wildcards);
    }
    return IsValidNamePart(name.substr(0, dot), 8, false, wildcards) &&
           IsValidNamePart(name.substr(dot + 1), 3, true, wildcards);
}

// The DOS name a host entry shows, or false when it is invisible.
static bool DosNameOfHostName(const std::string& host_name, std::string* dos_name, bool* hidden) {
    if (host_name == "." || host_name == "..") {
        return false;
    }
    std::string name = host_name;
    *hidden = false;
    // A leading dot marks a hidden file on the host; it is dropped from the name and turned into
    // the hidden attribute. ".setup.cfg" shows as SETUP.CFG with DosHidden.
    if (name[0] == '.') {
        name = name.substr(1);
        *hidden = true;
    }
    // A trailing dot must be refused here although IsValidDosName lets it through: ParseDosPath
    // drops that dot from the names it looks up, so such an entry could be listed but not opened.
    if (name.empty() || name.back() == '.' || !IsValidDosName(name, false)) {
        return false;
    }
    *dos_name = UpperAscii(name);
    return true;
}

// A host size or offset as DOS's 32-bit one (files past 2 GiB are not the programs' files).
static int32_t ClampToInt32(off_t value) {
    return value > INT32_MAX ? INT32_MAX : int32_t(value);
}

// Attributes and size of a host entry (symbolic links followed); false for
// anything that is neither a file nor a directory.
static bool StatHostEntry(const std::string& host_path, bool hidden, uint8_t* attr, int32_t* size) {
    struct stat info;
    // stat follows links, so a link takes the type and size of what it points to, and a dangling
    // link fails here and stays invisible.
    if (stat(host_path.c_str(), &info) != 0) {
        return false;
    }
    *attr = hidden ? DosHidden : 0;
    *size = 0;
    if (S_ISDIR(info.st_mode)) {
        *attr |= DosDirectory;
    } else if (S_ISREG(info.st_mode)) {
        *attr |= DosArchive;
        *size = ClampToInt32(info.st_size);
    } else {
        return false;
    }
    // The owner's write bit, not access(): the programs may run as root.
    if ((info.st_mode & S_IWUSR) == 0) {
        *attr |= DosReadOnly;
    }
    return true;
}

// The visible entries of a host folder in host order; of several host names
// that show the same DOS name only the first counts. With only_name, just
// the entry showing that name (the walk stops there).
static std::vector<DosHostEntry> ListHostFolder(const std::string& host_dir,
                                                const std::string* only_name = nullptr) {
    std::vector<DosHostEntry> entries;
    // The host can hold both "readme.txt" and "README.TXT", which show the same DOS name. Host
    // order decides which one counts, and lookups and listings share this rule because both go
    // through this function.
    std::unordered_set<std::string> seen;
    DIR* dir = opendir(host_dir.c_str());
    if (dir == nullptr) {
        return entries;
    }
    while (struct dirent* found = readdir(dir)) {
        DosHostEntry entry;
        bool hidden = false;
        entry.host_name = found->d_name;
        // The cheap name tests come before the stat call, so a search for one name only stats
        // entries that show it. A name is put in seen only after its stat succeeded, so an entry
        // that fails doesn't block a later one with the same DOS name.
        if (!DosNameOfHostName(entry.host_name, &entry.dos_name, &hidden) ||
            (only_name != nullptr && entry.dos_name != *only_name) ||
            seen.count(entry.dos_name) > 0 ||
            !StatHostEntry(JoinHost(host_dir, entry.host_name), hidden, &entry.attr, &entry.size)) {
            continue;
        }
        seen.insert(entry.dos_name);
        entries.push_back(entry);
        if (only_name != nullptr) {
            break;
        }
    }
    closedir(dir);
    return entries;
}

// The host entry that shows dos_name in a host folder.
static bool FindDosHostEntry(const std::string& host_dir, const std::string& dos_name,
                             DosHostEntry* entry) {
    // dos_name must already be upper-case and without a trailing dot, since it is compared exactly
    // with names in that form.
    std::vector<DosHostEntry> found = ListHostFolder(host_dir, &dos_name);
    if (found.empty()) {
        return false;
    }
    *entry = found[0];
    return true;
}

// Takes a DOS path apart. 15 when its drive is absent, 3 when a directory
// component is not a valid name or ".." climbs above the root.
static uint16_t ParseDosPath(const std::string& path, bool wildcards, DosParsedPath* parsed) {
    std::string rest = path;
    parsed->drive = CurrentDriveIndex;
    parsed->drive_given = false;
    // Without a letter the path belongs to the current drive. A letter alone doesn't make the path
    // absolute: "D:FILE" still starts at D:'s current directory.
    if (rest.size() >= 2 && rest[1] == ':') {
        char letter = UpperAscii(rest[0]);
        if (letter < 'A' || letter > 'Z') {
            return DosPathNotFound;
        }
        parsed->drive = letter - 'A';
        parsed->drive_given = true;
        rest = rest.substr(2);
    }
    if (!Drives[parsed->drive].present) {
        return DosInvalidDrive;
    }
    parsed->dirs.clear();
    // A leading backslash starts from the root with no directories; anything else starts from a
    // copy of the drive's current directory, which the parts below extend or shorten.
    if (!rest.empty() && rest[0] == '\\') {
        rest = rest.substr(1);
    } else {
        parsed->dirs = Drives[parsed->drive].current;
    }
    std::vector<std::string> parts;
    size_t start = 0;
    // Splitting gives at least one part, possibly empty: "" gives one empty part, and "SUB\" gives
    // "SUB" and "". An empty last part is how a path that names only a directory ends up with last
    // empty.
    while (true) {
        size_t end = rest.find('\\', start);
        parts.push_back(
            rest.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    parsed->last.clear();
    for (size_t i = 0; i < parts.size(); i++) {
        const std::string& part = parts[i];
        bool is_last = i + 1 == parts.size();
        // "." and ".." are used up here even in last place, so "..\" and ".." both leave last
        // empty and the result in dirs. With SUB\DEEP current, "..\FILE" gives dirs SUB and last
        // FILE.
        if (part == ".") {
            continue;
        }
        if (part == "..") {
            if (parsed->dirs.empty()) {
                return DosPathNotFound;
            }
            parsed->dirs.pop_back();
            continue;
        }
        // The last part is stored unchecked, because callers answer a bad one differently: opening
        // reports file not found, creating reports path not found.
        if (is_last) {
            parsed->last = part;
            break;
        }
        // An empty part in the middle, as in "A\\B" with two backslashes, is refused as a bad
        // directory name.
        if (part.empty() || !IsValidDosName(part, false)) {
            return DosPathNotFound;
        }
        parsed->dirs.push_back(UpperAscii(part));
    }
    parsed->last_upper = UpperAscii(parsed->last);
    // "README." and "README" mean the same file, so the dot goes before the name is checked and
    // compared. GivenName drops it in the same way for new host names.
    if (parsed->last_upper.size() > 1 && parsed->last_upper.back() == '.') {
        parsed->last_upper.pop_back();
    }
    parsed->last_valid = !parsed->last.empty() && IsValidDosName(parsed->last_upper, wildcards);
    return DosOk;
}

// The host folder of a drive's directories. 3 when one is missing or no directory.
static uint16_t ResolveDirectories(int drive, const std::vector<std::string>& dirs,
                                   std::string* host_dir) {
    // Walks one level at a time and reads each folder afresh, since the host's spelling of a name
    // is known only from its listing. Directories removed on the host since the last call are
    // therefore noticed as path not found.
    std::string host = Drives[drive].host_root;
    for (const std::string& name : dirs) {
        DosHostEntry entry;
        if (!FindDosHostEntry(host, name, &entry) || (entry.attr & DosDirectory) == 0) {
            return DosPathNotFound;
        }
        host = JoinHost(host, entry.host_name);
    }
    *host_dir = host;
    return DosOk;
}

// Parses a path and finds the host folder it lies in. An absent drive counts as 3.
static uint16_t ResolveParent(const std::string& path, bool wildcards, DosParsedPath* parsed,
                              std::string* host_dir) {
    uint16_t error = ParseDosPath(path, wildcards, parsed);
    // File calls see an absent drive as a bad path. DosChangeDirectory calls ParseDosPath itself
    // and so passes on the invalid drive code.
    if (error == DosInvalidDrive) {
        return DosPathNotFound;
    }
    if (error != DosOk) {
        return error;
    }
    return ResolveDirectories(parsed->drive, parsed->dirs, host_dir);
}

// Finds an existing entry by path. 2 no such entry (or a bad last name), 3 bad path.
static uint16_t ResolveExisting(const std::string& path, DosParsedPath* parsed,
                                std::string* host_dir, DosHostEntry* entry) {
    uint16_t error = ResolveParent(path, false, parsed, host_dir);
    if (error != DosOk) {
        return error;
    }
    // A directory path such as "C:\" has an empty last name, for which last_valid is false, so it
    // ends here as file not found.
    if (!parsed->last_valid || !FindDosHostEntry(*host_dir, parsed->last_upper, entry)) {
        return DosFileNotFound;
    }
    return DosOk;
}

// The last component as the program gave it, for a new host name.
static std::string GivenName(const DosParsedPath& parsed) {
    // Keeps the case the program used: creating "Save.dat" makes a host file "Save.dat", which
    // shows as SAVE.DAT. Use it only when no entry shows the name yet, or to give an entry its new
    // spelling.
    std::string name = parsed.last;
    if (name.size() > 1 && name.back() == '.') {
        name.pop_back();
    }
    return name;
}

// The slot behind a handle, or null when the handle is out of range or its slot is free. Every
// call that takes a handle starts here, so a closed handle gives DosFileNotOpen until its slot is
// used again.
static DosOpenSlot* FileOfHandle(int16_t handle) {
    int index = handle - FirstHandle;
    if (index < 0 || index >= DosMaxOpenFiles || Files[index].fd < 0) {
        return nullptr;
    }
    return &Files[index];
}

// Opens a host file into the lowest free slot and sets the handle only on success. The slot is
// found before the file is opened, so a full table neither creates nor empties a file.
static uint16_t OpenHostFile(const std::string& host_path, int flags, uint8_t mode,
                             int16_t* handle) {
    int index = 0;
    while (index < DosMaxOpenFiles && Files[index].fd >= 0) {
        index++;
    }
    if (index == DosMaxOpenFiles) {
        return DosTooManyOpenFiles;
    }
    // O_CLOEXEC keeps the descriptor out of programs started from this one. The mode 0644 matters
    // only when flags hold O_CREAT, and the process's umask still applies to it.
    int fd = open(host_path.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0) {
        // EEXIST comes from O_EXCL, which only the create-new call passes. Running out of host
        // descriptors is reported like a full table; other failures become access denied.
        if (errno == EEXIST) {
            return DosFileExists;
        }
        return errno == EMFILE || errno == ENFILE ? DosTooManyOpenFiles : DosAccessDenied;
    }
    Files[index].fd = fd;
    Files[index].mode = mode;
    *handle = int16_t(index + FirstHandle);
    return DosOk;
}

// Frees every slot, ignoring close errors. It relies on free slots holding -1, which the
// initialisers of DosOpenSlot provide before the first call.
static void CloseAllFiles() {
    for (DosOpenSlot& file : Files) {
        if (file.fd >= 0) {
            close(file.fd);
        }
        file.fd = -1;
    }
}

// A volume label from free text: upper-case name characters and blanks, at most 11.
static std::string MakeLabel(const std::string& text) {
    std::string label;
    // Unfit characters are left out instead of refusing the text: "my disk #1" becomes "MY DISK
    // 1". Blanks at the end are trimmed after the cut to 11, so a cut that ends on a blank leaves
    // none behind.
    for (char c : text) {
        if (label.size() < 11 && (c == ' ' || IsNameChar(static_cast<unsigned char>(c)))) {
            label += UpperAscii(c);
        }
    }
    while (!label.empty() && label.back() == ' ') {
        label.pop_back();
    }
    return label;
}

// "L=value;L=value" into per-letter values; malformed entries are skipped with a note.
static void ParseLetterList(const char* setting_name, std::string (&values)[DriveCount],
                            bool* given) {
    for (int i = 0; i < DriveCount; i++) {
        given[i] = false;
        values[i].clear();
    }
    const char* text = std::getenv(setting_name);
    if (text == nullptr) {
        return;
    }
    std::string rest = text;
    size_t start = 0;
    // The bound is inclusive so that an empty item at the end is still looked at; after the last
    // item start is set to size + 1, which ends the loop.
    while (start <= rest.size()) {
        size_t end = rest.find(';', start);
        std::string item =
            rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? rest.size() + 1 : end + 1;
        // Blanks before the letter are skipped, and empty items such as those from ";;" are passed
        // over without a note.
        size_t first = item.find_first_not_of(' ');
        if (first == std::string::npos) {
            continue;
        }
        item = item.substr(first);
        char letter = UpperAscii(item[0]);
        if (item.size() < 2 || item[1] != '=' || letter < 'A' || letter > 'Z') {
            std::fprintf(stderr, "%s: ignoring \"%s\" (expected LETTER=value)\n", setting_name,
                         item.c_str());
            continue;
        }
        // A letter given twice keeps its last value. "D=" counts as given with an empty value: as
        // a drive it is then reported and left absent, as a label it means no label.
        values[letter - 'A'] = item.substr(2);
        given[letter - 'A'] = true;
    }
}

static void SetUpDrives() {
    std::string folders[DriveCount];
    bool mapped[DriveCount];
    ParseLetterList("KALDO_DRIVES", folders, mapped);
    bool any = false;
    for (bool m : mapped) {
        any = any || m;
    }
    std::error_code error;
    // The current folder becomes C: only when the setting holds no well-formed entry. If it names
    // folders that don't exist, those drives stay absent and there is no fallback.
    if (!any) {
        mapped[2] = true;
        folders[2] = std::filesystem::current_path(error).string();
    }
    std::string labels[DriveCount];
    bool labelled[DriveCount];
    ParseLetterList("KALDO_LABELS", labels, labelled);
    for (int i = 0; i < DriveCount; i++) {
        // Clears everything from an earlier InitDos, including the current directory and the
        // label, before the letter is looked at.
        Drives[i] = DosDriveState();
        if (!mapped[i]) {
            continue;
        }
        // Links in the folder's path are resolved here, because SetUpStartDirectory and
        // DosReplacementTarget compare host_root as a text prefix with other resolved paths.
        std::filesystem::path folder =
            std::filesystem::weakly_canonical(std::filesystem::absolute(folders[i], error), error);
        if (folders[i].empty() || !std::filesystem::is_directory(folder, error)) {
            std::fprintf(stderr, "KALDO_DRIVES: %c: \"%s\" is not a folder; the drive is absent\n",
                         'A' + i, folders[i].c_str());
            continue;
        }
        Drives[i].present = true;
        Drives[i].host_root = folder.string();
        while (Drives[i].host_root.size() > 1 && Drives[i].host_root.back() == '/') {
            Drives[i].host_root.pop_back();
        }
        // Without a given label the folder's own name serves, passed through the same filter: a
        // folder "games.old" gives GAMESOLD.
        Drives[i].label = MakeLabel(labelled[i] ? labels[i] : folder.filename().string());
    }
}

// The start drive and directory: the drive whose folder holds the host's
// current folder most closely, when every folder on the way shows a DOS name;
// otherwise the root of C: (or of the first drive present).
static void SetUpStartDirectory() {
    std::error_code error;
    std::string here =
        std::filesystem::weakly_canonical(std::filesystem::current_path(error), error).string();
    int best = -1;
    size_t best_length = 0;
    std::vector<std::string> best_dirs;
    for (int i = 0; i < DriveCount; i++) {
        if (!Drives[i].present) {
            continue;
        }
        const std::string& root = Drives[i].host_root;
        // The slash at the end of the prefix stops a root "/data/pc" from claiming "/data/pcx".
        // The root "/" already ends in one.
        std::string prefix = root == "/" ? root : root + "/";
        if (here != root && here.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        // The longest root is the nearest one. Of two letters mapped to the same folder, the first
        // keeps the start.
        if (best >= 0 && root.size() <= best_length) {
            continue;
        }
        std::vector<std::string> dirs;
        bool visible = true;
        std::string rest = here == root ? "" : here.substr(prefix.size());
        size_t start = 0;
        // Turns the rest of the host path into DOS names, one folder at a time. One folder without
        // a DOS name rules the drive out, as its current directory couldn't be written as a DOS
        // path.
        while (visible && start < rest.size()) {
            size_t end = rest.find('/', start);
            std::string host_name =
                rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
            std::string dos_name;
            bool hidden = false;
            visible = DosNameOfHostName(host_name, &dos_name, &hidden);
            dirs.push_back(dos_name);
            start = end == std::string::npos ? rest.size() : end + 1;
        }
        if (visible) {
            best = i;
            best_length = root.size();
            best_dirs = dirs;
        }
    }
    if (best >= 0) {
        CurrentDriveIndex = best;
        Drives[best].current = best_dirs;
        return;
    }
    // C: is kept if present, otherwise the loop stops at the lowest present letter. With no drive
    // present the index stays at C:, and path calls then fail in ParseDosPath.
    CurrentDriveIndex = 2;
    for (int i = 0; i < DriveCount && !Drives[CurrentDriveIndex].present; i++) {
        if (Drives[i].present) {
            CurrentDriveIndex = i;
        }
    }
}

static void SetUpVersion() {
    // Set first, so that a repeated InitDos with the setting removed or malformed doesn't keep the
    // earlier version.
    Version = {6, 22};
    const char* text = std::getenv("KALDO_DOS_VERSION");
    if (text == nullptr || *text == 0) {
        return;
    }
    unsigned major = 0;
    unsigned minor = 0;
    char extra = 0;
    // The %c catches trailing text: "6.22x" fills three fields and is refused. "5" fills one and
    // means 5.0, and the minor part is read as a plain number, so "6.2" is minor 2, not 20.
    int fields = std::sscanf(text, "%u.%u%c", &major, &minor, &extra);
    if ((fields != 1 && fields != 2) || major > 255 || minor > 255) {
        std::fprintf(stderr, "KALDO_DOS_VERSION: \"%s\" is not major.minor; using 6.22\n", text);
        return;
    }
    Version = {uint8_t(major), uint8_t(minor)};
}

// The drive's current directory as text, with a backslash at the end only for the root: "C:\" but
// "C:\GAMES\OLD". drive is the 0-based index.
static std::string DirectoryText(int drive) {
    std::string text = std::string(1, char('A' + drive)) + ":\\";
    for (size_t i = 0; i < Drives[drive].current.size(); i++) {
        text += (i > 0 ? "\\" : "") + Drives[drive].current[i];
    }
    return text;
}

// A name against a pattern in the 11-character form DOS compares: each part
// padded with blanks, "*" filling the rest of its part with "?".
static std::string ElevenCharacterForm(const std::string& name) {
    std::string form(11, ' ');
    size_t dot = name.find('.');
    std::string base = name.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    for (size_t i = 0; i < base.size() && i < 8; i++) {
        if (base[i] == '*') {
            for (size_t j = i; j < 8; j++) {
                form[j] = '?';
            }
            break;
        }
        form[i] = base[i];
    }
    for (size_t i = 0; i < ext.size() && i < 3; i++) {
        if (ext[i] == '*') {
            for (size_t j = i; j < 3; j++) {
                form[8 + j] = '?';
            }
            break;
        }
        form[8 + i] = ext[i];
    }
    return form;
}

// pattern_form must come from ElevenCharacterForm. "?" also matches the blank padding, so "A?.TXT"
// finds A.TXT as well as AB.TXT. Both sides must be upper-case.
static bool MatchesPattern(const std::string& name, const std::string& pattern_form) {
    std::string form = ElevenCharacterForm(name);
    for (size_t i = 0; i < 11; i++) {
        if (pattern_form[i] != '?' && pattern_form[i] != form[i]) {
            return false;
        }
    }
    return true;
}

// Copies the next pending entry into the search's public fields and steps on. The caller must have
// made sure that one is left.
static void TakeFoundEntry(DosSearch* search) {
    const DosFoundEntry& entry = search->pending[search->next];
    search->Name = entry.Name;
    search->Attr = entry.Attr;
    search->Size = entry.Size;
    search->next++;
}

// The shared work of DosRenameFile and DosReplaceFile; with replace, an existing writable file may
// give way to another file. The old path is resolved first, so its error is the one reported when
// both paths are bad.
static uint16_t RenameEntry(const std::string& old_path, const std::string& new_path,
                            bool replace) {
    DosParsedPath old_parsed;
    DosParsedPath new_parsed;
    std::string old_dir;
    std::string new_dir;
    DosHostEntry old_entry;
    uint16_t error = ResolveExisting(old_path, &old_parsed, &old_dir, &old_entry);
    if (error != DosOk) {
        return error;
    }
    error = ResolveParent(new_path, false, &new_parsed, &new_dir);
    if (error != DosOk) {
        return error;
    }
    // Compares drive letters, not host folders, so a move between two letters is refused even when
    // both folders lie on one host disk.
    if (new_parsed.drive != old_parsed.drive) {
        return DosNotSameDevice;
    }
    if (!new_parsed.last_valid) {
        return DosPathNotFound;
    }
    std::string target = JoinHost(new_dir, GivenName(new_parsed));
    DosHostEntry existing;
    if (FindDosHostEntry(new_dir, new_parsed.last_upper, &existing)) {
        // The entry found under the new name can be the old one itself, when only the case
        // changes: "readme.txt" to "README.TXT". That is no clash, and the target keeps the
        // spelling given.
        bool same = new_dir == old_dir && existing.host_name == old_entry.host_name;
        if (!same) {
            // Directories neither replace nor are replaced, and a read-only target stays. The
            // attribute has to be tested here, because the host's rename goes by the folder's
            // permissions and not by the file's.
            if (!replace || (existing.attr & (DosDirectory | DosReadOnly)) != 0 ||
                (old_entry.attr & DosDirectory) != 0) {
                return DosAccessDenied;
            }
            target = JoinHost(new_dir, existing.host_name); // the user's file keeps its name
            // The new file keeps what the user set on the old one (0600 stays 0600).
            struct stat old_file;
            // Done before the rename, so the new file doesn't first appear under the target's name
            // with other permissions. The mask 07777 leaves out the file type bits.
            if (stat(target.c_str(), &old_file) == 0) {
                chmod(JoinHost(old_dir, old_entry.host_name).c_str(), old_file.st_mode & 07777);
            }
        }
    }
    // The host's rename swaps an existing target in one step, so there is no moment at which the
    // name is missing.
    if (std::rename(JoinHost(old_dir, old_entry.host_name).c_str(), target.c_str()) != 0) {
        return DosAccessDenied;
    }
    return DosOk;
}

void InitDos() {
    // A write past the file size limit then fails as a write error instead
    // of ending the program in the middle of a save.
    std::signal(SIGXFSZ, SIG_IGN);
    // The order matters from here: the start directory is chosen among the drives just set up, and
    // StartDirectory is the text of that choice. Handles from before a second InitDos are no
    // longer valid.
    CloseAllFiles();
    WriteFailCountdown = 0;
    WritesFailing = false;
    SetUpDrives();
    SetUpStartDirectory();
    SetUpVersion();
    StartDirectory = DirectoryText(CurrentDriveIndex);
    ProgramName = "KALDO.EXE";
    Arguments.clear();
}

// argv[0] is skipped: argument 0 is answered by DosProgramPath, which joins exe_name to the start
// directory.
void SetDosProgram(const std::string& exe_name, int argc, const char* const* argv) {
    ProgramName = exe_name;
    Arguments.clear();
    for (int i = 1; i < argc; i++) {
        Arguments.push_back(argv[i]);
    }
}

std::string DosProgramPath() {
    std::string path = StartDirectory;
    // Only a root directory already ends in a backslash: "C:\" gives "C:\KALDO.EXE", "C:\GAMES"
    // gives "C:\GAMES\KALDO.EXE".
    if (path.back() != '\\') {
        path += "\\";
    }
    return path + ProgramName;
}

std::string DosStartDirectory() {
    return StartDirectory;
}

int DosArgumentCount() {
    return int(Arguments.size());
}

// Index 0 is the program's own path, 1 to DosArgumentCount the arguments; other indexes give an
// empty string.
std::string DosArgument(int index) {
    if (index == 0) {
        return DosProgramPath();
    }
    if (index < 0 || index > int(Arguments.size())) {
        return "";
    }
    return Arguments[index - 1];
}

void DosExit(uint8_t code) {
    CloseAllFiles();
    std::exit(code);
}

// Create file (onlyNew false: an existing file is emptied) and create new
// file (onlyNew true: any entry of the name refuses it with 80).
static uint16_t CreateFileEntry(const std::string& path, bool onlyNew, int16_t* handle) {
    DosParsedPath parsed;
    std::string host_dir;
    *handle = DosNoHandle;
    uint16_t error = ResolveParent(path, false, &parsed, &host_dir);
    if (error != DosOk) {
        return error;
    }
    // A bad new name is reported as path not found, whereas opening a file under the same name
    // gives file not found.
    if (!parsed.last_valid) {
        return DosPathNotFound;
    }
    std::string host_path = JoinHost(host_dir, GivenName(parsed));
    DosHostEntry existing;
    // Looks for an entry that shows the name, whatever its host spelling. Without this, creating
    // "SAVE.DAT" beside "save.dat" would make a second host file hidden behind the first one
    // found.
    if (FindDosHostEntry(host_dir, parsed.last_upper, &existing)) {
        if (onlyNew) {
            return DosFileExists;
        }
        if ((existing.attr & (DosDirectory | DosReadOnly)) != 0) {
            return DosAccessDenied;
        }
        host_path = JoinHost(host_dir, existing.host_name);
    } else {
        // A folder without its owner's write bit takes no new files, for
        // root as for anyone (as files without it are read-only).
        struct stat folder;
        if (stat(host_dir.c_str(), &folder) == 0 && (folder.st_mode & S_IWUSR) == 0) {
            return DosAccessDenied;
        }
    }
    // O_EXCL also refuses a host file of exactly this name made meanwhile.
    int flags = O_RDWR | O_CREAT | (onlyNew ? O_EXCL : O_TRUNC);
    // A created file is open for both reading and writing, whichever of the two calls made it.
    return OpenHostFile(host_path, flags, DosOpenReadWrite, handle);
}

uint16_t DosCreateFile(const std::string& path, int16_t* handle) {
    return CreateFileEntry(path, false, handle);
}

uint16_t DosCreateNewFile(const std::string& path, int16_t* handle) {
    return CreateFileEntry(path, true, handle);
}

// Opens an existing file and never creates one. The read-only attribute is checked before the host
// is asked, since root could open such a file for writing anyway.
uint16_t DosOpenFile(const std::string& path, uint8_t mode, int16_t* handle) {
    DosParsedPath parsed;
    std::string host_dir;
    DosHostEntry entry;
    *handle = DosNoHandle;
    if (mode > DosOpenReadWrite) {
        return DosAccessDenied;
    }
    uint16_t error = ResolveExisting(path, &parsed, &host_dir, &entry);
    if (error != DosOk) {
        return error;
    }
    if ((entry.attr & DosDirectory) != 0) {
        return DosAccessDenied;
    }
    if (mode != DosOpenRead && (entry.attr & DosReadOnly) != 0) {
        return DosAccessDenied;
    }
    int flags = mode == DosOpenRead ? O_RDONLY : mode == DosOpenWrite ? O_WRONLY : O_RDWR;
    return OpenHostFile(JoinHost(host_dir, entry.host_name), flags, mode, handle);
}

// Reads until count bytes have arrived or the file ends. Reaching the end is no error: with 10
// bytes left, asking for 16 gives DosOk and *done = 10. After a read fault *done still tells how
// much came in before it.
uint16_t DosReadFile(int16_t handle, void* buffer, uint32_t count, uint32_t* done) {
    *done = 0;
    DosOpenSlot* file = FileOfHandle(handle);
    if (file == nullptr) {
        return DosFileNotOpen;
    }
    if (file->mode == DosOpenWrite) {
        return DosAccessDenied;
    }
    char* bytes = static_cast<char*>(buffer);
    while (*done < count) {
        ssize_t got = read(file->fd, bytes + *done, count - *done);
        // A signal can interrupt the call before anything was read; the read is simply repeated.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return DosReadFault;
        }
        if (got == 0) {
            break;
        }
        *done += uint32_t(got);
    }
    return DosOk;
}

// For data whose length is known: an early end of file, which DosReadFile accepts, becomes a read
// fault here. The buffer may then be partly filled.
uint16_t DosReadExact(int16_t handle, void* buffer, uint32_t count) {
    uint32_t done = 0;
    uint16_t error = DosReadFile(handle, buffer, count, &done);
    if (error != DosOk) {
        return error;
    }
    return done == count ? DosOk : DosReadFault;
}

uint16_t DosWriteFile(int16_t handle, const void* buffer, uint32_t count) {
    DosOpenSlot* file = FileOfHandle(handle);
    if (file == nullptr) {
        return DosFileNotOpen;
    }
    if (file->mode == DosOpenRead) {
        return DosAccessDenied;
    }
    // Counts only writes that passed the handle and mode checks. After DosFailWriteAfter(3) two
    // writes succeed and the third fails, and so does every later one until DosFailWriteAfter or
    // InitDos clears the state.
    if (WriteFailCountdown > 0) {
        WriteFailCountdown--;
        WritesFailing = WriteFailCountdown == 0;
    }
    if (WritesFailing) {
        return DosWriteFault;
    }
    const char* bytes = static_cast<const char*>(buffer);
    uint32_t done = 0;
    // The host may take fewer bytes than offered, so the rest is offered again. On a write fault
    // the bytes already taken stay in the file. A count of 0 writes nothing and leaves the length
    // alone; cutting a file is DosTruncateFile's work.
    while (done < count) {
        ssize_t put = write(file->fd, bytes + done, count - done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return DosWriteFault;
        }
        done += uint32_t(put);
    }
    return DosOk;
}

uint16_t DosSeekFile(int16_t handle, int32_t position) {
    DosOpenSlot* file = FileOfHandle(handle);
    if (file == nullptr) {
        return DosFileNotOpen;
    }
    // A position past the end is accepted and doesn't change the size; a later write there leaves
    // a gap that reads as zeros.
    if (position < 0 || lseek(file->fd, position, SEEK_SET) < 0) {
        return DosReadFault;
    }
    return DosOk;
}

uint16_t DosFilePosition(int16_t handle, int32_t* position) {
    DosOpenSlot* file = FileOfHandle(handle);
    *position = 0;
    if (file == nullptr) {
        return DosFileNotOpen;
    }
    off_t at = lseek(file->fd, 0, SEEK_CUR);
    if (at < 0) {
        return DosReadFault;
    }
    *position = ClampToInt32(at);
    return DosOk;
}

uint16_t DosFileSize(int16_t handle, int32_t* size) {
    DosOpenSlot* file = FileOfHandle(handle);
    *size = 0;
    if (file == nullptr) {
        return DosFileNotOpen;
    }
    // Asks for the size through the descriptor, so the file position stays where it was.
    struct stat info;
    if (fstat(file->fd, &info) != 0) {
        return DosReadFault;
    }
    *size = ClampToInt32(info.st_size);
    return DosOk;
}

uint16_t DosTruncateFile(int16_t handle) {
    DosOpenSlot* file = FileOfHandle(handle);
    if (file == nullptr) {
        return DosFileNotOpen;
    }
    if (file->mode == DosOpenRead) {
        return DosAccessDenied;
    }
    // The file is cut at the current position, so seek first. If the position lies past the end,
    // ftruncate lengthens the file to it with zeros.
    off_t at = lseek(file->fd, 0, SEEK_CUR);
    if (at < 0 || ftruncate(file->fd, at) != 0) {
        return DosWriteFault;
    }
    return DosOk;
}

uint16_t DosCloseFile(int16_t handle) {
    DosOpenSlot* file = FileOfHandle(handle);
    if (file == nullptr) {
        return DosFileNotOpen;
    }
    // The slot is freed even when close reports an error, so a handle is closed once and not tried
    // again. The host may report a delayed write error only at this point, hence the write fault.
    int result = close(file->fd);
    file->fd = -1;
    return result == 0 ? DosOk : DosWriteFault;
}

uint16_t DosRenameFile(const std::string& old_path, const std::string& new_path) {
    return RenameEntry(old_path, new_path, false);
}

uint16_t DosReplaceFile(const std::string& old_path, const std::string& new_path) {
    return RenameEntry(old_path, new_path, true);
}

uint16_t DosDeleteFile(const std::string& path) {
    DosParsedPath parsed;
    std::string host_dir;
    DosHostEntry entry;
    uint16_t error = ResolveExisting(path, &parsed, &host_dir, &entry);
    if (error != DosOk) {
        return error;
    }
    if ((entry.attr & (DosDirectory | DosReadOnly)) != 0) {
        return DosAccessDenied;
    }
    // unlink removes the entry itself: for a symbolic link the link goes and the file it points to
    // stays.
    if (unlink(JoinHost(host_dir, entry.host_name).c_str()) != 0) {
        return DosAccessDenied;
    }
    return DosOk;
}

uint16_t DosGetAttributes(const std::string& path, uint8_t* attr) {
    DosParsedPath parsed;
    std::string host_dir;
    DosHostEntry entry;
    *attr = 0;
    uint16_t error = ResolveExisting(path, &parsed, &host_dir, &entry);
    if (error == DosOk) {
        *attr = entry.attr;
    }
    return error;
}

// Either the whole file or an empty string: a file that turns out shorter than its reported size
// is a read fault, and data is cleared. The handle is closed on both ways out, and an empty file
// gives DosOk with empty data.
uint16_t DosReadWholeFile(const std::string& path, std::string* data) {
    int16_t handle = DosNoHandle;
    data->clear();
    uint16_t error = DosOpenFile(path, DosOpenRead, &handle);
    if (error != DosOk) {
        return error;
    }
    int32_t size = 0;
    error = DosFileSize(handle, &size);
    if (error == DosOk) {
        data->resize(size_t(size));
        error = DosReadExact(handle, data->data(), uint32_t(size));
    }
    DosCloseFile(handle);
    if (error != DosOk) {
        data->clear();
    }
    return error;
}

// n = 1 makes the very next write fail. 0 or less cancels a pending failure and ends one that is
// already in force.
void DosFailWriteAfter(int32_t n) {
    WriteFailCountdown = n > 0 ? n : 0;
    WritesFailing = false;
}

// Collects all matches at once into search->pending and hands out the first. DosFindNext only
// walks that list, so files may be created, renamed or deleted during the search without
// disturbing it.
uint16_t DosFindFirst(const std::string& pattern, uint8_t attr, DosSearch* search) {
    DosParsedPath parsed;
    std::string host_dir;
    search->pending.clear();
    search->next = 0;
    search->Name.clear();
    search->Attr = 0;
    search->Size = 0;
    uint16_t error = ResolveParent(pattern, true, &parsed, &host_dir);
    if (error != DosOk) {
        return error;
    }
    // A search that asks for the volume label gives nothing but the label, even if other bits are
    // set. It comes before the check of the last name, so a bare "C:\" is enough.
    if ((attr & DosVolumeId) != 0) {
        const std::string& label = Drives[parsed.drive].label;
        if (label.empty()) {
            return DosNoMoreFiles;
        }
        // A label longer than 8 characters is shown like a file name with a dot after the eighth:
        // "BACKUP DISK" becomes "BACKUP D.ISK".
        std::string name = label.size() > 8 ? label.substr(0, 8) + "." + label.substr(8) : label;
        search->pending.push_back({name, DosVolumeId, 0});
        TakeFoundEntry(search);
        return DosOk;
    }
    if (!parsed.last_valid) {
        return DosPathNotFound;
    }
    std::string form = ElevenCharacterForm(parsed.last_upper);
    // "." and ".." are made up here, because DosNameOfHostName hides the host's own. They appear
    // only below the root, when directories are asked for and the pattern matches every name, as
    // "*.*" does.
    if (!parsed.dirs.empty() && (attr & DosDirectory) != 0 && form == std::string(11, '?')) {
        search->pending.push_back({".", DosDirectory, 0});
        search->pending.push_back({"..", DosDirectory, 0});
    }
    uint8_t special = DosHidden | DosSystemFile | DosDirectory;
    for (const DosHostEntry& entry : ListHostFolder(host_dir)) {
        // An entry is left out when it has a special bit the caller didn't ask for. With attr =
        // DosDirectory, directories and plain files are found but hidden files aren't; read-only
        // and archive don't affect the choice.
        if ((entry.attr & special & ~attr) == 0 && MatchesPattern(entry.dos_name, form)) {
            search->pending.push_back({entry.dos_name, entry.attr, entry.size});
        }
    }
    if (search->pending.empty()) {
        return DosNoMoreFiles;
    }
    TakeFoundEntry(search);
    return DosOk;
}

uint16_t DosFindNext(DosSearch* search) {
    // At the end of the list the search's fields keep the last entry found.
    if (search->next >= search->pending.size()) {
        return DosNoMoreFiles;
    }
    TakeFoundEntry(search);
    return DosOk;
}

uint8_t DosCurrentDrive() {
    return uint8_t(CurrentDriveIndex + 1);
}

uint16_t DosSetCurrentDrive(uint8_t drive) {
    if (!DosDrivePresent(drive)) {
        return DosInvalidDrive;
    }
    // Drive 0 stands for the current drive, so it passes the presence test and changes nothing.
    if (drive != 0) {
        CurrentDriveIndex = drive - 1;
    }
    return DosOk;
}

uint16_t DosGetCurrentDirectory(uint8_t drive, std::string* directory) {
    directory->clear();
    if (!DosDrivePresent(drive)) {
        return DosInvalidDrive;
    }
    *directory = DirectoryText(drive == 0 ? CurrentDriveIndex : drive - 1);
    return DosOk;
}

std::string DosCurrentDirectory() {
    return DirectoryText(CurrentDriveIndex);
}

// Every part of the path is a directory here, so the last name joins dirs; for "..", "\" or "SUB\"
// it is empty and dirs is already complete.
uint16_t DosChangeDirectory(const std::string& path) {
    DosParsedPath parsed;
    uint16_t error = ParseDosPath(path, false, &parsed);
    if (error != DosOk) {
        return error;
    }
    std::vector<std::string> dirs = parsed.dirs;
    if (!parsed.last.empty()) {
        if (!parsed.last_valid) {
            return DosPathNotFound;
        }
        dirs.push_back(parsed.last_upper);
    }
    std::string host_dir;
    // The whole way is checked on the host before anything is stored, so a failed change leaves
    // both the directory and the current drive as they were.
    error = ResolveDirectories(parsed.drive, dirs, &host_dir);
    if (error != DosOk) {
        return error;
    }
    Drives[parsed.drive].current = dirs;
    // A path with a drive letter also makes that drive current, so "D:\SUB" changes the drive and
    // its directory in one call.
    if (parsed.drive_given) {
        CurrentDriveIndex = parsed.drive;
    }
    return DosOk;
}

uint16_t DosMakeDirectory(const std::string& path) {
    DosParsedPath parsed;
    std::string host_dir;
    uint16_t error = ResolveParent(path, false, &parsed, &host_dir);
    if (error != DosOk) {
        return error;
    }
    if (!parsed.last_valid) {
        return DosPathNotFound;
    }
    DosHostEntry existing;
    // Any entry showing the name refuses the new directory, a file as much as a directory, and
    // also one whose host spelling differs.
    if (FindDosHostEntry(host_dir, parsed.last_upper, &existing)) {
        return DosAccessDenied;
    }
    if (mkdir(JoinHost(host_dir, GivenName(parsed)).c_str(), 0755) != 0) {
        return errno == EEXIST ? DosAccessDenied : DosPathNotFound;
    }
    return DosOk;
}

// Takes the public numbering: 0 the current drive, 1 for A:, up to 26 for Z:; higher numbers are
// absent. The other drive calls test with this before they subtract 1 to index Drives.
bool DosDrivePresent(uint8_t drive) {
    if (drive == 0) {
        return Drives[CurrentDriveIndex].present;
    }
    return drive <= DriveCount && Drives[drive - 1].present;
}

// Every present drive counts as fixed, so *fixed is 1 whenever the call succeeds and 0 when the
// drive is absent.
uint16_t DosRemovableMediaTest(uint8_t drive, uint8_t* fixed) {
    *fixed = 0;
    if (!DosDrivePresent(drive)) {
        return DosInvalidDrive;
    }
    *fixed = 1;
    return DosOk;
}

// A present drive answers DosOk with *letter at 0; only an absent one gives an error.
uint16_t DosLogicalDriveMap(uint8_t drive, uint8_t* letter) {
    *letter = 0;
    if (!DosDrivePresent(drive)) {
        return DosInvalidDrive;
    }
    return DosOk;
}

std::string DosVolumeLabel(uint8_t drive) {
    if (!DosDrivePresent(drive)) {
        return "";
    }
    return Drives[drive == 0 ? CurrentDriveIndex : drive - 1].label;
}

// Changes the label in memory only. The host folder isn't touched, and the next InitDos builds the
// label anew. An absent drive is ignored.
void DosSetVolumeLabel(uint8_t drive, const std::string& label) {
    if (DosDrivePresent(drive)) {
        Drives[drive == 0 ? CurrentDriveIndex : drive - 1].label = MakeLabel(label);
    }
}

DosVersionNumber DosVersion() {
    return Version;
}

std::string DosDriveHostFolder(uint8_t drive) {
    if (!DosDrivePresent(drive)) {
        return "";
    }
    return Drives[drive == 0 ? CurrentDriveIndex : drive - 1].host_root;
}

// Gives the host path for a DOS path whether or not the last entry exists: an existing one in its
// host spelling, a new one as the program spelled it. The directories before it must exist. A
// directory path gives the host folder itself.
uint16_t DosHostPath(const std::string& path, std::string* host_path) {
    DosParsedPath parsed;
    std::string host_dir;
    host_path->clear();
    uint16_t error = ResolveParent(path, false, &parsed, &host_dir);
    if (error != DosOk) {
        return error;
    }
    if (parsed.last.empty()) {
        *host_path = host_dir;
        return DosOk;
    }
    if (!parsed.last_valid) {
        return DosPathNotFound;
    }
    DosHostEntry entry;
    if (FindDosHostEntry(host_dir, parsed.last_upper, &entry)) {
        *host_path = JoinHost(host_dir, entry.host_name);
    } else {
        *host_path = JoinHost(host_dir, GivenName(parsed));
    }
    return DosOk;
}

// Renaming onto a symbolic link replaces the link and not the file behind it. This gives the DOS
// path of the file the link leads to, so that a replacement can go there, and returns path
// unchanged when there is no such link or the file can't be reached by DOS names. With C: at
// /data/pc, a link to /data/pc/sets/a.dat gives "C:\SETS\A.DAT".
std::string DosReplacementTarget(const std::string& path) {
    DosParsedPath parsed;
    std::string host_dir;
    DosHostEntry entry;
    if (ResolveExisting(path, &parsed, &host_dir, &entry) != DosOk ||
        (entry.attr & DosDirectory) != 0) {
        return path;
    }
    std::string host = JoinHost(host_dir, entry.host_name);
    struct stat info;
    // lstat looks at the link itself, unlike the stat behind entry, which has already followed it.
    if (lstat(host.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
        return path;
    }
    // With a null buffer realpath allocates the result, which is freed below once it has been
    // copied.
    char* real = realpath(host.c_str(), nullptr);
    if (real == nullptr) {
        return path; // a dangling link is replaced itself
    }
    std::string resolved = real;
    std::free(real);
    const std::string& root = Drives[parsed.drive].host_root;
    std::string prefix = root == "/" ? root : root + "/";
    if (resolved.size() <= prefix.size() || resolved.compare(0, prefix.size(), prefix) != 0) {
        return path; // outside the drive: nothing out there is written
    }
    // Every component on the way must be the one its DOS name finds again.
    std::string dos_path = std::string(1, char('A' + parsed.drive)) + ":";
    std::string folder = root;
    size_t start = prefix.size();
    while (start < resolved.size()) {
        size_t slash = resolved.find('/', start);
        std::string name =
            resolved.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        std::string dos_name;
        bool hidden = false;
        DosHostEntry found;
        // A name can be valid and still be shadowed by another host entry that shows the same DOS
        // name. Comparing host_name makes sure that the path returned leads back to this very
        // file.
        if (!DosNameOfHostName(name, &dos_name, &hidden) ||
            !FindDosHostEntry(folder, dos_name, &found) || found.host_name != name) {
            return path;
        }
        dos_path += "\\" + dos_name;
        folder = JoinHost(folder, name);
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    return dos_path;
}
