// The 3D sector view on the headless machine: the walls built from selected
// sectors of a small level, the raw key hook and the held keys, the keys and
// the mouse that turn and move the scene, the refusals and whole runs ended
// by ESC, and shots of the view compared with golden images.
#include "../editor/map_test_support.h"
#include "../platform/golden.h"
#include "platform/backend.h"
#include "tools/polygon_engine.h"
#include "tools/sector_view.h"
#include "ui/input_events.h"

#include <cmath>

// Room A (0, 0)-(128, 128), floor 0, ceiling 128, and room B (128, 0)-(256,
// 128), floor 32, ceiling 96, joined by the two-sided line from (128, 0) to
// (128, 128) whose right side faces A. A's west line has no middle texture.
struct ViewRooms {
    Sector* a;
    Sector* b;
    LineDef* shared;
    LineDef* west;
};

static ViewRooms BuildViewRooms(const std::string& ceilingA = "CEIL3_5",
                                const std::string& ceilingB = "CEIL3_5") {
    ViewRooms r{};
    Vertex* p[6];
    const int16_t points[6][2] = {{0, 0}, {128, 0}, {256, 0}, {256, 128}, {128, 128}, {0, 128}};
    for (int k = 0; k < 6; k++) {
        p[k] = CreateVertex(points[k][0], points[k][1]);
    }
    r.a = CreateSector(0, 128, "FLOOR4_8", ceilingA, 160, 0, 0);
    r.b = CreateSector(32, 96, "FLOOR4_8", ceilingB, 160, 0, 0);
    auto wall = [](Sector* s, const char* middle) {
        return CreateSideDef(0, 0, "-", "-", middle, s);
    };
    // A, clockwise seen from above so that each right side faces inward.
    CreateLineDef(p[0], p[5], 1, 1, 0, wall(r.a, "STARTAN3"), nullptr);
    r.west = CreateLineDef(p[5], p[4], 1, 1, 0, wall(r.a, "-"), nullptr);
    CreateLineDef(p[1], p[0], 1, 1, 0, wall(r.a, "STARTAN3"), nullptr);
    r.shared = CreateLineDef(p[4], p[1], 4, 1, 0, wall(r.a, "-"), wall(r.b, "-"));
    CreateLineDef(p[4], p[3], 1, 1, 0, wall(r.b, "STARTAN3"), nullptr);
    CreateLineDef(p[3], p[2], 1, 1, 0, wall(r.b, "STARTAN3"), nullptr);
    CreateLineDef(p[2], p[1], 1, 1, 0, wall(r.b, "STARTAN3"), nullptr);
    return r;
}

static int FacesOfColour(uint8_t colour) {
    SceneObject* object = FindSceneObject(SceneObjectId);
    int count = 0;
    for (const SceneFace& face : object->faces) {
        count += face.fillColour == colour ? 1 : 0;
    }
    return count;
}

static int RawCodes = 0; // codes the hook in force before the view received
static void CountingHook(uint8_t) {
    RawCodes++;
}

class SectorViewTest : public MapScreenTest {
  protected:
    void SetUp() override {
        MapScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        InitSceneUnit();
        InitSectorView();
        ViewCenterX = 128;
        ViewCenterY = 64;
        RawCodes = 0;
    }
    void TearDown() override {
        SetRawKeyHook(nullptr);
        ReleaseScene();
        MapScreenTest::TearDown();
    }
    static SceneVertex Vertex1() {
        SceneVertex v{};
        GetSceneVertex(*FindSceneObject(SceneObjectId), 1, v);
        return v;
    }
};

TEST_F(SectorViewTest, WallsOfOneSectorShareCornersAndCloseTheLineToAnUnselectedNeighbour) {
    ViewRooms r = BuildViewRooms();
    ObjectListAppend(SectorSelection, r.a);
    BuildScene();
    SceneObject* object = FindSceneObject(SceneObjectId);
    ASSERT_NE(object, nullptr);
    // Two textured one-sided walls (the west one has "-"), and across the
    // line to B an upper wall 96-128 and a lower wall 0-32; B adds nothing.
    EXPECT_EQ(FacesOfColour(7), 2);
    EXPECT_EQ(FacesOfColour(9), 1);
    EXPECT_EQ(FacesOfColour(10), 1);
    EXPECT_EQ(object->faces.size(), 4u);
    // Four corners at heights 0 and 128, and the two ends of the shared line
    // at 32 and 96: each corner point stored once.
    EXPECT_EQ(object->vertices.size(), 12u);
    for (const SceneFace& face : object->faces) {
        EXPECT_EQ(face.outlineColour, 15);
        ASSERT_EQ(face.vertices.size(), 4u);
    }
    // The upper wall of the shared line from (128, 128) to (128, 0), in scene
    // coordinates around the view centre (128, 64): low start, low end, high end, high start.
    for (const SceneFace& face : object->faces) {
        if (face.fillColour != 9) {
            continue;
        }
        const double expected[4][3] = {{0, 64, -96}, {0, -64, -96}, {0, -64, -128}, {0, 64, -128}};
        for (int k = 0; k < 4; k++) {
            EXPECT_EQ(face.vertices[size_t(k)]->x, expected[k][0]);
            EXPECT_EQ(face.vertices[size_t(k)]->y, expected[k][1]);
            EXPECT_EQ(face.vertices[size_t(k)]->z, expected[k][2]);
        }
    }
    EXPECT_EQ(ProjectionScale.x, 1);
    EXPECT_EQ(ProjectionCentre.x, int16_t(MapAreaWidth / 2));
    EXPECT_EQ(ProjectionCentre.y, int16_t(MapAreaHeight / 2));
    EXPECT_EQ(ViewerDistance, 450);
}

TEST_F(SectorViewTest, SkyOnBothSidesDropsTheUpperWallOnly) {
    struct Case {
        const char* a;
        const char* b;
        int uppers;
    };
    for (const Case& c : {Case{"CEIL3_5", "CEIL3_5", 1}, Case{"F_SKY1", "CEIL3_5", 1},
                          Case{"F_SKY1", "F_SKY1", 0}}) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        ViewRooms r = BuildViewRooms(c.a, c.b);
        ObjectListAppend(SectorSelection, r.a);
        BuildScene();
        EXPECT_EQ(FacesOfColour(9), c.uppers);
        EXPECT_EQ(FacesOfColour(10), 1);
        EXPECT_EQ(NotBothSkyCeilings(r.shared), c.uppers == 1);
        EXPECT_TRUE(NotBothSkyFloors(r.shared));
        ObjectListClear(SectorSelection);
        ObjectListClear(Selection);
        FreeLevel();
        ResetLevel();
    }
}

TEST_F(SectorViewTest, TwoSelectedSectorsAndTheSideTests) {
    ViewRooms r = BuildViewRooms();
    ObjectListAppend(SectorSelection, r.a);
    ObjectListAppend(SectorSelection, r.b);
    EXPECT_TRUE(SideBelongsToSector(r.shared, 1, r.a));
    EXPECT_TRUE(SideBelongsToSector(r.shared, 2, r.b));
    EXPECT_FALSE(SideBelongsToSector(r.west, 2, r.a));
    EXPECT_TRUE(SideLeadsOutside(r.west, 2));
    EXPECT_FALSE(SideLeadsOutside(r.shared, 2));
    BuildScene();
    // B's three walls (heights 32-96) join A's; from B's side the shared
    // line has a higher floor and a lower ceiling, so it adds nothing.
    EXPECT_EQ(FacesOfColour(7), 5);
    EXPECT_EQ(FacesOfColour(9), 1);
    EXPECT_EQ(FacesOfColour(10), 1);
    size_t before = FindSceneObject(SceneObjectId)->vertices.size();
    EXPECT_EQ(FindOrAddSceneVertex(SceneObjectId, 0, -64, -96),
              FindOrAddSceneVertex(SceneObjectId, 0, -64, -96));
    EXPECT_EQ(FindSceneObject(SceneObjectId)->vertices.size(), before);
    EXPECT_EQ(FindOrAddSceneVertex(SceneObjectId, 1, 2, 3), int(before) + 1);
    EXPECT_EQ(FindOrAddSceneVertex(99, 1, 2, 3), 0);
}

TEST_F(SectorViewTest, HeldKeysMoveTheSceneUntilReleasedAndTheHookIsRestored) {
    ViewRooms r = BuildViewRooms();
    ObjectListAppend(SectorSelection, r.a);
    BuildScene();
    SetRawKeyHook(CountingHook);
    StartSectorView();
    SceneVertex start = Vertex1();
    // Left (grey, through the keyboard) and Up held together: diagonal.
    PressPcKey(75, true);
    HeldKeyHandler(72);
    EXPECT_GT(RawCodes, 0); // the codes are passed on to the hook before
    ApplySectorViewInput(0, 0, 0, "", false);
    SceneVertex v = Vertex1();
    EXPECT_DOUBLE_EQ(v.x, start.x + 40);
    EXPECT_DOUBLE_EQ(v.y, start.y - 40);
    EXPECT_DOUBLE_EQ(v.z, start.z);
    ReleasePcKey(75, true);
    EXPECT_FALSE(HeldKeys.held[HeldLeft]);
    HeldKeyHandler(72 | ScanBreakBit);
    HeldKeyHandler(45); // X: down
    HeldKeyHandler(46); // C: right
    ApplySectorViewInput(0, 0, 0, "", false);
    v = Vertex1();
    EXPECT_DOUBLE_EQ(v.x, start.x);
    EXPECT_DOUBLE_EQ(v.y, start.y);
    HeldKeyHandler(45 | ScanBreakBit);
    HeldKeyHandler(46 | ScanBreakBit);
    // A turns about z by -3 degrees, D back; Alt moves away.
    HeldKeyHandler(30);
    ApplySectorViewInput(0, 0, 0, "", true);
    v = Vertex1();
    double angle = -SectorViewTurnStep;
    EXPECT_NEAR(v.x, start.x * std::cos(angle) - start.y * std::sin(angle), 1e-9);
    EXPECT_NEAR(v.y, start.x * std::sin(angle) + start.y * std::cos(angle), 1e-9);
    EXPECT_DOUBLE_EQ(v.z, start.z + 40);
    HeldKeyHandler(30 | ScanBreakBit);
    HeldKeyHandler(73); // PageUp
    ApplySectorViewInput(0, 0, 0, "", false);
    v = Vertex1();
    EXPECT_NEAR(v.x, start.x, 1e-9);
    EXPECT_NEAR(v.y, start.y, 1e-9);
    HeldKeyHandler(73 | ScanBreakBit);
    HeldKeyHandler(ScanExtendedPrefix);
    for (bool held : HeldKeys.held) {
        EXPECT_FALSE(held);
    }
    EndSectorView();
    EXPECT_EQ(SetRawKeyHook(nullptr), &CountingHook);
}

TEST_F(SectorViewTest, ButtonsMouseAndKeysTurnMoveAndSwitch) {
    ViewRooms r = BuildViewRooms();
    ObjectListAppend(SectorSelection, r.a);
    BuildScene();
    SceneVertex start = Vertex1();
    ApplySectorViewInput(2, 0, 0, "NUM+", false); // right button and NUM+: nearer twice
    EXPECT_DOUBLE_EQ(Vertex1().z, start.z - 80);
    ApplySectorViewInput(1, 0, 0, "NUM-", false);
    EXPECT_DOUBLE_EQ(Vertex1().z, start.z);
    ApplySectorViewInput(0, -25, 0, "", false); // left, any distance: one step about y
    SceneVertex v = Vertex1();
    EXPECT_DOUBLE_EQ(v.y, start.y);
    EXPECT_NEAR(v.x * v.x + v.z * v.z, start.x * start.x + start.z * start.z, 1e-6);
    EXPECT_NE(v.x, start.x);
    ApplySectorViewInput(0, 1, 0, "", false); // and back
    EXPECT_NEAR(Vertex1().x, start.x, 1e-9);
    EXPECT_NEAR(Vertex1().z, start.z, 1e-9);
    ApplySectorViewInput(0, 0, 7, "", false); // down: about x
    EXPECT_DOUBLE_EQ(Vertex1().x, start.x);
    EXPECT_NE(Vertex1().y, start.y);
    ApplySectorViewInput(0, 0, -7, "", false);
    EXPECT_NEAR(Vertex1().y, start.y, 1e-9);

    bool perspective = PerspectiveOn;
    ApplySectorViewInput(0, 0, 0, "o", false);
    EXPECT_NE(PerspectiveOn, perspective);
    ApplySectorViewInput(0, 0, 0, "O", false);
    EXPECT_EQ(PerspectiveOn, perspective);
    StartSectorView();
    EXPECT_FALSE(SolidFaces);
    EXPECT_TRUE(HideBackFaces);
    ApplySectorViewInput(0, 0, 0, "ENTER", false);
    ApplySectorViewInput(0, 0, 0, " ", false);
    EXPECT_TRUE(SolidFaces);
    EXPECT_FALSE(HideBackFaces);
    EndSectorView();
}

TEST_F(SectorViewTest, RefusesWithUnsavedChangesOrNoSelection) {
    ViewRooms r = BuildViewRooms();
    MarkLevelModified();
    ObjectListAppend(SectorSelection, r.a);
    StartDialogScript("wait 50\nkey ENTER\nwait 50\n");
    ShowSectorView();
    EXPECT_EQ(SceneObjectCount, 0);
    EXPECT_EQ(SceneObjectId, 0);
    ClearLevelModified();
    ObjectListClear(SectorSelection);
    StartDialogScript("wait 50\nkey ENTER\nwait 50\n");
    ShowSectorView();
    EXPECT_EQ(SceneObjectCount, 0);
    // After the save it starts, and ESC ends it.
    ObjectListAppend(SectorSelection, r.a);
    StartDialogScript("wait 50\nkey ESC\nwait 50\n");
    ShowSectorView();
    EXPECT_EQ(SectorViewLastKey, "ESC");
}

TEST_F(SectorViewTest, ARunEndsAtEscWithTheSelectionRebuiltAndTheHookPutBack) {
    ViewRooms r = BuildViewRooms();
    ObjectListAppend(SectorSelection, r.a);
    ObjectListAppend(SectorSelection, r.b);
    SetRawKeyHook(CountingHook);
    StartDialogScript("wait 50\nkey ENTER\nwait 50\nkey NUM-\nwait 50\nkey ESC\nwait 50\n");
    ShowSectorView();
    EXPECT_TRUE(SolidFaces);
    EXPECT_EQ(SceneObjectCount, 0);
    EXPECT_EQ(Selection.count, 7);
    EXPECT_EQ(SetRawKeyHook(nullptr), &CountingHook);
    EXPECT_GT(RawCodes, 0);
}

// The map window of the screen against a golden image.
static void ExpectMapAreaMatchesGolden(const std::string& name) {
    std::vector<uint32_t> rgb;
    int width = 0;
    int height = 0;
    RenderScreen(rgb, width, height);
    ExpectMatchesGolden(name,
                        CropImage(rgb, width, MapAreaRect.x1, MapAreaRect.y1,
                                  MapAreaRect.x2 - MapAreaRect.x1 + 1,
                                  MapAreaRect.y2 - MapAreaRect.y1 + 1),
                        MapAreaRect.x2 - MapAreaRect.x1 + 1, MapAreaRect.y2 - MapAreaRect.y1 + 1);
}

TEST_F(SectorViewTest, ShotsOfTheViewWireframeAndSolid) {
    ViewRooms r = BuildViewRooms();
    ObjectListAppend(SectorSelection, r.a);
    ObjectListAppend(SectorSelection, r.b);
    RedrawMap('S');
    BuildScene();
    StartSectorView();
    // Nothing is drawn while the last vertex lies at a height of 0 or more.
    DrawSectorViewFrame();
    EXPECT_EQ(FindSceneObject(SceneObjectId)->faces[0].order, 0);
    for (int k = 0; k < 4; k++) {
        ApplySectorViewInput(0, 0, 0, "NUM-", false);
    }
    for (int k = 0; k < 12; k++) { // tilted 36 degrees about x, 9 about y
        ApplySectorViewInput(0, k < 3 ? 20 : 0, 20, "", false);
    }
    HeldKeyHandler(30);
    ApplySectorViewInput(0, 0, 0, "", false);
    HeldKeyHandler(30 | ScanBreakBit);
    DrawSectorViewFrame();
    ExpectMapAreaMatchesGolden("sector_view_wireframe");
    ApplySectorViewInput(0, 0, 0, "ENTER", false);
    DrawSectorViewFrame();
    ExpectMapAreaMatchesGolden("sector_view_solid");
    ApplySectorViewInput(0, 0, 0, " ", false);
    DrawSectorViewFrame();
    ExpectMapAreaMatchesGolden("sector_view_all_faces");
    EndSectorView();
}
