// Mouse input that reaches NextEvent through the headless backend: a press
// that arrives in the same poll as a move must still be reported.
#include "tests/ui/dialog_test_support.h"
#include "ui/dialog_controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The events NextEvent reports while the script runs, up to the release
// ("MNone") or `limit` of them.
std::vector<std::string> EventsOfScript(const std::string& script, size_t limit, bool graphics) {
    StartDialogMachine(graphics);
    ResetMouse();
    ShowMouse();
    StartDialogScript(script);
    std::vector<std::string> events;
    while (events.size() < limit && (events.empty() || events.back() != "MNone")) {
        events.push_back(NextEvent());
    }
    FinishDialogScript();
    return events;
}

bool Contains(const std::vector<std::string>& events, const std::string& name) {
    for (const std::string& event : events) {
        if (event == name) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST(ScriptedMouseTest, APressTogetherWithAMoveIsReported) {
    struct Case {
        const char* script;
        const char* what;
    };
    const Case cases[] = {
        {"wait 50\nmove 100 100\nclick 300 200 left\nwait 50", "click at a new place"},
        {"wait 50\nclick 300 200 left\nwait 50", "click as the first input"},
        {"wait 50\nmove 100 100\nclick 300 200 right\nwait 50", "right click at a new place"},
    };
    for (bool graphics : {true, false}) {
        for (const Case& c : cases) {
            std::vector<std::string> events = EventsOfScript(c.script, 20, graphics);
            std::string pressed =
                std::string(c.script).find("right") != std::string::npos ? "MRight" : "MLeft";
            EXPECT_TRUE(Contains(events, pressed)) << c.what;
            EXPECT_TRUE(Contains(events, "MNone")) << c.what;
            uint16_t x = 0;
            uint16_t y = 0;
            MousePosition(x, y);
            // Text mode counts 1-based cells; its shot is 640x400 over the driver's 640x200.
            EXPECT_EQ(x, graphics ? 300 : 300 / 8 + 1) << c.what;
            EXPECT_EQ(y, graphics ? 200 : 200 / 2 / 8 + 1) << c.what;
            CloseBackend();
        }
    }
}

TEST(ScriptedMouseTest, EveryClickIsAPressUnderTheEditorsIdleRoutine) {
    // The editor's idle routine takes the event itself and gives it back,
    // and a dialog reads the mouse after each event: whatever poll the click
    // falls on, it is a press, not a move with the button already down.
    for (int offset = 0; offset < 8; offset++) {
        StartDialogMachine(true);
        ResetMouse();
        ShowMouse();
        InstallHelpKeyIdle();
        StartDialogScript("wait 50\nmove 300 100\nwait " + std::to_string(100 + offset) +
                          "\nclick 400 280\nwait 100\nclick 250 317 right\nwait 100\nkey ENTER\n");
        std::vector<std::string> presses;
        for (int i = 0; i < 40; i++) {
            InputEvent event = NextEvent();
            uint16_t x = 0;
            uint16_t y = 0;
            MousePosition(x, y);
            if (event == "ENTER") {
                break;
            }
            if (event == "MLeft" || event == "MRight") {
                presses.push_back(event + " " + std::to_string(x) + "," + std::to_string(y));
            }
        }
        FinishDialogScript();
        ResetIdleHook();
        EXPECT_EQ(presses, (std::vector<std::string>{"MLeft 400,280", "MRight 250,317"}))
            << "click " << offset << " ms later";
        CloseBackend();
    }
}
