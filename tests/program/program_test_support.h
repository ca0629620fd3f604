// The editor program started in this process on a copy of the default
// set-up's drive (freedoom2 MAP01 as the last file), as kaldo starts with an
// argument: no title picture. Tests drive its commands directly and script
// the dialogs they open.
#ifndef KALDO_TESTS_PROGRAM_PROGRAM_TEST_SUPPORT_H
#define KALDO_TESTS_PROGRAM_PROGRAM_TEST_SUPPORT_H

#include "../ui/dialog_test_support.h"
#include "editor/screen_layout.h"
#include "level/level_store.h"
#include "level/object_list.h"
#include "platform/backend.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "program/editor_startup.h"
#include "tests/drivers/default_setup_drive.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unordered_set>

// Prepares the default set-up's drive afresh in `drive` (each test its own,
// so that tests may run side by side); false with the reason in why.
inline bool PrepareProgramDrive(const std::filesystem::path& drive, std::string& why) {
    std::filesystem::remove_all(drive);
    return PrepareDefaultSetupDrive(KALDO_SOURCE_DIR, KALDO_BUILD_DIR, drive, why);
}

// Every record a selection list names is still one of the level's. The
// active mode's parked list is only a copy of Selection's head, tail and
// count while the mode is on (the nodes are Selection's), so it is not read.
inline bool SelectionsHoldOnlyLiveRecords() {
    std::unordered_set<const void*> live;
    for (Vertex* v = LevelData.VertexHead; v != nullptr; v = v->next) {
        live.insert(v);
    }
    for (LineDef* l = LevelData.LineDefHead; l != nullptr; l = l->next) {
        live.insert(l);
    }
    for (Sector* s = LevelData.SectorHead; s != nullptr; s = s->next) {
        live.insert(s);
    }
    for (Thing* t = LevelData.ThingHead; t != nullptr; t = t->next) {
        live.insert(t);
    }
    const ObjectList* activeParked = EditMode == 'V'   ? &SavedVertexSelection
                                     : EditMode == 'L' ? &SavedLineSelection
                                     : EditMode == 'T' ? &SavedThingSelection
                                                       : nullptr;
    for (const ObjectList* list : {&Selection, &SectorSelection, &SavedVertexSelection,
                                   &SavedLineSelection, &SavedThingSelection}) {
        if (list == activeParked) {
            continue;
        }
        for (ObjectListNode* node = list->head; node != nullptr; node = node->next) {
            if (live.count(node->item) == 0) {
                return false;
            }
        }
    }
    return true;
}

// True when the speaker sounded the error tone since the log was cleared.
inline bool ErrorToneSounded() {
    for (const SpeakerTone& tone : SpeakerTones) {
        if (tone.hertz == 1000) {
            return true;
        }
    }
    return false;
}

class EditorProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        drive_ = fs::path(KALDO_BUILD_DIR) / "tests" / "program" / name;
        std::string why;
        if (!PrepareProgramDrive(drive_, why)) {
            GTEST_SKIP() << why;
        }
        oldCwd_ = fs::current_path();
        fs::current_path(drive_ / "KALDO");
        setenv("KALDO_DRIVES", ("C=" + drive_.string()).c_str(), 1);
        InitDos();
        const char* argv[] = {"kaldo", "NOTITLE"};
        SetDosProgram("KALDO.EXE", 2, argv);
        StartDialogMachine(true);
        // An hour of nothing: the tones' delays pass without the script ending.
        StartDialogScript("wait 3600000\nwait 1");
        InitEditorUnits();
        StartUp();
        started_ = true;
        SpeakerTones.clear();
    }
    void TearDown() override {
        if (started_) {
            KeyShiftFlags = 0;
            ShutDown();
            CloseBackend();
            std::filesystem::current_path(oldCwd_);
            unsetenv("KALDO_DRIVES");
            InitDos();
        }
    }
    // Runs the script for the dialogs the next command opens.
    void Script(const std::string& text) { StartDialogScript(text); }
    std::filesystem::path drive_;
    std::filesystem::path oldCwd_;
    bool started_ = false;
};

#endif
