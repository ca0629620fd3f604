/*
 * Draws modal boxes on the graphics screen and runs each in its own loop until a key or click ends
 * it. The background save is requested before the first drawing, the mouse is hidden while
 * drawing, and the drawing calls fill in the corners and button rectangles that later code places
 * things by and tests clicks against. Choices stay in locals until the box closes: the preferences
 * are edited on a copy, and a number or a fix is handed back as a result. A pushed help topic is
 * popped on the way out, so the loops are left by break and not by return.
 */
#include "editor/small_dialogs.h"

#include "editor/map_drawing.h"
#include "editor/screen_layout.h"
#include "editor/settings_writes.h"
#include "level/kaldo_ini.h"
#include "level/level_presence.h"
#include "level/level_store.h"
#include "level/preferences.h"
#include "platform/graphics.h"
#include "platform/sound_unit.h"
#include "ui/dialog_controls.h"
#include "ui/graph_screen.h"
#include "ui/help_file.h"
#include "ui/input_events.h"
#include "ui/message_boxes.h"
#include "ui/mouse_unit.h"
#include "ui/saved_regions.h"

#include <unistd.h>

int32_t LevelSizeKb(int32_t sectors, int32_t sides, int32_t lines, int32_t vertices,
                    int32_t things) {
    // The sum is taken whole and divided once, dropping the remainder: 100 sectors, 800 sides, 600
    // lines, 500 vertices and 200 things give 70000 / 1024 = 68.
    return (38 * sectors + 45 * sides + 32 * lines + 14 * vertices + 20 * things) / 1024;
}

// Free memory for the information box: the machine's available memory, as
// the heap has no fixed size here.
static int32_t FreeMemoryKb() {
    long pages = sysconf(_SC_AVPHYS_PAGES);
    long size = sysconf(_SC_PAGESIZE);
    // sysconf gives -1 for a value it cannot tell, and the box then shows 0Kb.
    if (pages <= 0 || size <= 0) {
        return 0;
    }
    // Widened before multiplying, since the byte count can pass a 32-bit long. 1000000 pages of
    // 4096 bytes give 4000000 Kb.
    long long kb = static_cast<long long>(pages) * size / 1024;
    return kb > 0x7FFFFFFF ? 0x7FFFFFFF : int32_t(kb);
}

// The current level's code: 10 x episode + map for ExMy, nn for MAPnn; 0 when
// the name is neither.
static int CurrentLevelCode() {
    const std::string& name = CurrentLevelName;
    // The digits stand at index 1 and 3 here and at index 3 and 4 below: E2M7 gives 27, MAP07
    // gives 7. The size is tested first, so that no index runs past the name.
    if (Game == "1") {
        if (name.size() == 4 && name[1] >= '0' && name[1] <= '9' && name[3] >= '0' &&
            name[3] <= '9') {
            return 10 * (name[1] - '0') + (name[3] - '0');
        }
        return 0;
    }
    if (name.size() == 5 && name[3] >= '0' && name[3] <= '9' && name[4] >= '0' && name[4] <= '9') {
        return 10 * (name[3] - '0') + (name[4] - '0');
    }
    return 0;
}

// A frame's caption on a light grey patch over its top edge, white, 8x8 font.
static void DrawFrameCaption(int x, int y, const std::string& caption) {
    SetGraphTextStyle(DefaultFont, 1);
    SetGraphFillColour(LightGreyColour);
    // Eight rows, y to y + 7, match the font's height. The captions are placed 3 above their
    // frame's top edge, so the frame must be drawn first for the patch to cover it.
    GraphBar(x - 2, y, x + GraphTextWidth(caption) + 1, y + 7);
    SetGraphColour(WhiteColour);
    GraphText(x, y, caption);
}

// One level slot of the information box's file frame.
static void DrawLevelSlot(int x, int y, int button_offset, const std::string& label, bool present,
                          bool current) {
    SetGraphTextStyle(DefaultFont, 1);
    // A level the file lacks gets no button at all, just a grey label.
    if (present) {
        DrawRadioButton(int16_t(x - button_offset), int16_t(y - 1), current);
        SetGraphColour(WhiteColour);
    } else {
        SetGraphColour(DarkGreyColour);
    }
    GraphText(x, y, label);
}

static std::string TwoDigits(int n) {
    // For 0 to 99: 7 gives "07". From 100 on the first character would no longer be a digit.
    return std::string(1, char('0' + n / 10)) + char('0' + n % 10);
}

void DrawMapInformation(uint16_t& x1, uint16_t& y1, uint16_t& x2, uint16_t& y2) {
    DrawDialogFrame("Information", 401, 190, false, x1, y1, x2, y2);
    UpperCaseText(CurrentFileName);
    DrawGlyphText(int16_t(x1 + 20), int16_t(y1 + 34), CurrentFileName);
    int code = CurrentLevelCode();
    DrawDoubleFrame(int16_t(x1 + 10), int16_t(y1 + 55), int16_t(x1 + 150), int16_t(y2 - 10));
    DrawDoubleFrame(int16_t(x1 + 160), int16_t(y1 + 55), int16_t(x2 - 10), int16_t(y2 - 10));
    DrawFrameCaption(x1 + 28, y1 + 52, "Map");
    DrawFrameCaption(x1 + 178, y1 + 52, "File");
    if (Game == "1") {
        for (int e = 1; e <= 4; e++) {
            for (int m = 1; m <= 9; m++) {
                // One column for each episode, 55 apart, with the maps 12 apart below: E3M2 stands
                // at x1 + 295, y1 + 79 and is the current one when code is 32.
                DrawLevelSlot(x1 + 185 + 55 * (e - 1), y1 + 67 + 12 * (m - 1), 14,
                              "E" + std::to_string(e) + "M" + std::to_string(m),
                              MapsPresentDoom[e][m], code == 10 * e + m);
            }
        }
    } else {
        for (int c = 1; c <= 4; c++) {
            for (int r = 1; r <= 8; r++) {
                // The numbers run down the columns, eight to a column: column 3, row 4 is 8 * 2 +
                // 4 = 20.
                int n = 8 * (c - 1) + r;
                DrawLevelSlot(x1 + 181 + 55 * (c - 1), y1 + 67 + 12 * (r - 1), 13,
                              "MAP" + TwoDigits(n), MapsPresentDoom2[n], code == n);
            }
        }
    }
    const char* const labels[5] = {
        "Things:    ", "Vertices: ", "Lines:     ", "Sides:     ", "Sectors:   "};
    // In the order of labels above, as the loop pairs the two arrays by index.
    const int counts[5] = {LevelData.ThingCount, LevelData.VertexCount, LevelData.LineDefCount,
                           LevelData.SideDefCount, LevelData.SectorCount};
    for (int i = 0; i < 5; i++) {
        DrawGlyphText(int16_t(x1 + 20), int16_t(y1 + 68 + 15 * i), labels[i]);
        DrawGlyphText(int16_t(x1 + 100), int16_t(y1 + 68 + 15 * i), IntToText(counts[i]));
    }
    int32_t size = LevelSizeKb(LevelData.SectorCount, LevelData.SideDefCount,
                               LevelData.LineDefCount, LevelData.VertexCount, LevelData.ThingCount);
    DrawGlyphText(int16_t(x1 + 20), int16_t(y1 + 148), "Total Size:  " + IntToText(size) + "Kb");
    DrawGlyphText(int16_t(x1 + 20), int16_t(y1 + 163), "Free: " + IntToText(FreeMemoryKb()) + "Kb");
    SetGraphColour(BlackColour);
}

void ShowMapInformation() {
    HideMouse();
    RequestBackgroundSave();
    uint16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    DrawMapInformation(x1, y1, x2, y2);
    ShowMouse();
    // The click that chose the menu entry may still be held; without this wait the loop below
    // would see it and close the box at once.
    WaitButtonsReleased();
    while (MouseButtons() == 0 && !KeyWaiting()) {
        SleepUntilInput();
    }
    RestoreBackground();
    // What ended the box is used up here, so that the editor does not take it as a command or a
    // click on the map.
    if (KeyWaiting()) {
        FlushKeyboard();
    } else {
        WaitButtonsReleased();
    }
}

int16_t AskObjectNumber(const std::string& kind) {
    PushHelpTopic("goto");
    RequestBackgroundSave();
    std::string name = kind;
    if (!name.empty()) {
        // The title gets the capital while the prompt keeps kind as given: "Goto Vertex " over
        // "Enter vertex number:".
        name[0] = UpperCaseChar(name[0]);
    }
    HideMouse();
    uint16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    DrawMessageWindow("Goto " + name + " ", "Enter " + kind + " number:", 60, false, x1, y1, x2,
                      y2);
    Rect ok;
    Rect cancel;
    DrawButtonPair(" OK ", "Cancel", x2, y2, 10, 10, 15, ok, cancel);
    PanelControl field;
    InitTextControl(field, int16_t(x1 + 60), int16_t(y2 - 60), 5, NumberControlKind);
    field.Value = 1;
    SetGraphTextStyle(DefaultFont, 1);
    DrawTextBox(field.Bounds, "1");
    SetGraphTextStyle(SmallFont, 5);
    ShowMouse();
    int16_t result = 1;
    bool first = true;
    while (true) {
        // A made-up click opens the field for typing before any real event is read.
        InputEvent event = first ? InputEvent("MLeft") : NextEvent();
        if (event == "ENTER") {
            break;
        }
        if (event == "ESC") {
            result = 0;
            break;
        }
        // The first pass edits the field wherever the mouse is, so that a
        // mouse left over the OK button does not accept the 1 unseen.
        if (event == "MLeft") {
            // OK keeps the result of the last edit, while Cancel below puts 0 in its place.
            if (!first && MouseInRect(ok)) {
                PressButton(ok);
                break;
            }
            if (!first && MouseInRect(cancel)) {
                PressButton(cancel);
                result = 0;
                break;
            }
            if (first || MouseInRect(field.Bounds)) {
                std::string text;
                bool changed = false;
                OperateControl(field, text, changed);
                // Taken whole before narrowing: 70000 must not wrap to 4464.
                int32_t n = TextToInt(text);
                // Zero, a negative number and one above 32767 all end as 0, which the caller sees
                // as a cancel: 40000 gives 0.
                result = n > 0 && n <= INT16_MAX ? int16_t(n) : 0;
            }
        }
        first = false;
    }
    RestoreBackground();
    PopHelpTopic();
    return result;
}

void DrawLabelledCheckBox(Rect& rect, int16_t x, int16_t y, bool on, const std::string& label) {
    // The rectangle is what the caller tests clicks against. It ends at x + 10 and the label
    // starts at x + 16, so a click on the label does not count.
    MakeRect(rect, uint16_t(x), uint16_t(y), uint16_t(x + 10), uint16_t(y + 10));
    DrawCheckBox(x, y, on);
    GraphText(x + 16, y + 2, label);
}

// The preferences dialog's check boxes: the row, the switch byte and its label.
struct PreferenceBox {
    int row;           // small_dialogs: offset from y1 (first five) or from e (last three)
    bool editor_group; // small_dialogs: in the "Editor" frame, rows from e
    int byte;          // small_dialogs: index into PreferenceRecord::switches, 0-7
    const char* label; // small_dialogs: the text beside the box
};

// The index of an entry is also its index in the boxes array of EditPreferences, which draws by it
// and finds the clicked switch by it. A new entry needs the three counts of 8 there raised too.
static const PreferenceBox PreferenceBoxes[8] = {
    {45, false, LongLinesCheckOn, "Lines longer than 1024 units"},
    {57, false, DeathmatchCheckOn, "Less than 4 deathmatch starts"},
    {69, false, TriggerChecksOn, "Trigger-number/action errors"},
    {81, false, TwoSidedMiddleCheckOn, "Middle texture on 2-sided line"},
    {93, false, ExitCheckOn, "No exits on level"},
    {10, true, AutoSnapOnDrag, "Auto snap to main grid on drag"},
    {22, true, AllowUnclosedSectors, "Allow new sectors to be unclosed"},
    {34, true, NoviceMode, "Novice mode (screen instructions)"},
};

void EditPreferences() {
    PushHelpTopic("pref");
    // Clicks change this copy alone, so leaving by Cancel or ESC needs nothing undone. The old
    // novice value is kept to tell afterwards whether the map must be redrawn.
    PreferenceRecord copy = Preferences;
    uint8_t novice = Preferences.switches[NoviceMode];
    RequestBackgroundSave();
    HideMouse();
    uint16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    DrawDialogFrame("Preferences", 350, 217, false, x1, y1, x2, y2);
    Rect ok;
    Rect cancel;
    DrawButtonPair(" OK ", "Cancel", x2, y2, 15, 10, 15, ok, cancel);
    // The top of the lower frame. The last bug check box ends at y1 + 93 + 10 = y1 + 103 and its
    // frame at y1 + 113, which leaves a gap of 10.
    int e = y1 + 123;
    DrawDoubleFrame(int16_t(x1 + 15), int16_t(y1 + 35), int16_t(x2 - 15), int16_t(e - 10));
    // The bottom is taken from the OK button, so DrawButtonPair has to come before this.
    DrawDoubleFrame(int16_t(x1 + 15), int16_t(e), int16_t(x2 - 15), int16_t(ok.y1 - 10));
    DrawFrameCaption(x1 + 23, y1 + 32, "Optional bug checks");
    DrawFrameCaption(x1 + 23, e - 3, "Editor");
    SetGraphTextStyle(DefaultFont, 1);
    SetGraphColour(WhiteColour);
    Rect boxes[8];
    for (int i = 0; i < 8; i++) {
        const PreferenceBox& box = PreferenceBoxes[i];
        // Novice mode, row 34 in the editor group, lands at y1 + 123 + 34 = y1 + 157.
        int y = (box.editor_group ? e : y1) + box.row;
        DrawLabelledCheckBox(boxes[i], int16_t(x1 + 25), int16_t(y), copy.switches[box.byte] != 0,
                             box.label);
    }
    SetGraphColour(BlackColour);
    ShowMouse();
    bool accepted = false;
    while (true) {
        InputEvent event = NextEvent();
        if (event == "ENTER") {
            accepted = true;
            break;
        }
        if (event == "ESC") {
            break;
        }
        if (event != "MLeft") {
            continue;
        }
        if (MouseInRect(ok)) {
            PressButton(ok);
            accepted = true;
            break;
        }
        if (MouseInRect(cancel)) {
            PressButton(cancel);
            break;
        }
        // The rows are 12 apart and the boxes 10 high, so one click cannot switch two of them,
        // though the loop runs on after a hit.
        for (int i = 0; i < 8; i++) {
            if (MouseInRect(boxes[i])) {
                uint8_t& value = copy.switches[PreferenceBoxes[i].byte];
                // Any value but 0 counts as on and turns to 0; 0 turns to 1.
                value = value != 0 ? 0 : 1;
                HideMouse();
                DrawCheckBox(int16_t(boxes[i].x1), int16_t(boxes[i].y1), value != 0);
                ShowMouse();
            }
        }
    }
    if (accepted) {
        // Just the switches up to NoviceMode are taken over; the rest of the record is left alone.
        for (int i = 0; i <= NoviceMode; i++) {
            Preferences.switches[i] = copy.switches[i];
        }
        // The result is not needed: a failure has shown its box by then, and the new switches hold
        // for this run either way.
        SavePreferences();
    }
    RestoreBackground();
    // Comes after RestoreBackground, which would otherwise put the old map back over the redrawn
    // one.
    if (Preferences.switches[NoviceMode] != novice) {
        RedrawMapAndSelection();
    }
    PopHelpTopic();
}

bool AskCheckerAction(const std::string& title, const std::string& text, const std::string& topic,
                      bool fix_offered, const std::string& fix_label, bool& fix_chosen) {
    PushHelpTopic(topic);
    RequestBackgroundSave();
    HideMouse();
    // The corner is set here and passed with true, where the other dialogs pass zeros and false
    // and read back where the window went.
    uint16_t x1 = 15, y1 = 15, x2 = 0, y2 = 0;
    DrawMessageWindow(title, text, 30, true, x1, y1, x2, y2);
    Rect next;
    Rect cancel;
    // Stays zeroed when no fix is offered, and the loop then does not test it.
    Rect fix{};
    DrawButton("Next", x2 - 60, y2 - 30, next);
    DrawButton("Cancel", x2 - 130, y2 - 30, cancel);
    if (fix_offered) {
        DrawButton(fix_label, x1 + 10, y2 - 30, fix);
    }
    SetNormalCursor();
    ShowMouse();
    bool go_on = true;
    bool fix_wanted = false;
    while (true) {
        InputEvent event = NextEvent();
        if (event == "ESC") {
            go_on = false;
            break;
        }
        if (event == "ENTER") {
            break;
        }
        if (event == "INSERT") {
            // Without a fix on offer INSERT still closes the box and acts like Next: go_on stays
            // true and no fix is wanted.
            fix_wanted = fix_offered;
            break;
        }
        if (event != "MLeft") {
            continue;
        }
        if (fix_offered && MouseInRect(fix)) {
            PressButton(fix);
            fix_wanted = true;
            break;
        }
        if (MouseInRect(next)) {
            PressButton(next);
            break;
        }
        if (MouseInRect(cancel)) {
            PressButton(cancel);
            go_on = false;
            break;
        }
    }
    // The check goes on after this, so the busy cursor replaces the normal one that was set for
    // the question.
    SetBusyCursor();
    RestoreBackground();
    PopHelpTopic();
    // Written on every way out, so the caller's old value does not survive. A chosen fix comes
    // back together with true.
    fix_chosen = fix_wanted;
    return go_on;
}
