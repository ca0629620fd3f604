/*
 * Splits "Key=Value;" lines into trimmed key and value and turns a value into a 16-bit number.
 * SettingKey and SettingValue take malformed lines without complaint; SettingsLineReadable is the
 * test that rejects them. TryParseSettingValue tries the on and off words, then decimals, then
 * colour names, and ParseSettingValue wraps it for callers content with 0 on failure.
 */
#include "level/settings_lines.h"
#include "platform/sound_unit.h"

const std::string ColourNames = "BLACK         "
                                "DARK BLUE     "
                                "DARK GREEN    "
                                "DARK CYAN     "
                                "DARK RED      "
                                "DARK MAGENTA  "
                                "BROWN         "
                                "LIGHT GRAY    "
                                "DARK GRAY     "
                                "LIGHT BLUE    "
                                "LIGHT GREEN   "
                                "LIGHT CYAN    "
                                "LIGHT RED     "
                                "LIGHT MAGENTA "
                                "YELLOW        "
                                "WHITE         ";

// Every name in ColourNames is padded to this width, so a match's offset divided by it is the
// colour's index; a slot of another length would shift the ones after it.
static const std::size_t ColourSlotWidth = 14;

static bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The text without the blanks at either end; hand-written files put them
// around "=" and before the ";".
static std::string TrimBlanks(const std::string& text) {
    std::size_t start = 0;
    std::size_t end = text.size();
    while (start < end && IsBlank(text[start])) {
        start++;
    }
    while (end > start && IsBlank(text[end - 1])) {
        end--;
    }
    return text.substr(start, end - start);
}

std::string SettingKey(const std::string& line) {
    std::size_t equals = line.find('=');
    if (equals == std::string::npos) {
        return "";
    }
    return TrimBlanks(line.substr(0, equals));
}

std::string SettingValue(const std::string& line) {
    std::string text = TrimBlanks(line);
    std::size_t equals = text.find('=');
    std::size_t start = (equals == std::string::npos) ? 0 : equals + 1;
    // A line that ends at its "=" has no value; without this test the unsigned length below would
    // wrap round.
    if (text.size() <= start) {
        return "";
    }
    // The last character is dropped unseen as the closing ";". "Present=27;" has start 8 and size
    // 11, so two characters, "27", remain.
    return TrimBlanks(text.substr(start, text.size() - 1 - start));
}

bool SettingsLineReadable(const std::string& line) {
    for (char c : line) {
        // Unsigned, so bytes above 127 do not turn negative where char is signed and fail the test
        // for control codes.
        unsigned char code = static_cast<unsigned char>(c);
        if ((code < 32 && c != '\t') || code == 127) {
            return false;
        }
    }
    std::string text = TrimBlanks(line);
    if (text.empty()) {
        return true;
    }
    return !SettingKey(text).empty() && text.back() == ';';
}

bool SettingsLinesReadable(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        if (!SettingsLineReadable(line)) {
            return false;
        }
    }
    return true;
}

bool SameSettingKey(const std::string& key, const std::string& name) {
    if (key.size() != name.size()) {
        return false;
    }
    for (std::size_t i = 0; i < key.size(); i++) {
        if (UpperCaseChar(key[i]) != UpperCaseChar(name[i])) {
            return false;
        }
    }
    return true;
}

std::string SectionName(const std::string& line) {
    std::size_t close = line.find(']');
    // A "]" in first place would make close - 1 wrap. The first character is skipped unseen as the
    // opening bracket: "[KEYS]" gives "KEYS".
    if (close == std::string::npos || close < 1) {
        return "";
    }
    return line.substr(1, close - 1);
}

bool ParseDecimalInRange(const std::string& text, int32_t min, int32_t max, int32_t& value) {
    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && text[pos] == '-') {
        negative = true;
        pos++;
    }
    if (pos == text.size()) {
        return false;
    }
    int64_t number = 0;
    for (; pos < text.size(); pos++) {
        char c = text[pos];
        if (c < '0' || c > '9') {
            return false;
        }
        number = number * 10 + (c - '0');
        // Tested after each digit, so the next multiplication by 10 cannot overflow int64_t,
        // however long the text is.
        if (number > 4294967296LL) {
            return false; // far outside any range asked for
        }
    }
    if (negative) {
        number = -number;
    }
    if (number < min || number > max) {
        return false;
    }
    value = static_cast<int32_t>(number);
    return true;
}

bool TryParseSettingValue(const std::string& text, int16_t& value) {
    std::string upper = text;
    UpperCaseText(upper);
    if (upper == "ON" || upper == "TRUE") {
        value = 1;
        return true;
    }
    if (upper == "OFF" || upper == "FALSE") {
        value = 0;
        return true;
    }
    int32_t number = 0;
    if (ParseDecimalInRange(upper, -32768, 32767, number)) {
        value = static_cast<int16_t>(number);
        return true;
    }
    // An empty search text matches at offset 0 and would read as BLACK.
    if (upper.empty()) {
        return false;
    }
    // Part of a name matches the first slot that holds it: "BLUE" is found at 19, and 19 / 14
    // gives 1, DARK BLUE; "LIGHT BLUE" at 126 gives 9.
    std::size_t found = ColourNames.find(upper);
    if (found == std::string::npos) {
        return false;
    }
    value = static_cast<int16_t>(found / ColourSlotWidth);
    return true;
}

int16_t ParseSettingValue(const std::string& text) {
    int16_t value = 0;
    if (!TryParseSettingValue(text, value)) {
        return 0;
    }
    return value;
}
