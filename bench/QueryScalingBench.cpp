// How the exact queries scale with the size of a level: the reference workload repeated on 1, 2, 4
// and 8 tiles a side (100 to 6,400 static boxes, QueryWorkload.h), boxes created in scene order or
// shuffled, and with nothing, an object without a collider, or a small box moving between every
// two queries (a bullet in flight: the query has to see it where it is now). Beside them, Bullet's
// own ray test on the same boxes (btCollisionWorld::rayTest, default margins), measured by the same
// program on the same machine.
//
// Arguments: boxes per side in tiles (1, 2, 4, 8), shuffled (0/1), moving (0 nothing, 1 an object
// without a collider, 2 a collider). The scattered series casts the same rays in an order where no
// two in a row share an origin.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BulletBoxWorld.h"
#include "QueryWorkload.h"
#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

namespace {

using namespace engine;
using benchworkload::Workload;

enum class Moving { Nothing = 0, Object = 1, Collider = 2 };

// A Runtime holding a tiled workload's boxes as static colliders, and the object that moves.
struct ScalingScene {
    Runtime runtime;
    Workload workload;
    Transform* mover = nullptr;
    Vector3 moverHome{0, 3, 0};  // above the boxes (they stand 0 to 2 high), so no answer changes
    int moves = 0;

    ScalingScene(int tiles, bool shuffled, Moving moving) : workload(benchworkload::Tiled(tiles, shuffled)) {
        for (const benchworkload::Box& box : workload.boxes) {
            GameObject* go = GameObject::Create("Box");
            go->transform()->SetPosition(box.center);
            go->AddComponent<BoxCollider>()->SetSize(box.halfExtents * 2.0f);
        }
        if (moving != Moving::Nothing) {
            GameObject* go = GameObject::Create(moving == Moving::Collider ? "Bullet" : "Decoration");
            go->transform()->SetPosition(moverHome);
            if (moving == Moving::Collider) go->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
            mover = go->transform();
        }
        Physics::SyncTransforms();
    }

    // A step along a short back-and-forth path.
    void Move() {
        if (!mover) return;
        moves = (moves + 1) & 63;
        mover->SetPosition(moverHome + Vector3(0.05f * static_cast<float>(moves), 0, 0));
    }
};

void Label(benchmark::State& state, const ScalingScene& scene) {
    state.counters["boxes"] = static_cast<double>(scene.workload.boxes.size());
}

void BM_RaysScaling(benchmark::State& state) {
    ScalingScene scene(static_cast<int>(state.range(0)), state.range(1) != 0,
                       static_cast<Moving>(state.range(2)));
    const Workload& w = scene.workload;
    int hits = 0;
    for (auto _ : state) {
        for (const benchworkload::Ray& ray : w.rays) {
            scene.Move();
            RaycastHit hit;
            hits += Physics::Raycast(ray.origin, ray.direction, hit, w.length);
        }
    }
    benchmark::DoNotOptimize(hits);
    Label(state, scene);
    state.counters["rays/s"] = benchmark::Counter(static_cast<double>(state.iterations() * w.rays.size()),
                                                  benchmark::Counter::kIsRate);
}

// The same rays taken in another order: ray 1 of every origin, then ray 2 of every origin, and so
// on, so that no two rays in a row share an origin. Every ray then walks the tree (the fans that
// serve a vision cone's rays never form): this is the tree's own speed.
void BM_RaysScalingScattered(benchmark::State& state) {
    ScalingScene scene(static_cast<int>(state.range(0)), state.range(1) != 0, Moving::Nothing);
    const Workload& w = scene.workload;
    const size_t origins = w.origins.size(), perOrigin = w.rays.size() / origins;
    std::vector<const benchworkload::Ray*> order;
    for (size_t r = 0; r < perOrigin; ++r)
        for (size_t o = 0; o < origins; ++o)
            order.push_back(&w.rays[o * perOrigin + r]);
    int hits = 0;
    for (auto _ : state) {
        for (const benchworkload::Ray* ray : order) {
            RaycastHit hit;
            hits += Physics::Raycast(ray->origin, ray->direction, hit, w.length);
        }
    }
    benchmark::DoNotOptimize(hits);
    Label(state, scene);
    state.counters["rays/s"] = benchmark::Counter(static_cast<double>(state.iterations() * w.rays.size()),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RaysScalingScattered)->ArgNames({"tiles", "shuffled"})->ArgsProduct({{1, 2, 4, 8}, {0, 1}});

void BM_OverlapsScaling(benchmark::State& state) {
    ScalingScene scene(static_cast<int>(state.range(0)), state.range(1) != 0,
                       static_cast<Moving>(state.range(2)));
    const Workload& w = scene.workload;
    size_t found = 0;
    for (auto _ : state) {
        for (const Vector3& origin : w.origins) {
            for (float radius : w.sphereRadii) {
                scene.Move();
                found += Physics::OverlapSphere(origin, radius).size();
            }
        }
    }
    benchmark::DoNotOptimize(found);
    Label(state, scene);
    state.counters["overlaps/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * w.origins.size() * w.sphereRadii.size()),
                           benchmark::Counter::kIsRate);
}

void ScalingArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"tiles", "shuffled", "moving"});
    for (int moving : {0, 1, 2})
        for (int shuffled : {0, 1})
            for (int tiles : {1, 2, 4, 8})
                b->Args({tiles, shuffled, moving});
}
BENCHMARK(BM_RaysScaling)->Apply(ScalingArgs);
BENCHMARK(BM_OverlapsScaling)->Apply(ScalingArgs);

// Bullet's ray test over the same boxes: a btCollisionWorld with one btBoxShape object per box.
void BM_BulletRaysScaling(benchmark::State& state) {
    const Workload w = benchworkload::Tiled(static_cast<int>(state.range(0)), state.range(1) != 0);
    benchworkload::BulletBoxWorld world(w);
    float sum = 0;
    for (auto _ : state)
        for (const benchworkload::Ray& ray : w.rays)
            sum += world.Cast(ray, w.length);
    benchmark::DoNotOptimize(sum);
    state.counters["boxes"] = static_cast<double>(w.boxes.size());
    state.counters["rays/s"] = benchmark::Counter(static_cast<double>(state.iterations() * w.rays.size()),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BulletRaysScaling)->ArgNames({"tiles", "shuffled"})->ArgsProduct({{1, 2, 4, 8}, {0, 1}});

}  // namespace
