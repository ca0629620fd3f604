/*
 * Splits DOS path text at its last backslash and answers file and drive questions through the DOS
 * layer. The path functions work on the text alone, while the others call DOS services.
 * FixedDriveList builds on IsFixedDisk and VolumeLabel, and the latter switches the current drive
 * for a moment and then restores it.
 */
#include "platform/file_util.h"

#include "platform/dos.h"

int16_t LastIOResult = 0;

// Doubles as the "no label" marker: FixedDriveList compares VolumeLabel's result with it.
static const std::string NoLabel(11, ' ');

void InitFileUtilUnit() {
    LastIOResult = 0;
}

std::string FileNameOf(const std::string& path) {
    size_t slash = path.rfind('\\');
    // Only a backslash separates, so D:LEVEL.WAD comes back whole.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FileNamePart(const std::string& path) {
    return FileNameOf(path);
}

std::string DirectoryOf(const std::string& path) {
    size_t slash = path.rfind('\\');
    if (slash == std::string::npos) {
        return "";
    }
    // A root slash is kept, since an empty result means the path had no backslash.
    return slash == 0 ? "\\" : path.substr(0, slash);
}

std::string DirectoryPart(const std::string& path) {
    return DirectoryOf(path);
}

bool FileExists(const std::string& path) {
    int16_t handle = DosNoHandle;
    // Opened for reading: a read-only file exists as much as any other.
    LastIOResult = int16_t(DosOpenFile(path, DosOpenRead, &handle));
    if (LastIOResult == 0) {
        // Frees the handle, as few can be open at once; the close result is dropped so
        // LastIOResult keeps the open's error.
        DosCloseFile(handle);
    }
    return LastIOResult == 0;
}

bool IsFixedDisk(uint8_t drive) {
    uint8_t fixed = 0;
    return DosRemovableMediaTest(drive, &fixed) == DosOk && fixed == 1;
}

uint8_t DosMajorVersion() {
    uint8_t major = DosVersion().major;
    return major == 0 ? 1 : major;
}

std::string VolumeLabel(uint8_t drive) {
    std::string saved = DosCurrentDirectory();
    std::string drive_text = std::string(1, char('A' + drive - 1)) + ":";
    std::string label = NoLabel;
    // The range test comes first, so an invalid number never reaches the directory change.
    if (drive >= 1 && drive <= 26 && DosChangeDirectory(drive_text) == DosOk) {
        DosSearch search;
        if (DosFindFirst("*.*", DosVolumeId, &search) == DosOk) {
            label = search.Name;
            size_t dot = label.find('.');
            if (dot != std::string::npos) {
                label.erase(dot, 1);
            }
        }
    }
    // The saved path includes its drive letter, so this restores both drive and directory.
    DosChangeDirectory(saved);
    return label;
}

std::string FixedDriveList(const std::string& separator) {
    std::string list;
    for (uint8_t drive = 3; drive <= 26; drive++) {
        if (!IsFixedDisk(drive)) {
            continue;
        }
        std::string label = VolumeLabel(drive);
        list += std::string(1, char('A' + drive - 1)) + ": ";
        list += (label == NoLabel ? "(No name)" : label) + separator;
    }
    if (!list.empty()) {
        // With separator ";" the text "C: DATA;D: (No name);" loses its final ";".
        list.pop_back();
    }
    return list;
}
