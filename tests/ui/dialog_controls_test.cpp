#include "ui/dialog_controls.h"

#include "graphics_dialog_test_support.h"
#include "level/type_tables.h"
#include "platform/graphics.h"
#include "platform/video.h"
#include "ui/graph_screen.h"
#include "ui/help_file.h"
#include "ui/input_events.h"
#include "ui/message_boxes.h"
#include "ui/panel_state.h"

#include <gtest/gtest.h>

#include <fstream>

#include <string>
#include <vector>

namespace {

// The pixels of a screen rectangle, for comparing two drawings of it.
std::vector<int> PixelsOf(const Rect& r) {
    std::vector<int> pixels;
    for (int y = r.y1; y <= r.y2; y++) {
        for (int x = r.x1; x <= r.x2; x++) {
            pixels.push_back(GraphPixel(x, y));
        }
    }
    return pixels;
}

// How a field holding `text` looks when nothing is being edited: the field
// box with the text in black at (x1 + 5, y1 + 5), drawn elsewhere and read back.
std::vector<int> RestingField(const Rect& bounds, const std::string& text) {
    Rect spare;
    MakeRect(spare, 10, 400, uint16_t(10 + bounds.x2 - bounds.x1),
             uint16_t(400 + bounds.y2 - bounds.y1));
    DrawFieldBox(spare);
    SetGraphColour(BlackColour);
    SetGraphTextStyle(DefaultFont, 1);
    GraphText(spare.x1 + 5, spare.y1 + 5, text);
    std::vector<int> pixels = PixelsOf(spare);
    SetGraphFillColour(LightGreyColour);
    GraphBar(spare.x1, spare.y1, spare.x2, spare.y2);
    return pixels;
}

class DialogControlTest : public GraphicsDialogTest {
  protected:
    void SetUp() override {
        GraphicsDialogTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        InitDialogControls();
        InitPanelState();
        InstallHelpKeyIdle();
        // The help file F1 opens: C:\TESTS is the build folder's tests directory.
        std::ofstream(std::string(KALDO_BUILD_DIR) + "/tests/ctxhelp.dat", std::ios::binary)
            << "{intro|Introduction}\nThe first section.\n#\n"
            << "{field|Entry fields}\nType a number and press ENTER.\n#\n";
        SetHelpFile("C:\\TESTS\\CTXHELP.DAT");
    }
    void TearDown() override {
        InitPanelState();
        InitTypeTables();
        GraphicsDialogTest::TearDown();
    }

    // Waits for the script's first left press, as a dialog's loop would see it.
    void WaitForPress(const std::string& script) {
        StartDialogScript(script);
        while (NextEvent() != "MLeft") {
        }
    }

    // Edits a fresh number field at (200, 100) of width `width` holding
    // `initial`, with the keys of `script`.
    std::string EditNumberField(const std::string& initial, uint8_t width,
                                const std::string& script, bool& changed) {
        InitTextControl(field_, 200, 100, width, NumberControlKind);
        field_.Value = int16_t(TextToInt(initial));
        if (!initial.empty()) {
            SetGraphColour(BlackColour);
            DrawControlValue(field_);
        }
        StartDialogScript(script);
        std::string text;
        EditTextControl(field_.Bounds, int16_t(field_.Bounds.x1 + 5), int16_t(field_.Bounds.y1 + 5),
                        width, initial, text, changed);
        return text;
    }

    PanelControl field_ = {};
};

// "key A" lines for each word of a space-separated list.
std::string Keys(const std::string& names) {
    std::string script = "wait 30\n";
    size_t start = 0;
    while (start < names.size()) {
        size_t end = names.find(' ', start);
        if (end == std::string::npos) {
            end = names.size();
        }
        script += "key " + names.substr(start, end - start) + "\n";
        start = end + 1;
    }
    return script + "wait 50\n";
}

TEST_F(DialogControlTest, BuildersAndHitTests) {
    PanelControl check, radio, toggle, number;
    InitCheckControl(check, 20, 30);
    InitRadioControl(radio, 40, 30, std::string("\x02\x03", 2));
    InitToggleControl(toggle, 60, 30, InvertedToggleKind);
    InitTextControl(number, 100, 30, 5, NumberControlKind);
    struct Case {
        const PanelControl& control;
        int x2, y2;
        char kind;
    } cases[] = {
        {check, 29, 39, CheckControlKind},
        {radio, 49, 39, RadioControlKind},
        {toggle, 87, 39, InvertedToggleKind},
        {number, 150, 47, NumberControlKind},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.control.Bounds.x2, c.x2) << c.kind;
        EXPECT_EQ(c.control.Bounds.y2, c.y2) << c.kind;
        EXPECT_EQ(c.control.Kind, c.kind);
        EXPECT_TRUE(ControlHit({c.control.Bounds.x1, c.control.Bounds.y1}, c.control));
        EXPECT_TRUE(ControlHit({uint16_t(c.x2), uint16_t(c.y2)}, c.control));
        EXPECT_FALSE(ControlHit({uint16_t(c.x2 + 1), uint16_t(c.y2)}, c.control));
        EXPECT_FALSE(
            ControlHit({c.control.Bounds.x1, uint16_t(c.control.Bounds.y1 - 1)}, c.control));
    }
    EXPECT_EQ(number.WidthChars, 5);
    EXPECT_EQ(radio.Text, std::string("\x02\x03", 2));
    // The empty looks: the field box white inside with a black edge, the toggle's white box.
    EXPECT_EQ(GraphPixel(100, 30), BlackColour);
    EXPECT_EQ(GraphPixel(101, 31), WhiteColour);
    EXPECT_EQ(GraphPixel(61, 31), WhiteColour);
    std::vector<int> off_box = PixelsOf(check.Bounds);
    DrawCheckBox(20, 30, false);
    EXPECT_EQ(PixelsOf(check.Bounds), off_box);

    SetChangeMarkPosition(number, 160, 34);
    EXPECT_TRUE(ChangeMarkHit({160, 34}, number));
    EXPECT_TRUE(ChangeMarkHit({169, 43}, number));
    EXPECT_FALSE(ChangeMarkHit({170, 43}, number));
    EXPECT_FALSE(ChangeMarkHit({159, 40}, number));
}

TEST_F(DialogControlTest, ValuesByKind) {
    ThingTypeTable.resize(3);
    ThingTypeTable[2].name = "-Tall techno floor lamp";
    CurrentThingTypeIndex = 2;
    LineTypeTable[5].description = "S1 Door open stay";
    LineTypeTable[6].description = "-- nothing";
    CurrentSectorTypeText = "Blink random";
    struct Case {
        char kind;
        int16_t value;
        std::string text;
        int line_type;
        std::string shown;
    } cases[] = {
        {NumberControlKind, -320, "", 5, "-320"},
        {NameControlKind, 0, std::string("STARTAN3"), 5, "STARTAN3"},
        {NameControlKind, 0, std::string("FLAT1\0\0\0", 8), 5, "FLAT1"},
        {SectorTypeControlKind, 0, "", 5, "Blink "},
        {ThingTypeControlKind, 0, "", 5, "Tall techno "},
        {LineTypeControlKind, 0, "", 5, "S1 D"},
        {LineTypeControlKind, 0, "", 6, "-"},
        {LineTypeControlKind, 0, "", 0, ""},
    };
    for (const Case& c : cases) {
        PanelControl control;
        InitTextControl(control, 200, 100, 12, c.kind);
        control.Value = c.value;
        control.Text = c.text;
        CurrentLineTypeIndex = c.line_type;
        SetGraphColour(BlackColour);
        DrawControlValue(control);
        EXPECT_EQ(PixelsOf(control.Bounds), RestingField(control.Bounds, c.shown)) << c.shown;
        DrawControlFrame(control);
        EXPECT_EQ(PixelsOf(control.Bounds), RestingField(control.Bounds, "")) << c.shown;
    }
    // Boxes, buttons and toggles show their state.
    PanelControl toggle;
    InitToggleControl(toggle, 20, 30, ToggleControlKind);
    toggle.Value = 1;
    DrawControlValue(toggle);
    std::vector<int> shown = PixelsOf(toggle.Bounds);
    DrawUpDownToggle(20, 30, true);
    EXPECT_EQ(PixelsOf(toggle.Bounds), shown);
    toggle.Kind = InvertedToggleKind;
    DrawControlValue(toggle);
    shown = PixelsOf(toggle.Bounds);
    DrawUpDownToggle(20, 30, false);
    EXPECT_EQ(PixelsOf(toggle.Bounds), shown);
}

TEST_F(DialogControlTest, ClickedBoxesButtonsAndToggles) {
    // A group of three radio buttons at places 1-3; 2 is on.
    InitRadioControl(PanelControls[1], 20, 50, std::string("\x02\x03", 2));
    InitRadioControl(PanelControls[2], 40, 50, std::string("\x01\x03", 2));
    InitRadioControl(PanelControls[3], 60, 50, std::string("\x01\x02", 2));
    DrawRadioButton(40, 50, true);
    PanelControls[2].Value = 1;
    PanelControl check;
    InitCheckControl(check, 20, 80);
    PanelControl toggle;
    InitToggleControl(toggle, 60, 80, ToggleControlKind);

    auto state_of = [](const PanelControl& control, bool on) {
        std::vector<int> now = PixelsOf(control.Bounds);
        DrawRadioButton(int16_t(control.Bounds.x1), int16_t(control.Bounds.y1), on);
        return PixelsOf(control.Bounds) == now;
    };
    std::string value;
    bool changed = false;
    WaitForPress(ScriptClick(62, 52));
    OperateControl(PanelControls[3], value, changed);
    EXPECT_EQ(value, "1");
    EXPECT_TRUE(changed);
    EXPECT_EQ(MouseButtons(), 0);
    EXPECT_TRUE(state_of(PanelControls[3], true));
    EXPECT_TRUE(state_of(PanelControls[2], false));
    EXPECT_TRUE(state_of(PanelControls[1], false));
    EXPECT_EQ(PanelControls[3].Value, 0); // the caller stores the value

    // A button already on draws nothing and still reports a change.
    PanelControls[3].Value = 1;
    DrawRadioButton(40, 50, true); // the screen now disagrees: nothing may redraw it
    WaitForPress(ScriptClick(62, 52));
    OperateControl(PanelControls[3], value, changed);
    EXPECT_EQ(value, "1");
    EXPECT_TRUE(changed);
    EXPECT_TRUE(state_of(PanelControls[2], true));

    WaitForPress(ScriptClick(22, 82));
    OperateControl(check, value, changed);
    EXPECT_EQ(value, "1");
    std::vector<int> drawn = PixelsOf(check.Bounds);
    DrawCheckBox(20, 80, true);
    EXPECT_EQ(PixelsOf(check.Bounds), drawn);
    check.Value = 1;
    WaitForPress(ScriptClick(22, 82));
    OperateControl(check, value, changed);
    EXPECT_EQ(value, "0");

    struct ToggleCase {
        char kind;
        int16_t value;
        std::string result;
        bool down;
    } toggles[] = {{ToggleControlKind, 0, "1", true},
                   {ToggleControlKind, 1, "0", false},
                   {InvertedToggleKind, 0, "1", false},
                   {InvertedToggleKind, 1, "0", true}};
    for (const ToggleCase& t : toggles) {
        toggle.Kind = t.kind;
        toggle.Value = t.value;
        WaitForPress(ScriptClick(65, 84));
        OperateControl(toggle, value, changed);
        EXPECT_EQ(value, t.result);
        EXPECT_TRUE(changed);
        drawn = PixelsOf(toggle.Bounds);
        DrawUpDownToggle(60, 80, t.down);
        EXPECT_EQ(PixelsOf(toggle.Bounds), drawn) << t.kind << t.value;
    }

    // A display-only field does nothing.
    PanelControl shown;
    InitTextControl(shown, 100, 100, 6, LineTypeControlKind);
    OperateControl(shown, value, changed);
    EXPECT_EQ(value, "");
    EXPECT_FALSE(changed);
}

TEST_F(DialogControlTest, CaretEditorKeys) {
    struct Case {
        std::string initial;
        uint8_t width;
        std::string keys;
        std::string text;
        bool changed;
    } cases[] = {
        {"120", 6, "5 ENTER", "5", true}, // the first key replaces the text
        {"120", 6, "END 5 ENTER", "1205", true},
        {"1234", 4, "HOME RIGHT RIGHT 9 ENTER", "1293", true}, // the last character pushed out
        {"120", 3, "END 4 ENTER", "120", true},                // full
        {"120", 6, "ENTER", "120", true},                      // untouched still counts
        {"120", 6, "7 ESC", "120", true},
        {"", 6, "ESC", "", false},
        {"", 6, "4 2 ENTER", "42", true},
        {"120", 6, "BACKSPACE 9 ENTER", "9", true}, // BACKSPACE empties a fresh text
        {"120", 6, "LEFT BACKSPACE ENTER", "10", true},
        {"120", 6, "HOME DELETE ENTER", "20", true},
        {"120", 6, "END DELETE LEFT LEFT LEFT LEFT 8 ENTER", "8120", true},
        {"120", 6, "F5 DOWN x ENTER", "x", true}, // other keys leave it fresh
        {"7", 6, "HOME RIGHT RIGHT RIGHT BACKSPACE BACKSPACE 3 ENTER", "3", true},
    };
    for (const Case& c : cases) {
        bool changed = false;
        std::string text = EditNumberField(c.initial, c.width, Keys(c.keys), changed);
        EXPECT_EQ(text, c.text) << c.initial << " " << c.keys;
        EXPECT_EQ(changed, c.changed) << c.initial << " " << c.keys;
        // The field shows the text, black on white, with no caret or selection left.
        EXPECT_EQ(PixelsOf(field_.Bounds), RestingField(field_.Bounds, c.text)) << c.keys;
        EXPECT_EQ(IdleHook, HelpKeyIdle);
        EXPECT_EQ(GraphWriteMode(), CopyWrite);
    }
}

TEST_F(DialogControlTest, CaretEditorMouse) {
    // A click 3 pixels right of the text's start: column (3 + 5) div 8 = 1.
    bool changed = false;
    std::string script = "wait 30\n" + ScriptClick(205 + 3, 108) + "key 7\nkey ENTER\n";
    EXPECT_EQ(EditNumberField("120", 6, script, changed), "1720");
    EXPECT_TRUE(changed);
    // Left of the text: column 0; far right: the end.
    script = "wait 30\n" + ScriptClick(201, 108) + "key 7\n" + ScriptClick(250, 108) +
             "key 9\nkey ENTER\n";
    EXPECT_EQ(EditNumberField("120", 6, script, changed), "71209");
    EXPECT_EQ(PixelsOf(field_.Bounds), RestingField(field_.Bounds, "71209"));

    // A click outside ends the editing and reaches the caller's next NextEvent.
    script = "wait 30\nkey 4\n" + ScriptClick(400, 300);
    EXPECT_EQ(EditNumberField("120", 6, script, changed), "4");
    EXPECT_EQ(NextEvent(), "MLeft");
    uint16_t x = 0;
    uint16_t y = 0;
    MousePosition(x, y);
    EXPECT_EQ(x, 400);
    FinishDialogScript();
    EXPECT_EQ(MouseButtons(), 0);

    // A right click inside is ignored; outside it ends the editing too.
    script = "wait 30\nmove 210 108\ndown right\nwait 50\nup right\nwait 50\nkey 3\nkey ENTER\n";
    EXPECT_EQ(EditNumberField("120", 6, script, changed), "3");

    // OperateControl edits an 'N' field from its value and a 'T' field from its name.
    PanelControl name;
    InitTextControl(name, 200, 150, 8, NameControlKind);
    name.Text = std::string("FLAT5\0\0\0", 8);
    std::string value;
    WaitForPress(ScriptClick(230, 158) + "key END\nkey _\nkey 1\nkey ENTER\n");
    OperateControl(name, value, changed);
    EXPECT_EQ(value, "FLAT5_1");
    EXPECT_TRUE(changed);
    PanelControl number;
    InitTextControl(number, 200, 200, 5, NumberControlKind);
    number.Value = 64;
    WaitForPress(ScriptClick(230, 208) + "key ENTER\n");
    OperateControl(number, value, changed);
    EXPECT_EQ(value, "64");
    EXPECT_TRUE(changed);
}

TEST_F(DialogControlTest, HelpKeyWhileEditing) {
    bool changed = false;
    // F1 hands over to context help and comes back to the field, which goes
    // on blinking and taking keys in black.
    PushHelpTopic("field");
    std::remove((std::string(KALDO_BUILD_DIR) + "/tests/controls_help.png").c_str());
    std::string script = "wait 30\nkey 1\nkey F1\nwait 500\n" + ScriptShot("controls_help.png") +
                         "key ALT-X\nwait 100\nkey 2\nwait 450\nkey ENTER\n";
    EXPECT_EQ(EditNumberField("120", 6, script, changed), "12");
    EXPECT_EQ(VideoMode, VideoModeGraphics);
    EXPECT_EQ(PixelsOf(field_.Bounds), RestingField(field_.Bounds, "12"));
    EXPECT_EQ(WholeScreenStrips.StripCount, 0);
    // The viewer showed the field's topic meanwhile.
    EXPECT_TRUE(std::filesystem::exists(std::string(KALDO_BUILD_DIR) + "/tests/controls_help.png"));
    EXPECT_EQ(IdleHook, HelpKeyIdle);
    PopHelpTopic();
}

TEST_F(DialogControlTest, HelpKeyIdleHandsOtherEventsOn) {
    // The main loop's idle: F1 is taken for help, everything else comes through.
    std::vector<uint8_t> start = ScreenPlanesCopy();
    StartDialogScript(
        "wait 30\nkey F1\nwait 100\nkey ALT-X\nwait 50\nkey a\nwait 50\nmove 10 10\n");
    // Help leaves the mouse where the text screen put it, so a move may come first.
    InputEvent event = NextEvent();
    if (event == "MMove") {
        event = NextEvent();
    }
    EXPECT_EQ(event, "a");
    EXPECT_EQ(NextEvent(), "MMove");
    EXPECT_EQ(VideoMode, VideoModeGraphics);
    EXPECT_EQ(ScreenPlanesCopy(), start);
}

// A dialog with every kind of control, its name field being edited with the
// untouched text shown selected, then after typing.
TEST_F(DialogControlTest, ScreenshotOfADialogsControls) {
    uint16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    RequestBackgroundSave();
    HideMouse();
    DrawDialogFrame("Sector Properties", 300, 170, false, x1, y1, x2, y2);
    PanelControl check, radio1, radio2, toggle, number, name;
    InitCheckControl(check, int16_t(x1 + 20), int16_t(y1 + 40));
    check.Value = 1;
    DrawControlValue(check);
    DrawGlyphText(int16_t(x1 + 36), int16_t(y1 + 38), "Secret");
    InitRadioControl(radio1, int16_t(x1 + 20), int16_t(y1 + 60), "");
    InitRadioControl(radio2, int16_t(x1 + 20), int16_t(y1 + 76), "");
    radio1.Value = 1;
    DrawControlValue(radio1);
    DrawGlyphText(int16_t(x1 + 36), int16_t(y1 + 58), "Floor");
    DrawGlyphText(int16_t(x1 + 36), int16_t(y1 + 74), "Ceiling");
    InitToggleControl(toggle, int16_t(x1 + 150), int16_t(y1 + 40), ToggleControlKind);
    toggle.Value = 1;
    DrawControlValue(toggle);
    InitTextControl(number, int16_t(x1 + 150), int16_t(y1 + 60), 5, NumberControlKind);
    number.Value = 128;
    SetGraphColour(BlackColour);
    DrawControlValue(number);
    InitTextControl(name, int16_t(x1 + 150), int16_t(y1 + 90), 8, NameControlKind);
    name.Text = "FLOOR4_8";
    SetGraphColour(BlackColour);
    DrawControlValue(name);
    ShowMouse();
    std::string value;
    bool changed = false;
    WaitForPress(ScriptClick(x1 + 160, y1 + 98) + ScriptShot("controls_selected.png") +
                 "key HOME\nkey DELETE\nkey DELETE\nkey DELETE\nkey DELETE\nkey DELETE\n"
                 "type RROCK\nwait 20\n" +
                 ScriptShot("controls_typed.png") + "key ENTER\n");
    OperateControl(name, value, changed);
    EXPECT_EQ(value, "RROCK4_8");
    FinishDialogScript();
    EXPECT_TRUE(
        std::filesystem::exists(std::string(KALDO_BUILD_DIR) + "/tests/controls_typed.png"));
    RestoreBackground();
}

} // namespace
