// The shipped help files help.dat and errors.dat: every topic the editor
// pushes has its section in the file that is current at that moment, every
// link lands, the help reader opens each topic at the right place, and a few
// pages are shot in the viewer for a look.

#include "../ui/dialog_test_support.h"
#include "platform/shown_screen.h"
#include "ui/help_file.h"
#include "ui/help_viewer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// One head line of a help file: a section or an anchor inside one.
struct HeadEntry {
    std::string name;
    std::string title;
    bool anchor;       // inside a section, before its "#"
    std::string after; // the section line that follows it ("" at the end)
};

struct HelpSource {
    std::vector<std::string> lines;
    std::map<std::string, HeadEntry> heads;
    std::vector<std::string> order; // head names in file order
};

HelpSource ReadHelp(const std::string& name) {
    HelpSource help;
    std::ifstream in(std::string(KALDO_OUTPUT_DIR) + "/" + name);
    std::string line;
    while (std::getline(in, line)) {
        help.lines.push_back(line);
    }
    bool inSection = false;
    for (size_t i = 0; i < help.lines.size(); i++) {
        const std::string& text = help.lines[i];
        if (!text.empty() && text[0] == '{') {
            HeadEntry entry;
            size_t bar = text.find('|');
            size_t close = text.find('}', bar);
            entry.name = text.substr(1, bar - 1);
            entry.title = text.substr(bar + 1, close - bar - 1);
            entry.anchor = inSection;
            for (size_t j = i + 1; j < help.lines.size(); j++) {
                if (help.lines[j].empty() || help.lines[j][0] != '{') {
                    entry.after = help.lines[j][0] == '#' ? "" : help.lines[j];
                    break;
                }
            }
            EXPECT_EQ(help.heads.count(entry.name), 0u) << name << ": " << entry.name << " twice";
            help.heads[entry.name] = entry;
            help.order.push_back(entry.name);
            inSection = true;
        } else if (!text.empty() && text[0] == '#') {
            inSection = false;
        }
    }
    return help;
}

// Every link target of a line.
std::vector<std::string> LinkTargets(const std::string& line) {
    std::vector<std::string> targets;
    for (size_t i = 0; i < line.size(); i++) {
        if (line[i] == '\\') {
            i++;
        } else if (line[i] == '<') {
            size_t bar = line.find('|', i);
            targets.push_back(line.substr(i + 1, bar - i - 1));
            i = line.find('>', bar);
        }
    }
    return targets;
}

// The topics the editor pushes while help.dat is its help file: the modes,
// the panel editors, the pickers, the file commands and their boxes, the
// dialogs, the save-time clean-up and the tools.
const char* const HelpDatTopics[] = {
    "modev",   "model",  "modes",  "modet",   "editv",      "editl",   "edits",
    "editt",   "ltypes", "stypes", "loadmap", "save",       "saveerr", "bugs",
    "credits", "goto",   "pref",   "join",    "bshort",     "brside",  "poly",
    "tele",    "corr",   "door",   "stair",   "alignfirst", "resize",  "length"};

// The topics of the level checker's steps (errors.dat is the help file while
// it runs) and the "FILE:errors.dat," topics of the corridor, door and
// texture aligner boxes.
const char* const ErrorsDatTopics[] = {"bsides1", "bsides2", "bnum",  "bhigh",   "bclos",
                                       "bshort",  "brside",  "bmiss", "btile",   "blong",
                                       "btrig",   "btrig2",  "bwarn", "bplay",   "bdeth",
                                       "bexit",   "corr",    "door",  "aligning"};

class HelpTextsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::string(KALDO_OUTPUT_DIR) + "/help.dat")) {
            GTEST_SKIP() << "help.dat is not built in " << KALDO_OUTPUT_DIR;
        }
        help = ReadHelp("help.dat");
        errors = ReadHelp("errors.dat");
        std::filesystem::path output(KALDO_OUTPUT_DIR);
        setenv("KALDO_DRIVES", ("C=" + output.parent_path().string()).c_str(), 1);
        InitDos();
        StartDialogMachine(false);
        InitTextDialogUnit();
        InitHelpUnit();
        SetHelpTitle("KALDO v1.0 - Help");
        // A missing section would open a box that waits; the empty script
        // then ends the wait instead of hanging the test.
        StartDialogScript("");
    }
    void TearDown() override {
        CloseHelpFile();
        FreeHelpLines();
        FreeHelpHistory();
        CloseBackend();
        unsetenv("KALDO_DRIVES");
        InitDos();
    }
    const HelpSource& Source(const std::string& file) { return file == "help.dat" ? help : errors; }
    // Opens the topic with the help reader in the file and checks where it lands.
    void ExpectOpens(const std::string& file, const std::string& topic) {
        const HelpSource& source = Source(file);
        auto found = source.heads.find(topic);
        ASSERT_NE(found, source.heads.end()) << file << " has no section " << topic;
        SetHelpFile("C:\\KALDO\\" + file);
        OpenHelpAt(topic);
        ASSERT_NE(HelpPageTop, nullptr) << topic;
        EXPECT_EQ(HelpPageTop->Text, found->second.after) << file << ": " << topic;
        if (!found->second.anchor) {
            EXPECT_EQ(HelpSectionTitle, found->second.title) << topic;
            EXPECT_EQ(HelpTopLine, 1) << topic;
        }
        CloseHelpFile();
        FreeHelpLines();
        FreeHelpHistory();
        ResetHelpHistory();
    }
    HelpSource help;
    HelpSource errors;
};

TEST_F(HelpTextsTest, EveryPushedTopicOpensInItsFile) {
    for (const char* topic : HelpDatTopics) {
        ExpectOpens("help.dat", topic);
    }
    for (const char* topic : ErrorsDatTopics) {
        ExpectOpens("errors.dat", topic);
    }
    // The menu's Help and an empty topic open the first section: the contents.
    ASSERT_FALSE(help.order.empty());
    EXPECT_EQ(help.order.front(), "contents");
    EXPECT_EQ(errors.order.front(), "contents");
    SetHelpFile("C:\\KALDO\\help.dat");
    OpenHelpAt("");
    EXPECT_EQ(HelpSectionTitle, "Contents");
}

TEST_F(HelpTextsTest, ContentsReachEverySection) {
    // Every section of a file is linked from some other section, so the
    // contents, the index and the links reach all of them.
    for (const HelpSource* source : {&help, &errors}) {
        std::set<std::string> linked;
        for (const std::string& line : source->lines) {
            for (const std::string& target : LinkTargets(line)) {
                linked.insert(target);
            }
        }
        for (const std::string& name : source->order) {
            if (!source->heads.at(name).anchor && name != "contents") {
                EXPECT_TRUE(linked.count(name) > 0) << name << " is linked from nowhere";
            }
        }
    }
}

TEST_F(HelpTextsTest, EveryLinkResolvesAndFitsThePage) {
    for (const std::string file : {"help.dat", "errors.dat"}) {
        const HelpSource& source = Source(file);
        int linksInSection = 0;
        for (size_t i = 0; i < source.lines.size(); i++) {
            const std::string& line = source.lines[i];
            std::string where = file + ":" + std::to_string(i + 1);
            if (!line.empty() && line[0] == '#') {
                linksInSection = 0;
                continue;
            }
            if (!line.empty() && line[0] == '{') {
                EXPECT_LE(line.size(), 50u) << where << ": the index keeps 50 characters";
                EXPECT_LE(line.find('}') - line.find('|') - 1, 40u) << where;
                continue;
            }
            EXPECT_LE(StripHelpMarkup(line).size(), 78u) << where << ": wider than the page";
            EXPECT_EQ(line.find('\t'), std::string::npos) << where;
            for (const std::string& target : LinkTargets(line)) {
                linksInSection++;
                EXPECT_LE(target.size(), 40u) << where << ": " << target;
                if (target.rfind("FILE:", 0) == 0) {
                    size_t comma = target.find(',');
                    ASSERT_NE(comma, std::string::npos) << where;
                    std::string other = target.substr(5, comma - 5);
                    std::string section = target.substr(comma + 1);
                    ASSERT_TRUE(other == "help.dat" || other == "errors.dat") << where;
                    EXPECT_TRUE(section.empty() || Source(other).heads.count(section) > 0)
                        << where << ": " << target;
                } else {
                    EXPECT_TRUE(source.heads.count(target) > 0) << where << ": " << target;
                }
            }
            EXPECT_LT(linksInSection, MaxLinkAreas) << where;
        }
    }
}

TEST_F(HelpTextsTest, FileLinksLandWithTheReader) {
    struct Case {
        const char* from;
        const char* target;
        const char* file;
        const char* title;
    } cases[] = {
        {"help.dat", "FILE:errors.dat,", "errors.dat", "Level Checker Messages"},
        {"help.dat", "FILE:errors.dat,corr", "errors.dat", "Auto corridor"},
        {"help.dat", "FILE:errors.dat,aligning", "errors.dat", "Texture aligner"},
        {"errors.dat", "FILE:help.dat,", "help.dat", "Contents"},
        {"errors.dat", "FILE:help.dat,qalign", "help.dat", "Quick align"},
    };
    for (const Case& c : cases) {
        SetHelpFile(std::string("C:\\KALDO\\") + c.from);
        OpenHelpAt("contents");
        EXPECT_TRUE(FollowHelpLink(c.target)) << c.target;
        EXPECT_EQ(HelpFileName, c.file) << c.target;
        EXPECT_EQ(HelpSectionTitle, c.title) << c.target;
        CloseHelpFile();
        FreeHelpLines();
        FreeHelpHistory();
        ResetHelpHistory();
    }
    // The tools push their errors.dat topic as a FILE: target while help.dat
    // is the help file.
    SetHelpFile("C:\\KALDO\\help.dat");
    OpenHelpAt("FILE:errors.dat,door");
    EXPECT_EQ(HelpFileName, "errors.dat");
    EXPECT_EQ(HelpSectionTitle, "Auto door");
}

TEST_F(HelpTextsTest, AnchorsOpenOnTheirLine) {
    for (const std::string name : {"bmiss-win", "btrig-tag", "btrig-act"}) {
        ExpectOpens("errors.dat", name);
    }
    SetHelpFile("C:\\KALDO\\errors.dat");
    OpenHelpAt("bmiss-win");
    EXPECT_EQ(HelpSectionTitle, "Missing textures");
    EXPECT_GT(HelpTopLine, 1);
}

TEST_F(HelpTextsTest, PagesShownInTheViewer) {
    struct Shot {
        const char* file;
        const char* topic;
        const char* firstRow; // the start of page row 1 (screen row 3)
    } shots[] = {
        {"help.dat", "contents", "Pick a subject with the left mouse button"},
        {"help.dat", "keys", "These keys work in every edit mode:"},
        {"help.dat", "modes", "Sector mode (F7 or tool button 3)"},
        {"help.dat", "editl", "With lines selected, a left click"},
        {"help.dat", "create", "Hold CTRL over the map"},
        {"errors.dat", "contents", "Check Level runs these steps in turn."},
        {"errors.dat", "bmiss", "A wall that the player can see"},
    };
    for (const Shot& shot : shots) {
        SetHelpFile(std::string("C:\\KALDO\\") + shot.file);
        SetMousePosition(40, 12);
        InitHelpScreen(shot.topic);
        std::string row = TextRowChars(3, 2, 79);
        EXPECT_EQ(row.substr(0, std::string(shot.firstRow).size()), shot.firstRow) << shot.topic;
        EXPECT_LT(LinkAreaCount, MaxLinkAreas) << shot.topic;
        EXPECT_EQ(TextRowChars(1, 2, 18), "KALDO v1.0 - Help");
        std::string name = std::string(shot.file).substr(0, std::string(shot.file).find('.'));
        EXPECT_TRUE(SaveScreenShot(std::string(KALDO_BUILD_DIR) + "/help_texts_" + name + "_" +
                                   shot.topic + ".png"));
        CloseHelp();
    }
}

} // namespace
