/*
 * Checks how a help file of sections, anchors and links is loaded, followed and walked back
 * through. The fixture writes two small help files into a temporary C: drive, and the tests open,
 * link or step through them and then read the help unit's global state: title, section line, top
 * line, line count and current place. Those globals outlive a call, so the steps inside a test
 * build on one another and their order matters. Where an error box is expected, its ENTER has to
 * be scripted before the call that shows it, and the box is judged afterwards by the screen rows
 * recorded while it waited.
 */
#include "ui/help_file.h"

#include "dialog_test_support.h"
#include "help_test_support.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/file_util.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/sound_unit.h"
#include "platform/speaker.h"
#include "ui/input_events.h"
#include "ui/mouse_unit.h"
#include "ui/text_dialogs.h"
#include "ui/text_screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Line numbers in the comments are the file's.
const char* const MainHelp = "Text before the first section\n" // 1
                             "{main|Main Topics}\n"            // 2
                             "Welcome\n"                       // 3
                             "<second|Second>\n"               // 4
                             "\n"                              // 5
                             "Line four\r\n"                   // 6
                             "#\n"                             // 7
                             "stray line between sections\n"   // 8
                             "{secondary|Not This One}\n"      // 9
                             "wrong one\n"                     // 10
                             "#\n"                             // 11
                             "{second|Second Section}\n"       // 12
                             "S1\n"
                             "S2\n"
                             "S3\n"
                             "S4\n"
                             "S5\n"
                             "{anchor|An Anchor}\n" // 18
                             "S6\n"
                             "S7\n"
                             "#\n"                // 21
                             "{last|Last}\n"      // 22
                             "no closing line\n"; // 23

const char* const OtherHelp = "{ofirst|Other First}\n"
                              "O1\n"
                              "#\n"
                              "{osec|Other Second}\n"
                              "O2\n"
                              "O3\n"
                              "#\n";

// Puts both help files in place before a test body runs; the clean-up is inherited from the base
// class.
class HelpFileTest : public HelpFileMachine {
  protected:
    void SetUp() override {
        // The base set-up has to come first: it makes the temporary folder that Write puts the
        // files in.
        HelpFileMachine::SetUp();
        Write("help.dat", MainHelp);
        Write("other.dat", OtherHelp);
    }
};

// The path is split at its last backslash: the name goes to HelpFileName and the rest to HelpDir.
// A bare name gives "." as its directory.
TEST_F(HelpFileTest, HelpPathParts) {
    SetHelpFile("C:\\KALDO\\errors.dat");
    EXPECT_EQ(HelpFileName, "errors.dat");
    EXPECT_EQ(HelpDir, "C:\\KALDO");
    SetHelpFile("help.dat");
    EXPECT_EQ(HelpFileName, "help.dat");
    EXPECT_EQ(HelpDir, ".");
    SetHelpTitle("Kaldo Help");
    EXPECT_EQ(HelpTitle, "Kaldo Help");
}

TEST_F(HelpFileTest, FirstSectionSkipsTextBeforeIt) {
    OpenHelpAt("");
    EXPECT_EQ(HelpSectionTitle, "Main Topics");
    // "Line four" ends in CR LF in the file, yet its text is expected without the CR. The "#" and
    // the stray line after it belong to no section.
    EXPECT_EQ(SectionLines(),
              (std::vector<std::string>{"Welcome", "<second|Second>", "", "Line four"}));
    EXPECT_EQ(HelpLineCount, 4);
    EXPECT_EQ(HelpSectionLine, 1);
    EXPECT_EQ(HelpTopLine, 1);
    ASSERT_NE(HelpCurrentPlace, nullptr);
    EXPECT_EQ(HelpCurrentPlace, HelpHistoryHead);
    EXPECT_FALSE(HelpBackEnabled);
    EXPECT_FALSE(HelpForwardEnabled);

    // The viewer's line cursor walks the section and then gives "".
    HelpDrawCursor = HelpPageTop;
    EXPECT_EQ(NextHelpLine(), "Welcome");
    SkipHelpLine();
    // This empty string is the section's own blank third line, while the one after "Line four"
    // means the end. The returned text alone does not tell the two apart.
    EXPECT_EQ(NextHelpLine(), "");
    EXPECT_EQ(NextHelpLine(), "Line four");
    EXPECT_EQ(NextHelpLine(), "");
}

// top_line counts text lines within the section from 1 and leaves out head and anchor lines. For
// "anchor", S1 to S5 come before it, so the page top is 6, "S6", and the count stays 7.
TEST_F(HelpFileTest, LinksOpenSectionsAndAnchors) {
    OpenHelpAt("");
    struct Case {
        const char* target;
        const char* title;
        int32_t section_line;
        int32_t top_line;
        const char* top_text;
        int32_t count;
    } cases[] = {
        // "second" must not stop at "{secondary|": the name is followed by "|".
        {"second", "Second Section", 12, 1, "S1", 7},
        {"anchor", "Second Section", 12, 6, "S6", 7},
        // A section without its "#" runs to the end of the file.
        {"last", "Last", 22, 1, "no closing line", 1},
        {"main", "Main Topics", 1, 1, "Welcome", 4},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(FollowHelpLink(c.target)) << c.target;
        EXPECT_EQ(HelpSectionTitle, c.title) << c.target;
        EXPECT_EQ(HelpSectionLine, c.section_line) << c.target;
        EXPECT_EQ(HelpTopLine, c.top_line) << c.target;
        ASSERT_NE(HelpPageTop, nullptr) << c.target;
        EXPECT_EQ(HelpPageTop->Text, c.top_text) << c.target;
        EXPECT_EQ(HelpLineCount, c.count) << c.target;
    }
}

TEST_F(HelpFileTest, MissingEntryShowsItsBoxAndKeepsThePage) {
    OpenHelpAt("");
    ASSERT_TRUE(FollowHelpLink("second"));
    // The pointer itself is kept, so the later comparison would also notice a new place that
    // happened to show the same section.
    HelpPlace* place = HelpCurrentPlace;
    std::vector<uint16_t> screen = TextScreenCopy();
    AnswerBoxes(1);
    // A prefix of a name is not the name.
    EXPECT_FALSE(FollowHelpLink("secon"));
    ExpectAnswersTaken();
    EXPECT_TRUE(BoxShowed("Link Error"));
    EXPECT_TRUE(BoxShowed("Link entry not found!"));
    EXPECT_EQ(HelpSectionTitle, "Second Section");
    EXPECT_EQ(HelpCurrentPlace, place);
    EXPECT_EQ(TextScreenCopy(), screen);
}

// After the box the first section is opened as the first place of the history, so there is no
// failed place before it to go back to. A topic may also name an anchor, which opens its section
// with the page already at that line.
TEST_F(HelpFileTest, UnknownTopicOpensTheFirstSection) {
    AnswerBoxes(1);
    OpenHelpAt("nosuch");
    ExpectAnswersTaken();
    EXPECT_TRUE(BoxShowed("Link entry not found!"));
    EXPECT_EQ(HelpSectionTitle, "Main Topics");
    ASSERT_NE(HelpCurrentPlace, nullptr);
    EXPECT_EQ(HelpCurrentPlace->Prev, nullptr);

    // Lines and history are released before the second opening, so it starts with neither left
    // over from the first.
    FreeHelpLines();
    FreeHelpHistory();
    OpenHelpAt("anchor");
    EXPECT_EQ(HelpTopLine, 6);
    EXPECT_EQ(HelpPageTop->Text, "S6");
}

TEST_F(HelpFileTest, FileLinks) {
    OpenHelpAt("");
    ASSERT_TRUE(FollowHelpLink("FILE:other.dat,osec"));
    EXPECT_EQ(HelpFileName, "other.dat");
    EXPECT_EQ(HelpSectionTitle, "Other Second");
    EXPECT_EQ(HelpSectionLine, 4);

    // An empty section name opens the file's first section.
    ASSERT_TRUE(FollowHelpLink("FILE:help.dat,"));
    EXPECT_EQ(HelpFileName, "help.dat");
    EXPECT_EQ(HelpSectionTitle, "Main Topics");

    // A missing section: its error box, then the file's first section.
    AnswerBoxes(1);
    // The result is true because the other file was opened, even though its section is missing. A
    // missing name within the current file gives false instead.
    EXPECT_TRUE(FollowHelpLink("FILE:other.dat,nosuch"));
    ExpectAnswersTaken();
    EXPECT_TRUE(BoxShowed("Link entry not found!"));
    EXPECT_EQ(HelpFileName, "other.dat");
    EXPECT_EQ(HelpSectionTitle, "Other First");
    EXPECT_EQ(HelpSectionLine, 1);
}

TEST_F(HelpFileTest, FileLinksOnlyNameFilesOfTheHelpDirectory) {
    // These two files really exist, so the links to them below are refused for the form of the
    // name and not because nothing is there.
    std::filesystem::create_directories(root + "/c/help/sub");
    std::ofstream(root + "/c/help/sub/other.dat") << OtherHelp;
    std::ofstream(root + "/c/outside.dat") << OtherHelp;
    OpenHelpAt("");
    for (const char* target :
         {"FILE:missing.dat,osec", "FILE:..\\outside.dat,", "FILE:sub\\other.dat,osec",
          "FILE:C:\\outside.dat,", "FILE:C:other.dat,", "FILE:,osec", "FILE:../outside.dat,"}) {
        // RecordBoxRows does nothing while rows are held, so without this clearing the later
        // targets would be judged by the first target's box.
        BoxRowsSeen.clear();
        AnswerBoxes(1);
        EXPECT_FALSE(FollowHelpLink(target)) << target;
        ExpectAnswersTaken();
        EXPECT_TRUE(BoxShowed("not found!")) << target;
        EXPECT_EQ(HelpFileName, "help.dat") << target;
        EXPECT_EQ(HelpSectionTitle, "Main Topics") << target;
    }
    // The rows still held are those of the loop's last target, and they show the name as the link
    // wrote it, forward slash included.
    EXPECT_TRUE(BoxShowed("Link file (../outside.dat) not found!"));
}

TEST_F(HelpFileTest, HistoryBackAndForward) {
    OpenHelpAt("");
    ASSERT_TRUE(FollowHelpLink("second"));
    MoveHelpPageTop(2);
    ASSERT_TRUE(FollowHelpLink("FILE:other.dat,osec"));
    EXPECT_TRUE(HelpBackEnabled);
    EXPECT_FALSE(HelpForwardEnabled);

    // Back to the second section of the first file, where the page was left.
    ASSERT_TRUE(HelpBack());
    EXPECT_EQ(HelpFileName, "help.dat");
    EXPECT_EQ(HelpSectionTitle, "Second Section");
    EXPECT_EQ(HelpTopLine, 3);
    EXPECT_EQ(HelpPageTop->Text, "S3");
    EXPECT_TRUE(HelpBackEnabled);
    EXPECT_TRUE(HelpForwardEnabled);

    ASSERT_TRUE(HelpBack());
    EXPECT_EQ(HelpSectionTitle, "Main Topics");
    EXPECT_FALSE(HelpBackEnabled);
    // Nothing before the first place: the click, and nothing changes.
    size_t tones = SpeakerTones.size();
    EXPECT_FALSE(HelpBack());
    EXPECT_GT(SpeakerTones.size(), tones);
    EXPECT_EQ(HelpSectionTitle, "Main Topics");

    ASSERT_TRUE(HelpForward());
    EXPECT_EQ(HelpSectionTitle, "Second Section");
    EXPECT_EQ(HelpTopLine, 3);
    // The place in other.dat is still ahead, since going back did not remove it.
    EXPECT_TRUE(HelpForwardEnabled);

    // A new link from here drops the places ahead.
    ASSERT_TRUE(FollowHelpLink("last"));
    EXPECT_FALSE(HelpForwardEnabled);
    EXPECT_EQ(HelpCurrentPlace->Next, nullptr);
    EXPECT_FALSE(HelpForward());
    EXPECT_EQ(HelpSectionTitle, "Last");
    ASSERT_TRUE(HelpBack());
    EXPECT_EQ(HelpSectionTitle, "Second Section");
    EXPECT_EQ(HelpTopLine, 3);
}

// Just one ENTER is scripted, so the missing file must give a single box and no second one for the
// topic "main".
TEST_F(HelpFileTest, MissingHelpFileReadsAsEmpty) {
    SetHelpFile("C:\\HELP\\nohelp.dat");
    AnswerBoxes(1);
    OpenHelpAt("main");
    ExpectAnswersTaken();
    EXPECT_TRUE(BoxShowed("Link file (nohelp.dat) not found!"));
    EXPECT_EQ(HelpLineCount, 0);
    EXPECT_EQ(HelpPageTop, nullptr);
    EXPECT_EQ(HelpSectionTitle, "");
    EXPECT_EQ(NextHelpLine(), "");
}

TEST_F(HelpFileTest, FileReadingForTheViewer) {
    SetHelpFile("C:\\HELP\\other.dat");
    ASSERT_TRUE(OpenHelpFile());
    std::string line;
    ASSERT_TRUE(ReadHelpFileLine(line));
    EXPECT_EQ(line, "{ofirst|Other First}");
    // The number counts the lines read so far: 1 after the first read, 0 after a rewind.
    EXPECT_EQ(HelpFileLineNumber(), 1);
    SeekHelpFileLine(4);
    ASSERT_TRUE(ReadHelpFileLine(line));
    EXPECT_EQ(line, "{osec|Other Second}");
    for (int i = 0; i < 3; i++) {
        EXPECT_TRUE(ReadHelpFileLine(line));
    }
    EXPECT_TRUE(HelpFileEnded());
    EXPECT_FALSE(ReadHelpFileLine(line));
    RewindHelpFile();
    EXPECT_EQ(HelpFileLineNumber(), 0);
    EXPECT_FALSE(HelpFileEnded());

    // Lines longer than 255 characters are cut there.
    Write("long.dat", "{l|L}\n" + std::string(300, 'x') + "\n#\n");
    SetHelpFile("C:\\HELP\\long.dat");
    ASSERT_TRUE(OpenHelpFile());
    LoadHelpSection();
    // The 45 characters past the limit are dropped and do not become a second line.
    ASSERT_EQ(HelpLineCount, 1);
    EXPECT_EQ(HelpLinesHead->Text, std::string(255, 'x'));
}

// A push keeps the topic it replaces and a pop brings that one back, so pushes and pops must pair
// up.
TEST_F(HelpFileTest, TopicStack) {
    EXPECT_EQ(HelpTopic, "");
    PushHelpTopic("saveerr");
    PushHelpTopic("credits");
    EXPECT_EQ(HelpTopic, "credits");
    PopHelpTopic();
    EXPECT_EQ(HelpTopic, "saveerr");
    PopHelpTopic();
    EXPECT_EQ(HelpTopic, "");
    // The stack is empty by now, so the pop has nothing to restore and must leave a topic that was
    // set directly as it is.
    HelpTopic = "modev";
    PopHelpTopic();
    EXPECT_EQ(HelpTopic, "modev");

    InitHelpUnit();
    EXPECT_EQ(HelpTopic, "");
    EXPECT_EQ(HelpTopicStack.size(), 0u);
    EXPECT_EQ(HelpFileName, "help.dat");
}

} // namespace
