// Ray and sphere queries: exact hits on every shape kind, masks, distances, triggers, and the
// world's changes (moves, layers, disabling, destruction) seen by the very next query.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "PhysicsFixture.h"

namespace physicstest {
namespace {

// Tolerance for distances and hit points; normals are compared with a looser 1e-4.
constexpr float kExact = 1e-5f;

class PhysicsQueryTest : public PhysicsFixture {};

// One scene and one ray. `distance` counts world units along the normalized direction, whatever
// the length of `direction`, and `normal` is the expected unit normal at the hit.
struct RayCase {
    const char* name;
    std::function<void(PhysicsQueryTest&)> build;
    Vector3 origin, direction;
    float distance;
    Vector3 normal;
};

// Each case gets an emptied scene, builds its one shape and casts a single ray, so the expected
// numbers can be worked out by hand from the shape's size and pose.
TEST_F(PhysicsQueryTest, RayHitsEveryShapeExactly) {
    const float s = std::sqrt(0.5f);
    const RayCase cases[] = {
        {"box face",
         [](PhysicsQueryTest& t) {
             // Centre 5 minus half the size, 1, puts the near face at 4.
             t.Box("B", {0, 0, 5}, {2, 2, 2});
         },
         {0, 0, 0},
         {0, 0, 1},
         4.0f,
         {0, 0, -1}},
        {"box from below, unnormalized direction",
         [](PhysicsQueryTest& t) {
             // The bottom face is at 3 - 0.5 = 2.5. The direction has length 7, so an
             // implementation that forgot to normalize would report another distance.
             t.Box("B", {1, 3, 0}, {1, 1, 1});
         },
         {1, 0, 0},
         {0, 7, 0},
         2.5f,
         {0, -1, 0}},
        // A box turned 45° about Y: the ray meets the face whose normal is the box's local +X.
        {"rotated box",
         [](PhysicsQueryTest& t) {
             // Seen from above, the nearest edge is at z = 5 - sqrt(2) on x = 0. The face runs
             // back at 45° from there, so at x = 0.5 the ray meets it 0.5 later.
             t.Box("B", {0, 0, 5}, {2, 2, 2}, Quaternion::Euler(0, 45, 0));
         },
         {0.5f, 0, 0},
         {0, 0, 1},
         5.5f - std::sqrt(2.0f),
         {s, 0, -s}},
        {"scaled box",
         [](PhysicsQueryTest& t) {
             // Size 1 scaled by 3 along Z gives a half depth of 1.5, hence 5 - 1.5 = 3.5.
             t.Box("B", {0, 0, 5}, {1, 1, 1})->transform()->SetLocalScale({1, 1, 3});
         },
         {0, 0, 0},
         {0, 0, 1},
         3.5f,
         {0, 0, -1}},
        {"sphere off axis",
         [](PhysicsQueryTest& t) {
             // Passing 0.5 above the centre of a unit sphere, the ray meets it sqrt(1 - 0.25)
             // before the centre plane. The offset from centre to hit already has length 1, so it
             // serves as the normal.
             t.AddSphere(t.Object("S", {0, 0, 5}), 1.0f);
         },
         {0, 0.5f, 0},
         {0, 0, 1},
         5.0f - std::sqrt(0.75f),
         Vector3(0, 0.5f, -std::sqrt(0.75f))},
        {"sphere radius scaled by the largest axis",
         [](PhysicsQueryTest& t) {
             // The radius becomes 0.5 * 3 = 1.5 although the largest scale is on Y and the ray
             // runs along Z; using the Z scale of 2 would give 4 instead of 3.5.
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
             // The collider's centre is 2 beyond the object, at z = 7, so the near surface is at
             // 6.
             t.AddSphere(t.Object("S", {0, 0, 5}), 1.0f, {0, 0, 2});
         },
         {0, 0, 0},
         {0, 0, 1},
         6.0f,
         {0, 0, -1}},
        {"capsule side",
         [](PhysicsQueryTest& t) {
             // The straight part reaches 1.5 - 0.5 = 1 above and below the centre, so y = 0.5
             // meets the side, at 5 - 0.5.
             t.AddCapsule(t.Object("C", {0, 0, 5}), 0.5f, 3.0f);
         },
         {0, 0.5f, 0},
         {0, 0, 1},
         4.5f,
         {0, 0, -1}},
        {"capsule cap",
         [](PhysicsQueryTest& t) {
             // The upper cap is centred at y = 1, so y = 1.2 passes 0.2 above it: the half chord
             // is sqrt(0.5² - 0.2²), and dividing the offset by the radius gives a unit normal.
             t.AddCapsule(t.Object("C", {0, 0, 5}), 0.5f, 3.0f);
         },
         {0, 1.2f, 0},
         {0, 0, 1},
         5.0f - std::sqrt(0.25f - 0.04f),
         Vector3(0, 0.2f, -std::sqrt(0.25f - 0.04f)) / 0.5f},
        {"capsule end on, along X",
         [](PhysicsQueryTest& t) {
             // The ends lie at x = -1.5 and 1.5, so a ray from -5 travels 3.5.
             t.AddCapsule(t.Object("C", {0, 0, 0}), 0.5f, 3.0f, 0);
         },
         {-5, 0, 0},
         {1, 0, 0},
         3.5f,
         {-1, 0, 0}},
        {"capsule tilted",
         [](PhysicsQueryTest& t) {
             // A quarter turn about X lays the capsule's Y axis along the ray, whose first contact
             // is the end at 5 - 1.5.
             t.AddCapsule(t.Object("C", {0, 0, 5}, Quaternion::Euler(90, 0, 0)), 0.5f, 3.0f);
         },
         {0, 0, 0},
         {0, 0, 1},
         3.5f,
         {0, 0, -1}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the previous case left, or its shape could be the nearer hit. Only roots
        // are destroyed here, since children go with their parent.
        for (GameObject* go : GameObject::AllObjects(true))
            if (!go->transform()->parent()) Object::DestroyImmediate(go);
        c.build(*this);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit, 100.0f));
        EXPECT_NEAR(hit.distance, c.distance, kExact);
        // Rebuilt from the expected distance, so the point and the distance must agree with each
        // other as well as with the case.
        const Vector3 expectedPoint = c.origin + c.direction.normalized() * c.distance;
        EXPECT_NEAR(hit.point.x, expectedPoint.x, kExact);
        EXPECT_NEAR(hit.point.y, expectedPoint.y, kExact);
        EXPECT_NEAR(hit.point.z, expectedPoint.z, kExact);
        EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-4f);
        EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-4f);
        EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-4f);
        // With no body above the collider, the hit names the collider's own transform and a null
        // body.
        EXPECT_EQ(hit.transform, hit.collider->transform());
        EXPECT_EQ(hit.rigidbody, nullptr);
    }
}

// The two distances are compared for exact equality: stepping a scene with a resting box may not
// disturb even the last bit of an answer. The box is turned about two axes so that the result
// depends on its full rotation.
TEST_F(PhysicsQueryTest, RayAnswersDoNotChangeAfterSteps) {
    Box("B", {0.3f, 0, 5}, {2, 2, 2}, Quaternion::Euler(10, 30, 0));
    RaycastHit before, after;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, before));
    Steps(3);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, after));
    EXPECT_EQ(before.distance, after.distance);
}

TEST_F(PhysicsQueryTest, RayKeepsTheNearestHitWithinMaskAndDistance) {
    // The near faces are at 2.5 and 5.5 on the same line, so which one is reported depends on the
    // mask and the maximum distance alone.
    GameObject* near = Box("Near", {0, 0, 3}, {1, 1, 1});
    GameObject* far = Box("Far", {0, 0, 6}, {1, 1, 1});
    near->SetLayer(8);
    far->SetLayer(9);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "Near");
    // The mask holds only the far box's layer; the nearer box must be skipped and must not block
    // the ray.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, 1 << 9));
    EXPECT_EQ(hit.collider->name(), "Far");
    EXPECT_NEAR(hit.distance, 5.5f, kExact);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, 1 << 10));
    // The maximum distance is inclusive and measured along the normalized direction.
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 10}, 2.5f, 1 << 8));
    // The near face is at 2.5, so 2.49 falls just short. If the limit were scaled by the
    // direction's length of 10, this ray would hit.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 10}, 2.49f, 1 << 8));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100.0f)) << "a zero direction hits nothing";
    // The layer "Ignore Raycast" is left out by default.
    near->SetLayer(2);
    // No mask is given, so the default one applies and the ray passes through the near box.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "Far");

    // Asking for all layers brings the near box back despite its layer, and the results come
    // nearest first.
    std::vector<RaycastHit> all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, Physics::AllLayers);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider->name(), "Near");
    EXPECT_EQ(all[1].collider->name(), "Far");
}

// The origin is inside both the box and the sphere, whose radius of 3 ends before the box ahead
// begins at 4.5. Leaving a shape is no hit: otherwise the ray would report the surrounding box at
// 1.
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
    // The query's own choice wins while the global setting still lets triggers be hit.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->name(), "Wall");
    // From here a query that states no preference skips triggers, and the same setting governs
    // overlaps as well as rays.
    Physics::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "Wall");
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 3}, 0.1f).size(), 0u);
    // The explicit request to collide overrides the setting in the other direction too.
    EXPECT_EQ(
        Physics::OverlapSphere({0, 0, 3}, 0.1f, Physics::AllLayers, QueryTriggerInteraction::Collide).size(),
        1u);
}

// Tests both sides of the boundary of a unit sphere: a shape that just touches it counts, and one
// 0.001 further out does not.
TEST_F(PhysicsQueryTest, OverlapSphereCountsTouchingAndNotMissing) {
    // Each shape's nearest surface lies 1 + gap from the query centre (the origin).
    struct Case {
        const char* name;
        std::function<GameObject*(PhysicsQueryTest&, float gap)> build;
        // The rotated box needs a tiny overlap instead, because rounding in the square root and
        // the rotation could leave its edge just outside.
        float touching;  // the gap that still touches (0 where the arithmetic is exact)
    };
    const Case cases[] = {
        {"box",
         [](PhysicsQueryTest& t, float gap) {
             // Half the size is 0.5, so the near face is at exactly 1 + gap.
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
             // Centre 1.5 + gap minus the radius 0.5 leaves 1 + gap.
             GameObject* go = t.Object("X", {1.5f + gap, 0, 0});
             t.AddSphere(go, 0.5f);
             return go;
         },
         0},
        {"capsule side",
         [](PhysicsQueryTest& t, float gap) {
             GameObject* go = t.Object("X", {1.5f + gap, 0, 0});
             // The straight part spans 1.5 either way along Y, so the query centre faces the side,
             // 0.5 from the axis.
             t.AddCapsule(go, 0.5f, 4.0f);
             return go;
         },
         0},
        {"capsule end",
         [](PhysicsQueryTest& t, float gap) {
             // Height 4 reaches 2 down from the centre, so the lower end is at 3 + gap - 2.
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
            // An exact float comparison works here because `gap` is a copy of the very value it is
            // compared with.
            const bool touching = gap == c.touching;
            EXPECT_EQ(Physics::OverlapSphere(Vector3::zero, 1.0f).size(), touching ? 1u : 0u)
                << "gap " << gap;
            // The yes-or-no query must agree with the list at the same boundary.
            EXPECT_EQ(Physics::CheckSphere(Vector3::zero, 1.0f), touching);
            // Destroyed at once, so the next gap is tested with a single collider in the world.
            Object::DestroyImmediate(go);
        }
    }
}

TEST_F(PhysicsQueryTest, OverlapSphereReturnsExactlyTheCollidersInRangeOnTheMask) {
    // A, B and C each have their near face 1.5 from the origin, inside the radius of 3; Far begins
    // at 8.5.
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
    // The vectors are compared in order, so the test also requires that colliders come back in the
    // order they were created, whatever their later layer changes.
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3::zero, 3.0f)), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3::zero, 3.0f, (1 << 8) | (1 << 9))),
              (std::vector<std::string>{"B", "C"}));
    // A was never given a layer and so answers to layer 0.
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3::zero, 3.0f, LayerMask(1 << 0))),
              (std::vector<std::string>{"A"}));
}

// The buffer variants answer as the allocating ones do, cut to the caller's buffer.
TEST_F(PhysicsQueryTest, NonAllocatingQueriesFillTheCallersBuffer) {
    // Created far to near, so that world order and distance order differ.
    for (int i = 4; i >= 1; --i)
        Box("B" + std::to_string(i), {0, 0, 3.0f * static_cast<float>(i)}, {1, 1, 1})
            ->SetLayer(i % 2 ? 8 : 9);
    // Takes iterators so that only the filled part of a buffer is read; the entries behind it may
    // be null colliders, whose names cannot be asked for.
    auto names = [](auto first, auto last) {
        std::vector<std::string> out;
        for (auto it = first; it != last; ++it) {
            // Hits reach the collider through a member and overlaps are collider pointers. The
            // branch must be `if constexpr`, since neither expression compiles for the other type.
            if constexpr (std::is_same_v<std::decay_t<decltype(*it)>, RaycastHit>) {
                out.push_back(it->collider->name());
            } else {
                out.push_back((*it)->name());
            }
        }
        return out;
    };
    struct Case {
        size_t capacity;
        int layerMask;
        std::vector<std::string> rays;     // nearest first
        std::vector<std::string> spheres;  // in the order they entered the world
    };
    // Layer 9 holds B4 and B2. With room for one, the ray keeps B2 because it is nearest, while
    // the sphere keeps B4 because it was created first. A full buffer must therefore not simply
    // hold the first hits found by a ray.
    const Case cases[] = {
        {8, Physics::AllLayers, {"B1", "B2", "B3", "B4"}, {"B4", "B3", "B2", "B1"}},
        {2, Physics::AllLayers, {"B1", "B2"}, {"B4", "B3"}},
        {1, 1 << 9, {"B2"}, {"B4"}},
        {0, Physics::AllLayers, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "capacity " << c.capacity << ", mask " << c.layerMask);
        // The vector's size is the capacity offered to the query, including a capacity of zero.
        std::vector<RaycastHit> hits(c.capacity);
        const int hitCount = Physics::RaycastNonAlloc({0, 0, 0}, {0, 0, 1}, hits, 100.0f, c.layerMask);
        EXPECT_EQ(names(hits.begin(), hits.begin() + hitCount), c.rays);
        // The unlimited query is the reference: the truncated hits must be its first entries, with
        // identical distances.
        const std::vector<RaycastHit> all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, c.layerMask);
        for (int i = 0; i < hitCount; ++i)
            EXPECT_EQ(hits[i].distance, all[i].distance);

        std::vector<Collider*> found(c.capacity);
        // A radius of 20 around z = 6 covers all four boxes, so only the mask and the capacity
        // limit the result.
        const int foundCount = Physics::OverlapSphereNonAlloc({0, 0, 6}, 20.0f, found, c.layerMask);
        EXPECT_EQ(names(found.begin(), found.begin() + foundCount), c.spheres);
    }
    // Room is available in both buffers, so a count of zero can come only from the unusable
    // direction or radius.
    std::vector<RaycastHit> hits(4);
    EXPECT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, {0, 0, 0}, hits), 0) << "a zero direction";
    std::vector<Collider*> found(4);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 6}, -1.0f, found), 0) << "a negative radius";
}

// No step runs until the very end: each change has to reach the following query by itself. The
// wall is put back after each reversible change, so a later miss cannot be left over from an
// earlier one.
TEST_F(PhysicsQueryTest, WorldChangesShowInTheNextQuery) {
    GameObject* wall = Box("Wall", {0, 0, 5}, {1, 1, 1});
    wall->SetLayer(8);
    const Vector3 o(0, 0, 0), forward(0, 0, 1);
    ASSERT_TRUE(Physics::Raycast(o, forward, 100.0f, 1 << 8));

    wall->transform()->SetPosition({0, 0, 7});  // no physics step in between
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(o, forward, hit, 100.0f, 1 << 8));
    EXPECT_NEAR(hit.distance, 6.5f, kExact);

    // The box stays centred at z = 7, so a size of 3 brings the near face to 7 - 1.5.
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
    // The query centre lies inside the box, which proves that reactivation restored the collider
    // for overlaps as well.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 7}, 0.5f).size(), 1u);

    // Uses the deferred destroy on purpose: queries must stop seeing the object before the step
    // that follows, and still not see it afterwards.
    Object::Destroy(wall);
    EXPECT_FALSE(Physics::Raycast(o, forward, 100.0f, 1 << 8)) << "a destroyed object leaves at once";
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 7}, 0.5f).size(), 0u);
    Steps(1);
    EXPECT_FALSE(Physics::Raycast(o, forward, 100.0f, 1 << 8));
}

// Rays from one origin (a vision cone) reuse what they gathered around it; whatever changes between
// two of them must still show in the second.
TEST_F(PhysicsQueryTest, RaysFromOneOriginSeeEveryChangeBetweenThem) {
    GameObject* wall = Box("Wall", {0, 0, 5}, {4, 2, 1});
    GameObject* post = Box("Post", {0, 0, 3}, {1, 2, 1});
    wall->SetLayer(8);
    post->SetLayer(9);
    const Vector3 eye(0, 0, 0);
    // Returns the name of the nearest collider straight ahead, or "nothing". The side rays'
    // results are thrown away; they are there so that the last ray follows others with the same
    // origin, length, mask and trigger choice, which is when stale gathered colliders would show.
    auto ahead = [&](QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        RaycastHit hit;
        // A few rays across the wall first, as a cone casts them; then the one straight ahead.
        for (float x : {-0.5f, -0.25f, 0.25f})
            Physics::Raycast(eye, {x, 0, 1}, 6.0f, 1 << 8, triggers);
        return Physics::Raycast(eye, {0, 0, 1}, hit, 6.0f, 1 << 8, triggers) ? hit.collider->name()
                                                                             : std::string("nothing");
    };
    EXPECT_EQ(ahead(), "Wall") << "the post is on another layer";
    post->SetLayer(8);
    EXPECT_EQ(ahead(), "Post") << "the post came onto the layer";
    post->SetLayer(9);
    EXPECT_EQ(ahead(), "Wall") << "and left it";
    post->SetLayer(8);
    post->GetComponent<BoxCollider>()->SetIsTrigger(true);
    // Only this call asks to ignore triggers; the next one uses the global setting, so what was
    // gathered for one choice may not answer the other.
    EXPECT_EQ(ahead(QueryTriggerInteraction::Ignore), "Wall") << "a trigger now";
    EXPECT_EQ(ahead(), "Post") << "triggers are hit unless the query says otherwise";
    Physics::SetQueriesHitTriggers(false);
    EXPECT_EQ(ahead(), "Wall") << "nor when the settings say otherwise";
    post->GetComponent<BoxCollider>()->SetIsTrigger(false);
    EXPECT_EQ(ahead(), "Post") << "solid again";
    Physics::SetQueriesHitTriggers(true);
    // At z = 10 the post is behind the wall and also beyond the ray length of 6.
    post->transform()->SetPosition({0, 0, 10});
    EXPECT_EQ(ahead(), "Wall") << "moved out of the way";
    // The near face is now at 1.5, so the post must be found again although the preceding rays had
    // no reason to consider it.
    post->transform()->SetPosition({0, 0, 2});
    EXPECT_EQ(ahead(), "Post") << "moved back in front";
    Object::Destroy(post);
    EXPECT_EQ(ahead(), "Wall") << "destroyed between two rays";
    wall->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(ahead(), "nothing") << "disabled between two rays";
}

// Queries bring up to date only the colliders whose transforms moved: a move of any ancestor, in
// any pattern, must still reach them.
TEST_F(PhysicsQueryTest, CollidersFollowEveryMoveOfTheirAncestors) {
    // The cart has no collider of its own: its moves matter only through the crate below it and
    // the lid below the crate. All poses are given in world space, which puts the lid 2 above the
    // crate, where a separate ray can reach it.
    GameObject* cart = Object("Cart", {0, 0, 10});
    GameObject* crate = Object("Crate", {0, 0, 10}, Quaternion::identity, cart->transform());
    AddBox(crate, {1, 1, 1});
    GameObject* lid = Object("Lid", {0, 2, 10}, Quaternion::identity, crate->transform());
    AddBox(lid, {1, 1, 1});
    // A miss is -1, which no real hit distance can equal.
    auto distance = [](const Vector3& origin) {
        RaycastHit hit;
        return Physics::Raycast(origin, {0, 0, 1}, hit, 100.0f) ? hit.distance : -1.0f;
    };
    // Querying first matters: the colliders are up to date before the first move, so every later
    // answer depends on that move being noticed.
    ASSERT_NEAR(distance({0, 0, 0}), 9.5f, kExact);

    cart->transform()->SetPosition({0, 0, 20});
    EXPECT_NEAR(distance({0, 0, 0}), 19.5f, kExact) << "the parent moved";
    EXPECT_NEAR(distance({0, 2, 0}), 19.5f, kExact) << "the grandchild too";

    cart->transform()->SetPosition({0, 0, 30});
    cart->transform()->SetPosition({0, 0, 25});  // twice before any query
    EXPECT_NEAR(distance({0, 2, 0}), 24.5f, kExact);

    cart->transform()->SetPosition({0, 0, 15});
    (void)lid->transform()->position();  // someone reads the child's pose before the query
    // The read above happens between two moves, so the second must be noticed even after the
    // child's pose was already worked out for the first.
    cart->transform()->SetPosition({0, 0, 12});
    EXPECT_NEAR(distance({0, 2, 0}), 11.5f, kExact);
    EXPECT_NEAR(distance({0, 0, 0}), 11.5f, kExact);

    GameObject* truck = Object("Truck", {5, 0, 40});
    // Passing false keeps the crate's local pose, which was zero under the cart, so it sits
    // exactly at the truck and follows it to z = 30.
    crate->transform()->SetParent(truck->transform(), false);
    truck->transform()->SetPosition({0, 0, 30});
    EXPECT_NEAR(distance({0, 0, 0}), 29.5f, kExact) << "moved over to another parent";

    // A collider that leaves the world after its transform moved is not found afterwards.
    truck->transform()->SetPosition({0, 0, 8});
    // The lid is switched off while the truck's move has not yet been seen by any query; the crate
    // has to be updated all the same.
    lid->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FLOAT_EQ(distance({0, 2, 0}), -1.0f);
    EXPECT_NEAR(distance({0, 0, 0}), 7.5f, kExact);
    truck->transform()->SetPosition({0, 0, 6});
    // The same with destruction: the crate takes the lid with it while both have an unseen move.
    Object::Destroy(crate);
    EXPECT_FLOAT_EQ(distance({0, 0, 0}), -1.0f);
    Steps(1);
    // The former parent moves again once the step has passed, and this must not bring back or
    // touch the destroyed children.
    truck->transform()->SetPosition({0, 0, 7});
    EXPECT_FLOAT_EQ(distance({0, 0, 0}), -1.0f);
}

TEST_F(PhysicsQueryTest, ChildCollidersBelongToTheBodyAbove) {
    GameObject* cat = Object("Cat", {0, 0, 0});
    Rigidbody* rb = AddBody(cat);
    GameObject* model = Object("Model", {0, 0, 4}, Quaternion::identity, cat->transform());
    BoxCollider* box = AddBox(model, {2, 2, 2});
    // A static box with no body above it, for contrast with the model under the cat.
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
    // Removes the body component only; the cat and its child colliders stay in the world.
    Object::DestroyImmediate(rb);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // Without a body the hit falls back to the collider's own object, not to the root.
    EXPECT_EQ(hit.transform, model->transform());
}

TEST_F(PhysicsQueryTest, BoundsAndClosestPointFollowTheShape) {
    // Half extents 1, 2 and 3 around (1, 2, 3) make the box span from the origin to (2, 4, 6).
    BoxCollider* box = AddBox(Object("B", {1, 2, 3}), {2, 4, 6});
    EXPECT_TRUE(box->bounds().min() == Vector3(0, 0, 0));
    EXPECT_TRUE(box->bounds().max() == Vector3(2, 4, 6));
    // Only X lies outside the box, so it is clamped from 10 to 2 and the other two are kept.
    EXPECT_TRUE(box->ClosestPoint({10, 2, 3}) == Vector3(2, 2, 3));
    box->SetEnabled(false);
    // A disabled collider reports bounds of zero size.
    EXPECT_TRUE(box->bounds().size() == Vector3::zero);
}

// The reference workload of the benchmarks: its expected figures were computed independently.
// They must come out whatever the order the boxes were created in, whether the rays come in fans
// from one origin (as the vision cones cast them) or each from another, after the boxes moved
// away and back (the tree holds them as moving colliders then), and once they rested again.
class ReferenceWorkloadTest : public PhysicsQueryTest {
public:
    // Totals over a whole run. `spheres` is keyed by the radius exactly as written in the
    // workload, so it can be matched with the expected entries without comparing floats.
    struct Answers {
        int hits = 0;
        double distanceSum = 0;
        std::map<std::string, size_t> spheres;
    };
    struct Ray {
        Vector3 origin, direction;
    };

    nlohmann::json workload;
    std::vector<GameObject*> boxes;
    // Grouped by origin, with the same number of consecutive rays for each; `Cast` computes its
    // indices from that layout.
    std::vector<Ray> rays;
    float length = 0;

    // Loads data only and creates no scene objects. Parsing throws if the file is absent or
    // malformed, so a test cannot pass on an empty workload.
    ReferenceWorkloadTest() {
        std::ifstream file(std::string(CATGETAWAY_SOURCE_DIR) + "/bench/data/query-workload.json");
        workload = nlohmann::json::parse(file);
        const int perOrigin = workload["rays"]["perOrigin"].get<int>();
        length = workload["rays"]["length"].get<float>();
        int k = 0;
        for (const auto& origin : workload["origins"]) {
            for (int r = 0; r < perOrigin; ++r) {
                // Each origin's fan has rays one degree apart, starts 45° before its heading, and
                // is turned 36° from the previous one: origin 1 starts at 36 - 45 = -9°. The
                // directions stay in the XZ plane.
                const float angle = static_cast<float>(36 * k - 45 + r) * Mathf::Deg2Rad;
                rays.push_back({Vec(origin), {std::cos(angle), 0, std::sin(angle)}});
            }
            ++k;
        }
    }
    static Vector3 Vec(const nlohmann::json& v) {
        return Vector3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
    }
    void CreateBoxes(bool shuffled) {
        std::vector<nlohmann::json> order(workload["boxes"].begin(), workload["boxes"].end());
        // The fixed seed repeats the same shuffle on every run, so a failure can be reproduced.
        if (shuffled) std::shuffle(order.begin(), order.end(), std::mt19937(99));
        // The workload stores half extents while `Box` takes full sizes, hence the doubling.
        for (const auto& box : order)
            boxes.push_back(Box("Box", Vec(box["center"]), Vec(box["halfExtents"]) * 2.0f));
    }
    // Casts every ray exactly once in either order, then counts the sphere overlaps, so both
    // orders must give the same totals.
    Answers Cast(bool interleaved) {
        Answers a;
        // With 3 origins of 4 rays, interleaved step 4 gives (4 % 3) * 4 + 4 / 3 = 5, which is ray
        // 1 of origin 1.
        const size_t perOrigin = rays.size() / workload["origins"].size();
        for (size_t i = 0; i < rays.size(); ++i) {
            // Interleaved: ray i of every origin, then ray i + 1 of every origin...
            const size_t index =
                interleaved ? (i % workload["origins"].size()) * perOrigin + i / workload["origins"].size()
                            : i;
            RaycastHit hit;
            if (Physics::Raycast(rays[index].origin, rays[index].direction, hit, length)) {
                ++a.hits;
                a.distanceSum += hit.distance;
            }
        }
        for (const auto& origin : workload["origins"])
            for (const auto& [radius, count] : workload["expected"]["sphereResults"].items())
                a.spheres[radius] += Physics::OverlapSphere(Vec(origin), std::stof(radius)).size();
        return a;
    }
    // Counts must match exactly; only the summed distance gets a tolerance, for rounding.
    void Expect(const Answers& a) {
        const auto& expected = workload["expected"];
        EXPECT_EQ(a.hits, expected["rayHits"].get<int>());
        EXPECT_NEAR(a.distanceSum, expected["sumHitDistance"].get<double>(), 1e-3);
        for (const auto& [radius, count] : expected["sphereResults"].items())
            EXPECT_EQ(a.spheres.at(radius), count.get<size_t>()) << "radius " << radius;
    }
    // Syncing between the two moves makes the world see each box at its far position; otherwise
    // the pair could cancel out unnoticed. The way back is left for a later sync or query to pick
    // up, and restoring the saved position avoids rounding drift.
    void MoveAwayAndBack() {
        for (GameObject* box : boxes) {
            const Vector3 home = box->transform()->position();
            box->transform()->SetPosition(home + Vector3(0, 50, 0));
            Physics::SyncTransforms();
            box->transform()->SetPosition(home);
        }
    }
};

TEST_F(ReferenceWorkloadTest, GivesTheExpectedAnswers) {
    CreateBoxes(false);
    Expect(Cast(false));
}

// Both ray orders run on the same scene, so the second pass also shows that the first left nothing
// behind that alters answers.
TEST_F(ReferenceWorkloadTest, GivesThemWithShuffledBoxesAndRaysFromChangingOrigins) {
    CreateBoxes(true);
    Expect(Cast(true));
    Expect(Cast(false));
}

// Checks the same boxes before any move, right after moving and after a long rest, with both ray
// orders each time they have moved.
TEST_F(ReferenceWorkloadTest, GivesThemAfterMoves) {
    CreateBoxes(true);
    Expect(Cast(false));
    MoveAwayAndBack();
    Expect(Cast(false));
    Expect(Cast(true));
    MoveAwayAndBack();
    Steps(300);  // at rest for six seconds: back with the resting colliders
    Expect(Cast(true));
    Expect(Cast(false));
}

TEST_F(ReferenceWorkloadTest, GivesThemWhileSomethingMovesBetweenQueries) {
    CreateBoxes(false);
    // A small box flying above the boxes, moved before every query, and a decoration with no
    // collider moving with it: neither may change an answer.
    GameObject* bullet = Box("Bullet", {0, 3, 0}, {0.2f, 0.2f, 0.2f});
    GameObject* decoration = Object("Decoration", {0, 0, 0});
    // Collected here instead of through `Cast`, because the moves have to fall between the single
    // queries.
    Answers a;
    for (size_t i = 0; i < rays.size(); ++i) {
        // Advances 0.05 per ray along X from -20 and starts over after 800 rays.
        bullet->transform()->SetPosition(Vector3(-20 + 0.05f * static_cast<float>(i % 800), 3, -8));
        decoration->transform()->SetPosition(Vector3(static_cast<float>(i), 0, 0));
        RaycastHit hit;
        if (Physics::Raycast(rays[i].origin, rays[i].direction, hit, length)) {
            ++a.hits;
            a.distanceSum += hit.distance;
        }
    }
    for (const auto& origin : workload["origins"])
        for (const auto& [radius, count] : workload["expected"]["sphereResults"].items()) {
            // Moved before every overlap, so each one must see the bullet at its new place and no
            // longer at the last.
            bullet->transform()->SetPosition(Vec(origin) + Vector3(0, 2, 0));
            a.spheres[radius] += Physics::OverlapSphere(Vec(origin), std::stof(radius)).size();
        }
    // The bullet stands 2 above each sphere's centre: inside both radii, once per sphere.
    const auto& expected = workload["expected"];
    // The ray totals have to equal the reference without the bullet, whereas the sphere counts
    // below each grow by one per origin.
    EXPECT_EQ(a.hits, expected["rayHits"].get<int>());
    EXPECT_NEAR(a.distanceSum, expected["sumHitDistance"].get<double>(), 1e-3);
    for (const auto& [radius, count] : expected["sphereResults"].items())
        EXPECT_EQ(a.spheres.at(radius), count.get<size_t>() + workload["origins"].size())
            << "radius " << radius;
}

}  // namespace
}  // namespace physicstest
