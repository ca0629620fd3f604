// Whole-file reads and writes of the settings files over the DOS layer: text
// lines in, CR LF lines out, and writes that never truncate a file in place.
#ifndef KALDO_LEVEL_SETTINGS_FILES_H
#define KALDO_LEVEL_SETTINGS_FILES_H

#include <cstdint>
#include <string>
#include <vector>

// dir + "\" + name, without doubling a "\" that dir already ends in; name
// alone when dir is empty.
std::string JoinDosPath(const std::string& dir, const std::string& name);

// The DOS path of a temporary file a replacing write may go through: the
// target's directory and name with the extension "~~~" for attempt 0, "~01"
// ... "~99" for attempts 1 ... 99 (DOS names here take no "$").
std::string ReplacementTempPath(const std::string& path, int attempt = 0);

// Creates the temporary file of a replacing write of path: target := the
// file the write must replace (DosReplacementTarget: the file a link on the
// drive names, else path), temp := the first ReplacementTempPath name
// beside target that no entry of the folder has and that is not target
// itself, so no file of the user's is ever emptied. Temporary files of
// target's name that an earlier write left behind are removed first.
// DosOk with temp and handle set, else the create's DOS error (80 when all
// 100 names are taken). WriteFileReplacing and the WAD writer.
uint16_t CreateReplacementTemp(const std::string& path, std::string& target, std::string& temp,
                               int16_t& handle);

// The lines of a text file, each without its line end (CR LF, LF or CR) and cut
// at 255 characters; a last line without a line end counts. Any error, a
// missing file included, ends the program with the run time's error.
std::vector<std::string> ReadSettingsFile(const std::string& path);
// The lines of a compiled data file, each without its CR LF or LF; a lone CR
// stays in its line. Cut and failing as ReadSettingsFile.
std::vector<std::string> ReadTextFileLines(const std::string& path);

// The whole file as bytes. Any error ends the program with the run time's error.
std::vector<uint8_t> ReadWholeFile(const std::string& path);

// Writes bytes to a temporary file beside path, closes it and renames it over
// path, so a failed write leaves the old file whole (the temporary file is
// removed); the new file keeps the old one's permission bits, and a link on
// the drive is written through (CreateReplacementTemp). An error ends the
// program with the run time's error.
void WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes);

// WriteFileReplacing of the lines, each ended by CR LF.
void WriteSettingsFile(const std::string& path, const std::vector<std::string>& lines);

// As WriteFileReplacing, but a failure is returned instead of ending the
// program: 0, or the DOS error code with the old file left whole and the
// temporary file removed. Setup, the editor's settings writes and the writers below.
uint16_t TryWriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes);

// The lines, each ended by CR LF, as TryWriteFileReplacing writes bytes.
uint16_t TryWriteSettingsFile(const std::string& path, const std::vector<std::string>& lines);

// Puts an empty file at path as WriteFileReplacing does (never emptied in
// place, so a link leading off the drive empties nothing out there). An
// error ends the program with the run time's error.
void CreateEmptyFile(const std::string& path);

#endif
