// The settings-line form shared by KALDO.INI, KALDO.CFG, runtemp.dat and the
// view files: key, "=", value and a closing ";", and KALDO.CFG's "[NAME]"
// section lines; the conversion of a value into a number.
#ifndef KALDO_LEVEL_SETTINGS_LINES_H
#define KALDO_LEVEL_SETTINGS_LINES_H

#include <cstdint>
#include <string>
#include <vector>

// The 16 colour names in palette order, each in a slot of 14 characters.
extern const std::string ColourNames;

// Settings lines longer than this are cut when read.
constexpr std::size_t SettingsLineLimit = 255;

// The text before the first "=", without blanks at either end; empty when
// the line has none.
std::string SettingKey(const std::string& line);

// The text after the first "=" without the line's last character (its ";"),
// blanks at either end of the line, after the "=" and before the ";" left
// out; a line without "=" gives all its characters but the last.
std::string SettingValue(const std::string& line);

// True when the line is a settings line a reader can take whole: blank, or a
// key, "=", a value and a closing ";" (blanks around any of them), with no
// control character. A file with any other line is kept as it is rather than
// written over (KALDO.INI, the view files).
bool SettingsLineReadable(const std::string& line);
// True when every line is SettingsLineReadable.
bool SettingsLinesReadable(const std::vector<std::string>& lines);

// True when a key read from a hand-written file is the key name in any
// letter case ("game" is "Game"); the files are written in name's case.
bool SameSettingKey(const std::string& key, const std::string& name);

// The characters from the second up to the one before the first "]"; empty
// when the line has no "]". "[VERTEX]" gives "VERTEX".
std::string SectionName(const std::string& line);

// A value as a number: "ON"/"TRUE" 1, "OFF"/"FALSE" 0 (any case), a decimal
// integer in -32768..32767, else the colour whose name holds the text
// (RED 4, GRAY 7, LIGHT RED 12); 0 when nothing matches. Used by every reader.
int16_t ParseSettingValue(const std::string& text);

// As ParseSettingValue, but false (value untouched) when the text is neither
// an on/off word, a number in range nor part of a colour name, so a reader can
// keep its default for a bad value.
bool TryParseSettingValue(const std::string& text, int16_t& value);

// A decimal integer (optional "-", digits only) within min..max; false and
// value untouched otherwise. For the fields that take plain numbers.
bool ParseDecimalInRange(const std::string& text, int32_t min, int32_t max, int32_t& value);

#endif
