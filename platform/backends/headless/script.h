#ifndef KALDO_PLATFORM_BACKENDS_HEADLESS_SCRIPT_H
#define KALDO_PLATFORM_BACKENDS_HEADLESS_SCRIPT_H

// The headless backend's input scripts: one command a line.
//   key NAME          a key by its input event name (F3, ALT-X, CTRL-LEFT, NUM+,
//                     SHIFT-TAB, ...), SPACE, CAPSLOCK, NUMLOCK, SCROLLLOCK, or
//                     one typed character; CTRL-SCROLLLOCK is Ctrl-Break
//   type TEXT         each character of TEXT (everything after "type ") in turn
//   move X Y          the mouse to pixel (X, Y) of the screen as a shot shows it
//   down left|right   a mouse button goes down; up left|right: it comes up
//   click X Y [left|right]   move, button down, button up (left by default),
//                     each its own step ScriptInputGapMs after the one before
//   shift on|off      holds or lets go the left Shift key; likewise ctrl and alt
//   wait MS           lets MS milliseconds of virtual time pass
//   shot FILE.png     saves the screen with the mouse cursor as a PNG (host path)
//   end               the script ends here
// Blank lines and lines starting with # are skipped.

#include <cstdint>
#include <string>
#include <vector>

enum class ScriptVerb { Key, Type, Move, Down, Up, Click, Shift, Ctrl, Alt, Wait, Shot, End };

// One key of the PC keyboard with the modifiers to hold around it.
struct KeyStroke {
    uint8_t scan = 0;      // script: set-1 make code of the key, 01h-58h
    bool extended = false; // script: a grey key (sent with the E0 prefix)
    bool shift = false;    // script: left Shift held around the key
    bool ctrl = false;     // script: left Ctrl held around the key
    bool alt = false;      // script: left Alt held around the key
    bool letter = false;   // script: a letter given as a character, whose Shift
                           // Caps Lock turns round
};

struct ScriptCommand {
    ScriptVerb verb = ScriptVerb::End; // script: what the line does
    int line = 0;                      // script: 1-based line number in the file
    std::vector<KeyStroke> strokes;    // script: key (one) and type (one per character)
    int x = 0;                         // script: move and click, screen pixel, >= 0
    int y = 0;                         // script: move and click, screen pixel, >= 0
    uint16_t button = 1;               // script: down, up and click: 1 left, 2 right
    bool on = false;                   // script: shift, ctrl, alt
    uint32_t ms = 0;                   // script: wait
    std::string path;                  // script: shot, host path of the PNG
};

// Parses one line into `command`. Returns 1 for a command, 0 for a blank or
// comment line, and -1 with `error` set (without the line number) when the
// line is wrong.
int ParseScriptLine(const std::string& text, int line, ScriptCommand& command, std::string& error);
// Reads a script from the host file `hostPath`. False with `error` ("script
// line N: ..." or "cannot read script ...") when the file cannot be read (a
// folder included) or a line is wrong; the commands read so far are then of
// no use.
bool LoadScript(const std::string& hostPath, std::vector<ScriptCommand>& commands,
                std::string& error);

// The key for an input event name or one character (US layout); false when
// no key gives it.
bool KeyStrokeForName(const std::string& name, KeyStroke& stroke);
// The key that types the printable ASCII character `c` (US layout); false
// for any other character.
bool KeyStrokeForCharacter(char c, KeyStroke& stroke);
// Presses and releases the stroke's key through the keyboard interrupt,
// holding around it the modifiers it needs that are not held already (a
// letter's Shift turned round under Caps Lock). Called by the headless
// runner and the terminal backend.
void StrikeKeyStroke(const KeyStroke& stroke, bool shiftHeld, bool ctrlHeld, bool altHeld);

#endif
