// The editor's small modal dialogs on the graphics screen: the "Information"
// box about the current file and level, the goto box that asks for an object
// number, the "Preferences" dialog over the preference switches, and the
// question box in which the level checker reports a fault and offers its
// fix. Each saves the screen under it and puts it back when it ends; all but
// the information box set their own help topic for F1 while open.
#ifndef KALDO_EDITOR_SMALL_DIALOGS_H
#define KALDO_EDITOR_SMALL_DIALOGS_H

#include "ui/mouse_unit.h"

#include <cstdint>
#include <string>

// The level's size figure of the information box in Kb: the weighted sum of
// the record counts div 1024. Called by ShowMapInformation and tests.
int32_t LevelSizeKb(int32_t sectors, int32_t sides, int32_t lines, int32_t vertices,
                    int32_t things);
// Draws the "Information" box, centred, and returns its corners; the
// current file name is turned to upper case. ShowMapInformation and tests;
// the caller hides the mouse and saves the background.
void DrawMapInformation(uint16_t& x1, uint16_t& y1, uint16_t& x2, uint16_t& y2);
// The "Information" box: file name, level counts and size, free memory and
// the levels the file holds; ends on a key (dropped) or a mouse button (its
// release awaited). The editor's menu. Cannot fail.
void ShowMapInformation();
// The goto box for kind "vertex", "line", "sector" or "thing": the number
// typed (above 0), or 0 when cancelled or not a positive number. The editor's goto command.
int16_t AskObjectNumber(const std::string& kind);
// rect := (x, y)-(x + 10, y + 10); a check box at (x, y) and the label at
// (x + 16, y + 2) in the current text style and colour. The caller hides the mouse.
void DrawLabelledCheckBox(Rect& rect, int16_t x, int16_t y, bool on, const std::string& label);
// The "Preferences" dialog over switches 0-7; OK stores them and writes
// KALDO.PRF, Cancel or ESC leaves everything as it was. A change of novice
// mode redraws the map. The editor's menu.
void EditPreferences();
// The checker's question box at the map window's corner with "Next",
// "Cancel" and, when fix_offered, a fix button: true to go on with the
// check, false to stop; fix_chosen is true only when the fix was asked for
// (its button or INSERT). The level checker.
bool AskCheckerAction(const std::string& title, const std::string& text, const std::string& topic,
                      bool fix_offered, const std::string& fix_label, bool& fix_chosen);

#endif
