#include "level/settings_files.h"

#include "level/settings_lines.h"
#include "platform/dos.h"
#include "platform/file_util.h"
#include "platform/run_time.h"
#include "platform/sound_unit.h"

#include <set>

std::string JoinDosPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) {
        return name;
    }
    if (dir.back() == '\\') {
        return dir + name;
    }
    return dir + "\\" + name;
}

std::string ReplacementTempPath(const std::string& path, int attempt) {
    std::string name = FileNamePart(path);
    // KALDO.CFG gives KALDO.~~~ for attempt 0, KALDO.~07 for 7 and KALDO.~42 for 42. A name
    // without a dot is cut to 8 characters, the longest base name DOS takes.
    std::size_t dot = name.find('.');
    std::string base = (dot == std::string::npos) ? name.substr(0, 8) : name.substr(0, dot);
    std::string extension = "~~~";
    if (attempt > 0) {
        extension = "~00";
        extension[1] = char('0' + attempt / 10 % 10);
        extension[2] = char('0' + attempt % 10);
    }
    return JoinDosPath(DirectoryPart(path), base + "." + extension);
}

// Removes the temporary files an earlier write of target left behind (a
// program ended in the middle of it), so they do not pile up: the names
// ReplacementTempPath gives target, other than target itself.
static void RemoveLeftoverTemps(const std::string& target, const std::string& upperTarget) {
    std::set<std::string> tempNames;
    for (int attempt = 0; attempt <= 99; attempt++) {
        std::string name = FileNamePart(ReplacementTempPath(target, attempt));
        tempNames.insert(UpperCaseText(name));
    }
    std::string folder = DirectoryPart(target);
    std::string base = FileNamePart(ReplacementTempPath(target));
    base = base.substr(0, base.find('.'));
    std::vector<std::string> leftovers;
    DosSearch search;
    uint16_t found = DosFindFirst(JoinDosPath(folder, base + ".~*"), 0, &search);
    while (found == DosOk) {
        std::string path = JoinDosPath(folder, search.Name);
        std::string upperPath = path;
        if (tempNames.count(search.Name) != 0 && UpperCaseText(upperPath) != upperTarget) {
            leftovers.push_back(path);
        }
        found = DosFindNext(&search);
    }
    for (const std::string& leftover : leftovers) {
        DosDeleteFile(leftover);
    }
}

uint16_t CreateReplacementTemp(const std::string& path, std::string& target, std::string& temp,
                               int16_t& handle) {
    target = DosReplacementTarget(path);
    std::string upperTarget = target;
    UpperCaseText(upperTarget);
    RemoveLeftoverTemps(target, upperTarget);
    uint16_t error = DosFileExists;
    handle = DosNoHandle;
    for (int attempt = 0; attempt <= 99 && error == DosFileExists; attempt++) {
        temp = ReplacementTempPath(target, attempt);
        std::string upperTemp = temp;
        if (UpperCaseText(upperTemp) == upperTarget) {
            continue; // a target named like its temporary file must not be its own
        }
        error = DosCreateNewFile(temp, &handle);
    }
    if (error != DosOk) {
        temp.clear();
    }
    return error;
}

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    std::string data;
    CheckDosResult(DosReadWholeFile(path, &data));
    return std::vector<uint8_t>(data.begin(), data.end());
}

// The lines of data, each cut at the settings-line limit; a lone CR ends a
// line only when anyCarriageReturn is set.
static std::vector<std::string> SplitTextLines(const std::string& data, bool anyCarriageReturn) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < data.size()) {
        std::size_t end = data.find_first_of(anyCarriageReturn ? "\r\n" : "\n", start);
        std::size_t next = data.size();
        if (end == std::string::npos) {
            end = data.size();
        } else if (data[end] == '\r' && end + 1 < data.size() && data[end + 1] == '\n') {
            next = end + 2;
        } else {
            next = end + 1;
        }
        if (!anyCarriageReturn && end > start && data[end - 1] == '\r') {
            end--;
        }
        std::string line = data.substr(start, end - start);
        if (line.size() > SettingsLineLimit) {
            line.resize(SettingsLineLimit);
        }
        lines.push_back(line);
        start = next;
    }
    return lines;
}

std::vector<std::string> ReadSettingsFile(const std::string& path) {
    std::string data;
    CheckDosResult(DosReadWholeFile(path, &data));
    // CR LF, LF alone or CR alone end a line, as editors of any system write them.
    return SplitTextLines(data, true);
}

std::vector<std::string> ReadTextFileLines(const std::string& path) {
    std::string data;
    CheckDosResult(DosReadWholeFile(path, &data));
    // The compiled lists are written with CR LF; a CR inside a line is data.
    return SplitTextLines(data, false);
}

// Closes and removes the unfinished temporary file, so the user's file and
// folder stay as they were; returns the code.
static uint16_t DropReplacement(int16_t handle, const std::string& temp, uint16_t code) {
    if (handle != DosNoHandle) {
        DosCloseFile(handle);
    }
    // The results of the clean-up are ignored, so the caller gets the error that stopped the
    // write.
    DosDeleteFile(temp);
    return code;
}

uint16_t TryWriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string target;
    std::string temp;
    int16_t handle = DosNoHandle;
    uint16_t code = CreateReplacementTemp(path, target, temp, handle);
    if (code != DosOk) {
        return code;
    }
    if (!bytes.empty()) {
        code = DosWriteFile(handle, bytes.data(), uint32_t(bytes.size()));
        if (code != DosOk) {
            return DropReplacement(handle, temp, code);
        }
    }
    code = DosCloseFile(handle);
    if (code != DosOk) {
        return DropReplacement(DosNoHandle, temp, code);
    }
    code = DosReplaceFile(temp, target);
    if (code != DosOk) {
        return DropReplacement(DosNoHandle, temp, code);
    }
    return DosOk;
}

void WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes) {
    CheckDosResult(TryWriteFileReplacing(path, bytes));
}

static std::vector<uint8_t> CrLfBytes(const std::vector<std::string>& lines) {
    std::vector<uint8_t> bytes;
    for (const std::string& line : lines) {
        bytes.insert(bytes.end(), line.begin(), line.end());
        bytes.push_back('\r');
        bytes.push_back('\n');
    }
    return bytes;
}

void WriteSettingsFile(const std::string& path, const std::vector<std::string>& lines) {
    WriteFileReplacing(path, CrLfBytes(lines));
}

uint16_t TryWriteSettingsFile(const std::string& path, const std::vector<std::string>& lines) {
    return TryWriteFileReplacing(path, CrLfBytes(lines));
}

void CreateEmptyFile(const std::string& path) {
    WriteFileReplacing(path, std::vector<uint8_t>());
}
