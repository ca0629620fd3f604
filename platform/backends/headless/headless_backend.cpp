#include "platform/backends/headless/headless_backend.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/clock.h"
#include "platform/host_poll.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/shown_screen.h"

static std::vector<ScriptCommand> Commands;
static size_t CommandIndex = 0;  // next command to run
static size_t StrokeIndex = 0;   // next character of a `type`
static int ClickStage = 0;       // a `click`'s next step: 0 the move, 1 the press, 2 the release
static int64_t NextStepTime = 0; // virtual milliseconds at which the next step is due
static int64_t DoneSince = -1;   // virtual milliseconds when the script was found done
static bool ShiftHeld = false;   // the script holds left Shift (`shift on`)
static bool CtrlHeld = false;
static bool AltHeld = false;
static bool Scripted = false; // KALDO_SCRIPT named a script: its end is the run's end

void StartHeadlessScript(const std::vector<ScriptCommand>& commands) {
    UseVirtualClock(true);
    Commands = commands;
    CommandIndex = 0;
    StrokeIndex = 0;
    ClickStage = 0;
    NextStepTime = ClockMilliseconds();
    DoneSince = -1;
    Scripted = true;
    ShiftHeld = false;
    CtrlHeld = false;
    AltHeld = false;
    InstallHostPoll(PollHeadlessBackend);
}

void StartHeadlessBackend(const char* scriptPath) {
    std::vector<ScriptCommand> commands;
    bool scripted = scriptPath != nullptr && scriptPath[0] != '\0';
    if (scripted) {
        std::string error;
        if (!LoadScript(scriptPath, commands, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(125);
        }
    }
    StartHeadlessScript(commands);
    Scripted = scripted;
}

bool HeadlessScriptDone() {
    return CommandIndex >= Commands.size();
}

static void HoldModifier(uint8_t scan, bool on, bool& held) {
    // A second `shift on` presses nothing, so each press is paired with one release.
    if (on == held) {
        return;
    }
    if (on) {
        PressPcKey(scan, false);
    } else {
        ReleasePcKey(scan, false);
    }
    held = on;
}

static void MoveTo(const ScriptCommand& command) {
    int x = 0;
    int y = 0;
    // The script gives pixels of the shown screen, converted by the video mode in force when the
    // step runs, not when the script was loaded.
    ScreenPointToMouse(command.x, command.y, x, y);
    MoveMouseDriverTo(x, y);
}

static void FinishCommand(int64_t nextTime) {
    ++CommandIndex;
    StrokeIndex = 0;
    NextStepTime = nextTime;
}

// Needs CommandIndex inside the list; PollHeadlessBackend checks HeadlessScriptDone first.
static void RunStep(int64_t now) {
    const ScriptCommand& command = Commands[CommandIndex];
    int64_t gap = now + ScriptInputGapMs;
    switch (command.verb) {
    case ScriptVerb::Key:
        StrikeKeyStroke(command.strokes[0], ShiftHeld, CtrlHeld, AltHeld);
        FinishCommand(gap);
        break;
    case ScriptVerb::Type:
        // One character a step: with a poll each millisecond, a three-letter text begun at 100
        // strikes at 100, 120 and 140, and the next command is due at 160. The parser refuses an
        // empty text, so there is a first stroke.
        StrikeKeyStroke(command.strokes[StrokeIndex], ShiftHeld, CtrlHeld, AltHeld);
        ++StrokeIndex;
        if (StrokeIndex >= command.strokes.size()) {
            FinishCommand(gap);
        } else {
            NextStepTime = gap;
        }
        break;
    case ScriptVerb::Move:
        MoveTo(command);
        FinishCommand(gap);
        break;
    case ScriptVerb::Down:
        // Works on single bits so that the other button keeps its state: left held (1) and right
        // pressed (2) give 3.
        SetMouseDriverButtons(MouseDriverButtons | command.button);
        FinishCommand(gap);
        break;
    case ScriptVerb::Up:
        SetMouseDriverButtons(MouseDriverButtons & ~command.button);
        FinishCommand(gap);
        break;
    case ScriptVerb::Click:
        // The move comes a step before the press, as a hand moves a mouse
        // and then presses: a program that reads the buttons and then the
        // position would otherwise see a move with the button already down
        // and never the press.
        if (ClickStage == 0) {
            MoveTo(command);
            ClickStage = 1;
            NextStepTime = gap;
        } else if (ClickStage == 1) {
            SetMouseDriverButtons(MouseDriverButtons | command.button);
            ClickStage = 2;
            NextStepTime = gap;
        } else {
            SetMouseDriverButtons(MouseDriverButtons & ~command.button);
            ClickStage = 0;
            FinishCommand(gap);
        }
        break;
    case ScriptVerb::Shift:
        HoldModifier(ScanLeftShift, command.on, ShiftHeld);
        FinishCommand(gap);
        break;
    case ScriptVerb::Ctrl:
        HoldModifier(ScanCtrl, command.on, CtrlHeld);
        FinishCommand(gap);
        break;
    case ScriptVerb::Alt:
        HoldModifier(ScanAlt, command.on, AltHeld);
        FinishCommand(gap);
        break;
    case ScriptVerb::Wait:
        // The wait is only a later due time for the next command; the program goes on polling
        // meanwhile.
        FinishCommand(now + command.ms);
        break;
    case ScriptVerb::Shot:
        if (!SaveScreenShot(command.path)) {
            std::fprintf(stderr, "script line %d: cannot write %s\n", command.line,
                         command.path.c_str());
            std::exit(125);
        }
        // A screenshot feeds no input, so no gap is added: the next command can run at the next
        // poll.
        FinishCommand(now);
        break;
    case ScriptVerb::End:
        // Jumps past the commands that follow, which makes HeadlessScriptDone true.
        CommandIndex = Commands.size();
        break;
    }
}

void PollHeadlessBackend() {
    AdvanceVirtualClock(1);
    int64_t now = ClockMilliseconds();
    if (HeadlessScriptDone()) {
        if (DoneSince < 0) {
            DoneSince = now;
        } else if (now - DoneSince >= ScriptEndGraceMs) {
            std::fflush(stdout);
            // Without a script nobody can answer: most likely started by hand
            // where there is neither a window nor a terminal to show it.
            std::fputs(Scripted ? "script ended\n" : NoScreenMessage, stderr);
            std::exit(124);
        }
        return;
    }
    if (now >= NextStepTime) {
        RunStep(now);
    }
}
