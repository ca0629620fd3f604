// Help files of odd structure: line ends of either kind, anchors on a
// section's first and last lines, head lines without their "|" or "}", links
// to missing sections, the history at its ends and the topic stack at its
// limit.
#include "ui/help_file.h"

#include "help_test_support.h"
#include "platform/speaker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class HelpFileReviewTest : public HelpFileMachine {};

// The same help file with its lines ended by `end`, the last one too or not.
std::string HelpWithEnds(const std::string& end, bool last_ended) {
    const std::vector<std::string> lines = {
        "{first|First}", "F1", "{anc|Anchor}", "F2", "#", "{s2|Two}", "T1", "#",
    };
    std::string text;
    for (size_t i = 0; i < lines.size(); i++) {
        text += lines[i];
        if (i + 1 < lines.size() || last_ended) {
            text += end;
        }
    }
    return text;
}

TEST_F(HelpFileReviewTest, LineEndsOfEitherKind) {
    struct Case {
        const char* end;
        bool last_ended;
    } cases[] = {{"\n", true}, {"\r\n", true}, {"\n", false}, {"\r\n", false}};
    for (const Case& c : cases) {
        Write("help.dat", HelpWithEnds(c.end, c.last_ended));
        FreeHelpLines();
        FreeHelpHistory();
        OpenHelpAt("");
        EXPECT_EQ(SectionLines(), (std::vector<std::string>{"F1", "F2"}));
        EXPECT_EQ(HelpSectionTitle, "First");
        ASSERT_TRUE(FollowHelpLink("anc"));
        EXPECT_EQ(HelpTopLine, 2);
        ASSERT_NE(HelpPageTop, nullptr);
        EXPECT_EQ(HelpPageTop->Text, "F2");
        ASSERT_TRUE(FollowHelpLink("s2"));
        EXPECT_EQ(HelpSectionLine, 6);
        EXPECT_EQ(SectionLines(), (std::vector<std::string>{"T1"}));
        EXPECT_EQ(HelpSectionTitle, "Two");
    }
}

TEST_F(HelpFileReviewTest, AnchorsAndHeadLinesOfOddShape) {
    Write("help.dat", "{top|Top}\n"
                      "{atstart|At the start}\n" // the section's very first line
                      "L1\n"
                      "\n"
                      "\n"
                      "L4\n"
                      "{mid|Middle}\n"
                      "L5\n"
                      "{second|Second anchor}\n"
                      "L6\n"
                      "{atend|At the end}\n" // after the last line
                      "#\n"
                      "{nobar}\n"
                      "N1\n"
                      "#\n"
                      "{open|Title without its close\n"
                      "O1\n"
                      "#\n"
                      "{x|Later}\n"
                      "X1\n"
                      "{tail|In a section without its end}\n"
                      "X2\n");
    OpenHelpAt("");
    EXPECT_EQ(HelpLineCount, 6);
    struct Case {
        const char* target;
        int32_t top_line;
        const char* top_text; // nullptr: past the section's last line
        const char* title;
    } cases[] = {
        {"atstart", 1, "L1", "Top"},
        // Empty lines count; anchors do not.
        {"mid", 5, "L5", "Top"},
        {"second", 6, "L6", "Top"},
        {"atend", 7, nullptr, "Top"},
        {"open", 1, "O1", "Title without its close"},
        {"tail", 2, "X2", "Later"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(FollowHelpLink(c.target)) << c.target;
        EXPECT_EQ(HelpTopLine, c.top_line) << c.target;
        EXPECT_EQ(HelpSectionTitle, c.title) << c.target;
        if (c.top_text == nullptr) {
            EXPECT_EQ(HelpPageTop, nullptr) << c.target;
            HelpDrawCursor = HelpPageTop;
            EXPECT_EQ(NextHelpLine(), "");
        } else {
            ASSERT_NE(HelpPageTop, nullptr) << c.target;
            EXPECT_EQ(HelpPageTop->Text, c.top_text) << c.target;
        }
    }
    // A head line without "|" names nothing; a target longer than every
    // head line, or one holding the "|", matches nothing either.
    for (const char* target : {"nobar", "toplongerthananyheadline", "top|Top"}) {
        BoxRowsSeen.clear();
        AnswerBoxes(1);
        EXPECT_FALSE(FollowHelpLink(target)) << target;
        ExpectAnswersTaken();
        EXPECT_TRUE(BoxShowed("Link entry not found!")) << target;
        EXPECT_EQ(HelpSectionTitle, "Later") << target;
    }
}

TEST_F(HelpFileReviewTest, HelpFileInTheCurrentDirectory) {
    Write("help.dat", "{main|Main}\nM1\n#\n");
    Write("other.dat", "{ofirst|Other First}\nO1\n#\n");
    ASSERT_EQ(DosChangeDirectory("C:\\HELP"), DosOk);
    SetHelpFile("help.dat");
    EXPECT_EQ(HelpDir, ".");
    OpenHelpAt("");
    EXPECT_EQ(HelpSectionTitle, "Main");
    ASSERT_TRUE(FollowHelpLink("FILE:other.dat,"));
    EXPECT_EQ(HelpSectionTitle, "Other First");
    ASSERT_TRUE(HelpBack());
    EXPECT_EQ(HelpSectionTitle, "Main");
    DosChangeDirectory("C:\\");
}

TEST_F(HelpFileReviewTest, FilesWithoutSections) {
    for (const char* text : {"", "only some text\r\nand no head line\r\n", "#\n#\n"}) {
        Write("help.dat", text);
        FreeHelpLines();
        FreeHelpHistory();
        OpenHelpAt("");
        EXPECT_EQ(HelpLineCount, 0) << text;
        EXPECT_EQ(HelpSectionTitle, "") << text;
        EXPECT_EQ(HelpPageTop, nullptr) << text;
        ASSERT_NE(HelpCurrentPlace, nullptr) << text;
    }
}

TEST_F(HelpFileReviewTest, FileLinksOfOtherShapes) {
    Write("help.dat", "{main|Main}\nM1\n#\n{m2|Main Two}\nM2\n#\n");
    Write("other.dat", "{ofirst|Other First}\nO1\n{oanc|Other Anchor}\nO2\n#\n");
    OpenHelpAt("");
    // No comma: the file's first section.
    ASSERT_TRUE(FollowHelpLink("FILE:other.dat"));
    EXPECT_EQ(HelpFileName, "other.dat");
    EXPECT_EQ(HelpSectionTitle, "Other First");
    // The file name in another case, and an anchor of that file.
    ASSERT_TRUE(FollowHelpLink("FILE:HELP.DAT,m2"));
    EXPECT_EQ(HelpSectionTitle, "Main Two");
    ASSERT_TRUE(FollowHelpLink("FILE:other.dat,oanc"));
    EXPECT_EQ(HelpTopLine, 2);
    EXPECT_EQ(HelpPageTop->Text, "O2");

    // Back through the three files, each at the line where it was left.
    ASSERT_TRUE(HelpBack());
    EXPECT_EQ(HelpSectionTitle, "Main Two");
    ASSERT_TRUE(HelpBack());
    EXPECT_EQ(HelpFileName, "other.dat");
    EXPECT_EQ(HelpSectionTitle, "Other First");
    ASSERT_TRUE(HelpBack());
    EXPECT_EQ(HelpFileName, "help.dat");
    EXPECT_EQ(HelpSectionTitle, "Main");
    for (int i = 0; i < 3; i++) {
        ASSERT_TRUE(HelpForward()) << i;
    }
    EXPECT_EQ(HelpFileName, "other.dat");
    EXPECT_EQ(HelpTopLine, 2);
    EXPECT_EQ(HelpPageTop->Text, "O2");
}

int PlacesInHistory() {
    int count = 0;
    for (HelpPlace* place = HelpHistoryHead; place != nullptr; place = place->Next) {
        count++;
    }
    return count;
}

TEST_F(HelpFileReviewTest, HistoryAtItsEnds) {
    Write("help.dat", "{a|A}\nA1\n#\n{b|B}\nB1\nB2\nB3\n#\n{c|C}\nC1\n#\n");
    OpenHelpAt("");
    // One place: neither way goes anywhere, each with the click.
    for (bool back : {true, false}) {
        size_t tones = SpeakerTones.size();
        EXPECT_FALSE(back ? HelpBack() : HelpForward());
        EXPECT_GT(SpeakerTones.size(), tones);
        EXPECT_FALSE(HelpBackEnabled);
        EXPECT_FALSE(HelpForwardEnabled);
        EXPECT_EQ(HelpSectionTitle, "A");
    }
    ASSERT_TRUE(FollowHelpLink("b"));
    MoveHelpPageTop(2);
    ASSERT_TRUE(FollowHelpLink("c"));
    EXPECT_EQ(PlacesInHistory(), 3);
    // Following the link to the page shown adds a place of its own.
    ASSERT_TRUE(FollowHelpLink("c"));
    EXPECT_EQ(PlacesInHistory(), 4);

    // To the oldest place and one step past it.
    for (int i = 0; i < 3; i++) {
        ASSERT_TRUE(HelpBack()) << i;
    }
    EXPECT_EQ(HelpCurrentPlace, HelpHistoryHead);
    EXPECT_FALSE(HelpBackEnabled);
    EXPECT_TRUE(HelpForwardEnabled);
    EXPECT_FALSE(HelpBack());
    EXPECT_EQ(HelpSectionTitle, "A");
    // And to the newest and one past it.
    for (int i = 0; i < 3; i++) {
        ASSERT_TRUE(HelpForward()) << i;
    }
    EXPECT_FALSE(HelpForwardEnabled);
    EXPECT_TRUE(HelpBackEnabled);
    EXPECT_FALSE(HelpForward());
    EXPECT_EQ(HelpSectionTitle, "C");

    // From the oldest place a new link drops all three places ahead.
    for (int i = 0; i < 3; i++) {
        ASSERT_TRUE(HelpBack()) << i;
    }
    ASSERT_TRUE(FollowHelpLink("b"));
    EXPECT_EQ(PlacesInHistory(), 2);
    EXPECT_FALSE(HelpForwardEnabled);
    EXPECT_TRUE(HelpBackEnabled);
    EXPECT_EQ(HelpTopLine, 1); // a link opens a section at its start

    // A missing entry adds no place.
    AnswerBoxes(1);
    EXPECT_FALSE(FollowHelpLink("nosuch"));
    ExpectAnswersTaken();
    EXPECT_EQ(PlacesInHistory(), 2);

    // The history freed and started again.
    FreeHelpHistory();
    EXPECT_EQ(PlacesInHistory(), 0);
    EXPECT_FALSE(HelpBack());
    EXPECT_FALSE(HelpForward());
}

TEST_F(HelpFileReviewTest, TopicStackAtItsLimit) {
    // 65535 kept topics; a push past them is refused, and its pop is the
    // one that does nothing, so every later pop still pairs with its push.
    const int pushes = 65537;
    for (int i = 0; i < pushes; i++) {
        PushHelpTopic("t" + std::to_string(i));
    }
    EXPECT_EQ(HelpTopicStack.size(), 65535u);
    EXPECT_EQ(HelpTopic, "t65534");
    PopHelpTopic();
    PopHelpTopic();
    EXPECT_EQ(HelpTopic, "t65534");
    PopHelpTopic();
    EXPECT_EQ(HelpTopic, "t65533");
    for (int i = 3; i < pushes; i++) {
        PopHelpTopic();
    }
    EXPECT_EQ(HelpTopic, "");
    EXPECT_EQ(HelpTopicStack.size(), 0u);
    PopHelpTopic();
    EXPECT_EQ(HelpTopic, "");
}

} // namespace
