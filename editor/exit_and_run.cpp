#include "editor/exit_and_run.h"

#include "level/wad_writer.h"
#include "ui/graph_screen.h"
#include "ui/input_events.h"
#include "ui/message_boxes.h"
#include "ui/saved_regions.h"

// The exit question over a saved background; true for the yes button.
static bool AskExit(const std::string& text, const std::string& yesLabel) {
    RequestBackgroundSave();
    bool yes = AskQuestion("Exit to DOS", text, "Cancel", yesLabel, false, 0, 0);
    RestoreBackground();
    return yes;
}

void ExitToDos(bool ask) {
    FlushKeyboard();
    if (LevelModified) {
        QuitRequested = AskExit("The current level|hasn't been saved!", "Lose the arm");
    } else if (!ask) {
        QuitRequested = true;
    } else {
        QuitRequested = AskExit("Are you sure you want|to quit?", "  Quit  ");
    }
}
