/*
 * Prepares the text screen and gives the text dialogs the one look that the program's windows
 * share.
 */
#include "setup/setup_screen.h"

#include "ui/text_dialogs.h"
#include "ui/text_screen.h"

const char* const SingleFrameChars = "\xDA\xBF\xD9\xC0\xB3\xB3\xB3\xC4\xC4\xC4\xC2\xC1\xC3\xB4\xC5";

void SetSetupScreen() {
    SetTextScreenMode(3);
    HideTextCursor();
    EnableBrightBackgrounds();
    SetSetupDialogStyle();
}

void SetSetupDialogStyle() {
    // The reset comes first, since run later it would overwrite the values set below.
    ResetTextDialogStyle();
    TextDialogShadow = true;
    TextDialogFrame = SingleFrameChars;
    TextDialogFrameInsetX = 1;
    TextDialogFrameInsetY = 0;
    TextDialogRuleInset = 2;
    // Titles stand on the frame's top edge, the body right below it.
    TextDialogTitleRow = 0;
    TextDialogTextRow = 1;
    TextFieldRow = 1;
    TextDialogButtonRow = 1;
}
