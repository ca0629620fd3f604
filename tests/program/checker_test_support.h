// The level checker's tests in the running editor: a fresh empty level with
// every preference off, an idle routine that answers each question box from
// a list (ENTER for Next, ESC for Cancel, INSERT for the fix) and every plain
// box with ENTER, and what was on show while each question was up.
#ifndef KALDO_TESTS_PROGRAM_CHECKER_TEST_SUPPORT_H
#define KALDO_TESTS_PROGRAM_CHECKER_TEST_SUPPORT_H

#include "editor/repair_reports.h"
#include "editor/screen_layout.h"
#include "level/kaldo_config.h"
#include "level/level_presence.h"
#include "level/map_queries.h"
#include "level/preferences.h"
#include "level/save_cleanup.h"
#include "level/type_tables.h"
#include "level/view_state.h"
#include "platform/graphics.h"
#include "program/editor_commands.h"
#include "program_test_support.h"
#include "tests/level/test_level.h"
#include "tools/checker_questions.h"
#include "tools/level_checker.h"
#include "ui/graph_screen.h"
#include "ui/help_file.h"
#include "ui/input_events.h"
#include "ui/message_boxes.h"
#include "ui/saved_regions.h"

#include <deque>
#include <set>
#include <string>
#include <vector>

// Fix by INSERT; FixClick by a click on the fix button at ClickX, ClickY.
enum Answer { Next, Cancel, Fix, FixClick };

// One question as it was shown.
struct SeenQuestion {
    CheckerQuestion question;
    std::string helpTopic;        // HelpTopic while the box was up
    std::string helpFile;         // HelpFileName while the box was up
    char mode;                    // EditMode
    std::vector<void*> selection; // Selection's items
    std::vector<void*> sectors;   // SectorSelection's items
    int16_t centreX;              // ViewCenterX
    int16_t centreY;              // ViewCenterY
};

inline std::deque<Answer> PendingAnswers;
inline Answer AnswerWhenOut = Next;
inline int QuestionsAnswered = 0;
inline std::vector<SeenQuestion> Seen;
inline std::vector<std::string> Notices; // texts of the plain repair boxes, in order
inline std::string NoticeSeen;
inline std::string CleanupSeen;
inline std::vector<int> ToolButtonInBox; // tool button 5's pixels while the last plain box was up
inline IdleRoutine KeptIdleHook = nullptr;
inline int ClickX = 0;
inline int ClickY = 0;
inline bool ClickPending = false; // a click is being played; keys wait for the report

inline std::vector<void*> Items(const ObjectList& list) {
    std::vector<void*> items;
    for (ObjectListNode* node = list.head; node != nullptr; node = node->next) {
        items.push_back(node->item);
    }
    return items;
}

// The screen's pixels inside r, row by row.
inline std::vector<int> RectPixels(const Rect& r) {
    std::vector<int> pixels;
    for (int y = r.y1; y <= r.y2; ++y) {
        for (int x = r.x1; x <= r.x2; ++x) {
            pixels.push_back(GraphGetPixel(x, y));
        }
    }
    return pixels;
}

inline std::vector<int> ToolButtonPixels() {
    return RectPixels(ToolButtonRects[5]);
}

inline void AnswerCheckerIdle() {
    if (KeyWaiting()) {
        return;
    }
    if (ClickPending && LastCheckerReport.empty() && CheckerQuestionCount == QuestionsAnswered) {
        return;
    }
    ClickPending = false;
    if (CheckerQuestionCount > QuestionsAnswered) {
        QuestionsAnswered = CheckerQuestionCount;
        Seen.push_back({LastCheckerQuestion, HelpTopic, HelpFileName, EditMode, Items(Selection),
                        Items(SectorSelection), ViewCenterX, ViewCenterY});
        Answer answer = AnswerWhenOut;
        if (!PendingAnswers.empty()) {
            answer = PendingAnswers.front();
            PendingAnswers.pop_front();
        }
        if (answer == FixClick) {
            ClickPending = true;
            StartDialogScript("wait 50\nmove " + std::to_string(ClickX) + " " +
                              std::to_string(ClickY) +
                              "\ndown left\nwait 50\nup left\nwait 3600000\nwait 1");
            return;
        }
        StoreKeyWord(answer == Next ? 0x1C0D : answer == Cancel ? 0x011B : 0x5200);
        return;
    }
    if (LastCheckerNotice != NoticeSeen) {
        NoticeSeen = LastCheckerNotice;
        Notices.push_back(NoticeSeen);
    }
    if (LastCleanupReport != CleanupSeen) {
        CleanupSeen = LastCleanupReport;
        Notices.push_back(CleanupSeen);
    }
    ToolButtonInBox = ToolButtonPixels();
    StoreKeyWord(0x1C0D);
}

inline void StartAnswers(std::vector<Answer> answers, Answer whenOut = Next) {
    PendingAnswers.assign(answers.begin(), answers.end());
    AnswerWhenOut = whenOut;
    QuestionsAnswered = CheckerQuestionCount;
    Seen.clear();
    Notices.clear();
    LastCheckerNotice.clear();
    LastCleanupReport.clear();
    NoticeSeen.clear();
    CleanupSeen.clear();
    ToolButtonInBox.clear();
    ClickPending = false;
    KeptIdleHook = IdleHook;
    SetIdleHook(AnswerCheckerIdle);
}

inline void StopAnswers() {
    SetIdleHook(KeptIdleHook);
    FlushKeyboard();
}

// Runs the check with the answers given (then Next to the rest).
inline void RunCheck(std::vector<Answer> answers, Answer whenOut = Next) {
    StartAnswers(std::move(answers), whenOut);
    CheckLevel();
    StopAnswers();
}

// An empty level, no selection, not modified, every check switch off, on MAP01.
inline void NewLevel() {
    ClearAllSelections(EditMode);
    FreeLevel();
    ResetLevel();
    ClearLevelModified();
    for (uint8_t& sw : Preferences.switches) {
        sw = 0;
    }
    CurrentLevelName = "MAP01";
}

// The first texture with the window mark (window) or a solid one of that
// height; when the table has none, an entry other than the test and default
// textures is made one.
inline int MarkedTexture(bool window, int16_t height) {
    for (int k = 1; k <= TextureCount; k++) {
        bool match = (TextureTable[k].isWindow != 0) == window &&
                     (height == 0 || TextureTable[k].height == height);
        if (match && WallTextureIndex(TextureTable[k].name) == k) {
            return k;
        }
    }
    for (int k = 1; k <= TextureCount; k++) {
        const std::string& name = TextureTable[k].name;
        bool reserved = name == DefaultWall || name == DefaultUpper || name == DefaultLower ||
                        name == TestName8("STARTAN3") || name.size() != 8 || name[0] == ' ';
        if (!reserved && WallTextureIndex(name) == k) {
            TextureTable[k].isWindow = window ? 1 : 0;
            if (height != 0) {
                TextureTable[k].height = height;
            }
            return k;
        }
    }
    return 0;
}

// Aims the click of FixClick at the middle of the fix button of the question
// box with this title, text and fix label, laid out as the box lays it out.
inline void AimAtFixButton(const std::string& title, const std::string& text,
                           const std::string& label) {
    uint16_t x1 = 15, y1 = 15, x2 = 0, y2 = 0;
    RequestBackgroundSave();
    DrawMessageWindow(title, text, 30, true, x1, y1, x2, y2);
    Rect fix{};
    DrawButton(label, x1 + 10, y2 - 30, fix);
    RestoreBackground();
    ClickX = (fix.x1 + fix.x2) / 2;
    ClickY = (fix.y1 + fix.y2) / 2;
}

inline int16_t LineTypeWithNumber(int number) {
    for (int k = 1; k <= LineTypeCount; k++) {
        if (LineTypeTable[k].number == number) {
            return int16_t(k);
        }
    }
    return 0;
}

// Loads the game's tables as the game switch does.
inline void UseGameTables(int game) {
    Game = game == 1 ? "1" : "2";
    LoadThingTypes();
    LoadFlatList();
    LoadTextureList();
    LoadPatchList();
}

// True when the game's freedoom WAD is not installed.
inline bool FreedoomHostWadMissing(int game) {
    return !std::filesystem::exists(game == 1 ? "/usr/share/games/doom/freedoom1.wad"
                                              : "/usr/share/games/doom/freedoom2.wad");
}

class CheckerProgramTest : public EditorProgramTest {
  protected:
    void SetUp() override {
        EditorProgramTest::SetUp();
        if (!started_) {
            return;
        }
        InitLevelChecker();
        NewLevel();
    }
};

#endif
