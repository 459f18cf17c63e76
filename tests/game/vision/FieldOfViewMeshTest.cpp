// The cone's fan mesh: how many rays, where they end, the triangle fan in the eye's local space,
// and the extra rays that pin down obstacle edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "VisionFixture.h"

namespace visiontest {
namespace {

// Bearing of a local or world point seen from the origin, degrees clockwise from +Z.
float Bearing(const Vector3& p) {
    return std::atan2(p.x, p.z) * Mathf::Rad2Deg;
}

class FieldOfViewMeshTest : public VisionFixture {};

struct StepCase {
    float viewAngle;
    float meshResolution;
    int steps;
};

TEST_F(FieldOfViewMeshTest, OpenFloorGivesAFanOfStepCountTrianglesAtTheRadius) {
    const StepCase cases[] = {
        {90, 0.1f, 9},    // 10 rays, 10 degrees apart
        {90, 0.25f, 22},  // 22.5 rounds to the even neighbour
        {10, 0.25f, 2},   // 2.5 as well
        {14, 0.25f, 4},   // 3.5 goes up to 4
        {90, 1, 90},
    };
    const float radius = 6;
    float x = 0;
    for (const StepCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.viewAngle << " degrees x " << c.meshResolution);
        // Off the origin and turned, so that local space differs from world space.
        FieldOfView* eye = Eye({x += 100, 1, -2}, 30, c.viewAngle, radius);
        eye->meshResolution = c.meshResolution;
        Step(kFrame);

        const Mesh& mesh = *eye->viewMesh;
        EXPECT_EQ(mesh.name, "View Mesh");
        ASSERT_EQ(mesh.vertexCount(), c.steps + 2);  // the apex and stepCount + 1 ray ends
        EXPECT_TRUE(mesh.vertices()[0].Equals(Vector3::zero));
        const float stepAngle = c.viewAngle / static_cast<float>(c.steps);
        for (int k = 1; k < mesh.vertexCount(); ++k) {
            const Vector3& v = mesh.vertices()[k];
            EXPECT_NEAR(v.magnitude(), radius, 1e-4f) << "vertex " << k;
            EXPECT_NEAR(v.y, 0, 1e-5f) << "vertex " << k;
            EXPECT_NEAR(Bearing(v), -c.viewAngle / 2 + stepAngle * (k - 1), 1e-3f) << "vertex " << k;
        }
        std::vector<int> fan;
        for (int k = 0; k < c.steps; ++k)
            fan.insert(fan.end(), {0, k + 1, k + 2});
        EXPECT_EQ(mesh.triangles(), fan);
        // The fan runs clockwise seen from above, so its normals point up.
        ASSERT_EQ(mesh.normals().size(), mesh.vertices().size());
        for (const Vector3& n : mesh.normals())
            EXPECT_LT(Vector3::Distance(n, Vector3::up), 1e-4f);
    }
}

TEST_F(FieldOfViewMeshTest, TheFilterShowsTheMeshRebuiltInLocalSpaceEveryFrame) {
    FieldOfView* eye = Eye({0, 0, 0}, 0, 90, 5);
    Step(kFrame);
    ASSERT_TRUE(eye->viewMesh);
    EXPECT_EQ(eye->viewMeshFilter->sharedMesh, eye->viewMesh);
    const std::vector<Vector3> unturned = eye->viewMesh->vertices();

    // Turning the guard turns the world rays but leaves the local fan as it was.
    Transform* guard = eye->transform()->parent();
    guard->SetPositionAndRotation({2, 0, 1}, Quaternion::Euler(0, 75, 0));
    Step(kFrame);
    ASSERT_EQ(eye->viewMesh->vertices().size(), unturned.size());
    for (size_t k = 0; k < unturned.size(); ++k)
        EXPECT_LT(Vector3::Distance(eye->viewMesh->vertices()[k], unturned[k]), 1e-4f) << "vertex " << k;

    // A wall 3 ahead of the turned guard, square to its forward, clips the middle rays.
    GameObject* wall = Wall(eye->transform()->TransformPoint({0, 0, 3}), {1, 2, 0.2f});
    wall->transform()->SetRotation(guard->rotation());
    Step(kFrame);
    float nearest = 5;
    for (size_t k = 1; k < eye->viewMesh->vertices().size(); ++k)
        nearest = std::min(nearest, eye->viewMesh->vertices()[k].magnitude());
    EXPECT_NEAR(nearest, 2.9f, 1e-4f);
}

// A rebuild keeps the last frame's triangles when the number of points is the same; whatever
// changed in between (edges found or lost, the mesh changed by someone else), the triangles must
// still be the fan over the points the mesh holds now.
TEST_F(FieldOfViewMeshTest, TrianglesStayTheFanOverTheCurrentPointsFromFrameToFrame) {
    FieldOfView* eye = Eye({0, 0, 0}, 0, 90, 8);
    auto expectFan = [&](const char* when) {
        SCOPED_TRACE(when);
        const Mesh& mesh = *eye->viewMesh;
        ASSERT_GE(mesh.vertexCount(), 2);
        std::vector<int> fan;
        for (int k = 0; k + 2 < mesh.vertexCount(); ++k)
            fan.insert(fan.end(), {0, k + 1, k + 2});
        EXPECT_EQ(mesh.triangles(), fan);
        EXPECT_EQ(mesh.normals().size(), mesh.vertices().size());
    };
    Step(kFrame);
    Step(kFrame);
    expectFan("open floor, twice");
    const int open = eye->viewMesh->vertexCount();
    GameObject* wall = Wall({-4.85f, 0, 2.25f}, {10.3f, 2, 0.5f}, "A");
    Step(kFrame);
    expectFan("a wall's edge adds points");
    EXPECT_GT(eye->viewMesh->vertexCount(), open);
    Object::Destroy(wall);
    Step(kFrame);
    expectFan("and takes them away again");
    EXPECT_EQ(eye->viewMesh->vertexCount(), open);
    const std::vector<int> kept = {0, 1, 2};
    eye->viewMesh->SetTriangles(kept);
    Step(kFrame);
    expectFan("someone else's triangles, with as many points");
    eye->viewMesh->Clear();
    Step(kFrame);
    expectFan("a mesh cleared by someone else");
}

TEST_F(FieldOfViewMeshTest, ConeWithNoStepsDrawsOneRayAndNoTriangles) {
    FieldOfView* eye = Eye({0, 0, 0}, 0, 90, 5);
    eye->meshResolution = 0;
    Step(kFrame);
    const Mesh& mesh = *eye->viewMesh;
    ASSERT_EQ(mesh.vertexCount(), 2);
    EXPECT_NEAR(Bearing(mesh.vertices()[1]), -45, 1e-3f);
    EXPECT_TRUE(mesh.triangles().empty());
}

// Wall A's front face is at z = 2 and it ends at x = 0.3; wall B's front face is at z = 5 and it
// spans the whole cone. Seen from the origin, A's silhouette edge is at 8.53 degrees: the 8 degree
// ray meets A at distance 2.02, the 9 degree ray meets B at 5.06.
class FieldOfViewEdgeTest : public VisionFixture {
protected:
    static constexpr float kWallAEdgeX = 0.3f;
    const float silhouette = std::atan2(kWallAEdgeX, 2.0f) * Mathf::Rad2Deg;

    FieldOfView* EyeBetweenWalls(bool farWall) {
        FieldOfView* eye = Eye({0, 0, 0}, 0, 90, 8);
        Wall({-4.85f, 0, 2.25f}, {10.3f, 2, 0.5f}, "A");
        if (farWall) Wall({0, 0, 5.25f}, {20, 2, 0.5f}, "B");
        return eye;
    }
};

TEST_F(FieldOfViewEdgeTest, EdgeSearchLandsEitherSideOfTheSilhouette) {
    struct EdgeCase {
        const char* name;
        bool farWall;
        bool farRayHits;
        float farDistanceAtEdge;  // where the far side of the edge is, along the ray
    };
    const EdgeCase cases[] = {
        {"wall at 2 to wall at 5: both rays hit", true, true, 5.0f / std::cos(silhouette * Mathf::Deg2Rad)},
        {"wall to open floor", false, false, 8},
    };
    const float resolution = 1.0f / 16;  // four halvings of the 1 degree step
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        FieldOfView* eye = EyeBetweenWalls(c.farWall);
        const game::ViewCastInfo nearRay = eye->ViewCast(8);
        const game::ViewCastInfo farRay = eye->ViewCast(9);
        ASSERT_TRUE(nearRay.hit);
        EXPECT_EQ(farRay.hit, c.farRayHits);
        EXPECT_GT(std::fabs(farRay.dst - nearRay.dst), eye->edgeDstThreshold);

        const game::EdgeInfo edge = eye->FindEdge(nearRay, farRay);
        // pointA: on A's front face, just short of its end.
        EXPECT_NEAR(edge.pointA.z, 2, 1e-4f);
        EXPECT_LE(edge.pointA.x, kWallAEdgeX);
        EXPECT_GE(Bearing(edge.pointA), silhouette - resolution);
        // pointB: just past the silhouette, on B's face or at the radius.
        EXPECT_GT(Bearing(edge.pointB), silhouette);
        EXPECT_LE(Bearing(edge.pointB), silhouette + resolution);
        EXPECT_NEAR(edge.pointB.magnitude(), c.farDistanceAtEdge, 0.01f);

        // The mesh holds the two edge points between the 8 and 9 degree rays (vertex 1 is the
        // -45 degree ray; the eye sits at the origin unturned, so local equals world).
        Step(kFrame);
        const std::vector<Vector3>& v = eye->viewMesh->vertices();
        ASSERT_EQ(v.size(), 1u + 91u + 2u);
        EXPECT_LT(Vector3::Distance(v[54], nearRay.point), 1e-5f);
        EXPECT_LT(Vector3::Distance(v[55], edge.pointA), 1e-5f);
        EXPECT_LT(Vector3::Distance(v[56], edge.pointB), 1e-5f);
        EXPECT_LT(Vector3::Distance(v[57], farRay.point), 1e-5f);
        EXPECT_EQ(eye->viewMesh->triangles().size(), 3u * 92u);

        Object::Destroy(eye->transform()->parent()->gameObject());
        for (const char* wall : {"A", "B"})
            if (GameObject* go = GameObject::Find(wall)) Object::Destroy(go);
        Step(kFrame);
    }
}

TEST_F(FieldOfViewEdgeTest, EdgePointsTheSearchNeverReachedAreLeftOut) {
    struct IterationCase {
        int iterations;
        size_t edgePoints;
    };
    // One halving (8.5 degrees) still meets A, so the far point is never found.
    const IterationCase cases[] = {{4, 2}, {1, 1}, {0, 0}};
    FieldOfView* eye = EyeBetweenWalls(true);
    for (const IterationCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.iterations << " iterations");
        eye->edgeResolveIterations = c.iterations;
        Step(kFrame);
        EXPECT_EQ(eye->viewMesh->vertices().size(), 1u + 91u + c.edgePoints);
    }
    eye->edgeResolveIterations = 0;
    const game::EdgeInfo edge = eye->FindEdge(eye->ViewCast(8), eye->ViewCast(9));
    EXPECT_TRUE(edge.pointA.Equals(Vector3::zero));
    EXPECT_TRUE(edge.pointB.Equals(Vector3::zero));
}

TEST_F(FieldOfViewEdgeTest, EdgeSearchMeasuresEveryStepAgainstTheNearRayItStartedFrom) {
    // One long wall at z = 2: a ray at angle a meets it at 2 / cos a, so the distance grows with
    // every halving toward the far ray. At 37.5 degrees it is 0.52 beyond the 0 degree ray (an
    // edge) but only 0.21 beyond the 30 degree one.
    FieldOfView* eye = Eye({0, 0, 0}, 0, 90, 8);
    Wall({0, 0, 2.25f}, {40, 2, 0.5f});
    eye->edgeResolveIterations = 3;  // 30 (near side), 45 (far), 37.5 (far)
    game::ViewCastInfo farRay = eye->ViewCast(60);
    const game::EdgeInfo edge = eye->FindEdge(eye->ViewCast(0), farRay);
    EXPECT_NEAR(Bearing(edge.pointA), 30, 1e-3f);
    EXPECT_NEAR(Bearing(edge.pointB), 37.5f, 1e-3f);
    EXPECT_NEAR(edge.pointB.z, 2, 1e-4f);
}

TEST_F(FieldOfViewEdgeTest, DirectionsFromAngles) {
    FieldOfView* eye = Eye({0, 0, 0}, 90, 90, 8);
    EXPECT_LT(Vector3::Distance(eye->DirFromAngle(0, true), {0, 0, 1}), 1e-6f);
    EXPECT_LT(Vector3::Distance(eye->DirFromAngle(90, true), {1, 0, 0}), 1e-6f);
    // A local angle is turned by the eye's yaw (90 here).
    EXPECT_LT(Vector3::Distance(eye->DirFromAngle(0, false), {1, 0, 0}), 1e-6f);
    EXPECT_LT(Vector3::Distance(eye->DirFromAngle(90, false), {0, 0, -1}), 1e-6f);
}

}  // namespace
}  // namespace visiontest
