// Meshes: the normals and bounds of a flat fan like the vision cone's, refused edits, the
// primitives, mesh assets, and a filter's own mesh versus a shared one.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/render/MeshFilter.h"
#include "tests/engine/render/TempAssetsFixture.h"

using namespace engine;

namespace {

class MeshTest : public testsupport::TempAssetsFixture {};

// A fan on the floor: the apex, then points at `radius` for global angles from -45 to 45 degrees
// (angle a points at (sin a, 0, cos a), growing clockwise seen from above), and the triangles
// (0, k + 1, k + 2) as the vision cone builds them.
void BuildFan(Mesh& mesh, float radius, bool reversed = false) {
    // The apex plus seven points, one each 15 degrees, makes 8 vertices and 6 triangles, so 18
    // indices. Tests below rely on these counts.
    std::vector<Vector3> vertices{{0, 0, 0}};
    for (int a = -45; a <= 45; a += 15) {
        const float r = static_cast<float>(a) * Mathf::Deg2Rad;
        vertices.emplace_back(std::sin(r) * radius, 0.0f, std::cos(r) * radius);
    }
    std::vector<int> triangles;
    for (int k = 0; k + 2 < static_cast<int>(vertices.size()); ++k) {
        // Swapping the last two indices reverses the winding, which turns the computed normals
        // from up to down.
        triangles.insert(triangles.end(), {0, reversed ? k + 2 : k + 1, reversed ? k + 1 : k + 2});
    }
    // The order matters. Without Clear, a smaller vertex list could be refused because old
    // triangles still point past its end. The vertices must come before the triangles, whose
    // indices are checked against them.
    mesh.Clear();
    mesh.SetVertices(vertices);
    mesh.SetTriangles(triangles);
    mesh.RecalculateNormals();
}

TEST_F(MeshTest, AFlatFanFacesUpAndItsBoundsHoldIt) {
    Mesh fan("View Mesh");
    BuildFan(fan, 4);
    ASSERT_EQ(fan.vertexCount(), 8);
    ASSERT_EQ(fan.triangles().size(), 18u);
    ASSERT_EQ(fan.normals().size(), 8u);
    for (const Vector3& n : fan.normals())
        EXPECT_EQ(n, Vector3::up);
    // The outermost points lie at 45 degrees, so the fan reaches 4 * sin 45, about 2.83, to each
    // side. In z it runs from the apex at 0 to the middle point at 4.
    const float edge = 4 * std::sin(45 * Mathf::Deg2Rad);
    EXPECT_EQ(fan.bounds().min(), Vector3(-edge, 0, 0));
    EXPECT_EQ(fan.bounds().max(), Vector3(edge, 0, 4));

    BuildFan(fan, 4, true);
    for (const Vector3& n : fan.normals())
        EXPECT_EQ(n, Vector3::down) << "the winding decides the side";
}

TEST_F(MeshTest, RebuildingEveryFrameWithFewerPointsWorksAfterClear) {
    Mesh mesh("View Mesh");
    BuildFan(mesh, 4);
    // Taken after the build, so only the edits below can raise it. Code that watches the version
    // can tell that the mesh has changed even though it is the same object.
    const uint64_t version = mesh.version();
    mesh.Clear();
    EXPECT_EQ(mesh.vertexCount(), 0);
    EXPECT_TRUE(mesh.normals().empty());
    // Three vertices are accepted only because Clear dropped the fan's triangles, which used
    // vertices up to 7.
    EXPECT_TRUE(mesh.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}));
    EXPECT_TRUE(mesh.SetTriangles({0, 1, 2}));
    EXPECT_GT(mesh.version(), version);
    EXPECT_FALSE(log().Contains("refused"));
}

// The vision cone's rebuild: it trades its vertex list with the mesh's every frame and asks for
// normals, which are worked out only when read, from the faces as they stand then.
TEST_F(MeshTest, TradedVerticesAndNormalsThatFollowTheFaces) {
    Mesh fan("View Mesh");
    BuildFan(fan, 4);
    std::vector<Vector3> next = fan.vertices();
    for (Vector3& v : next)
        v.y = -v.z;  // tilted: the faces now point up and forward
    // Done before data() is read, since reserve may move the list to new storage and leave the
    // pointer stale.
    next.reserve(64);
    const Vector3* storage = next.data();
    const std::vector<Vector3> before = fan.vertices();
    const uint64_t version = fan.version();
    // The swap is accepted because both lists have 8 vertices, so each triangle index still fits.
    // It exchanges storage instead of copying, which the pointer comparison below confirms;
    // afterwards next holds the flat fan.
    ASSERT_TRUE(fan.SwapVertices(next));
    EXPECT_EQ(fan.vertices().data(), storage) << "the mesh keeps the list it was given";
    EXPECT_EQ(next, before) << "and hands its previous one back";
    EXPECT_GT(fan.version(), version);
    EXPECT_EQ(fan.bounds().min().y, -4.0f);
    // Each vertex now has y = -z, so y + z is 0 all over the fan, and the normal of that plane is
    // (0, 1, 1) normalized. RecalculateNormals was last called in BuildFan, before the swap, yet
    // the normals read here belong to the new faces.
    const Vector3 tilted = Vector3(0, 1, 1).normalized();
    ASSERT_EQ(fan.normals().size(), 8u);
    for (const Vector3& n : fan.normals())
        EXPECT_LT((n - tilted).magnitude(), 1e-5f);

    // Normals given outright stay as given, whatever the vertices do afterwards.
    fan.SetNormals(std::vector<Vector3>(8, Vector3::right));
    // next still holds the flat vertices from the first swap, so this puts the flat fan back. That
    // is why the recalculated normals below point straight up.
    fan.SwapVertices(next);
    for (const Vector3& n : fan.normals())
        EXPECT_EQ(n, Vector3::right);
    // Recalculating follows the faces again; clearing drops the normals.
    fan.RecalculateNormals();
    for (const Vector3& n : fan.normals())
        EXPECT_EQ(n, Vector3::up);
    fan.Clear();
    fan.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}});
    // Clear also ends the earlier request for normals: new vertices alone do not bring them back.
    EXPECT_TRUE(fan.normals().empty());
}

TEST_F(MeshTest, EditsThatWouldBreakTheMeshAreRefusedAndLogged) {
    // edit returns what the mesh method returned, so false means the edit was refused.
    struct Case {
        std::string name;
        std::function<bool(Mesh&)> edit;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"triangles not in threes",
         [](Mesh& m) {
             return m.SetTriangles({0, 1});
         },
         "Mesh 'M': SetTriangles refused: 2 indices is not a whole number of triangles"},
        {"index past the vertices",
         [](Mesh& m) {
             // With 4 vertices the valid indices are 0 to 3, so 4 is the first one outside.
             return m.SetTriangles({0, 1, 4});
         },
         "Mesh 'M': SetTriangles refused: index 4 is outside the 4 vertices"},
        {"negative index",
         [](Mesh& m) {
             return m.SetTriangles({0, -1, 2});
         },
         "Mesh 'M': SetTriangles refused: index -1 is outside the 4 vertices"},
        {"fewer vertices than the triangles use",
         [](Mesh& m) {
             return m.SetVertices({{0, 0, 0}, {1, 0, 0}});
         },
         "Mesh 'M': SetVertices refused: the triangles use vertex 3 but only 2 vertices were given (Clear "
         "the mesh "
         "first)"},
        {"trading for fewer vertices than the triangles use",
         [](Mesh& m) {
             std::vector<Vector3> two{{0, 0, 0}, {1, 0, 0}};
             // True if the swap is accepted or if the caller's list changed size. The test wants
             // false, so a refused swap must also leave the list with its two vertices.
             return m.SwapVertices(two) || two.size() != 2;
         },
         "Mesh 'M': SetVertices refused: the triangles use vertex 3 but only 2 vertices were given (Clear "
         "the mesh first)"},
        {"normals of another count", [](Mesh& m) { return m.SetNormals({Vector3::up}); },
         "Mesh 'M': SetNormals refused: 1 normals for 4 vertices"},
        {"a second submesh",
         [](Mesh& m) {
             return m.SetTriangles({0, 1, 2}, 1);
         },
         "Mesh 'M': SetTriangles refused: only submesh 0 exists, not 1"},
    };
    for (const Case& c : cases) {
        Mesh mesh("M");
        mesh.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}});
        // Using vertex 3 is what makes a list of two vertices too short in the cases above.
        mesh.SetTriangles({0, 1, 3});
        // Drops messages from earlier cases. SetVertices and SwapVertices log the same text, so an
        // old message could otherwise satisfy the check for the other one.
        runtime().log().ClearCaptured();
        EXPECT_FALSE(c.edit(mesh)) << c.name;
        EXPECT_TRUE(log().Contains(c.message)) << c.name;
        // A refused edit must leave the mesh as it was, not half changed.
        EXPECT_EQ(mesh.vertexCount(), 4) << c.name;
        EXPECT_EQ(mesh.triangles(), (std::vector<int>{0, 1, 3})) << c.name;
    }
}

TEST_F(MeshTest, ACubesNormalsPointOutOfEachFace) {
    auto cube = Mesh::CreatePrimitive(PrimitiveType::Cube);
    // Six faces with four corners each. Corners are not shared between faces, because each face
    // needs its own normal.
    ASSERT_EQ(cube->vertexCount(), 24);
    for (int i = 0; i < cube->vertexCount(); ++i) {
        const Vector3 n = cube->normals()[static_cast<size_t>(i)];
        // The cube has side 1 and is centred on the origin, so each vertex lies 0.5 along its
        // face's normal. A normal pointing inward would give -0.5.
        EXPECT_FLOAT_EQ(Vector3::Dot(n, cube->vertices()[static_cast<size_t>(i)]), 0.5f) << i;
        EXPECT_FLOAT_EQ(n.magnitude(), 1.0f);
    }
    EXPECT_EQ(cube->bounds().size(), Vector3::one);
}

// Every built-in shape has the documented size, and every triangle's front face (the one the
// renderer keeps when it culls back faces) looks away from the shape: a flipped triangle would
// show as a hole.
TEST_F(MeshTest, PrimitivesHaveTheirSizesAndFaceOutward) {
    struct Case {
        PrimitiveType type;
        Vector3 size;
        Vector3 outwardFrom;  // faces look away from this point (or along -outwardFrom for flat ones)
        bool flat;
    };
    const Case cases[] = {
        {PrimitiveType::Cube, {1, 1, 1}, Vector3::zero, false},
        {PrimitiveType::Sphere, {1, 1, 1}, Vector3::zero, false},
        {PrimitiveType::Capsule, {1, 2, 1}, Vector3::zero, false},
        {PrimitiveType::Cylinder, {1, 2, 1}, Vector3::zero, false},
        {PrimitiveType::Plane, {10, 0, 10}, Vector3::down, true},
        {PrimitiveType::Quad, {1, 1, 0}, Vector3::forward, true},
    };
    for (const Case& c : cases) {
        auto mesh = Mesh::CreatePrimitive(c.type);
        const std::string name(EnumName(c.type));
        EXPECT_EQ(mesh->name, name);
        EXPECT_NEAR(Vector3::Distance(mesh->bounds().size(), c.size), 0, 1e-4f) << name;
        ASSERT_EQ(mesh->normals().size(), mesh->vertices().size()) << name;
        ASSERT_EQ(mesh->uv().size(), mesh->vertices().size()) << name;
        const auto& v = mesh->vertices();
        const auto& t = mesh->triangles();
        // Without this check a mesh with no triangles would pass, as the loop below would not run.
        ASSERT_FALSE(t.empty()) << name;
        // Written as i + 2 < size rather than i < size - 2, which would wrap around for an
        // unsigned size below 2.
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            const Vector3 a = v[t[i]], b = v[t[i + 1]], d = v[t[i + 2]];
            // The order of corners decides the front: (0, 0, 0), (0, 0, 1), (1, 0, 0) gives a
            // cross product of (0, 1, 0), facing up.
            const Vector3 face = Vector3::Cross(b - a, d - a);
            // A triangle with next to no area has no usable direction and would fail the strict
            // test below; it cannot show as a hole either.
            if (face.sqrMagnitude() < 1e-12f) continue;
            // For solid shapes this runs from the centre to the triangle's middle. Flat shapes
            // have no inside, so a fixed direction is used: up for the plane and -Z for the quad.
            const Vector3 away = c.flat ? -c.outwardFrom : (a + b + d) / 3.0f - c.outwardFrom;
            ASSERT_GT(Vector3::Dot(face, away), 0) << name << " triangle " << i / 3;
            // The stored normals agree with the faces.
            ASSERT_GT(Vector3::Dot(mesh->normals()[t[i]], face), -1e-4f) << name << " triangle " << i / 3;
        }
    }
}

TEST_F(MeshTest, MeshAssetsAndTheirErrors) {
    Write("meshes/Box.json", R"({"primitive": "Cube"})");
    Write("meshes/Tri.json", R"({"vertices": [[0, 0, 0], [0, 0, 1], [1, 0, 0]], "triangles": [0, 1, 2]})");
    Write("meshes/Bad1.json", R"({"primitive": "Pyramid"})");
    Write("meshes/Ball.json", R"({"primitive": "Sphere"})");
    Write("meshes/Bad2.json", R"({"vertices": [[0, 0, 0]], "triangles": [0, 0, 1]})");
    Write("meshes/Bad3.json", R"({"vertices": [[0, 0]]})");
    Write("meshes/Bad4.json", R"({"verts": []})");
    std::string error;
    auto box = Resources::TryLoad<Mesh>("Box", error);
    ASSERT_TRUE(box) << error;
    // The asset's file name replaces the primitive's own name, "Cube".
    EXPECT_EQ(box->name, "Box");
    auto tri = Resources::TryLoad<Mesh>("Tri", error);
    ASSERT_TRUE(tri) << error;
    // The file lists no normals, so loading has to work them out from the triangle.
    EXPECT_EQ(tri->normals()[0], Vector3::up);
    auto ball = Resources::TryLoad<Mesh>("Ball", error);
    ASSERT_TRUE(ball) << error;
    EXPECT_EQ(ball->name, "Ball");

    const std::vector<std::pair<std::string, std::string>> bad = {
        {"Bad1",
         "\"primitive\" must be one of Cube, Quad, Sphere, Capsule, Cylinder, Plane, not \"Pyramid\""},
        {"Bad2", "\"triangles\": index 1 is outside the vertices"},
        {"Bad3",
         "\"vertices\": element 0: expected [x, y, z] or {\"x\": .., \"y\": .., \"z\": ..}, got [0,0]"},
        {"Bad4", "unknown field \"verts\""},
    };
    for (const auto& [name, message] : bad) {
        EXPECT_FALSE(Resources::TryLoad<Mesh>(name, error)) << name;
        // The path and the reason are looked for separately, so this test does not fix the text
        // between them.
        EXPECT_NE(error.find(AssetPaths("assets/meshes/") + name + ".json"), std::string::npos) << error;
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

TEST_F(MeshTest, AFiltersOwnMeshIsACopyUntilAMeshIsHandedToIt) {
    auto shared = Mesh::CreatePrimitive(PrimitiveType::Quad);
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    MeshFilter* fa = a->AddComponent<MeshFilter>();
    MeshFilter* fb = b->AddComponent<MeshFilter>();
    fa->sharedMesh = shared;
    fb->sharedMesh = shared;

    // The first call to mesh() copies the shared mesh and puts the copy into sharedMesh, so the
    // filter is detached from then on. Code that only reads should use sharedMesh to avoid the
    // copy.
    std::shared_ptr<Mesh> own = fa->mesh();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name, "Quad Instance");
    EXPECT_EQ(fa->sharedMesh, own);
    EXPECT_EQ(fa->mesh(), own) << "made once";
    own->Clear();
    EXPECT_EQ(shared->vertexCount(), 4) << "the shared mesh is untouched";
    EXPECT_EQ(fb->sharedMesh->vertexCount(), 4);

    auto viewMesh = std::make_shared<Mesh>("View Mesh");
    // A mesh given through SetMesh counts as the filter's own: mesh() returns that very object and
    // makes no copy. Whoever else holds the pointer can therefore keep rebuilding it in place.
    fb->SetMesh(viewMesh);
    EXPECT_EQ(fb->mesh(), viewMesh);
    BuildFan(*viewMesh, 2);
    EXPECT_EQ(fb->sharedMesh->vertexCount(), 8) << "the filter shows the mesh as it is rebuilt";

    MeshFilter* empty = GameObject::Create("C")->AddComponent<MeshFilter>();
    // A filter that was given no mesh returns an empty one, not null.
    EXPECT_EQ(empty->mesh()->vertexCount(), 0);
}

}  // namespace
