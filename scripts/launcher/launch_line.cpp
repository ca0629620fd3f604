/*
 * Turns the editor's one line of kdquit.bat into a LaunchRequest and, after the request has been
 * carried out, into the editor's next arguments. ParseLaunchRequest splits the text with
 * LauncherWords and picks the verb; a play goes on to ReadPlay, which settles the game and the
 * paths and then hands over to ReadRun12 or ReadParams. A request is passed along by value, and
 * the first check that fails returns it through Refuse with what was filled in so far. The checks
 * compare against the kaldo_ini globals, so KALDO.INI must have been read before a line is parsed.
 */
#include "scripts/launcher/launch_line.h"

#include "level/kaldo_ini.h"
#include "level/view_file.h"
#include "platform/sound_unit.h"

#include <cstdio>

// Explicit ASCII ranges, so the answer does not change with the locale. Line ends are left out
// here because LauncherWords treats them separately.
static bool IsLineCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '~' || c == '.' || c == ':' || c == '\\' || c == ' ';
}

// Why a character cannot be on the line, for the refusal's message.
static std::string CharacterFault(char c) {
    // Where char is signed, bytes from 0x80 up are negative and would fail the >= 127 test below.
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte == 0) {
        return "a NUL character";
    }
    if (byte < 32 || byte >= 127) {
        char code[8];
        std::snprintf(code, sizeof code, "0x%02X", byte);
        return "binary content (byte " + std::string(code) + ")";
    }
    return "the character \"" + std::string(1, c) + "\", which no DOS name holds";
}

bool LauncherWords(const std::string& text, std::vector<std::string>& words, std::string* why) {
    words.clear();
    std::string reason;
    // The whole text is checked, not just its first line, so a stray byte after the line end
    // refuses it too. On refusal words stays empty.
    for (char c : text) {
        if (c != '\r' && c != '\n' && !IsLineCharacter(c)) {
            reason = CharacterFault(c);
            break;
        }
    }
    // Anything but line ends after the first one counts as a second line, even a lone blank. A
    // text with no line end leaves end at npos, and substr below then takes all of it.
    size_t end = text.find_first_of("\r\n");
    if (reason.empty() && end != std::string::npos &&
        text.find_first_not_of("\r\n", end) != std::string::npos) {
        reason = "more than one line"; // the editor writes one
    }
    if (!reason.empty()) {
        if (why != nullptr) {
            *why = reason;
        }
        return false;
    }
    std::string word;
    for (char c : text.substr(0, end)) {
        if (c == ' ') {
            // Leading and repeated blanks give no empty words: "A  B" becomes "A" and "B".
            if (!word.empty()) {
                words.push_back(word);
            }
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) {
        words.push_back(word);
    }
    return true;
}

static std::string Upper(std::string text) {
    UpperCaseText(text);
    return text;
}

// DOS names compare without regard to case.
static bool SameDosText(const std::string& a, const std::string& b) {
    return Upper(a) == Upper(b);
}

// The empty test must come first, as word[0] is read next. A word beginning with "-" would reach
// the game as an option instead of a file.
bool IsGameFileWord(const std::string& word) {
    return !word.empty() && word[0] != '-' && IsHandOverFileName(word);
}

std::string GameFilePath(const std::string& word) {
    return ExtraFileLocation(word, CurrentFileName);
}

// The copy keeps the verb and modifiedWord already set, which decide how a refused request is
// answered later.
static LaunchRequest Refuse(LaunchRequest request, const std::string& reason) {
    request.refused = true;
    request.reason = reason;
    return request;
}

// Just one character passes: with '1' and '5', "3" fits while "12", "6" and "" do not.
static bool IsDigitText(const std::string& text, char low, char high) {
    return text.size() == 1 && text[0] >= low && text[0] <= high;
}

// The warp words of a level: two digits 01 ... 32 for Doom II, the episode
// 1 ... 4 and the map 1 ... 9 for Doom.
static bool ValidWarp(int game, const std::vector<std::string>& warp) {
    if (game == 2) {
        if (warp.size() != 1 || warp[0].size() != 2 ||
            !IsDigitText(warp[0].substr(0, 1), '0', '3') ||
            !IsDigitText(warp[0].substr(1, 1), '0', '9')) {
            return false;
        }
        // "07" gives 10 * 0 + 7 = 7 and passes; "00" and "33" have good digits but fail the range,
        // and "7" has already failed on its length.
        int map = 10 * (warp[0][0] - '0') + (warp[0][1] - '0');
        return map >= 1 && map <= 32;
    }
    return warp.size() == 2 && IsDigitText(warp[0], '1', '4') && IsDigitText(warp[1], '1', '9');
}

// Words are appended as they pass, so on false the request may hold the first few; both callers
// then refuse it.
static bool TakeExtraFiles(const std::vector<std::string>& words, LaunchRequest& request) {
    for (const std::string& word : words) {
        if (!IsGameFileWord(word)) {
            return false;
        }
        request.extraFiles.push_back(word);
    }
    return true;
}

// The lines of params for a "runwad" line: "-file" and kdrun.wad and the
// extra files, "-skill" and a digit, "-warp" and the level, and optionally
// "-nomonsters".
static LaunchRequest ReadParams(LaunchRequest request, const std::vector<std::string>& lines) {
    // Blank lines are dropped, so a row's index is its place among the lines that hold words.
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : lines) {
        std::vector<std::string> words;
        std::string why;
        if (!LauncherWords(line, words, &why)) {
            return Refuse(request, "params holds " + why);
        }
        if (!words.empty()) {
            rows.push_back(words);
        }
    }
    // This count must come before rows[0] to rows[2] are read below.
    if (rows.size() < 3 || rows.size() > 4) {
        return Refuse(request, "params does not have its three or four lines");
    }
    const std::vector<std::string>& file = rows[0];
    if (file.size() < 2 || file[0] != "-file" ||
        !SameDosText(file[1], KaldoPathFile("kdrun.wad"))) {
        return Refuse(request, "the -file line of params does not name kdrun.wad");
    }
    // The words after kdrun.wad are the extra files; with none, the range is empty and passes.
    if (!TakeExtraFiles(std::vector<std::string>(file.begin() + 2, file.end()), request)) {
        return Refuse(request, "params names an extra file that is not a DOS file name");
    }
    if (rows[1].size() != 2 || rows[1][0] != "-skill" || !IsDigitText(rows[1][1], '1', '5')) {
        return Refuse(request, "the -skill line of params is not a skill 1 to 5");
    }
    request.skill = rows[1][1][0] - '0';
    if (rows[2].empty() || rows[2][0] != "-warp") {
        return Refuse(request, "params has no -warp line");
    }
    // A bare "-warp" leaves the list empty, which ValidWarp refuses. request.game must be set by
    // now, since it chooses the form of the level.
    request.warp.assign(rows[2].begin() + 1, rows[2].end());
    if (!ValidWarp(request.game, request.warp)) {
        return Refuse(request, "the -warp line of params names no level of the game");
    }
    if (rows.size() == 4) {
        if (rows[3].size() != 1 || rows[3][0] != "-nomonsters") {
            return Refuse(request, "the last line of params is not -nomonsters");
        }
        request.noMonsters = true;
    }
    return request;
}

// "run12": the Doom path, the KALDO path, "params", the modified digit, the
// extra files or "NONE", the skill, the episode and map digits, and
// optionally "-nomonsters".
static LaunchRequest ReadRun12(LaunchRequest request, std::vector<std::string> words) {
    // Taken off first, because the skill and the level are then found by counting from the end.
    if (!words.empty() && words.back() == "-nomonsters") {
        request.noMonsters = true;
        words.pop_back();
    }
    if (words.size() < 9) {
        return Refuse(request, "the run12 line is too short");
    }
    // The number of extra files varies, so the last three words are the fixed point. In "run12
    // C:\DOOM C:\KALDO params 1 NONE 3 1 5" there are 9 words, the skill is word 6 and the extra
    // files are words 5 up to 6, here just "NONE".
    size_t skill = words.size() - 3;
    if (!IsDigitText(words[skill], '1', '5')) {
        return Refuse(request, "the run12 line names no skill 1 to 5");
    }
    request.skill = words[skill][0] - '0';
    request.warp = {words[skill + 1], words[skill + 2]};
    if (!ValidWarp(1, request.warp)) {
        return Refuse(request, "the run12 line names no Doom level");
    }
    std::vector<std::string> extra(words.begin() + 5, words.begin() + long(skill));
    // "NONE" means no files only when it stands alone; among other words it is checked as a file
    // name.
    if (extra.size() == 1 && extra[0] == "NONE") {
        extra.clear();
    }
    if (!TakeExtraFiles(extra, request)) {
        return Refuse(request, "the run12 line names an extra file that is not a DOS file name");
    }
    return request;
}

static LaunchRequest ReadPlay(LaunchRequest request, const std::vector<std::string>& words,
                              const std::vector<std::string>& paramsLines) {
    bool run12 = Upper(words[0]) == "RUN12";
    // Read before the first refusal, so that a line refused further down still hands its own digit
    // back to the editor.
    if (words.size() >= 5 && (words[4] == "0" || words[4] == "1")) {
        request.modifiedWord = words[4];
    }
    if (words.size() < 6) {
        return Refuse(request, "the play line is too short");
    }
    // The game is settled first because it selects which path of KALDO.INI the line must name.
    if (run12) {
        request.game = 1;
    } else if (words.size() == 6 && (words[5] == "doom" || words[5] == "doom2")) {
        request.game = words[5] == "doom" ? 1 : 2;
    } else {
        return Refuse(request, "the runwad line does not end in doom or doom2");
    }
    if (!SameDosText(words[1], request.game == 1 ? DoomPath : Doom2Path)) {
        return Refuse(request, "the play line names another game directory than KALDO.INI");
    }
    if (!SameDosText(words[2], KaldoPath) || words[3] != "params") {
        return Refuse(request, "the play line names another KALDO path than KALDO.INI");
    }
    if (words[4] != "0" && words[4] != "1") {
        return Refuse(request, "the play line has no modified digit");
    }
    return run12 ? ReadRun12(request, words) : ReadParams(request, paramsLines);
}

LaunchRequest ParseLaunchRequest(const std::string& kdquitText,
                                 const std::vector<std::string>& paramsLines) {
    // The starting values describe an empty kdquit.bat: stop, not refused, modified digit "1".
    LaunchRequest request{LaunchStop, false, "", "1", 0, {}, 0, {}, false};
    std::vector<std::string> words;
    std::string why;
    if (!LauncherWords(kdquitText, words, &why)) {
        // Unreadable text counts as an unknown verb, which ends the launcher instead of restarting
        // the editor.
        request.verb = LaunchUnknown;
        return Refuse(request, "kdquit.bat holds " + why);
    }
    if (words.empty()) {
        return request;
    }
    std::string verb = Upper(words[0]);
    if (verb == "BUILDWAD.BAT") {
        // Set before the words are checked, so that a refused line is still reported as a failed
        // build.
        request.verb = LaunchBuild;
        if (words.size() != 3 || !SameDosText(words[1], CurrentFileName) ||
            !SameDosText(words[2], KaldoPath)) {
            return Refuse(request, "the node-build line does not name the last file and the "
                                   "KALDO path of KALDO.INI");
        }
        return request;
    }
    if (verb == "RUNWAD" || verb == "RUN12") {
        request.verb = LaunchPlay;
        return ReadPlay(request, words, paramsLines);
    }
    request.verb = LaunchUnknown;
    return Refuse(request, "kdquit.bat names no action this launcher knows");
}

std::vector<std::string> RestartArguments(const LaunchRequest& request, bool buildFailed,
                                          bool runFailed) {
    if (request.verb == LaunchBuild) {
        return buildFailed ? std::vector<std::string>{"BADBUILD"} : std::vector<std::string>{};
    }
    // A failed build hides a failed run: the game was not started then. A play whose game failed
    // gives "RAN", "1", "BADRUN".
    std::vector<std::string> arguments = {"RAN", request.modifiedWord};
    if (buildFailed) {
        arguments.push_back("BADBUILD");
    } else if (runFailed) {
        arguments.push_back("BADRUN");
    }
    return arguments;
}
