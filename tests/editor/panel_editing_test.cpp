// Editing in the info panel on freedoom2 MAP01, driven by scripted clicks as
// the main loop hands them on: typed fields held to their ranges, picker
// fields, dragged names, SHIFT resets, "Set" over several selected objects
// with the change marks, every changed record checked, and the level saved
// and read back equal.
#include "editor/level_files.h"
#include "editor/picker_framework.h"
#include "editor/type_pickers.h"
#include "picker_test_support.h"
#include "platform/speaker.h"

#include <algorithm>
#include <sstream>

// Every record of the level as text, numbers in place of references.
static std::string LevelText() {
    std::ostringstream out;
    for (const Vertex* v = LevelData.VertexHead; v != nullptr; v = v->next) {
        out << "v " << v->x << " " << v->y << "\n";
    }
    for (const Sector* s = LevelData.SectorHead; s != nullptr; s = s->next) {
        out << "s " << s->floorHeight << " " << s->ceilingHeight << " "
            << TrimNameAtNul(s->floorFlat) << " " << TrimNameAtNul(s->ceilingFlat) << " "
            << s->light << " " << s->special << " " << s->tag << "\n";
    }
    for (const SideDef* d = LevelData.SideDefHead; d != nullptr; d = d->next) {
        out << "d " << (d->sector != nullptr ? d->sector->number : 0) << " " << d->xOffset << " "
            << d->yOffset << " " << TrimNameAtNul(d->upperTexture) << " "
            << TrimNameAtNul(d->middleTexture) << " " << TrimNameAtNul(d->lowerTexture) << "\n";
    }
    for (const LineDef* l = LevelData.LineDefHead; l != nullptr; l = l->next) {
        out << "l " << l->startVertex->number << " " << l->endVertex->number << " "
            << (l->rightSide != nullptr ? l->rightSide->number : 0) << " "
            << (l->leftSide != nullptr ? l->leftSide->number : 0) << " " << l->typeIndex << " "
            << l->tag << " " << l->flags << "\n";
    }
    for (const Thing* t = LevelData.ThingHead; t != nullptr; t = t->next) {
        out << "t " << t->x << " " << t->y << " " << t->typeIndex << " " << t->angle << " "
            << t->flags << "\n";
    }
    return out.str();
}

class PanelEditingTest : public PickerScreenTest {
  protected:
    void SetUp() override { StartGame(2); }

    // The centre of a panel control.
    static int CentreX(int control) {
        return (PanelControls[control].Bounds.x1 + PanelControls[control].Bounds.x2) / 2;
    }
    static int CentreY(int control) {
        return (PanelControls[control].Bounds.y1 + PanelControls[control].Bounds.y2) / 2;
    }
    static std::string At(int x, int y) {
        return "move " + std::to_string(x) + " " + std::to_string(y) + "\nwait 20\n";
    }
    static std::string Click(int x, int y) {
        return At(x, y) + "down left\nwait 20\nup left\nwait 20\n";
    }
    static std::string ClickControl(int control) {
        return Click(CentreX(control), CentreY(control));
    }
    static std::string ShiftClickControl(int control) {
        return "shift on\n" + ClickControl(control) + "shift off\n";
    }
    static std::string ClickRect(const Rect& r) {
        return Click((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
    }
    // A number typed into an 'N' field: the click opens the caret editor.
    static std::string TypeInto(int control, const std::string& text) {
        return ClickControl(control) + "type " + text + "\nkey ENTER\nwait 20\n";
    }
    // The next picker's keys after the click that opens it, past its
    // double-click time.
    static std::string PickWith(int control, const std::string& keys) {
        return ClickControl(control) + "wait 300\n" + keys + "wait 20\n";
    }

    // The main loop's part: each left click in the panel goes to the panel
    // editor, until the script's closing ALT-X.
    void RunPanel(const std::string& script) {
        Script(script + "wait 20\nkey ALT-X\n");
        for (;;) {
            InputEvent event = NextEvent();
            if (event == "ALT-X") {
                return;
            }
            uint16_t x = 0;
            uint16_t y = 0;
            MousePosition(x, y);
            if (event == "MLeft" && PointInRect(ScreenPoint{x, y}, PanelRect)) {
                EditPanelFieldAtMouse();
            }
        }
    }

    // Saves the level, reads it back and expects the same records.
    void ExpectSavedAndReadBackEqual() {
        std::string before = LevelText();
        ASSERT_TRUE(SaveLevelWad("C:\\KALDO\\OUT.WAD", false, 'N'));
        for (ObjectList* list : {&Selection, &SectorSelection}) {
            ObjectListClear(*list);
        }
        FreeLevel();
        ResetLevel();
        ASSERT_TRUE(LoadLevel("C:\\KALDO\\OUT.WAD", "MAP01")) << WadReaderMessage;
        EXPECT_EQ(LevelText(), before);
    }
};

TEST_F(PanelEditingTest, VertexPanelTypedPositionsAbsoluteAndRelative) {
    if (!started) {
        return;
    }
    Vertex* a = NthRecord(LevelData.VertexHead, 1);
    Vertex* b = NthRecord(LevelData.VertexHead, 2);
    Vertex* c = NthRecord(LevelData.VertexHead, 3);
    Vertex* other = NthRecord(LevelData.VertexHead, 4);
    int16_t ax = a->x, ay = a->y, bx = b->x, by = b->y, cx = c->x, cy = c->y;
    int16_t otherX = other->x;
    ShowMode('V', {a, b, c});
    // One above 32000 is refused and the field shows its old value; 32000 is taken.
    RunPanel(TypeInto(1, "32001"));
    EXPECT_EQ(PanelControls[1].Value, ax);
    RunPanel(TypeInto(1, "x12") + TypeInto(2, "32000"));
    EXPECT_EQ(PanelControls[1].Value, ax);
    EXPECT_EQ(PanelControls[2].Value, 32000);
    // "Move relative" with only X typed: Set moves along x alone, and again.
    HideMouse();
    FillPanel();
    ShowMouse();
    RunPanel(ClickControl(4) + TypeInto(1, "100") + ClickRect(PanelApplyButton));
    EXPECT_EQ(a->x, ax + 100);
    EXPECT_EQ(b->x, bx + 100);
    EXPECT_EQ(c->x, cx + 100);
    EXPECT_EQ(a->y, ay);
    EXPECT_EQ(b->y, by);
    EXPECT_EQ(c->y, cy);
    RunPanel(ClickRect(PanelApplyButton));
    EXPECT_EQ(a->x, ax + 200);
    EXPECT_EQ(b->x, bx + 200);
    EXPECT_TRUE(LevelModified);
    // "Move absolute" on a panel filled again: the first vertex goes to the
    // typed place, the others keep their distance.
    HideMouse();
    FillPanel();
    ShowMouse();
    RunPanel(ClickControl(3) + TypeInto(2, "64") + ClickRect(PanelApplyButton));
    EXPECT_EQ(a->y, 64);
    EXPECT_EQ(b->y, by + (64 - ay));
    EXPECT_EQ(a->x, ax + 200);
    EXPECT_EQ(other->x, otherX);
    ExpectSavedAndReadBackEqual();
}

// The error tones sounded since the log held `since` tones.
static int ErrorTonesSince(size_t since) {
    int tones = 0;
    for (size_t k = since; k < SpeakerTones.size(); k++) {
        tones += SpeakerTones[k].hertz == 1000 ? 1 : 0;
    }
    return tones;
}

TEST_F(PanelEditingTest, RelativeMovePastTheLimitIsRefusedForTheWholeSelection) {
    if (!started) {
        return;
    }
    std::vector<void*> all;
    std::vector<std::pair<int16_t, int16_t>> before;
    int maxX = -32768;
    for (Vertex* v = LevelData.VertexHead; v != nullptr; v = v->next) {
        all.push_back(v);
        before.push_back({v->x, v->y});
        maxX = std::max(maxX, int(v->x));
    }
    // The Sets that keep every vertex below 30000 go through; the rest are
    // refused on x for all of them, while y still moves each time.
    int allowed = 0;
    while (maxX + (allowed + 1) * 9999 < 30000) {
        allowed++;
    }
    ASSERT_LT(allowed, 5);
    ShowMode('V', all);
    size_t tones = SpeakerTones.size();
    std::string sets;
    for (int k = 0; k < 5; k++) {
        sets += ClickRect(PanelApplyButton);
    }
    RunPanel(ClickControl(4) + TypeInto(1, "9999") + TypeInto(2, "1") + sets);
    size_t k = 0;
    for (Vertex* v = LevelData.VertexHead; v != nullptr; v = v->next, k++) {
        ASSERT_EQ(v->x, before[k].first + allowed * 9999) << "vertex " << v->number;
        ASSERT_EQ(v->y, before[k].second + 5) << "vertex " << v->number;
    }
    EXPECT_EQ(ErrorTonesSince(tones), 5 - allowed);
}

TEST_F(PanelEditingTest, ThingMovePastTheLimitIsRefusedOnThatAxisForAll) {
    if (!started) {
        return;
    }
    Thing* a = NthRecord(LevelData.ThingHead, 1);
    Thing* b = NthRecord(LevelData.ThingHead, 2);
    b->x = 29950; // 50 below the limit: no selected thing moves +100 on x
    int16_t ax = a->x, ay = a->y, by = b->y;
    ShowMode('T', {a, b});
    size_t tones = SpeakerTones.size();
    RunPanel(ClickControl(4) + TypeInto(1, "100") + TypeInto(2, "-16") +
             ClickRect(PanelApplyButton));
    EXPECT_EQ(a->x, ax);
    EXPECT_EQ(b->x, 29950);
    EXPECT_EQ(a->y, ay - 16);
    EXPECT_EQ(b->y, by - 16);
    EXPECT_EQ(ErrorTonesSince(tones), 1);
}

TEST_F(PanelEditingTest, LinePanelFieldsMarksAndSet) {
    if (!started) {
        return;
    }
    std::vector<LineDef*> lines;
    for (LineDef* line = LevelData.LineDefHead; line != nullptr && lines.size() < 3;
         line = line->next) {
        if (LineTwoSidedBySectors(line)) {
            lines.push_back(line);
        }
    }
    ASSERT_EQ(lines.size(), 3u);
    std::vector<std::string> rightUpper;
    for (LineDef* line : lines) {
        rightUpper.push_back(line->rightSide->upperTexture);
    }
    ShowMode('L', {lines[0], lines[1], lines[2]});
    std::string dragged = PanelControls[3].Text;
    int16_t startType = int16_t(CurrentLineTypeIndex);
    // SHIFT on the middle texture sets "-"; the right upper name dragged onto
    // the left lower field; the tag at its lowest, one below refused; a line
    // type from the picker; "Secret".
    std::string drag = At(CentreX(3), CentreY(3)) + "down left\nwait 20\n" +
                       At(CentreX(3) + 5, CentreY(3) + 20) + At(CentreX(10), CentreY(10)) +
                       "up left\nwait 20\n";
    RunPanel(ShiftClickControl(4) + drag + TypeInto(12, "-10000") + TypeInto(12, "-9999") +
             PickWith(11, "key DOWN\nkey ENTER\n") + ClickControl(18));
    EXPECT_EQ(PanelControls[4].Text, PadName8("-"));
    EXPECT_EQ(PanelControls[10].Text, dragged);
    EXPECT_EQ(PanelControls[12].Value, -9999);
    EXPECT_NE(CurrentLineTypeIndex, startType);
    EXPECT_EQ(PanelControls[18].Value, 1);
    for (int group : {4, 10, 11, 12, 14}) {
        EXPECT_EQ(PanelControls[group].Marked, 1) << "group " << group;
    }
    for (int group : {1, 3, 5, 6, 8, 9, 13}) {
        EXPECT_EQ(PanelControls[group].Marked, 0) << "group " << group;
    }
    // A dragged name dropped outside every field changes nothing.
    std::string outside = At(CentreX(9), CentreY(9)) + "down left\nwait 20\n" +
                          At(CentreX(9) + 3, CentreY(9) + 3) + At(300, 300) + "up left\nwait 20\n";
    RunPanel(outside);
    EXPECT_EQ(PanelControls[9].Marked, 0);

    int type = CurrentLineTypeIndex;
    RunPanel(ClickRect(PanelApplyButton));
    for (size_t k = 0; k < lines.size(); k++) {
        LineDef* line = lines[k];
        EXPECT_EQ(line->rightSide->middleTexture, PadName8("-"));
        EXPECT_EQ(line->leftSide->lowerTexture, dragged);
        EXPECT_EQ(line->rightSide->upperTexture, rightUpper[k]) << "an unmarked group stays";
        EXPECT_EQ(line->typeIndex, type);
        EXPECT_EQ(line->tag, -9999);
        EXPECT_NE(line->flags & 32u, 0u);
    }
    ExpectSavedAndReadBackEqual();
}

TEST_F(PanelEditingTest, ShiftSetWritesOnlyTheSidesTheFirstLineHas) {
    if (!started) {
        return;
    }
    LineDef* oneSided = nullptr;
    std::vector<LineDef*> twoSided;
    for (LineDef* line = LevelData.LineDefHead; line != nullptr; line = line->next) {
        if (oneSided == nullptr && line->leftSide == nullptr && RightSideHasSector(line)) {
            oneSided = line;
        } else if (twoSided.size() < 2 && LineTwoSidedBySectors(line)) {
            twoSided.push_back(line);
        }
    }
    ASSERT_NE(oneSided, nullptr);
    ASSERT_EQ(twoSided.size(), 2u);
    oneSided->flags = uint16_t(oneSided->flags | 256u); // "Always shown"
    std::vector<std::string> leftLower;
    for (LineDef* line : twoSided) {
        leftLower.push_back(line->leftSide->lowerTexture);
    }
    ShowMode('L', {oneSided, twoSided[0], twoSided[1]});
    RunPanel("shift on\n" + ClickRect(PanelApplyButton) + "shift off\n");
    for (LineDef* line : twoSided) {
        EXPECT_EQ(line->rightSide->middleTexture, oneSided->rightSide->middleTexture);
        EXPECT_EQ(line->rightSide->xOffset, oneSided->rightSide->xOffset);
        EXPECT_EQ(line->flags, oneSided->flags) << "both flag groups, two-sided bit included";
        EXPECT_EQ(line->typeIndex, oneSided->typeIndex);
        EXPECT_EQ(line->tag, oneSided->tag);
    }
    for (size_t k = 0; k < twoSided.size(); k++) {
        EXPECT_EQ(twoSided[k]->leftSide->lowerTexture, leftLower[k]) << "the left side stays";
    }
    EXPECT_EQ(oneSided->leftSide, nullptr);
    for (int group : {6, 8, 9, 10}) {
        EXPECT_EQ(PanelControls[group].Marked, 0) << "group " << group;
    }
    ExpectSavedAndReadBackEqual();
}

TEST_F(PanelEditingTest, SectorPanelFieldsPickersAndSet) {
    if (!started) {
        return;
    }
    Sector* first = NthRecord(LevelData.SectorHead, 1);
    Sector* second = NthRecord(LevelData.SectorHead, 2);
    Sector* untouched = NthRecord(LevelData.SectorHead, 3);
    std::string untouchedText = TrimNameAtNul(untouched->floorFlat);
    int16_t secondLight = second->light;
    ShowMode('S', {first, second});
    int floorFlat = FindFlatEntry(PanelControls[4].Text);
    int16_t tag = FirstUnusedTag();
    // A ceiling height, a floor flat from the picker, the light held to
    // 0 ... 255, the special reset by SHIFT, the tag from the "N" button.
    RunPanel(TypeInto(1, "9001") + TypeInto(1, "200") + PickWith(4, "key DOWN\nkey ENTER\n") +
             TypeInto(5, "256") + ShiftClickControl(6) + ClickRect(PanelTagButton));
    EXPECT_EQ(PanelControls[1].Value, 200);
    EXPECT_EQ(PanelControls[4].Text, FlatTable[FlatKeyEntry(floorFlat, "DOWN")].name);
    EXPECT_EQ(PanelControls[5].Value, first->light);
    EXPECT_EQ(PanelControls[6].Value, 0);
    EXPECT_EQ(PanelControls[7].Value, tag);
    for (int group : {1, 4, 6, 7}) {
        EXPECT_EQ(PanelControls[group].Marked, 1) << "group " << group;
    }
    for (int group : {2, 3, 5}) {
        EXPECT_EQ(PanelControls[group].Marked, 0) << "group " << group;
    }
    // A mark clicked by hand goes off: the ceiling height is not written.
    const PanelControl& mark = PanelControls[1];
    RunPanel(Click(mark.MarkX + 4, mark.MarkY + 4) + ClickRect(PanelApplyButton));
    EXPECT_EQ(PanelControls[1].Marked, 0);
    for (Sector* sector : {first, second}) {
        EXPECT_EQ(sector->floorFlat, PanelControls[4].Text);
        EXPECT_EQ(sector->special, 0);
        EXPECT_EQ(sector->tag, tag);
        EXPECT_NE(sector->ceilingHeight, 200);
    }
    EXPECT_EQ(second->light, secondLight);
    EXPECT_EQ(TrimNameAtNul(untouched->floorFlat), untouchedText);
    ExpectSavedAndReadBackEqual();
}

TEST_F(PanelEditingTest, SectorTagBoxListsTheTriggeringLines) {
    if (!started) {
        return;
    }
    Sector* tagged = nullptr;
    for (Sector* sector = LevelData.SectorHead; sector != nullptr && tagged == nullptr;
         sector = sector->next) {
        if (sector->tag != 0 && LineTagInUse(sector->tag)) {
            tagged = sector;
        }
    }
    ASSERT_NE(tagged, nullptr);
    ShowMode('S', {tagged});
    int x = (PanelTagHoverArea.x1 + PanelTagHoverArea.x2) / 2;
    int y = (PanelTagHoverArea.y1 + PanelTagHoverArea.y2) / 2;
    std::vector<uint8_t> before = GraphScreenCopy();
    RunPanel(At(x, y) + "down left\nwait 20\nshot " + ShotPath("tag_box") + "\nup left\nwait 20\n");
    EXPECT_EQ(GraphScreenCopy(), before) << "the screen under the box is put back";
    std::vector<uint32_t> rgb;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(KeepShot("tag_box", rgb, width, height));
    // The lowest entry of the box holds dark text on white.
    int dark = 0;
    int white = 0;
    for (int py = y - 16; py <= y - 4; py++) {
        for (int px = x + 6; px <= x + 40; px++) {
            uint32_t pixel = rgb[size_t(py * width + px)];
            dark += pixel == 0 ? 1 : 0;
            white += pixel == 0xFFFFFFu ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 10);
    EXPECT_GT(white, 100);
}

TEST_F(PanelEditingTest, ThingPanelRelativeMoveTypeAngleFlagsAndDefaults) {
    if (!started) {
        return;
    }
    Thing* a = NthRecord(LevelData.ThingHead, 1);
    Thing* b = NthRecord(LevelData.ThingHead, 2);
    Thing* c = NthRecord(LevelData.ThingHead, 3);
    int16_t ax = a->x, ay = a->y, bx = b->x, by = b->y;
    uint16_t cFlags = c->flags;
    ShowMode('T', {a, b, c});
    int startType = CurrentThingTypeIndex;
    // "Relative" with X alone typed, a type from the picker, 90 degrees, "Deaf critter".
    RunPanel(ClickControl(4) + TypeInto(1, "16") + PickWith(20, "key DOWN\nkey ENTER\n") +
             ClickControl(8) + ClickControl(19));
    for (int group : {1, 5, 6, 19}) {
        EXPECT_EQ(PanelControls[group].Marked, 1) << "group " << group;
    }
    EXPECT_EQ(PanelControls[14].Marked, 0);
    int type = CurrentThingTypeIndex;
    EXPECT_NE(type, startType);
    int16_t deaf = PanelControls[19].Value;
    RunPanel(ClickRect(PanelApplyButton));
    EXPECT_EQ(a->x, ax + 16);
    EXPECT_EQ(b->x, bx + 16);
    EXPECT_EQ(a->y, ay) << "y was not typed";
    EXPECT_EQ(b->y, by);
    for (Thing* thing : {a, b, c}) {
        EXPECT_EQ(thing->typeIndex, type);
        EXPECT_EQ(thing->angle, 90);
        EXPECT_EQ((thing->flags & 8u) != 0, deaf != 0);
    }
    EXPECT_EQ(c->flags & 7u, cFlags & 7u) << "the skill group was not marked";
    EXPECT_EQ(NewThingType, type);
    EXPECT_EQ(NewThingFlags, a->flags);
    EXPECT_EQ(NewThingAngle, 90);
    ExpectSavedAndReadBackEqual();
}

TEST_F(PanelEditingTest, ShiftResetsTheLineTypeAndAHiddenThingLeavesTheSelection) {
    if (!started) {
        return;
    }
    LineDef* special = nullptr;
    for (LineDef* line = LevelData.LineDefHead; line != nullptr && special == nullptr;
         line = line->next) {
        if (line->typeIndex != 1) {
            special = line;
        }
    }
    ASSERT_NE(special, nullptr);
    LineDef* plain = LevelData.LineDefHead == special ? special->next : LevelData.LineDefHead;
    ShowMode('L', {special, plain});
    RunPanel(ShiftClickControl(11) + ClickRect(PanelApplyButton));
    EXPECT_EQ(PanelControls[11].Value, 0);
    EXPECT_EQ(special->typeIndex, 1);
    EXPECT_EQ(plain->typeIndex, 1);
    ObjectListClear(Selection);

    // The filter hides deaf things: once "Set" makes the first thing deaf,
    // it leaves the selection and the panel is emptied; the defaults for the
    // next thing are still taken from it.
    Thing* a = NthRecord(LevelData.ThingHead, 1);
    Thing* b = NthRecord(LevelData.ThingHead, 2);
    a->flags = uint16_t(a->flags & ~8u);
    b->flags = uint16_t(b->flags & ~8u);
    ThingFilter.on = true;
    ThingFilter.match[5] = true;
    ThingFilter.value[5] = false;
    ShowMode('T', {a, b});
    RunPanel(ClickControl(19) + ClickRect(PanelApplyButton));
    EXPECT_NE(a->flags & 8u, 0u);
    EXPECT_NE(b->flags & 8u, 0u);
    EXPECT_EQ(Selection.count, 0);
    EXPECT_NE(NewThingFlags & 8u, 0u);
    InitThingFilter();
    ExpectSavedAndReadBackEqual();
}
