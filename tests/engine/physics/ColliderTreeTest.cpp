// The query tree against brute force: whatever the order the boxes came in, however they moved,
// were removed or came to rest, and whether rays walk the hierarchies or a fan of boxes around
// their origin, the walks find every box they should and nothing far from the query.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "engine/physics/ColliderTree.h"

namespace {

using namespace engine;

struct Box {
    Vector3 min, max;
};

// The parameter t in [0, reach] where the ray first meets `box` grown by `grow`, or -1.
float Entry(const Box& box, const Vector3& origin, const Vector3& direction, float reach, float grow) {
    float tNear = 0, tFar = reach;
    for (int i = 0; i < 3; ++i) {
        const float lo = box.min[i] - grow, hi = box.max[i] + grow;
        if (direction[i] == 0) {
            if (origin[i] < lo || origin[i] > hi) return -1;
            continue;
        }
        float t1 = (lo - origin[i]) / direction[i], t2 = (hi - origin[i]) / direction[i];
        if (t1 > t2) std::swap(t1, t2);
        tNear = std::max(tNear, t1);
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return -1;
    }
    return tNear;
}

bool Meets(const Box& a, const Box& b, float grow) {
    for (int i = 0; i < 3; ++i)
        if (a.min[i] - grow > b.max[i] || a.max[i] + grow < b.min[i]) return false;
    return true;
}

// A tree over boxes standing for colliders, with the same boxes kept here for the brute-force
// answers. The tree never looks inside an entry, so the entries are the addresses of plain ints.
class ColliderTreeTest : public ::testing::Test {
public:                                    // tables of cases build their trees through a fixture reference
    static constexpr float kGrow = 1e-3f;  // well above the tree's own padding

    std::unique_ptr<ColliderTree> tree = std::make_unique<ColliderTree>();
    std::vector<int> entries = std::vector<int>(2000);
    std::vector<Box> boxes = std::vector<Box>(2000);
    std::vector<ColliderTree::Id> ids = std::vector<ColliderTree::Id>(2000);
    std::set<int> live;
    std::mt19937 rng{12345};

    Box RandomBox(float spread = 60) {
        std::uniform_real_distribution<float> at(-spread, spread), size(0.1f, 3.0f);
        const Vector3 c(at(rng), at(rng) * 0.1f, at(rng));
        const Vector3 h(size(rng), size(rng), size(rng));
        return {c - h, c + h};
    }
    void Add(int i, const Box& box, bool moving = false) {
        boxes[i] = box;
        ids[i] = tree->Add(EntryOf(i), box.min, box.max, moving);
        live.insert(i);
    }
    void Move(int i, const Box& box) {
        boxes[i] = box;
        tree->Update(ids[i], box.min, box.max);
    }
    void Remove(int i) {
        tree->Remove(ids[i]);
        live.erase(i);
    }
    static bool keepAll(const ColliderEntry*) { return true; }
    ColliderEntry* EntryOf(int i) { return reinterpret_cast<ColliderEntry*>(&entries[i]); }
    int IndexOf(ColliderEntry* e) const {
        return static_cast<int>(reinterpret_cast<int*>(e) - entries.data());
    }

    // Every ray finds at least the boxes it meets and nothing it passes far from; and when the
    // visitor shortens the reach to each box's entry (as nearest-hit queries do), the nearest box
    // still comes out. `sameOrigin` casts the rays in fans of 20 from one point (vision cones).
    void CheckRays(int count, bool sameOrigin) {
        std::uniform_real_distribution<float> at(-70, 70), dir(-1, 1), length(1, 40);
        Vector3 origin;
        float reach = 0;
        for (int r = 0; r < count; ++r) {
            if (!sameOrigin || r % 20 == 0) {
                origin = Vector3(at(rng), at(rng) * 0.1f, at(rng));
                reach = length(rng);
            }
            Vector3 direction(dir(rng), dir(rng) * 0.2f, dir(rng));
            if (r % 7 == 0) direction.y = 0;  // flat, as the cones cast them
            if (direction.sqrMagnitude() < 1e-4f) direction = Vector3(1, 0, 0);
            direction = direction.normalized();
            const ShapeRay ray(origin, direction);

            std::set<int> found;
            tree->VisitRay(ray, reach, FanFilter{}, keepAll,
                           [&](ColliderEntry* e, float&) { found.insert(IndexOf(e)); });
            float nearestFound = reach + 1;
            tree->VisitRay(ray, reach, FanFilter{}, keepAll, [&](ColliderEntry* e, float& shortened) {
                const float t = Entry(boxes[IndexOf(e)], origin, direction, reach, kGrow);
                if (t >= 0 && t < shortened) shortened = t;
                if (t >= 0) nearestFound = std::min(nearestFound, t);
            });
            // The nearest found lies between the nearest of the boxes grown and of the boxes as they are.
            float nearestTight = reach + 1, nearestLoose = reach + 1;
            for (int i : live) {
                const float grown = Entry(boxes[i], origin, direction, reach, kGrow);
                if (grown >= 0) nearestLoose = std::min(nearestLoose, grown);
                if (Entry(boxes[i], origin, direction, reach, 0) >= 0) {
                    EXPECT_TRUE(found.count(i)) << "ray " << r << " misses box " << i;
                    nearestTight = std::min(nearestTight, grown);
                }
            }
            for (int i : found)
                EXPECT_GE(Entry(boxes[i], origin, direction, reach, kGrow), 0) << "ray " << r << " box " << i;
            if (nearestTight <= reach) {
                EXPECT_LE(nearestFound, nearestTight) << "ray " << r;
                EXPECT_GE(nearestFound, nearestLoose) << "ray " << r;
            }
        }
    }

    void CheckBoxes(int count) {
        for (int q = 0; q < count; ++q) {
            const Box query = RandomBox(70);
            std::set<int> found;
            tree->VisitBox(query.min, query.max, [&](ColliderEntry* e) { found.insert(IndexOf(e)); });
            for (int i : live) {
                if (Meets(boxes[i], query, 0))
                    EXPECT_TRUE(found.count(i)) << "query " << q << " misses " << i;
            }
            for (int i : found)
                EXPECT_TRUE(Meets(boxes[i], query, kGrow)) << "query " << q << " box " << i;
        }
    }
    void CheckAll() {
        CheckRays(300, false);
        CheckRays(300, true);
        CheckBoxes(100);
    }
};

TEST_F(ColliderTreeTest, WalksMatchBruteForceHoweverTheBoxesCame) {
    struct Scenario {
        const char* name;
        std::function<void(ColliderTreeTest&)> build;
    };
    const Scenario scenarios[] = {
        {"one batch",
         [](ColliderTreeTest& t) {
             for (int i = 0; i < 800; ++i)
                 t.Add(i, t.RandomBox());
         }},
        {"a grid in scene order",
         [](ColliderTreeTest& t) {
             for (int i = 0; i < 900; ++i) {
                 const Vector3 c(static_cast<float>(i % 30) * 4 - 60, 0, static_cast<float>(i / 30) * 4 - 60);
                 t.Add(i, {c - Vector3(0.8f, 1, 0.8f), c + Vector3(0.8f, 1, 0.8f)});
             }
         }},
        {"identical boxes",
         [](ColliderTreeTest& t) {
             for (int i = 0; i < 300; ++i)
                 t.Add(i, {Vector3(1, 0, 1), Vector3(2, 1, 2)});
         }},
        {"parts of bodies",
         [](ColliderTreeTest& t) {
             for (int i = 0; i < 300; ++i)
                 t.Add(i, t.RandomBox(), true);
         }},
        {"moved, removed and added after the build",
         [](ColliderTreeTest& t) {
             for (int i = 0; i < 600; ++i)
                 t.Add(i, t.RandomBox());
             t.CheckBoxes(1);  // builds
             for (int i = 0; i < 600; i += 3)
                 t.Move(i, t.RandomBox());
             for (int i = 1; i < 600; i += 7)
                 t.Remove(i);
             for (int i = 600; i < 620; ++i)
                 t.Add(i, t.RandomBox());
             t.CheckBoxes(1);
             for (int i = 0; i < 600; i += 6)
                 if (t.live.count(i)) t.Move(i, t.RandomBox());  // refitted in place now
         }},
        {"moved often enough to be rebuilt",
         [](ColliderTreeTest& t) {
             for (int i = 0; i < 50; ++i)
                 t.Add(i, t.RandomBox(), true);
             for (int round = 0; round < 30; ++round) {
                 t.CheckBoxes(1);
                 for (int i = 0; i < 50; ++i)
                     t.Move(i, t.RandomBox());
             }
         }},
        {"come to rest again",
         [](ColliderTreeTest& t) {
             for (int i = 0; i < 400; ++i)
                 t.Add(i, t.RandomBox());
             t.CheckBoxes(1);
             for (int i = 0; i < 400; i += 2)
                 t.Move(i, t.RandomBox());
             for (int step = 0; step < 300; ++step)
                 t.tree->OnStep();
         }},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        tree = std::make_unique<ColliderTree>();
        live.clear();
        s.build(*this);
        CheckAll();
    }
}

TEST_F(ColliderTreeTest, MovingCollidersLeaveTheRestingOnesAndComeBackOnceStill) {
    for (int i = 0; i < 100; ++i)
        Add(i, RandomBox());
    EXPECT_EQ(tree->restingCount(), 100u) << "a scene's batch is built at once";
    Add(100, RandomBox(), true);
    Add(101, RandomBox());
    EXPECT_EQ(tree->movingCount(), 2u) << "a body's part, and a latecomer too few to rebuild for";
    for (int i = 0; i < 20; ++i)
        Move(i, RandomBox());
    EXPECT_EQ(tree->restingCount(), 80u);
    EXPECT_EQ(tree->movingCount(), 22u);
    for (int step = 0; step < 300; ++step)
        tree->OnStep();
    EXPECT_EQ(tree->restingCount(), 101u) << "still for five seconds: resting again";
    EXPECT_EQ(tree->movingCount(), 1u) << "a body's part stays with the moving ones";
    CheckAll();
}

// Fans are kept while rays come from one origin; a change within their reach must show at once.
TEST_F(ColliderTreeTest, FanRaysSeeChangesWithinReach) {
    for (int i = 0; i < 200; ++i)
        Add(i, RandomBox());
    const Vector3 origin(0, 0.5f, 0);
    const ShapeRay ahead(origin, Vector3(0, 0, 1));
    auto found = [&] {
        std::set<int> out;
        tree->VisitRay(ahead, 10.0f, FanFilter{}, keepAll,
                       [&](ColliderEntry* e, float&) { out.insert(IndexOf(e)); });
        return out;
    };
    for (int i = 0; i < 200; ++i)  // a clear line of sight
        if (Entry(boxes[i], origin, Vector3(0, 0, 1), 10, kGrow) >= 0)
            Move(i, {Vector3(500, 0, 500), Vector3(501, 1, 501)});
    for (int r = 0; r < 3; ++r)
        EXPECT_TRUE(found().empty());
    Move(5, {Vector3(-1, 0, 4), Vector3(1, 1, 5)});
    EXPECT_EQ(found(), std::set<int>{5}) << "moved into reach";
    EXPECT_EQ(found(), std::set<int>{5});
    Add(300, {Vector3(-1, 0, 6), Vector3(1, 1, 7)});
    EXPECT_EQ(found(), (std::set<int>{5, 300})) << "added within reach";
    Remove(5);
    EXPECT_EQ(found(), std::set<int>{300}) << "removed";
    Move(300, {Vector3(-1, 0, 60), Vector3(1, 1, 61)});
    EXPECT_TRUE(found().empty()) << "moved out of reach";
}

}  // namespace
