/*
 * Turns script text into ScriptCommand values and key strokes into presses and releases of PC
 * keys. LoadScript hands each line to ParseScriptLine, which finds the keys for `type` and `key`
 * through KeyStrokeForCharacter and KeyStrokeForName. The whole script is parsed before it is
 * returned, so a wrong line is found before any command runs. StrikeKeyStroke belongs to the later
 * run, where it takes account of Caps Lock and the modifiers already held.
 */
#include "platform/backends/headless/script.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/keyboard.h"

struct NamedKey {
    const char* name; // script: the key's name as a script writes it
    uint8_t scan;     // script: its make code
    bool extended;    // script: a grey key
};

// Names must match exactly, in capitals. One-character names do not belong here: KeyStrokeForName
// looks those up as characters first.
static const NamedKey NamedKeys[] = {
    {"ESC", 0x01, false},       {"ENTER", 0x1C, false},   {"TAB", 0x0F, false},
    {"BACKSPACE", 0x0E, false}, {"SPACE", 0x39, false},   {"HOME", 0x47, true},
    {"END", 0x4F, true},        {"PAGEUP", 0x49, true},   {"PAGEDOWN", 0x51, true},
    {"UP", 0x48, true},         {"DOWN", 0x50, true},     {"LEFT", 0x4B, true},
    {"RIGHT", 0x4D, true},      {"INSERT", 0x52, true},   {"DELETE", 0x53, true},
    {"NUM*", 0x37, false},      {"NUM-", 0x4A, false},    {"NUM+", 0x4E, false},
    {"CAPSLOCK", 0x3A, false},  {"NUMLOCK", 0x45, false}, {"SCROLLLOCK", 0x46, false},
    {"F1", 0x3B, false},        {"F2", 0x3C, false},      {"F3", 0x3D, false},
    {"F4", 0x3E, false},        {"F5", 0x3F, false},      {"F6", 0x40, false},
    {"F7", 0x41, false},        {"F8", 0x42, false},      {"F9", 0x43, false},
    {"F10", 0x44, false},       {"F11", 0x57, false},     {"F12", 0x58, false},
};

bool KeyStrokeForCharacter(char c, KeyStroke& stroke) {
    // Printable ASCII only. A byte above 0x7E is refused whether char is signed, where it is
    // negative or 0x7F, or unsigned.
    if (c < 0x20 || c > 0x7E) {
        return false;
    }
    // The main block only: the keypad's digits and signs are never the
    // key a typist means.
    for (uint8_t scan = 0x02; scan <= 0x39; ++scan) {
        // Leaves out 0x36 to 0x38, which are right Shift, the keypad's star and Alt, but keeps
        // 0x39, the space bar.
        if (scan > 0x35 && scan < 0x39) {
            continue;
        }
        // Tries the plain key before the shifted one, so a character the plain key gives is struck
        // without Shift.
        for (int shifted = 0; shifted < 2; ++shifted) {
            uint16_t word = PcKeyWord(scan, false, shifted ? ShiftLeftShift : 0);
            // The low byte of a key word is the character's code; the cast keeps the comparison
            // between unsigned values.
            if (word != NoKeyWord && (word & 0xFF) == static_cast<uint8_t>(c)) {
                stroke = KeyStroke{};
                stroke.scan = scan;
                stroke.shift = shifted != 0;
                // Marks the strokes that Caps Lock changes, for StrikeKeyStroke.
                stroke.letter = std::isalpha(static_cast<unsigned char>(c)) != 0;
                return true;
            }
        }
    }
    return false;
}

// Calls itself on what follows a prefix, so prefixes can be combined in any order. CTRL-ALT-DELETE
// is cut to ALT-DELETE, then to DELETE, which the table holds; alt and then ctrl are set on the
// way back. When the name is unknown, stroke stays as it was.
bool KeyStrokeForName(const std::string& name, KeyStroke& stroke) {
    if (name.size() == 1) {
        return KeyStrokeForCharacter(name[0], stroke);
    }
    for (const NamedKey& key : NamedKeys) {
        if (name == key.name) {
            stroke = KeyStroke{};
            stroke.scan = key.scan;
            stroke.extended = key.extended;
            return true;
        }
    }
    static const char* const Prefixes[] = {"SHIFT-", "CTRL-", "ALT-"};
    for (int which = 0; which < 3; ++which) {
        std::string prefix = Prefixes[which];
        // A bare prefix such as CTRL- names no key: something must follow it.
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        std::string rest = name.substr(prefix.size());
        if (!KeyStrokeForName(rest, stroke)) {
            continue;
        }
        // True only at the innermost level, so a modifier set there survives: in CTRL-SHIFT-A the
        // outer call sees SHIFT-A, which is longer than one character, and keeps its shift.
        if (rest.size() == 1) {
            // ALT-X and CTRL-A name the key, not the capital letter.
            stroke.shift = false;
            // With letter off, Caps Lock no longer swaps Shift, so SHIFT-A holds Shift whatever
            // the lock's state.
            stroke.letter = false;
        }
        if (which == 0) {
            stroke.shift = true;
        } else if (which == 1) {
            stroke.ctrl = true;
        } else {
            stroke.alt = true;
        }
        return true;
    }
    return false;
}

static void HoldKey(uint8_t scan, bool down) {
    if (down) {
        PressPcKey(scan, false);
    } else {
        ReleasePcKey(scan, false);
    }
}

// Presses only the modifiers the script does not already hold and releases only those it pressed,
// so a `shift on` lasts beyond the stroke. A held Shift is not lifted for a stroke that wants
// none.
void StrikeKeyStroke(const KeyStroke& stroke, bool shiftHeld, bool ctrlHeld, bool altHeld) {
    bool wantShift = stroke.shift;
    if (stroke.letter && (KeyShiftFlags & ShiftCapsLock)) {
        // Caps Lock reverses the case of a letter, so Shift is reversed to match: with the lock
        // on, `a` is struck with Shift and `A` without.
        wantShift = !wantShift;
    }
    bool pressCtrl = stroke.ctrl && !ctrlHeld;
    bool pressAlt = stroke.alt && !altHeld;
    bool pressShift = wantShift && !shiftHeld;
    if (pressCtrl) {
        HoldKey(ScanCtrl, true);
    }
    if (pressAlt) {
        HoldKey(ScanAlt, true);
    }
    if (pressShift) {
        HoldKey(ScanLeftShift, true);
    }
    // The modifiers must be down before the key and come up after it, so that it is read together
    // with them.
    PressPcKey(stroke.scan, stroke.extended);
    ReleasePcKey(stroke.scan, stroke.extended);
    if (pressShift) {
        HoldKey(ScanLeftShift, false);
    }
    if (pressAlt) {
        HoldKey(ScanAlt, false);
    }
    if (pressCtrl) {
        HoldKey(ScanCtrl, false);
    }
}

static bool ParseNumber(const std::string& text, uint32_t limit, uint32_t& value) {
    // Nine digits are at most 999999999, which fits in 32 bits, so the sum below cannot overflow.
    // Leading zeros count as digits.
    if (text.empty() || text.size() > 9) {
        return false;
    }
    uint32_t result = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        // For "20" the result goes 0, 2, 20. A sign, point or letter has already been refused.
        result = result * 10 + static_cast<uint32_t>(c - '0');
    }
    if (result > limit) {
        return false;
    }
    value = result;
    return true;
}

// The values are the mouse driver's button bits, which the runner sets and clears in
// MouseDriverButtons.
static bool ParseButton(const std::string& text, uint16_t& button) {
    if (text == "left") {
        button = 1;
        return true;
    }
    if (text == "right") {
        button = 2;
        return true;
    }
    return false;
}

// Reads words[1] and words[2], so the caller must check the word count first. The point is stored
// only when both numbers are good.
static bool ParsePoint(const std::vector<std::string>& words, ScriptCommand& command) {
    uint32_t x = 0;
    uint32_t y = 0;
    if (!ParseNumber(words[1], 65535, x) || !ParseNumber(words[2], 65535, y)) {
        return false;
    }
    command.x = static_cast<int>(x);
    command.y = static_cast<int>(y);
    return true;
}

// Returns 1 for a command, 0 for a blank or comment line and -1 for a wrong line, the one case
// that sets error. After -1, command may be partly filled and must not be used.
int ParseScriptLine(const std::string& text, int line, ScriptCommand& command, std::string& error) {
    std::string body = text;
    // A script with CR LF line ends keeps its CR after getline; left in, `type` would refuse it as
    // a character it cannot type.
    while (!body.empty() && (body.back() == '\r' || body.back() == '\n')) {
        body.pop_back();
    }
    std::istringstream stream(body);
    std::vector<std::string> words;
    std::string word;
    while (stream >> word) {
        words.push_back(word);
    }
    // Extracted words are never empty, so the first character exists. The sign starts a comment
    // only at the first word: `key #` still names a key.
    if (words.empty() || words[0][0] == '#') {
        return 0;
    }
    command = ScriptCommand{};
    command.line = line;
    const std::string& verb = words[0];
    size_t count = words.size();

    if (verb == "type") {
        // Skips the four letters and one separator and takes the rest as it stands, so further
        // blanks are typed: two blanks before hi give " hi". For a bare `type`, start is 5 and the
        // size 4, and substr would throw without the test below.
        size_t start = body.find("type") + 5;
        std::string typed = start <= body.size() ? body.substr(start) : "";
        if (typed.empty()) {
            error = "'type' needs a text";
            return -1;
        }
        command.verb = ScriptVerb::Type;
        for (char c : typed) {
            KeyStroke stroke;
            if (!KeyStrokeForCharacter(c, stroke)) {
                error = "'type' cannot type the character with code " +
                        std::to_string(static_cast<unsigned char>(c));
                return -1;
            }
            command.strokes.push_back(stroke);
        }
        return 1;
    }
    if (verb == "key") {
        KeyStroke stroke;
        if (count != 2) {
            error = "'key' needs one key name";
            return -1;
        }
        if (!KeyStrokeForName(words[1], stroke)) {
            error = "unknown key '" + words[1] + "'";
            return -1;
        }
        command.verb = ScriptVerb::Key;
        command.strokes.push_back(stroke);
        return 1;
    }
    if (verb == "move") {
        command.verb = ScriptVerb::Move;
        // The count is tested first because ParsePoint does not check that its words exist.
        if (count != 3 || !ParsePoint(words, command)) {
            error = "'move' needs X and Y, whole numbers from 0";
            return -1;
        }
        return 1;
    }
    if (verb == "click") {
        command.verb = ScriptVerb::Click;
        // Without a fourth word the button keeps the value of a fresh ScriptCommand.
        if ((count != 3 && count != 4) || !ParsePoint(words, command) ||
            (count == 4 && !ParseButton(words[3], command.button))) {
            error = "'click' needs X, Y and optionally left or right";
            return -1;
        }
        return 1;
    }
    if (verb == "down" || verb == "up") {
        command.verb = verb == "down" ? ScriptVerb::Down : ScriptVerb::Up;
        if (count != 2 || !ParseButton(words[1], command.button)) {
            error = "'" + verb + "' needs left or right";
            return -1;
        }
        return 1;
    }
    if (verb == "shift" || verb == "ctrl" || verb == "alt") {
        command.verb = verb == "shift"  ? ScriptVerb::Shift
                       : verb == "ctrl" ? ScriptVerb::Ctrl
                                        : ScriptVerb::Alt;
        if (count != 2 || (words[1] != "on" && words[1] != "off")) {
            error = "'" + verb + "' needs on or off";
            return -1;
        }
        command.on = words[1] == "on";
        return 1;
    }
    if (verb == "wait") {
        command.verb = ScriptVerb::Wait;
        // 86400000 is 24 * 60 * 60 * 1000, eight digits and so within what ParseNumber takes.
        if (count != 2 || !ParseNumber(words[1], 86400000, command.ms)) {
            error = "'wait' needs milliseconds, a whole number up to a day";
            return -1;
        }
        return 1;
    }
    if (verb == "shot") {
        command.verb = ScriptVerb::Shot;
        // Words are split at blanks, so the file name cannot contain one.
        if (count != 2) {
            error = "'shot' needs one file name";
            return -1;
        }
        command.path = words[1];
        return 1;
    }
    if (verb == "end") {
        command.verb = ScriptVerb::End;
        if (count != 1) {
            error = "'end' takes nothing after it";
            return -1;
        }
        return 1;
    }
    error = "unknown command '" + verb + "'";
    return -1;
}

bool LoadScript(const std::string& hostPath, std::vector<ScriptCommand>& commands,
                std::string& error) {
    // After a failure the list may hold the commands before the wrong line, so it counts only when
    // the result is true.
    commands.clear();
    // A folder opens as a stream that reads nothing: refused as a missing file is.
    std::error_code folderError;
    // With an error code this does not throw for a missing path; the stream test then refuses it.
    bool folder = std::filesystem::is_directory(hostPath, folderError);
    std::ifstream file(hostPath);
    if (folder || !file) {
        error = "cannot read script " + hostPath;
        return false;
    }
    std::string text;
    int line = 0;
    while (std::getline(file, text)) {
        // Blank and comment lines count too, so the number in a message matches the line in the
        // file.
        ++line;
        ScriptCommand command;
        std::string problem;
        int result = ParseScriptLine(text, line, command, problem);
        if (result < 0) {
            error = "script line " + std::to_string(line) + ": " + problem;
            return false;
        }
        if (result > 0) {
            commands.push_back(command);
        }
    }
    // A file without any command is accepted and gives an empty list.
    return true;
}
