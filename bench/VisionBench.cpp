// The guards' vision in a busy level: 10 cones (90 degrees, 1 ray per degree, 4 edge halvings,
// radius 6) among 30 walls, with the cat in range of some of them. Measures the cone rebuilds
// (every guard's DrawFieldOfView, done once a frame in LateUpdate), the sight tests (every guard's
// FindVisibleTargets, done five times a second), and a whole headless frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "game/vision/FieldOfView.h"

namespace {

using namespace engine;
using game::FieldOfView;

constexpr int kGuards = 10;
constexpr int kWalls = 30;

GameObject* Box(const char* name, const char* layer, const Vector3& position, const Vector3& size,
                float yaw = 0) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(LayerMask::NameToLayer(layer));
    go->transform()->SetPositionAndRotation(position, Quaternion::Euler(0, yaw, 0));
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
}

// A 40 x 20 floor: three rows of ten walls of assorted lengths and angles, two rows of five guards
// between them, each turned its own way, and the cat in front of the first guard.
struct VisionLevel {
    std::vector<FieldOfView*> eyes;
    int searchesSeeingTheCat = 0;

    VisionLevel() {
        Box("Ground", "Ground", {0, -0.5f, 0}, {60, 1, 40});
        for (int j = 0; j < kWalls; ++j) {
            const float x = -19.0f + static_cast<float>(j % 10) * 4.2f;
            const float z = -9.0f + static_cast<float>(j / 10) * 9.0f;
            Box("Wall", "Wall", {x, 1, z}, {2.5f + static_cast<float>(j % 3), 2, 0.4f},
                static_cast<float>((j * 23) % 180));
        }
        for (int i = 0; i < kGuards; ++i) {
            GameObject* guard = GameObject::Create("Police");
            guard->SetLayer(LayerMask::NameToLayer("Police"));
            const float x = -16.0f + static_cast<float>(i % 5) * 8.0f;
            const float z = i < 5 ? -4.5f : 4.5f;
            guard->transform()->SetPositionAndRotation(
                {x, 0, z}, Quaternion::Euler(0, 36.0f * static_cast<float>(i) + 10, 0));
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
