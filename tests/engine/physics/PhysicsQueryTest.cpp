// Ray and sphere queries: exact hits on every shape kind, masks, distances, triggers, and the
// world's changes (moves, layers, disabling, destruction) seen by the very next query.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "PhysicsFixture.h"

namespace physicstest {
namespace {

constexpr float kExact = 1e-5f;

class PhysicsQueryTest : public PhysicsFixture {};

struct RayCase {
    const char* name;
    std::function<void(PhysicsQueryTest&)> build;
    Vector3 origin, direction;
    float distance;
    Vector3 normal;
};

TEST_F(PhysicsQueryTest, RayHitsEveryShapeExactly) {
    const float s = std::sqrt(0.5f);
    const RayCase cases[] = {
        {"box face",
         [](PhysicsQueryTest& t) {
             t.Box("B", {0, 0, 5}, {2, 2, 2});
         },
         {0, 0, 0},
         {0, 0, 1},
         4.0f,
         {0, 0, -1}},
        {"box from below, unnormalized direction",
         [](PhysicsQueryTest& t) {
             t.Box("B", {1, 3, 0}, {1, 1, 1});
         },
         {1, 0, 0},
         {0, 7, 0},
         2.5f,
         {0, -1, 0}},
        // A box turned 45° about Y: the ray meets the face whose normal is the box's local +X.
        {"rotated box",
         [](PhysicsQueryTest& t) {
             t.Box("B", {0, 0, 5}, {2, 2, 2}, Quaternion::Euler(0, 45, 0));
         },
         {0.5f, 0, 0},
         {0, 0, 1},
         5.5f - std::sqrt(2.0f),
         {s, 0, -s}},
        {"scaled box",
         [](PhysicsQueryTest& t) {
             t.Box("B", {0, 0, 5}, {1, 1, 1})->transform()->SetLocalScale({1, 1, 3});
         },
         {0, 0, 0},
         {0, 0, 1},
         3.5f,
         {0, 0, -1}},
        {"sphere off axis",
         [](PhysicsQueryTest& t) {
             t.AddSphere(t.Object("S", {0, 0, 5}), 1.0f);
         },
         {0, 0.5f, 0},
         {0, 0, 1},
         5.0f - std::sqrt(0.75f),
         Vector3(0, 0.5f, -std::sqrt(0.75f))},
        {"sphere radius scaled by the largest axis",
         [](PhysicsQueryTest& t) {
             GameObject* go = t.Object("S", {0, 0, 5});
             go->transform()->SetLocalScale({1, 3, 2});
             t.AddSphere(go, 0.5f);
         },
         {0, 0, 0},
         {0, 0, 1},
         3.5f,
         {0, 0, -1}},
        {"sphere centre offset",
         [](PhysicsQueryTest& t) {
             t.AddSphere(t.Object("S", {0, 0, 5}), 1.0f, {0, 0, 2});
         },
         {0, 0, 0},
         {0, 0, 1},
         6.0f,
         {0, 0, -1}},
        {"capsule side",
         [](PhysicsQueryTest& t) {
             t.AddCapsule(t.Object("C", {0, 0, 5}), 0.5f, 3.0f);
         },
         {0, 0.5f, 0},
         {0, 0, 1},
         4.5f,
         {0, 0, -1}},
        {"capsule cap",
         [](PhysicsQueryTest& t) {
             t.AddCapsule(t.Object("C", {0, 0, 5}), 0.5f, 3.0f);
         },
         {0, 1.2f, 0},
         {0, 0, 1},
         5.0f - std::sqrt(0.25f - 0.04f),
         Vector3(0, 0.2f, -std::sqrt(0.25f - 0.04f)) / 0.5f},
        {"capsule end on, along X",
         [](PhysicsQueryTest& t) {
             t.AddCapsule(t.Object("C", {0, 0, 0}), 0.5f, 3.0f, 0);
         },
         {-5, 0, 0},
         {1, 0, 0},
         3.5f,
         {-1, 0, 0}},
        {"capsule tilted",
         [](PhysicsQueryTest& t) {
             t.AddCapsule(t.Object("C", {0, 0, 5}, Quaternion::Euler(90, 0, 0)), 0.5f, 3.0f);
         },
         {0, 0, 0},
         {0, 0, 1},
         3.5f,
         {0, 0, -1}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (GameObject* go : GameObject::AllObjects(true))
            if (!go->transform()->parent()) Object::DestroyImmediate(go);
        c.build(*this);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit, 100.0f));
        EXPECT_NEAR(hit.distance, c.distance, kExact);
        const Vector3 expectedPoint = c.origin + c.direction.normalized() * c.distance;
        EXPECT_NEAR(hit.point.x, expectedPoint.x, kExact);
        EXPECT_NEAR(hit.point.y, expectedPoint.y, kExact);
        EXPECT_NEAR(hit.point.z, expectedPoint.z, kExact);
        EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-4f);
        EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-4f);
        EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-4f);
        EXPECT_EQ(hit.transform, hit.collider->transform());
        EXPECT_EQ(hit.rigidbody, nullptr);
    }
}

TEST_F(PhysicsQueryTest, RayAnswersDoNotChangeAfterSteps) {
    Box("B", {0.3f, 0, 5}, {2, 2, 2}, Quaternion::Euler(10, 30, 0));
    RaycastHit before, after;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, before));
    Steps(3);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, after));
    EXPECT_EQ(before.distance, after.distance);
}

TEST_F(PhysicsQueryTest, RayKeepsTheNearestHitWithinMaskAndDistance) {
    GameObject* near = Box("Near", {0, 0, 3}, {1, 1, 1});
    GameObject* far = Box("Far", {0, 0, 6}, {1, 1, 1});
    near->SetLayer(8);
    far->SetLayer(9);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "Near");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, 1 << 9));
    EXPECT_EQ(hit.collider->name(), "Far");
    EXPECT_NEAR(hit.distance, 5.5f, kExact);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, 1 << 10));
    // The maximum distance is inclusive and measured along the normalized direction.
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 10}, 2.5f, 1 << 8));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 10}, 2.49f, 1 << 8));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100.0f)) << "a zero direction hits nothing";
    // The layer "Ignore Raycast" is left out by default.
    near->SetLayer(2);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "Far");

    std::vector<RaycastHit> all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, Physics::AllLayers);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider->name(), "Near");
    EXPECT_EQ(all[1].collider->name(), "Far");
}

TEST_F(PhysicsQueryTest, RayStartingInsideAColliderIgnoresIt) {
    Box("Around", {0, 0, 0}, {2, 2, 2});
    AddSphere(Object("Ball", {0, 0, 0}), 3.0f);
    Box("Ahead", {0, 0, 5}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "Ahead");
}

TEST_F(PhysicsQueryTest, TriggersAreHitUnlessTheQueryOrTheSettingsSayOtherwise) {
    Box("Zone", {0, 0, 3}, {1, 1, 1})->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Box("Wall", {0, 0, 6}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "Zone");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->name(), "Wall");
    Physics::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "Wall");
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 3}, 0.1f).size(), 0u);
    EXPECT_EQ(
        Physics::OverlapSphere({0, 0, 3}, 0.1f, Physics::AllLayers, QueryTriggerInteraction::Collide).size(),
        1u);
}

TEST_F(PhysicsQueryTest, OverlapSphereCountsTouchingAndNotMissing) {
    // Each shape's nearest surface lies 1 + gap from the query centre (the origin).
    struct Case {
        const char* name;
        std::function<GameObject*(PhysicsQueryTest&, float gap)> build;
        float touching;  // the gap that still touches (0 where the arithmetic is exact)
    };
    const Case cases[] = {
        {"box",
         [](PhysicsQueryTest& t, float gap) {
             return t.Box("X", {1.5f + gap, 0, 0}, {1, 1, 1});
         },
         0},
        {"rotated box edge",
         [](PhysicsQueryTest& t, float gap) {
             // A cube turned 45° about Y points a vertical edge at the centre, sqrt(0.5) from its middle.
             return t.Box("X", {1 + std::sqrt(0.5f) + gap, 0, 0}, {1, 1, 1}, Quaternion::Euler(0, 45, 0));
         },
         -1e-5f},
        {"sphere",
         [](PhysicsQueryTest& t, float gap) {
             GameObject* go = t.Object("X", {1.5f + gap, 0, 0});
             t.AddSphere(go, 0.5f);
             return go;
         },
         0},
        {"capsule side",
         [](PhysicsQueryTest& t, float gap) {
             GameObject* go = t.Object("X", {1.5f + gap, 0, 0});
             t.AddCapsule(go, 0.5f, 4.0f);
             return go;
         },
         0},
        {"capsule end",
         [](PhysicsQueryTest& t, float gap) {
             GameObject* go = t.Object("X", {0, 3.0f + gap, 0});
             t.AddCapsule(go, 0.5f, 4.0f);
             return go;
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (float gap : {c.touching, 1e-3f}) {
            GameObject* go = c.build(*this, gap);
            const bool touching = gap == c.touching;
            EXPECT_EQ(Physics::OverlapSphere(Vector3::zero, 1.0f).size(), touching ? 1u : 0u)
                << "gap " << gap;
            EXPECT_EQ(Physics::CheckSphere(Vector3::zero, 1.0f), touching);
            Object::DestroyImmediate(go);
        }
    }
}

TEST_F(PhysicsQueryTest, OverlapSphereReturnsExactlyTheCollidersInRangeOnTheMask) {
    Box("A", {2, 0, 0}, {1, 1, 1});
    GameObject* b = Box("B", {0, 0, 2}, {1, 1, 1});
    Box("Far", {0, 0, 9}, {1, 1, 1});
    GameObject* c = Box("C", {-2, 0, 0}, {1, 1, 1});
    b->SetLayer(8);
    c->SetLayer(9);
    auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (Collider* col : found)
            out.push_back(col->name());
        return out;
    };
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3::zero, 3.0f)), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3::zero, 3.0f, (1 << 8) | (1 << 9))),
              (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3::zero, 3.0f, LayerMask(1 << 0))),
              (std::vector<std::string>{"A"}));
}

TEST_F(PhysicsQueryTest, WorldChangesShowInTheNextQuery) {
    GameObject* wall = Box("Wall", {0, 0, 5}, {1, 1, 1});
    wall->SetLayer(8);
    const Vector3 o(0, 0, 0), forward(0, 0, 1);
    ASSERT_TRUE(Physics::Raycast(o, forward, 100.0f, 1 << 8));

    wall->transform()->SetPosition({0, 0, 7});  // no physics step in between
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(o, forward, hit, 100.0f, 1 << 8));
    EXPECT_NEAR(hit.distance, 6.5f, kExact);

    wall->GetComponent<BoxCollider>()->SetSize({3, 3, 3});
    ASSERT_TRUE(Physics::Raycast(o, forward, hit, 100.0f, 1 << 8));
    EXPECT_NEAR(hit.distance, 5.5f, kExact);

    wall->SetLayer(9);
    EXPECT_FALSE(Physics::Raycast(o, forward, 100.0f, 1 << 8));
    wall->SetLayer(8);

    wall->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(o, forward, 100.0f, 1 << 8));
    wall->GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast(o, forward, 100.0f, 1 << 8));

    wall->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(o, forward, 100.0f, 1 << 8));
    wall->SetActive(true);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 7}, 0.5f).size(), 1u);

    Object::Destroy(wall);
    EXPECT_FALSE(Physics::Raycast(o, forward, 100.0f, 1 << 8)) << "a destroyed object leaves at once";
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 7}, 0.5f).size(), 0u);
    Steps(1);
    EXPECT_FALSE(Physics::Raycast(o, forward, 100.0f, 1 << 8));
}

TEST_F(PhysicsQueryTest, ChildCollidersBelongToTheBodyAbove) {
    GameObject* cat = Object("Cat", {0, 0, 0});
    Rigidbody* rb = AddBody(cat);
    GameObject* model = Object("Model", {0, 0, 4}, Quaternion::identity, cat->transform());
    BoxCollider* box = AddBox(model, {2, 2, 2});
    GameObject* stone = Box("Stone", {5, 0, 0}, {1, 1, 1});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, box);
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_EQ(hit.transform, cat->transform()) << "hits report the body's transform";
    EXPECT_EQ(box->attachedRigidbody(), rb);
    EXPECT_EQ(stone->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);

    // Moving a collider under a body makes it part of that body; taking the body away makes it static.
    stone->transform()->SetParent(cat->transform());
    EXPECT_EQ(stone->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
    Object::DestroyImmediate(rb);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.transform, model->transform());
}

TEST_F(PhysicsQueryTest, BoundsAndClosestPointFollowTheShape) {
    BoxCollider* box = AddBox(Object("B", {1, 2, 3}), {2, 4, 6});
    EXPECT_TRUE(box->bounds().min() == Vector3(0, 0, 0));
    EXPECT_TRUE(box->bounds().max() == Vector3(2, 4, 6));
    EXPECT_TRUE(box->ClosestPoint({10, 2, 3}) == Vector3(2, 2, 3));
    box->SetEnabled(false);
    EXPECT_TRUE(box->bounds().size() == Vector3::zero);
}

// The reference workload of the benchmarks: its expected figures were computed independently.
TEST_F(PhysicsQueryTest, ReferenceWorkloadGivesTheExpectedAnswers) {
    std::ifstream file(std::string(CATGETAWAY_SOURCE_DIR) + "/bench/data/query-workload.json");
    ASSERT_TRUE(file.good());
    const nlohmann::json workload = nlohmann::json::parse(file);
    auto vec = [](const nlohmann::json& v) {
        return Vector3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
    };
    for (const auto& box : workload["boxes"]) {
        GameObject* go = Object("Box", vec(box["center"]));
        AddBox(go, vec(box["halfExtents"]) * 2.0f);
    }
    const int perOrigin = workload["rays"]["perOrigin"].get<int>();
    const float length = workload["rays"]["length"].get<float>();
    int hits = 0;
    double sum = 0;
    std::map<std::string, size_t> spheres;
    int k = 0;
    for (const auto& originJson : workload["origins"]) {
        const Vector3 origin = vec(originJson);
        for (int r = 0; r < perOrigin; ++r) {
            const float angle = static_cast<float>(36 * k - 45 + r) * Mathf::Deg2Rad;
            RaycastHit hit;
            if (Physics::Raycast(origin, {std::cos(angle), 0, std::sin(angle)}, hit, length)) {
                ++hits;
                sum += hit.distance;
            }
        }
        for (const auto& [radius, count] : workload["expected"]["sphereResults"].items())
            spheres[radius] += Physics::OverlapSphere(origin, std::stof(radius)).size();
        ++k;
    }
    const auto& expected = workload["expected"];
    EXPECT_EQ(hits, expected["rayHits"].get<int>());
    EXPECT_NEAR(sum, expected["sumHitDistance"].get<double>(), 1e-3);
    for (const auto& [radius, count] : expected["sphereResults"].items())
        EXPECT_EQ(spheres[radius], count.get<size_t>()) << "radius " << radius;
}

}  // namespace
}  // namespace physicstest
