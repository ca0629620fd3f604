// libFuzzer target over the help file reader and the help viewer's page: the
// input is help.dat. The viewer opens it, pages through the first section,
// follows every link its pages show (each hop drawn as the viewer draws it),
// goes back and forward through the history and reads every section as the
// index does. Boxes are answered with ENTER.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/sound_unit.h"
#include "platform/speaker.h"
#include "platform/video.h"
#include "tests/fuzz/fuzz_support.h"
#include "ui/help_file.h"
#include "ui/help_viewer.h"
#include "ui/input_events.h"
#include "ui/mouse_unit.h"
#include "ui/text_dialogs.h"
#include "ui/text_screen.h"

static void AnswerWithEnter() {
    StoreKeyWord(0x1C0D);
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartFuzzFolder();
    InitClock();
    UseVirtualClock(true);
    InitVideo();
    InitKeyboard();
    InitMouse();
    InitSpeaker();
    InitSoundUnit();
    InitConsole();
    InitTextScreenUnit();
    InitIdleUnit();
    InitMouseUnit();
    InitEventUnit();
    InitTextDialogUnit();
    return 0;
}

// The targets of the links the page shows now.
static std::vector<std::string> PageLinks() {
    std::vector<std::string> targets;
    for (int i = 0; i < LinkAreaCount && i < MaxLinkAreas; i++) {
        if (LinkAreas[i].Used) {
            targets.push_back(LinkAreas[i].Target);
        }
    }
    return targets;
}

static void Browse() {
    InitHelpScreen("");
    HelpPageDown();
    HelpEnd();
    HelpLineUp();
    HelpHome();
    HelpLineDown();
    int hops = 0;
    std::vector<std::string> pending = PageLinks();
    while (!pending.empty() && hops < 40) {
        std::string target = pending.back();
        pending.pop_back();
        hops++;
        if (FollowHelpLink(target)) {
            ShowHelpPage();
            HelpPageDown();
            for (const std::string& more : PageLinks()) {
                pending.push_back(more);
            }
        }
    }
    while (HelpBack()) {
        ShowHelpPage();
    }
    while (HelpForward()) {
        ShowHelpPage();
    }
    // The index's reading: every section from the file's start.
    RewindHelpFile();
    for (int sections = 0; sections < 2000 && !HelpFileEnded(); sections++) {
        FreeHelpLines();
        LoadHelpSection();
        MoveHelpPageTop(HelpLineCount);
        while (!NextHelpLine().empty()) {
        }
    }
    CloseHelp();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteFuzzFile("KALDO/help.dat", data, size);
    InitKeyboard();
    InitHelpUnit();
    SetHelpFile("C:\\KALDO\\help.dat");
    SetIdleHook(AnswerWithEnter);
    RunUntilProgramEnds(Browse);
    ResetIdleHook();
    CloseHelpFile();
    FreeHelpLines();
    FreeHelpHistory();
    return 0;
}
