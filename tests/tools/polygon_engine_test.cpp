// The polygon engine: matrices against hand-worked values, projection and
// screen rounding, back-face removal, the painter's order of faces and
// objects, the faces it leaves out, and two scenes on the 640x480 screen.
#include "tools/polygon_engine.h"

#include "tests/platform/golden.h"

#include "platform/graphics.h"
#include "platform/screen_image.h"
#include "platform/video.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;

class PolygonEngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitVideo();
        InitGraphics();
        OpenGraph();
        InitSceneUnit();
    }
    void TearDown() override { ClearScene(); }
};

struct Point3 {
    double x, y, z;
};

// A face of object id through new vertices at the given corners, in order.
int AddPolygon(int id, std::initializer_list<Point3> corners, uint8_t fill, uint8_t outline) {
    int face = AddSceneFace(id, fill, outline);
    for (const Point3& p : corners) {
        EXPECT_TRUE(AddFaceVertex(id, face, AddSceneVertex(id, p.x, p.y, p.z)));
    }
    return face;
}

// An axis-aligned square at depth z, corners counter-clockwise with y up (it
// faces the eye), or clockwise when `reversed`.
int AddSquare(int id, double x1, double y1, double x2, double y2, double z, uint8_t fill,
              bool reversed = false) {
    if (reversed) {
        return AddPolygon(id, {{x1, y1, z}, {x1, y2, z}, {x2, y2, z}, {x2, y1, z}}, fill, fill);
    }
    return AddPolygon(id, {{x1, y1, z}, {x2, y1, z}, {x2, y2, z}, {x1, y2, z}}, fill, fill);
}

SceneVertex TransformedPoint(const Matrix4& m, double x, double y, double z) {
    SceneVertex v{x, y, z, 0, 0, false};
    TransformVertex(m, v);
    return v;
}

void ExpectPoint(const SceneVertex& v, double x, double y, double z) {
    EXPECT_NEAR(v.x, x, 1e-12);
    EXPECT_NEAR(v.y, y, 1e-12);
    EXPECT_NEAR(v.z, z, 1e-12);
}

void ExpectScreenMatchesGolden(const std::string& name) {
    std::vector<uint32_t> rgb;
    int width = 0;
    int height = 0;
    RenderScreen(rgb, width, height);
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 480);
    ExpectMatchesGolden(name, rgb, width, height);
}

int LitPixels() {
    int count = 0;
    for (int y = 0; y < GraphHeight; y++) {
        for (int x = 0; x < GraphWidth; x++) {
            count += GraphPixel(x, y) != 0 ? 1 : 0;
        }
    }
    return count;
}

} // namespace

TEST_F(PolygonEngineTest, StartSettings) {
    EXPECT_EQ(ProjectionCentre.x, 320);
    EXPECT_EQ(ProjectionCentre.y, 175);
    EXPECT_EQ(ProjectionScale.x, 10);
    EXPECT_EQ(ProjectionScale.y, 7);
    EXPECT_TRUE(PerspectiveOn);
    EXPECT_FALSE(SolidFaces);
    EXPECT_TRUE(HideBackFaces);
    EXPECT_EQ(ViewerDistance, 20);
    EXPECT_EQ(SceneObjectCount, 0);
}

TEST_F(PolygonEngineTest, RotationsAndTranslationsAgainstHandWorkedPoints) {
    Matrix4 m;
    LoadIdentityMatrix(m);
    ComposeRotation(0, Pi / 6, 0, m);
    ExpectPoint(TransformedPoint(m, 1, 0, 0), std::sqrt(3.0) / 2, 0, -0.5);

    LoadIdentityMatrix(m);
    ComposeTransform(3, -4, 12.5, m);
    ExpectPoint(TransformedPoint(m, 1, 2, 3), 4, -2, 15.5);
    ExpectPoint(TransformedPoint(m, -7, 0, -12.5), -4, -4, 0);

    // About x first, then y: (0, 1, 0) -> (0, 0, 1) -> (1, 0, 0). The other
    // order would give (0, 0, 1).
    LoadIdentityMatrix(m);
    ComposeRotation(Pi / 2, Pi / 2, 0, m);
    ExpectPoint(TransformedPoint(m, 0, 1, 0), 1, 0, 0);
    // About z by a quarter turn: counter-clockwise with y up.
    LoadIdentityMatrix(m);
    ComposeRotation(0, 0, Pi / 2, m);
    ExpectPoint(TransformedPoint(m, 1, 0, 0), 0, 1, 0);

    // Composition keeps its order: moved by (10, 0, 0), then turned about z.
    LoadIdentityMatrix(m);
    ComposeTransform(10, 0, 0, m);
    ComposeRotation(0, 0, Pi / 2, m);
    ExpectPoint(TransformedPoint(m, 0, 0, 0), 0, 10, 0);
    // Turned first, then moved.
    LoadIdentityMatrix(m);
    ComposeRotation(0, 0, Pi / 2, m);
    ComposeTransform(10, 0, 0, m);
    ExpectPoint(TransformedPoint(m, 1, 0, 0), 10, 1, 0);
}

TEST_F(PolygonEngineTest, MultiplyMatrixRowMajorAndIntoAnOperand) {
    Matrix4 a = IdentityMatrix;
    Matrix4 b = IdentityMatrix;
    a.m[0][1] = 2; // x also feeds y
    b.m[1][0] = 3; // y also feeds x
    Matrix4 c;
    MultiplyMatrix(a, b, c);
    // Row 0 of a x b: (1, 2, 0, 0) x b = (1 + 2 * 3, 2, 0, 0).
    EXPECT_DOUBLE_EQ(c.m[0][0], 7);
    EXPECT_DOUBLE_EQ(c.m[0][1], 2);
    EXPECT_DOUBLE_EQ(c.m[1][0], 3);
    EXPECT_DOUBLE_EQ(c.m[1][1], 1);
    MultiplyMatrix(a, b, a);
    for (int row = 0; row < 4; row++) {
        for (int column = 0; column < 4; column++) {
            EXPECT_DOUBLE_EQ(a.m[row][column], c.m[row][column]) << row << "," << column;
        }
    }
}

TEST_F(PolygonEngineTest, TransformSceneMovesEveryObject) {
    int first = AddSceneObject();
    int second = AddSceneObject();
    AddSceneVertex(first, 1, 1, 1);
    AddSceneVertex(second, -2, 0, 5);
    Matrix4 m = IdentityMatrix;
    ComposeTransform(0, 0, 40, m);
    TransformScene(m);
    SceneVertex v;
    ASSERT_TRUE(GetSceneVertex(*FindSceneObject(first), 1, v));
    ExpectPoint(v, 1, 1, 41);
    ASSERT_TRUE(GetSceneVertex(*FindSceneObject(second), 1, v));
    ExpectPoint(v, -2, 0, 45);
    TransformSceneObject(m, second);
    ASSERT_TRUE(GetSceneVertex(*FindSceneObject(second), 1, v));
    ExpectPoint(v, -2, 0, 85);
}

TEST_F(PolygonEngineTest, ProjectPointShrinksWithDistance) {
    struct Case {
        double x, y, z, wantX, wantY;
    };
    // D = 20: x * 20 / (z + 20).
    const Case cases[] = {
        {10, 5, 0, 10, 5}, {10, 5, 20, 5, 2.5}, {-9, 3, 60, -2.25, 0.75}, {10, 5, -10, 20, 10}};
    for (const Case& c : cases) {
        double x = c.x;
        double y = c.y;
        ProjectPoint(x, y, c.z);
        EXPECT_DOUBLE_EQ(x, c.wantX) << c.z;
        EXPECT_DOUBLE_EQ(y, c.wantY) << c.z;
    }
}

// Each point is drawn as a one-vertex face, which lights exactly its pixel.
TEST_F(PolygonEngineTest, ScreenPointsRoundHalfToEven) {
    struct Case {
        double x, y;
        int screenX, screenY;
    };
    // Scale (2, 2), centre (100, 100), no perspective: (round(2x) + 100, 100 - round(2y)).
    const Case cases[] = {
        {1.25, 0.75, 102, 98},   // 2.5 -> 2, 1.5 -> 2
        {-1.25, -0.75, 98, 102}, // -2.5 -> -2, -1.5 -> -2
        {1.75, 0.2, 104, 100},   // 3.5 -> 4, 0.4 -> 0
        {10.3, -20.26, 121, 141},
    };
    PerspectiveOn = false;
    SetProjectionScale(2, 2);
    SetScreenCentre(100, 100);
    for (const Case& c : cases) {
        ClearGraphScreen();
        int id = AddSceneObject();
        AddPolygon(id, {{c.x, c.y, 5}}, 12, 12);
        DrawSceneObject(id);
        EXPECT_EQ(GraphPixel(c.screenX, c.screenY), 12) << c.x << "," << c.y;
        EXPECT_EQ(LitPixels(), 1) << c.x << "," << c.y;
        ClearScene();
    }
    // With perspective the projected point is what is rounded: (5, 5) at
    // z = 20 projects to (2.5, 2.5), scaled (5, 5) -> pixel (105, 95).
    PerspectiveOn = true;
    ClearGraphScreen();
    int id = AddSceneObject();
    AddPolygon(id, {{5, 5, 20}}, 12, 12);
    DrawSceneObject(id);
    EXPECT_EQ(GraphPixel(105, 95), 12);
}

TEST_F(PolygonEngineTest, ClockwiseOnScreenIsDrawnAndReversedIsHidden) {
    SolidFaces = true;
    PerspectiveOn = false;
    SetProjectionScale(10, 10);
    SetScreenCentre(320, 240);
    for (bool reversed : {false, true}) {
        for (bool hide : {true, false}) {
            ClearGraphScreen();
            HideBackFaces = hide;
            int id = AddSceneObject();
            AddSquare(id, -5, -5, 5, 5, 10, 4, reversed);
            DrawSceneObject(id);
            bool shown = !reversed || !hide;
            EXPECT_EQ(GraphPixel(320, 240), shown ? 4 : 0) << reversed << hide;
            EXPECT_EQ(FindSceneObject(id)->faces[0].visible, !reversed || !hide);
            if (hide) {
                EXPECT_EQ(FindSceneObject(id)->faces[0].backFaceValue > 0, !reversed);
            }
            ClearScene();
        }
    }
}

TEST_F(PolygonEngineTest, HiddenFacesMoveBehindTheVisibleOnes) {
    PerspectiveOn = false;
    int id = AddSceneObject();
    AddSquare(id, 0, 0, 1, 1, 4, 1, true); // hidden
    AddSquare(id, 0, 0, 1, 1, 3, 2);       // shown
    AddSquare(id, 0, 0, 1, 1, 2, 3, true); // hidden
    AddSquare(id, 0, 0, 1, 1, 1, 5);       // shown
    DrawSceneObject(id);
    SceneObject& object = *FindSceneObject(id);
    EXPECT_EQ(object.visibleFaceCount, 2);
    std::vector<int> colours;
    for (const SceneFace& face : object.faces) {
        colours.push_back(face.fillColour);
    }
    // The shown ones first, farthest first; the hidden ones behind them.
    EXPECT_EQ(colours, (std::vector<int>{2, 5, 1, 3}));
    EXPECT_EQ(FindFaceByOrder(1, object)->fillColour, 2);
    EXPECT_EQ(FindFaceByOrder(2, object)->fillColour, 5);
}

TEST_F(PolygonEngineTest, FacesAreDrawnFarthestFirst) {
    SolidFaces = true;
    PerspectiveOn = false;
    SetProjectionScale(10, 10);
    SetScreenCentre(320, 240);
    // The near square (z 10, colour 14) overlaps the far one (z 30, colour
    // 1), in either order of building; a third, farthest, lies under both.
    for (bool nearFirst : {true, false}) {
        ClearGraphScreen();
        int id = AddSceneObject();
        if (nearFirst) {
            AddSquare(id, 0, 0, 10, 10, 10, 14);
            AddSquare(id, -10, -10, 5, 5, 30, 1);
            AddSquare(id, -15, -15, 15, 15, 50, 2);
        } else {
            AddSquare(id, -15, -15, 15, 15, 50, 2);
            AddSquare(id, -10, -10, 5, 5, 30, 1);
            AddSquare(id, 0, 0, 10, 10, 10, 14);
        }
        DrawSceneObject(id);
        EXPECT_EQ(GraphPixel(345, 215), 14) << nearFirst; // scene (2.5, 2.5): all three
        EXPECT_EQ(GraphPixel(300, 260), 1) << nearFirst;  // scene (-2, -2): far and farthest
        EXPECT_EQ(GraphPixel(190, 240), 2) << nearFirst;  // scene (-13, 0): farthest only
        SceneObject& object = *FindSceneObject(id);
        EXPECT_DOUBLE_EQ(FindFaceByOrder(1, object)->depth, 50);
        EXPECT_DOUBLE_EQ(FindFaceByOrder(3, object)->depth, 10);
        ClearScene();
    }
}

TEST_F(PolygonEngineTest, QuickSortOrdersManyFacesWithEqualDepths) {
    PerspectiveOn = false;
    int id = AddSceneObject();
    const double depths[] = {3, 9, 1, 9, 4, 4, 7, 0.5, 8, 4, 2, 6, 6, 10, 5};
    for (double z : depths) {
        AddSquare(id, 0, 0, 1, 1, z, 7);
    }
    DrawSceneObject(id);
    SceneObject& object = *FindSceneObject(id);
    ASSERT_EQ(object.visibleFaceCount, 15);
    for (int n = 1; n < 15; n++) {
        EXPECT_GE(object.faces[n - 1].depth, object.faces[n].depth) << n;
        EXPECT_EQ(object.faces[n - 1].order, n);
    }
}

// More faces than a byte can number: every one keeps its own place, and the
// nearest is drawn last.
TEST_F(PolygonEngineTest, ThreeHundredFacesAreAllDrawnInOrder) {
    SolidFaces = true;
    PerspectiveOn = false;
    SetProjectionScale(1, 1);
    SetScreenCentre(320, 240);
    int id = AddSceneObject();
    for (int n = 0; n < 300; n++) {
        double z = (n * 37) % 300 + 1; // 1..300, each once, shuffled
        AddSquare(id, -10, -10, 10, 10, z, static_cast<uint8_t>(z == 1 ? 13 : 1 + n % 6));
    }
    DrawSceneObject(id);
    SceneObject& object = *FindSceneObject(id);
    for (int n = 1; n <= 300; n++) {
        SceneFace* face = FindFaceByOrder(n, object);
        ASSERT_NE(face, nullptr) << n;
        EXPECT_DOUBLE_EQ(face->depth, 301 - n);
    }
    EXPECT_EQ(GraphPixel(320, 240), 13);
}

TEST_F(PolygonEngineTest, ObjectsAreDrawnFarthestFirstAndOnlyInFront) {
    SolidFaces = true;
    PerspectiveOn = false;
    SetProjectionScale(10, 10);
    SetScreenCentre(320, 240);
    int nearObject = AddSceneObject();
    AddSquare(nearObject, 0, 0, 10, 10, 5, 14);
    int farObject = AddSceneObject();
    AddSquare(farObject, -10, -10, 5, 5, 25, 1);
    DrawScene();
    EXPECT_EQ(GraphPixel(345, 215), 14);
    EXPECT_EQ(GraphPixel(300, 260), 1);
    // Sorted in place: the far one is now first.
    EXPECT_DOUBLE_EQ(FindSceneObject(1)->vertices.back().z, 25);

    // The last vertex decides, even when the other vertices lie in front.
    for (double lastZ : {0.0, -1.0, 0.001}) {
        ClearScene();
        ClearGraphScreen();
        int id = AddSceneObject();
        AddPolygon(id, {{0, 0, 50}, {10, 0, 50}, {10, 10, 50}, {0, 10, lastZ}}, 6, 6);
        DrawScene();
        EXPECT_EQ(LitPixels() > 0, lastZ > 0) << lastZ;
    }
}

TEST_F(PolygonEngineTest, OneVisibleFaceIsDrawnWithoutSorting) {
    SolidFaces = true;
    PerspectiveOn = false;
    SetProjectionScale(10, 10);
    SetScreenCentre(320, 240);
    int id = AddSceneObject();
    AddSquare(id, -5, -5, 5, 5, 10, 9, true);
    AddSquare(id, -2, -2, 2, 2, 10, 3);
    DrawSceneObject(id);
    SceneObject& object = *FindSceneObject(id);
    EXPECT_EQ(object.visibleFaceCount, 1);
    EXPECT_EQ(object.faces[0].fillColour, 3);
    EXPECT_EQ(object.faces[0].order, 1);
    EXPECT_EQ(GraphPixel(320, 240), 3);
    EXPECT_EQ(GraphPixel(345, 240), 0); // inside the hidden square only
}

TEST_F(PolygonEngineTest, WireframeDrawsTheClosedOutline) {
    PerspectiveOn = false;
    SetProjectionScale(10, 10);
    SetScreenCentre(320, 240);
    int id = AddSceneObject();
    int face = AddSquare(id, -5, -5, 5, 5, 10, 9);
    FindSceneObject(id)->faces[face - 1].outlineColour = 15;
    DrawSceneObject(id);
    EXPECT_EQ(GraphPixel(270, 290), 15); // corners
    EXPECT_EQ(GraphPixel(370, 190), 15);
    EXPECT_EQ(GraphPixel(270, 240), 15); // the closing edge from the last corner to the first
    EXPECT_EQ(GraphPixel(320, 240), 0);  // no fill
    EXPECT_EQ(LitPixels(), 4 * 100);
}

// A point at the eye's own depth cannot be projected, and one far outside
// the 16-bit screen range cannot be drawn: their faces are left out, the
// others are still drawn.
TEST_F(PolygonEngineTest, FacesWithPointsThatCannotBeDrawnAreLeftOut) {
    SolidFaces = true;
    SetProjectionScale(10, 10);
    SetScreenCentre(320, 240);
    for (bool perspective : {true, false}) {
        ClearGraphScreen();
        PerspectiveOn = perspective;
        int id = AddSceneObject();
        if (perspective) {
            AddPolygon(id, {{-5, -5, 0}, {5, -5, 0}, {5, 5, -20}, {-5, 5, 0}}, 4, 4);
        } else {
            AddPolygon(id, {{-5, -5, 0}, {5000, -5, 0}, {5, 5, 0}, {-5, 5, 0}}, 4, 4);
        }
        AddSquare(id, 20, 20, 25, 25, 1, 2);
        HideBackFaces = false; // so that the bad face is not culled first
        DrawSceneObject(id);
        EXPECT_EQ(GraphPixel(320, 240), 0) << perspective;
        EXPECT_GT(LitPixels(), 0) << perspective;
        EXPECT_EQ(GraphPixel(545, 15), 2) << perspective;
        ClearScene();
    }
}

TEST_F(PolygonEngineTest, BuildingFindingAndDeletingObjects) {
    int a = AddSceneObject();
    int b = AddSceneObject();
    int c = AddSceneObject();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(FindSceneObject(4), nullptr);
    EXPECT_EQ(FindSceneObject(0), nullptr);
    EXPECT_EQ(AddSceneVertex(b, 1, 2, 3), 1);
    EXPECT_EQ(AddSceneVertex(b, 4, 5, 6), 2);
    EXPECT_EQ(AddSceneVertex(9, 0, 0, 0), 0);
    int face = AddSceneFace(b, 3, 15);
    EXPECT_EQ(face, 1);
    EXPECT_TRUE(AddFaceVertex(b, face, 2));
    EXPECT_TRUE(AddFaceVertex(b, face, 1));
    EXPECT_FALSE(AddFaceVertex(b, face, 3));
    EXPECT_FALSE(AddFaceVertex(b, 2, 1));
    EXPECT_FALSE(AddFaceVertex(a, 1, 1));

    SceneVertex v;
    SceneVertex* record = nullptr;
    SceneObject& object = *FindSceneObject(b);
    ASSERT_TRUE(GetFaceVertex(object.faces[0], 1, v, record));
    EXPECT_EQ(record, &object.vertices[1]);
    ExpectPoint(v, 4, 5, 6);
    EXPECT_FALSE(GetFaceVertex(object.faces[0], 3, v, record));
    EXPECT_FALSE(GetSceneVertex(object, 0, v));
    EXPECT_DOUBLE_EQ(FaceDepth(object.faces[0]), 4.5);

    // The objects behind a deleted one move up; their stored id stays.
    DeleteSceneObject(a);
    EXPECT_EQ(SceneObjectCount, 2);
    EXPECT_EQ(FindSceneObject(1), &object);
    EXPECT_EQ(FindSceneObject(1)->id, 2);
    EXPECT_EQ(FindSceneObject(2)->id, 3);
    DeleteSceneObject(7);
    EXPECT_EQ(SceneObjectCount, 2);
    ClearScene();
    EXPECT_EQ(SceneObjectCount, 0);
    EXPECT_TRUE(SceneObjects.empty());
}

namespace {

// A cube of side 2s about the origin, each face counter-clockwise (y up) as
// seen from outside, corner vertices shared by three faces.
void AddCube(int id, double s, const uint8_t colours[6], uint8_t outline) {
    int v[8];
    for (int i = 0; i < 8; i++) {
        v[i] = AddSceneVertex(id, (i & 1) ? s : -s, (i & 2) ? s : -s, (i & 4) ? s : -s);
    }
    // Corner bits: 1 = +x, 2 = +y, 4 = +z (away from the eye).
    const int faces[6][4] = {
        {0, 1, 3, 2}, // near (-z): seen from the eye, counter-clockwise
        {5, 4, 6, 7}, // far (+z)
        {4, 0, 2, 6}, // left (-x)
        {1, 5, 7, 3}, // right (+x)
        {2, 3, 7, 6}, // top (+y)
        {4, 5, 1, 0}, // bottom (-y)
    };
    for (int f = 0; f < 6; f++) {
        int face = AddSceneFace(id, colours[f], outline);
        for (int corner : faces[f]) {
            AddFaceVertex(id, face, v[corner]);
        }
    }
}

} // namespace

// Two views of one turned cube: filled with its back faces removed (left)
// and as a wireframe with every face (right).
TEST_F(PolygonEngineTest, CubeSceneOnTheScreen) {
    const uint8_t colours[6] = {4, 1, 2, 14, 5, 3};
    SetProjectionScale(12, 12);
    ViewerDistance = 20;
    for (bool solid : {true, false}) {
        SetGraphViewport(solid ? 0 : 320, 0, solid ? 319 : 639, 479, true);
        SetScreenCentre(160, 240);
        SolidFaces = solid;
        HideBackFaces = solid;
        int id = AddSceneObject();
        AddCube(id, 5, colours, solid ? 0 : 15);
        Matrix4 m = IdentityMatrix;
        ComposeRotation(-Pi / 7, Pi / 5, 0, m);
        ComposeTransform(0, 0, 10, m);
        TransformScene(m);
        DrawScene();
        if (solid) {
            EXPECT_EQ(FindSceneObject(id)->visibleFaceCount, 3);
        }
        ClearScene();
    }
    SetGraphViewport(0, 0, 639, 479, true);
    ExpectScreenMatchesGolden("polygon_engine_cube");
}

namespace {

// Walls of a room as the sector view builds them: map corners less the view
// centre, z the negated height, corners shared, and each quad's corners
// taken low start, low end, high end, high start.
int FindOrAddVertex(int id, double x, double y, double z) {
    SceneObject& object = *FindSceneObject(id);
    for (int n = 1; n <= static_cast<int>(object.vertices.size()); n++) {
        const SceneVertex& v = object.vertices[n - 1];
        if (v.x == x && v.y == y && v.z == z) {
            return n;
        }
    }
    return AddSceneVertex(id, x, y, z);
}

void AddWall(int id, double x1, double y1, double x2, double y2, double low, double high,
             uint8_t colour) {
    int a = FindOrAddVertex(id, x1, y1, -low);
    int b = FindOrAddVertex(id, x2, y2, -low);
    int c = FindOrAddVertex(id, x1, y1, -high);
    int d = FindOrAddVertex(id, x2, y2, -high);
    int face = AddSceneFace(id, colour, 15);
    for (int corner : {a, b, d, c}) {
        AddFaceVertex(id, face, corner);
    }
}

} // namespace

// A room of 512 x 384 map units seen the way the sector view sets up the
// engine (scale 1, distance 450, centre of a map window), its lines running
// clockwise so that their right sides face in: middle walls 7 up to 128, and
// on the east wall a window with a lower wall 10 and an upper wall 9. Tipped
// back and moved away so that it shows in front of the eye.
TEST_F(PolygonEngineTest, RoomSceneAsTheSectorViewDrawsIt) {
    SetGraphViewport(0, 0, 639, 479, true);
    SetGraphFillColour(8);
    GraphBar(0, 0, 639, 479);
    SetGraphViewport(10, 10, 629, 469, true);
    ClearGraphViewport();
    SetProjectionScale(1, 1);
    SetScreenCentre(310, 230);
    ViewerDistance = 450;
    SolidFaces = true;
    HideBackFaces = true;
    int id = AddSceneObject();
    const double cx = 256;
    const double cy = 192;
    AddWall(id, 0 - cx, 0 - cy, 0 - cx, 384 - cy, 0, 128, 7);      // west
    AddWall(id, 0 - cx, 384 - cy, 512 - cx, 384 - cy, 0, 128, 7);  // north
    AddWall(id, 512 - cx, 384 - cy, 512 - cx, 0 - cy, 0, 32, 10);  // east, below the window
    AddWall(id, 512 - cx, 384 - cy, 512 - cx, 0 - cy, 96, 128, 9); // east, above it
    AddWall(id, 512 - cx, 0 - cy, 0 - cx, 0 - cy, 0, 128, 7);      // south
    EXPECT_EQ(FindSceneObject(id)->vertices.size(), 12u);
    Matrix4 m = IdentityMatrix;
    ComposeRotation(50 * Pi / 180, 0, 15 * Pi / 180, m);
    ComposeTransform(0, 0, 400, m);
    TransformScene(m);
    DrawScene();
    EXPECT_LT(FindSceneObject(id)->visibleFaceCount, 5);
    EXPECT_GT(FindSceneObject(id)->visibleFaceCount, 0);
    SetGraphViewport(0, 0, 639, 479, true);
    ExpectScreenMatchesGolden("polygon_engine_room");
}
