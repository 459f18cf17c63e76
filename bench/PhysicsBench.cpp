// Physics query and step costs on the reference workload (bench/data/query-workload.json): 100
// static boxes, 10 origins with 91 rays each over 90 degrees, sphere overlaps of radius 8 and 3.
// Also Bullet's own ray test on the same boxes, for its speed and its error against the exact
// answers, and one physics step of 50 dynamic bodies on a floor.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BulletBoxWorld.h"
#include "QueryWorkload.h"
#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

using benchworkload::Ray;
using benchworkload::Workload;

const Workload& LoadWorkload() {
    return benchworkload::Reference();
}

// A Runtime holding the workload's boxes as static colliders.
struct QueryScene {
    Runtime runtime;
    std::vector<GameObject*> boxes;
    QueryScene() {
        for (const benchworkload::Box& box : LoadWorkload().boxes) {
            GameObject* go = GameObject::Create("Box");
            go->transform()->SetPosition(box.center);
            go->AddComponent<BoxCollider>()->SetSize(box.halfExtents * 2.0f);
            boxes.push_back(go);
        }
        Physics::SyncTransforms();
    }
};

// The exact distances, for the error of Bullet's ray test.
std::vector<float> ExactDistances() {
    QueryScene scene;
    std::vector<float> out;
    for (const Ray& ray : LoadWorkload().rays) {
        RaycastHit hit;
        out.push_back(Physics::Raycast(ray.origin, ray.direction, hit, LoadWorkload().length) ? hit.distance
                                                                                              : -1.0f);
    }
    return out;
}

void BM_Raycast(benchmark::State& state) {
    QueryScene scene;
    const Workload& w = LoadWorkload();
    int hits = 0;
    for (auto _ : state) {
        for (const Ray& ray : w.rays) {
            RaycastHit hit;
            hits += Physics::Raycast(ray.origin, ray.direction, hit, w.length);
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(w.rays.size()));
    state.counters["rays/s"] = benchmark::Counter(static_cast<double>(state.iterations() * w.rays.size()),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Raycast);

// The same rays when one box moved since the last query, as in a frame where a door turned: the
// first query rescans the transforms.
void BM_RaycastAfterAMove(benchmark::State& state) {
    QueryScene scene;
    const Workload& w = LoadWorkload();
    int hits = 0;
    float shift = 0;
    const Vector3 home = scene.boxes[0]->transform()->position();
    for (auto _ : state) {
        shift = shift > 0 ? 0.0f : 0.01f;
        scene.boxes[0]->transform()->SetPosition(home + Vector3(shift, 0, 0));
        for (const Ray& ray : w.rays)
            hits += Physics::Raycast(ray.origin, ray.direction, w.length);
    }
    benchmark::DoNotOptimize(hits);
    state.counters["rays/s"] = benchmark::Counter(static_cast<double>(state.iterations() * w.rays.size()),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RaycastAfterAMove);

void BM_OverlapSphere(benchmark::State& state) {
    QueryScene scene;
    const Workload& w = LoadWorkload();
    size_t found = 0;
    for (auto _ : state) {
        for (const Vector3& origin : w.origins) {
            found += Physics::OverlapSphere(origin, 8.0f).size();
            found += Physics::OverlapSphere(origin, 3.0f).size();
        }
    }
    benchmark::DoNotOptimize(found);
    state.counters["overlaps/s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * w.origins.size() * 2), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OverlapSphere);

// The same spheres written to a buffer that lives across queries, as the vision cones ask them.
void BM_OverlapSphereNonAlloc(benchmark::State& state) {
    QueryScene scene;
    const Workload& w = LoadWorkload();
    std::vector<Collider*> buffer(64);
    size_t found = 0;
    for (auto _ : state) {
        for (const Vector3& origin : w.origins) {
            found += static_cast<size_t>(Physics::OverlapSphereNonAlloc(origin, 8.0f, buffer));
            found += static_cast<size_t>(Physics::OverlapSphereNonAlloc(origin, 3.0f, buffer));
        }
    }
    benchmark::DoNotOptimize(found);
    state.counters["overlaps/s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * w.origins.size() * 2), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OverlapSphereNonAlloc);

// Bullet's own ray test on the same boxes (default margins, or the GJK ray test with thin margins),
// with its largest error against the exact distances.
void BulletRayTest(benchmark::State& state, bool gjk) {
    const Workload& w = LoadWorkload();
    static const std::vector<float> exact = ExactDistances();
    benchworkload::BulletBoxWorld world(w, gjk ? 0.001f : -1.0f);
    auto cast = [&](const Ray& ray) { return world.Cast(ray, w.length, gjk); };
    // Largest distance error over the rays both call hits, and how many rays disagree on hitting.
    auto compare = [&](float& worst, int& disagreements) {
        worst = 0;
        disagreements = 0;
        for (size_t i = 0; i < w.rays.size(); ++i) {
            const float d = cast(w.rays[i]);
            if ((d < 0) != (exact[i] < 0)) {
                ++disagreements;
            } else if (d >= 0) {
                worst = std::max(worst, std::fabs(d - exact[i]));
            }
        }
    };
    float errorBefore, errorAfter;
    int disagreeBefore, disagreeAfter;
    compare(errorBefore, disagreeBefore);
    world.Collide();
    compare(errorAfter, disagreeAfter);
    float sum = 0;
    for (auto _ : state)
        for (const Ray& ray : w.rays)
            sum += cast(ray);
    benchmark::DoNotOptimize(sum);
    state.counters["rays/s"] = benchmark::Counter(static_cast<double>(state.iterations() * w.rays.size()),
                                                  benchmark::Counter::kIsRate);
    state.counters["maxErrorBeforeStep"] = errorBefore;
    state.counters["maxErrorAfterStep"] = errorAfter;
    state.counters["hitMissDisagreementsBeforeStep"] = disagreeBefore;
    state.counters["hitMissDisagreementsAfterStep"] = disagreeAfter;
}
void BM_BulletRayTestDefault(benchmark::State& state) {
    BulletRayTest(state, false);
}
void BM_BulletRayTestGjkThinMargin(benchmark::State& state) {
    BulletRayTest(state, true);
}
BENCHMARK(BM_BulletRayTestDefault);
BENCHMARK(BM_BulletRayTestGjkThinMargin);

// 50 dynamic bodies on a floor. Resting: a settled stack of boxes (asleep once settled, as in a
// level where nothing moves). Colliding: boxes and spheres, turned, dropped again every 40 steps
// so the bodies keep hitting each other.
void PhysicsStep(benchmark::State& state, bool resting) {
    Runtime runtime;
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
    std::vector<Rigidbody*> bodies;
    std::vector<Vector3> starts;
    for (int i = 0; i < 50; ++i) {
        GameObject* go = GameObject::Create("Body");
        const Vector3 start(static_cast<float>(i % 5) * 1.1f - 2.2f, 0.6f + static_cast<float>(i / 25) * 1.1f,
                            static_cast<float>((i / 5) % 5) * 1.1f - 2.2f);
        go->transform()->SetPosition(start + Vector3(0, 0.5f, 0));
        if (!resting && i % 2) {
            go->AddComponent<SphereCollider>()->SetRadius(0.5f);
        } else {
            go->AddComponent<BoxCollider>();
        }
        bodies.push_back(go->AddComponent<Rigidbody>());
        starts.push_back(start + Vector3(0, 0.5f, 0));
    }
    PhysicsWorld& world = PhysicsWorld::Current();
    auto drop = [&] {
        for (size_t i = 0; i < bodies.size(); ++i) {
            bodies[i]->transform()->SetPositionAndRotation(
                starts[i], Quaternion::Euler(0, resting ? 0.0f : 7.0f * i, 0));
            bodies[i]->SetVelocity(Vector3::zero);
            bodies[i]->SetAngularVelocity(Vector3::zero);
        }
    };
    drop();
    for (int i = 0; i < (resting ? 400 : 10); ++i)
        world.OnFixedStep(Time::kFixedDeltaTime);
    int steps = 0;
    for (auto _ : state) {
        if (!resting && ++steps % 40 == 0) {
            state.PauseTiming();
            drop();
            state.ResumeTiming();
        }
        world.OnFixedStep(Time::kFixedDeltaTime);
    }
    int sleeping = 0;
    for (Rigidbody* rb : bodies)
        sleeping += rb->IsSleeping();
    state.counters["sleeping"] = sleeping;
    state.counters["contacts"] = static_cast<double>(world.contacts().collisionPairCount());
}
void BM_PhysicsStep50BodiesColliding(benchmark::State& state) {
    PhysicsStep(state, false);
}
void BM_PhysicsStep50BodiesResting(benchmark::State& state) {
    PhysicsStep(state, true);
}
BENCHMARK(BM_PhysicsStep50BodiesColliding)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStep50BodiesResting)->Unit(benchmark::kMicrosecond);

}  // namespace
