/*
 * Keeps a scene of objects, moves their vertices with 4x4 matrices and draws their faces as
 * outlines or filled polygons. Faces point at vertices of their own object, so a transform moves a
 * shared corner once. DrawSceneObject sets the order of a drawing: reset the face count and the
 * cached projections, cull, measure depths, sort, then paint from far to near. DrawScene first
 * sorts the objects, which rearranges SceneObjects itself. The projection settings are globals
 * read while drawing, so changing them leaves the vertices alone.
 */
#include "tools/polygon_engine.h"

#include "platform/graphics.h"

#include <cmath>
#include <cstdint>
#include <utility>

const Matrix4 IdentityMatrix = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

std::vector<std::unique_ptr<SceneObject>> SceneObjects;
int SceneObjectCount = 0;

ScreenCentre ProjectionCentre = {320, 175};
ProjectionFactors ProjectionScale = {10, 7};
bool PerspectiveOn = true;
bool SolidFaces = false;
bool HideBackFaces = true;
int16_t ViewerDistance = 20;

void InitSceneUnit() {
    ProjectionCentre = {320, 175};
    ProjectionScale = {10, 7};
    PerspectiveOn = true;
    SolidFaces = false;
    HideBackFaces = true;
    ViewerDistance = 20;
    ResetScene();
}

void ResetScene() {
    SceneObjects.clear();
    SceneObjectCount = 0;
}

int AddSceneObject() {
    auto object = std::make_unique<SceneObject>();
    object->id = SceneObjectCount + 1;
    object->visibleFaceCount = 0;
    SceneObjects.push_back(std::move(object));
    SceneObjectCount = static_cast<int>(SceneObjects.size());
    return SceneObjectCount;
}

// Goes by place in the list, not by the stored id. With three objects and the first deleted, id 1
// reaches the object whose stored id is 2, and id 3 gives nullptr.
SceneObject* FindSceneObject(int id) {
    if (id < 1 || id > SceneObjectCount) {
        return nullptr;
    }
    return SceneObjects[id - 1].get();
}

int AddSceneVertex(int id, double x, double y, double z) {
    SceneObject* object = FindSceneObject(id);
    if (object == nullptr) {
        return 0;
    }
    object->vertices.push_back(SceneVertex{x, y, z, 0, 0, false});
    return static_cast<int>(object->vertices.size());
}

int AddSceneFace(int id, uint8_t fillColour, uint8_t outlineColour) {
    SceneObject* object = FindSceneObject(id);
    if (object == nullptr) {
        return 0;
    }
    SceneFace face{};
    face.fillColour = fillColour;
    face.outlineColour = outlineColour;
    face.visible = true;
    object->faces.push_back(face);
    // This index is a list position, so it can go stale once a drawing runs: CullBackFaces and
    // SortFaces both reorder the faces.
    return static_cast<int>(object->faces.size());
}

SceneFace* FaceNodeAt(SceneObject& object, int n) {
    if (n < 1 || n > static_cast<int>(object.faces.size())) {
        return nullptr;
    }
    return &object.faces[n - 1];
}

bool AddFaceVertex(int id, int faceIndex, int vertexIndex) {
    SceneObject* object = FindSceneObject(id);
    if (object == nullptr) {
        return false;
    }
    SceneFace* face = FaceNodeAt(*object, faceIndex);
    if (face == nullptr || vertexIndex < 1 ||
        vertexIndex > static_cast<int>(object->vertices.size())) {
        return false;
    }
    // The face shares the object's vertex instead of copying it, which lets one transform and one
    // cached projection serve all faces that meet there.
    face->vertices.push_back(&object->vertices[vertexIndex - 1]);
    return true;
}

bool GetSceneVertex(const SceneObject& object, int n, SceneVertex& vertex) {
    if (n < 1 || n > static_cast<int>(object.vertices.size())) {
        return false;
    }
    vertex = object.vertices[n - 1];
    return true;
}

bool GetFaceVertex(const SceneFace& face, int n, SceneVertex& vertex, SceneVertex*& reference) {
    if (n < 1 || n > static_cast<int>(face.vertices.size())) {
        return false;
    }
    reference = face.vertices[n - 1];
    vertex = *reference;
    return true;
}

void DeleteSceneObject(int id) {
    if (FindSceneObject(id) == nullptr) {
        return;
    }
    SceneObjects.erase(SceneObjects.begin() + (id - 1));
    SceneObjectCount = static_cast<int>(SceneObjects.size());
}

void ClearScene() {
    // Counting down keeps the remaining ids true. Going up with three objects, deleting 1 would
    // shift the others to 1 and 2, deleting 2 would remove the old third, and the old second would
    // be left.
    for (int id = SceneObjectCount; id >= 1; id--) {
        DeleteSceneObject(id);
    }
}

void LoadIdentityMatrix(Matrix4& m) {
    m = IdentityMatrix;
}

void MultiplyMatrix(const Matrix4& a, const Matrix4& b, Matrix4& c) {
    // Collected apart from c, because ComposeTransform and ComposeRotation pass m as both a and c;
    // writing straight into c would overwrite entries of a that are still needed.
    Matrix4 product;
    for (int row = 0; row < 4; row++) {
        for (int column = 0; column < 4; column++) {
            double sum = 0;
            for (int k = 0; k < 4; k++) {
                sum += a.m[row][k] * b.m[k][column];
            }
            product.m[row][column] = sum;
        }
    }
    c = product;
}

// T stands on the right, so the shift acts after whatever m already does. From the identity, a
// shift of 5 along x and then a quarter turn about z takes (1, 0, 0) to (6, 0, 0) and on to (0, 6,
// 0); in the other order it ends at (5, 1, 0).
void ComposeTransform(double tx, double ty, double tz, Matrix4& m) {
    Matrix4 t = IdentityMatrix;
    t.m[3][0] = tx;
    t.m[3][1] = ty;
    t.m[3][2] = tz;
    MultiplyMatrix(m, t, m);
}

void ComposeRotation(double rx, double ry, double rz, Matrix4& m) {
    const double sx = std::sin(rx), cx = std::cos(rx);
    const double sy = std::sin(ry), cy = std::cos(ry);
    const double sz = std::sin(rz), cz = std::cos(rz);
    // The entries are the product Rx Ry Rz written out. With only rz at a quarter turn the first
    // row becomes (0, 1, 0), so a positive rz turns x towards y; rx alone turns y towards z, and
    // ry alone turns x towards negative z.
    Matrix4 r = IdentityMatrix;
    r.m[0][0] = cy * cz;
    r.m[0][1] = cy * sz;
    r.m[0][2] = -sy;
    r.m[1][0] = sx * sy * cz - cx * sz;
    r.m[1][1] = sx * sy * sz + cx * cz;
    r.m[1][2] = sx * cy;
    r.m[2][0] = cx * sy * cz + sx * sz;
    r.m[2][1] = cx * sy * sz - sx * cz;
    r.m[2][2] = cx * cy;
    MultiplyMatrix(m, r, m);
}

void TransformVertex(const Matrix4& m, SceneVertex& vertex) {
    // Copied first because each new coordinate needs all three old ones. The fourth column of m is
    // not read, so m must be a plain turn, scale or shift without a perspective part.
    const double x = vertex.x, y = vertex.y, z = vertex.z;
    vertex.x = x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + m.m[3][0];
    vertex.y = x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + m.m[3][1];
    vertex.z = x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2] + m.m[3][2];
}

void TransformSceneObject(const Matrix4& m, int id) {
    SceneObject* object = FindSceneObject(id);
    if (object == nullptr) {
        return;
    }
    for (SceneVertex& vertex : object->vertices) {
        TransformVertex(m, vertex);
    }
}

void TransformScene(const Matrix4& m) {
    for (int id = 1; id <= SceneObjectCount; id++) {
        TransformSceneObject(m, id);
    }
}

void SetScreenCentre(int16_t x, int16_t y) {
    ProjectionCentre = {x, y};
}

void SetProjectionScale(int16_t sx, int16_t sy) {
    ProjectionScale = {sx, sy};
}

void ProjectPoint(double& x, double& y, double z) {
    // With D = 20 a point at z = 20 has f = 0.5 and lands at half its x and y, one at z = 0 stays
    // where it is, and one at z = -10 has f = -1 and lands at double.
    const double f = z / (z + ViewerDistance);
    x = x - x * f;
    y = y - y * f;
}

void FaceVertexScreenPoint(SceneFace& face, int n, double& x, double& y) {
    if (n < 1 || n > static_cast<int>(face.vertices.size())) {
        x = 0;
        y = 0;
        return;
    }
    SceneVertex& vertex = *face.vertices[n - 1];
    if (!PerspectiveOn) {
        x = vertex.x;
        y = vertex.y;
        return;
    }
    // The result sits in the shared vertex, so a corner used by three faces is projected once.
    // Transforms do not clear the flag; DrawSceneObject does, or a moved vertex would keep its old
    // screen place.
    if (!vertex.projected) {
        vertex.px = vertex.x;
        vertex.py = vertex.y;
        ProjectPoint(vertex.px, vertex.py, vertex.z);
        vertex.projected = true;
    }
    x = vertex.px;
    y = vertex.py;
}

// Moves the face at position `from` to position `to` (1-based); the faces in
// between close up. The face records move; the list's slots stay.
static void MoveFaceItem(SceneObject& object, int from, int to) {
    SceneFace moved = std::move(object.faces[from - 1]);
    object.faces.erase(object.faces.begin() + (from - 1));
    object.faces.insert(object.faces.begin() + (to - 1), std::move(moved));
}

// Expects visibleFaceCount to hold the full face count on entry, as DrawSceneObject sets it,
// because the count is only lowered here.
void CullBackFaces(int id) {
    SceneObject* object = FindSceneObject(id);
    if (object == nullptr) {
        return;
    }
    const int faceCount = static_cast<int>(object->faces.size());
    int position = 1;
    // One pass per face. A hidden face goes to the end and the next one slides into position,
    // which then stays: with A, B, C and B hidden the list becomes A, C, B, position 2 is tested
    // again as C, and the passes end before B comes round.
    for (int done = 0; done < faceCount; done++) {
        SceneFace& face = object->faces[position - 1];
        face.visible = true;
        if (!HideBackFaces) {
            position++;
            continue;
        }
        double value = 0;
        if (face.vertices.size() >= 3) {
            double x1, y1, x2, y2, x3, y3;
            FaceVertexScreenPoint(face, 1, x1, y1);
            FaceVertexScreenPoint(face, 2, x2, y2);
            FaceVertexScreenPoint(face, 3, x3, y3);
            // The corners (0, 0), (1, 0), (0, 1) give 1 and face the eye; in reverse order they
            // give -1. A result that is not a number fails the test value >= 0 and hides the face.
            value = x1 * (y2 - y3) + x2 * (y3 - y1) + x3 * (y1 - y2);
        }
        face.backFaceValue = value;
        face.visible = value >= 0;
        if (face.visible) {
            position++;
        } else {
            MoveFaceItem(*object, position, faceCount);
            object->visibleFaceCount--;
        }
    }
}

double FaceDepth(const SceneFace& face) {
    if (face.vertices.empty()) {
        return 0;
    }
    double sum = 0;
    for (const SceneVertex* vertex : face.vertices) {
        sum += vertex->z;
    }
    return sum / static_cast<double>(face.vertices.size());
}

// The lowest list position wins on equal numbers. A face hidden in this drawing may still carry a
// number from an earlier one, but it stands behind the visible faces, so the current holder is
// found first.
SceneFace* FindFaceByOrder(int n, SceneObject& object) {
    for (SceneFace& face : object.faces) {
        if (face.order == n) {
            return &face;
        }
    }
    return nullptr;
}

// The quicksort of the faces and of the objects: descending keys, farthest
// first; equal keys keep no particular order. Positions are 1-based.
template <typename KeyAt, typename Swap>
static void QuickSortDescending(int lo, int hi, KeyAt keyAt, Swap swapItems) {
    // Needs lo <= hi, which SortFaces and DrawScene ensure. Keys 1, 5, 3 take pivot 5: positions 1
    // and 2 swap to give 5, 1, 3, then the part from 2 to 3 becomes 3, 1.
    int i = lo;
    int j = hi;
    // Held as a value, since a swap may move the item it came from. The strict comparisons below
    // stop at an equal key, which keeps the scans inside the range.
    const double pivot = keyAt((lo + hi) / 2);
    do {
        while (keyAt(i) > pivot) {
            i++;
        }
        while (keyAt(j) < pivot) {
            j--;
        }
        if (i <= j) {
            if (i != j) {
                swapItems(i, j);
            }
            i++;
            j--;
        }
    } while (i <= j);
    if (lo < j) {
        QuickSortDescending(lo, j, keyAt, swapItems);
    }
    if (i < hi) {
        QuickSortDescending(i, hi, keyAt, swapItems);
    }
}

static double FaceDepthAt(const SceneObject& object, int n) {
    return object.faces[n - 1].depth;
}

static void SwapFaceItems(SceneObject& object, int a, int b) {
    std::swap(object.faces[a - 1], object.faces[b - 1]);
}

static void QuickSortFaces(SceneObject& object, int lo, int hi) {
    QuickSortDescending(
        lo, hi, [&object](int n) { return FaceDepthAt(object, n); },
        [&object](int a, int b) { SwapFaceItems(object, a, b); });
}

// Faces 1..visibleFaceCount, farthest first.
static void SortFacesByDepth(SceneObject& object) {
    QuickSortFaces(object, 1, object.visibleFaceCount);
}

void SortFaces(int id) {
    SceneObject* object = FindSceneObject(id);
    if (object == nullptr || object->visibleFaceCount < 1) {
        return;
    }
    SortFacesByDepth(*object);
    for (int n = 1; n <= object->visibleFaceCount; n++) {
        object->faces[n - 1].order = n;
        object->faces[n - 1].flags = 0;
    }
}

// One screen coordinate: the scene value times the scale, rounded half to
// even, from the centre. False when it is not finite or leaves 16 bits.
static bool ScreenCoordinate(double value, int scale, int centre, int sign, int& out) {
    const double scaled = std::nearbyint(value * scale);
    // Tested before the cast, as converting such a value to int is undefined. No drawable point is
    // lost, because two 16-bit values differ by at most 65535.
    if (!std::isfinite(scaled) || std::fabs(scaled) > 65535.0) {
        return false;
    }
    // With scale 7, centre 175 and sign -1, a scene y of 2.5 gives 17.5, rounds to 18 and lands on
    // 157.
    const int screen = centre + sign * static_cast<int>(scaled);
    if (screen < INT16_MIN || screen > INT16_MAX) {
        return false;
    }
    out = screen;
    return true;
}

// The face's polygon in viewport pixels; false when a point cannot be drawn.
static bool FaceScreenPolygon(SceneFace& face, std::vector<GraphPoint>& points) {
    points.clear();
    const int count = static_cast<int>(face.vertices.size());
    for (int n = 1; n <= count; n++) {
        double x, y;
        FaceVertexScreenPoint(face, n, x, y);
        GraphPoint point;
        if (!ScreenCoordinate(x, ProjectionScale.x, ProjectionCentre.x, 1, point.x) ||
            !ScreenCoordinate(y, ProjectionScale.y, ProjectionCentre.y, -1, point.y)) {
            return false;
        }
        points.push_back(point);
    }
    return count > 0;
}

void DrawSceneObject(int id) {
    SceneObject* object = FindSceneObject(id);
    if (object == nullptr) {
        return;
    }
    // CullBackFaces counts down from this number and already projects corners, so both the count
    // and the cleared flags must come before it.
    object->visibleFaceCount = static_cast<int>(object->faces.size());
    for (SceneVertex& vertex : object->vertices) {
        vertex.projected = false;
    }
    CullBackFaces(id);
    for (int n = 1; n <= object->visibleFaceCount; n++) {
        object->faces[n - 1].depth = FaceDepth(object->faces[n - 1]);
    }
    if (object->visibleFaceCount > 1) {
        SortFaces(id);
    } else if (object->visibleFaceCount == 1) {
        object->faces[0].order = 1;
    }
    std::vector<GraphPoint> points;
    for (int n = 1; n <= object->visibleFaceCount; n++) {
        SceneFace* face = FindFaceByOrder(n, *object);
        if (face == nullptr || (HideBackFaces && !face->visible)) {
            continue;
        }
        if (!FaceScreenPolygon(*face, points)) {
            continue;
        }
        SetGraphColour(face->outlineColour);
        if (SolidFaces) {
            SetGraphFillColour(face->fillColour);
            GraphFillPolygon(points.data(), static_cast<int>(points.size()));
        } else {
            points.push_back(points.front());
            GraphPolygon(points.data(), static_cast<int>(points.size()));
        }
    }
}

// The sort key of the object at position n: the z of its last vertex; an
// object without vertices counts as at the eye.
static double ObjectDepthAt(int n) {
    const SceneObject& object = *SceneObjects[n - 1];
    return object.vertices.empty() ? 0.0 : object.vertices.back().z;
}

void DrawSceneObjectIfInFront(int id) {
    SceneObject* object = FindSceneObject(id);
    if (object == nullptr || object->vertices.empty()) {
        return;
    }
    if (object->vertices.back().z > 0) {
        DrawSceneObject(id);
    }
}

static void SwapObjectItems(int a, int b) {
    // Only the owning pointers change places, so pointers to the objects stay good, but the ids by
    // which FindSceneObject reaches them are exchanged.
    std::swap(SceneObjects[a - 1], SceneObjects[b - 1]);
}

static void QuickSortObjects(int lo, int hi) {
    QuickSortDescending(lo, hi, ObjectDepthAt, SwapObjectItems);
}

// The whole scene by the z of each object's last vertex, farthest first.
static void SortObjectsByDepth() {
    QuickSortObjects(1, SceneObjectCount);
}

void DrawScene() {
    if (SceneObjectCount > 1) {
        SortObjectsByDepth();
    }
    for (int id = 1; id <= SceneObjectCount; id++) {
        DrawSceneObjectIfInFront(id);
    }
}
