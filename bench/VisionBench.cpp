// The guards' vision in a busy level: 10 cones (90 degrees, 1 ray per degree, 4 edge halvings,
// radius 6) among 30 walls, with the cat in range of some of them. Measures the cone rebuilds
// (every guard's DrawFieldOfView, done once a frame in LateUpdate), the sight tests (every guard's
// FindVisibleTargets, done five times a second), and a whole headless frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchLevelLayout.h"
#include "engine/core/Core.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "game/vision/FieldOfView.h"

namespace {

using namespace engine;
using game::FieldOfView;

using benchlayout::kGuards;

// The shared floor plan (BenchLevelLayout.h) with a standing guard's cone at each guard position,
// and the cat in front of the first guard.
struct VisionLevel {
    std::vector<FieldOfView*> eyes;
    int searchesSeeingTheCat = 0;

    VisionLevel() {
        benchlayout::BuildFloorAndWalls();
        for (int i = 0; i < kGuards; ++i) {
            GameObject* guard = GameObject::Create("Police");
            guard->SetLayer(LayerMask::NameToLayer("Police"));
            guard->transform()->SetPositionAndRotation(benchlayout::GuardPosition(i),
                                                       benchlayout::GuardHeading(i));
            guard->AddComponent<CapsuleCollider>()->SetHeight(1.8f);

            GameObject* cone = GameObject::Create("FieldOfView", guard->transform());
            cone->transform()->SetLocalPosition({0, 0.5f, 0});
            auto* fov = cone->AddComponent<FieldOfView>();
            fov->viewRadius = 6;
            fov->viewAngle = 90;
            fov->meshResolution = 1;
            fov->edgeResolveIterations = 4;
            fov->edgeDstThreshold = 0.5f;
            fov->targetMask = LayerMask::GetMask({"Cat"});
            fov->obstacleMask = LayerMask::GetMask({"Wall", "Obstacle"});
            fov->viewMeshFilter = cone->AddComponent<MeshFilter>();
            // What the guard does with the callback: run the sight test.
            fov->actionFindTarget = [this, fov] {
                searchesSeeingTheCat += fov->FindVisibleTargets() ? 1 : 0;
            };
            eyes.push_back(fov);
        }
        GameObject* cat = GameObject::Create("Cat");
        cat->SetLayer(LayerMask::NameToLayer("Cat"));
        // Three units in front of the first guard, within reach of its neighbours' radius too.
        cat->transform()->SetPosition(eyes[0]->transform()->position() + eyes[0]->transform()->forward() * 3);
        cat->AddComponent<SphereCollider>()->SetRadius(0.3f);
    }

    // Vertices of all cones but their apexes: the ray ends plus the edge points.
    int MeshPoints() const {
        int points = 0;
        for (const FieldOfView* fov : eyes)
            points += fov->viewMesh->vertexCount() - 1;
        return points;
    }
};

void BM_VisionConeRebuilds(benchmark::State& state) {
    Runtime runtime;
    VisionLevel level;
    runtime.Step(1.0 / 60.0);  // Start: the meshes exist, the buffers are warm
    for (auto _ : state) {
        for (FieldOfView* fov : level.eyes)
            fov->DrawFieldOfView();
    }
    state.counters["meshPoints"] = level.MeshPoints();
    state.SetItemsProcessed(state.iterations() * kGuards);
}
BENCHMARK(BM_VisionConeRebuilds);

void BM_VisionSearches(benchmark::State& state) {
    Runtime runtime;
    VisionLevel level;
    runtime.Step(1.0 / 60.0);
    int seeing = 0;
    for (auto _ : state) {
        seeing = 0;
        for (FieldOfView* fov : level.eyes)
            seeing += fov->FindVisibleTargets() ? 1 : 0;
        benchmark::DoNotOptimize(seeing);
    }
    state.counters["guardsSeeingTheCat"] = seeing;
    state.SetItemsProcessed(state.iterations() * kGuards);
}
BENCHMARK(BM_VisionSearches);

void BM_VisionFrame(benchmark::State& state) {
    Runtime runtime;
    VisionLevel level;
    runtime.Step(1.0 / 60.0);
    for (auto _ : state) {
        runtime.Step(1.0 / 60.0);
    }
    state.counters["meshPoints"] = level.MeshPoints();
}
BENCHMARK(BM_VisionFrame);

}  // namespace
