// A small flat-shaded polygon engine: a scene of objects made of shared
// vertices and coloured faces, 4x4 matrix transforms applied to the vertices
// in place, an optional perspective projection, back-face removal, a
// painter's sort (farthest first) and drawing with the graphics kernel's
// polygon outline and fill. The 3D sector view is its user: it builds one
// object from the walls of the selected sectors and transforms it as the
// user turns and moves.
//
// Scene coordinates: x to the right, y up, z away from the eye; the eye sits
// ViewerDistance in front of z = 0. Points are row vectors (x, y, z, 1) times
// a matrix. Objects, vertices and faces are addressed by 1-based position.
// Everything is floating point except the screen points, which are rounded
// to the nearest integer, a half to the even neighbour.
#ifndef KALDO_TOOLS_POLYGON_ENGINE_H
#define KALDO_TOOLS_POLYGON_ENGINE_H

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

struct SceneVertex {
    double x, y, z; // scene units; transformed in place
    double px, py;  // scene units; the projected point, valid while projected is set
    bool projected; // px, py hold this drawing's projection; cleared at each drawing
};

struct SceneFace {
    uint8_t fillColour;    // 0-15: the fill of a solid face
    uint8_t outlineColour; // 0-15: the outline, also of a solid face
    int order;             // 1-based place in the drawing order after the sort; 0 before
                           // (an int: the walls of a few sectors can pass 255 faces)
    uint8_t flags;         // cleared by the sort; nothing else uses it
    double backFaceValue;  // twice the signed area of the first three projected points
                           // (y up); >= 0 faces the eye; set only while HideBackFaces
    double depth;          // scene units: the mean z of the vertices, set at each drawing
    bool visible;          // the last back-face test let the face through
    std::vector<SceneVertex*> vertices; // drawing order; records of the same object
};

struct SceneObject {
    int id;               // the object's 1-based position when it was added; never renumbered
    int visibleFaceCount; // faces 1..visibleFaceCount passed the last back-face test
    std::deque<SceneVertex> vertices; // creation order; a deque so that faces' pointers stay
    std::vector<SceneFace> faces;     // list positions; hidden ones moved behind the visible
};

// 4x4 values, row-major; the translation is in the fourth row.
struct Matrix4 {
    double m[4][4];
};

extern const Matrix4 IdentityMatrix;

struct ScreenCentre {
    int16_t x; // viewport pixels: where scene x 0 lands
    int16_t y; // viewport pixels: where scene y 0 lands (screen y grows downward)
};

struct ProjectionFactors {
    int16_t x; // pixels per scene unit across
    int16_t y; // pixels per scene unit down
};

// The scene: objects in id order; SceneObjectCount == SceneObjects.size().
extern std::vector<std::unique_ptr<SceneObject>> SceneObjects;
extern int SceneObjectCount;

extern ScreenCentre ProjectionCentre;     // (320, 175) at start
extern ProjectionFactors ProjectionScale; // (10, 7) at start
extern bool PerspectiveOn;                // on at start
extern bool SolidFaces;                   // off at start: outlines only
extern bool HideBackFaces;                // on at start
extern int16_t ViewerDistance;            // scene units from the eye to z = 0; 20 at start

// Full reset: the settings above and an empty scene. Start-up and tests.
void InitSceneUnit();

// Scene building. The 3D view and tests.
// Forgets every object (their memory goes with them).
void ResetScene();
// Appends an empty object; its id (the new object count).
int AddSceneObject();
// The id-th object of the scene, nullptr when there is none.
SceneObject* FindSceneObject(int id);
// Appends a vertex to object id; its 1-based index, 0 when there is no such object.
int AddSceneVertex(int id, double x, double y, double z);
// Appends a face without vertices to object id; its 1-based index, 0 when no such object.
int AddSceneFace(int id, uint8_t fillColour, uint8_t outlineColour);
// Appends the object's vertexIndex-th vertex to its faceIndex-th face; false
// (nothing changed) when the object, the face or the vertex does not exist.
bool AddFaceVertex(int id, int faceIndex, int vertexIndex);
// The n-th (1-based) face of the object, nullptr when out of range.
SceneFace* FaceNodeAt(SceneObject& object, int n);
// A copy of the object's n-th vertex; false when out of range.
bool GetSceneVertex(const SceneObject& object, int n, SceneVertex& vertex);
// A copy of the face's n-th vertex and the record itself; false when out of range.
bool GetFaceVertex(const SceneFace& face, int n, SceneVertex& vertex, SceneVertex*& reference);
// Frees object id and unlinks it; the objects behind it are then reached by
// an id one lower (their stored id stays). Nothing when there is no such object.
void DeleteSceneObject(int id);
// Deletes every object, the last first.
void ClearScene();

// Transforms.
void LoadIdentityMatrix(Matrix4& m);
// c := a x b; c may be a or b.
void MultiplyMatrix(const Matrix4& a, const Matrix4& b, Matrix4& c);
// m := m x T, T the identity with (tx, ty, tz) in its fourth row.
void ComposeTransform(double tx, double ty, double tz, Matrix4& m);
// m := m x Rx(rx) Ry(ry) Rz(rz), radians: a point turns about x first, then y, then z.
void ComposeRotation(double rx, double ry, double rz, Matrix4& m);
// (x, y, z) := (x, y, z, 1) x m, in place.
void TransformVertex(const Matrix4& m, SceneVertex& vertex);
// Every vertex of object id (nothing when there is none), or of the whole scene.
void TransformSceneObject(const Matrix4& m, int id);
void TransformScene(const Matrix4& m);

// Drawing, into the graphics viewport in force. The 3D view and tests.
void SetScreenCentre(int16_t x, int16_t y);
void SetProjectionScale(int16_t sx, int16_t sy);
// Perspective: (x, y) := (x, y) * D / (z + D), D = ViewerDistance. At
// z = -D the results are not finite; the drawing leaves such faces out.
void ProjectPoint(double& x, double& y, double z);
// The face's n-th vertex as a projected point: (x, y) without perspective,
// else its projection, computed once per drawing and cached in the vertex.
// (0, 0) when the face has no n-th vertex.
void FaceVertexScreenPoint(SceneFace& face, int n, double& x, double& y);
// Back-face test of every face of object id; hidden faces are moved behind
// the visible ones and visibleFaceCount lowered. A face of fewer than three
// vertices has value 0 and counts as facing the eye.
void CullBackFaces(int id);
// The mean z of the face's vertices; 0 for a face without vertices.
double FaceDepth(const SceneFace& face);
// The first face of the object whose order number is n, nullptr when none.
SceneFace* FindFaceByOrder(int n, SceneObject& object);
// Sorts faces 1..visibleFaceCount of object id farthest first and numbers
// them 1, 2, 3... in list order.
void SortFaces(int id);
// Culls, sorts and draws object id: outlines in the outline colour, or with
// SolidFaces filled in the fill colour and outlined. A face with a point
// that is not finite or lies beyond the 16-bit range on the screen, or with
// no vertex, is left out.
void DrawSceneObject(int id);
// DrawSceneObject when the z of the object's last vertex is above 0.
void DrawSceneObjectIfInFront(int id);
// Sorts the objects by the z of their last vertex, farthest first, and draws
// each that is in front of the eye.
void DrawScene();

#endif
