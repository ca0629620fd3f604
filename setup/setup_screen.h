// The setup utility's screen and dialog look: the 80x25 colour text screen
// with the cursor hidden and bright backgrounds, and the one text-dialog
// style every window of the program is drawn in (single-line frames on the
// area's edge rows, the title on the top edge, shadows on). The setup
// program's start sets it once; the game-data compiler's windows are drawn
// in it, and so are those of its test driver.
#ifndef KALDO_SETUP_SETUP_SCREEN_H
#define KALDO_SETUP_SETUP_SCREEN_H

// The single-line frame set of code page 437, in the 15 frame positions.
extern const char* const SingleFrameChars;

// The 80x25 colour text mode (screen cleared), the cursor hidden, bright
// backgrounds on, and the setup dialog style (SetSetupDialogStyle). Called
// at the setup program's start, after the text dialogs' initialisation.
void SetSetupScreen();
// Every text-dialog style variable to its default, then the setup values:
// shadow on, SingleFrameChars, frame inset 1 column and 0 rows, rule inset 2,
// title row 0, text, input-field and button rows 1. Never fails.
void SetSetupDialogStyle();

#endif
