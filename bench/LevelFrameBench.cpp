// A level with real guards: 10 "Police" prefabs walking yoyo patrols (90-degree cones, 1 ray per
// degree, 4 edge halvings, radius 6) among 30 walls, and the cat. Measures what a frame of play
// costs the guards: the cone rebuilds (every guard's DrawFieldOfView, once a frame), the sight tests
// (every guard's FindVisibleTargets, which ends each catch attempt five times a second) and one
// whole headless frame with the guards walking, turning and searching. The vision engineer's
// bench/VisionBench.cpp measures the same cones on guards that stand still.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "game/cat/CatMovement.h"
#include "game/police/PoliceController.h"
#include "game/vision/FieldOfView.h"

namespace {

using namespace engine;
using game::PoliceController;

constexpr int kGuards = 10;
constexpr int kWalls = 30;
constexpr double kFrame = 1.0 / 60.0;

GameObject* Box(const char* layer, const Vector3& position, const Vector3& size, float yaw = 0) {
    GameObject* go = GameObject::Create(layer);
    go->SetLayer(LayerMask::NameToLayer(layer));
    go->transform()->SetPositionAndRotation(position, Quaternion::Euler(0, yaw, 0));
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
}

// The vision bench's floor plan: a 40 x 20 floor, three rows of ten walls of assorted lengths and
// angles, and two rows of five guards between them. Here each guard walks 3 units to and fro along
// its own heading. The cat stands inside wall 14 (middle row, centre): in range of two guards,
// whose sight tests therefore run to the end and find the wall in the way, so no one catches it.
struct GuardLevel {
    std::vector<PoliceController*> guards;
    GameObject* cat = nullptr;

    GuardLevel() {
        Box("Ground", {0, -0.5f, 0}, {60, 1, 40});
        std::vector<GameObject*> walls;
        for (int j = 0; j < kWalls; ++j) {
            const float x = -19.0f + static_cast<float>(j % 10) * 4.2f;
            const float z = -9.0f + static_cast<float>(j / 10) * 9.0f;
            walls.push_back(Box("Wall", {x, 1, z}, {2.5f + static_cast<float>(j % 3), 2, 0.4f},
                                static_cast<float>((j * 23) % 180)));
        }
        const Prefab police = Resources::LoadPrefab("Police");
        for (int i = 0; i < kGuards; ++i) {
            const Vector3 at(-16.0f + static_cast<float>(i % 5) * 8.0f, 0, i < 5 ? -4.5f : 4.5f);
            const Quaternion heading = Quaternion::Euler(0, 36.0f * static_cast<float>(i) + 10, 0);
            GameObject* guard = Instantiate(police, at, heading);
            auto* controller = guard->GetComponent<PoliceController>();
            controller->moveSpeed = 2;
            controller->moveDelay = 0.5f;
            controller->rotateDelay = 0.3f;
            for (float side : {-1.5f, 1.5f}) {
                GameObject* point = GameObject::Create("Waypoint");
                point->transform()->SetPosition(at + heading * Vector3(0, 0, side));
                controller->listPoints.emplace_back(point->transform());
            }
            controller->fieldOfView->viewRadius = 6;
            guards.push_back(controller);
        }
        cat = GameObject::Create("Cat");
        cat->SetTag("Cat");
        cat->SetLayer(LayerMask::NameToLayer("Cat"));
        cat->transform()->SetPosition(walls[14]->transform()->position());
        cat->AddComponent<SphereCollider>()->SetRadius(0.3f);
        cat->AddComponent<game::CatMovement>();
    }

    int MeshPoints() const {
        int points = 0;
        for (const PoliceController* guard : guards)
            points += guard->fieldOfView->viewMesh->vertexCount() - 1;
        return points;
    }
    int Catches() const {
        int catches = 0;
        for (const PoliceController* guard : guards)
            catches += guard->isCatched ? 1 : 0;
        return catches;
    }
};

// Two seconds in: the guards are spread over their walks and turns.
void WarmUp(Runtime& runtime) {
    for (int frame = 0; frame < 120; ++frame)
        runtime.Step(kFrame);
}

void BM_LevelConeRebuilds(benchmark::State& state) {
    Runtime runtime;
    GuardLevel level;
    WarmUp(runtime);
    for (auto _ : state)
        for (PoliceController* guard : level.guards)
            guard->fieldOfView->DrawFieldOfView();
    state.counters["meshPoints"] = level.MeshPoints();
    state.SetItemsProcessed(state.iterations() * kGuards);
}
BENCHMARK(BM_LevelConeRebuilds);

void BM_LevelSearches(benchmark::State& state) {
    Runtime runtime;
    GuardLevel level;
    WarmUp(runtime);
    // In the open, three units in front of the first guard: its sight test succeeds.
    PoliceController* first = level.guards[0];
    level.cat->transform()->SetPosition(first->fieldOfView->transform()->position() +
                                        first->fieldOfView->transform()->forward() * 3);
    int seeing = 0;
    for (auto _ : state) {
        seeing = 0;
        for (PoliceController* guard : level.guards)
            seeing += guard->fieldOfView->FindVisibleTargets() ? 1 : 0;
        benchmark::DoNotOptimize(seeing);
    }
    state.counters["guardsSeeingTheCat"] = seeing;
    state.SetItemsProcessed(state.iterations() * kGuards);
}
BENCHMARK(BM_LevelSearches);

void BM_LevelFrame(benchmark::State& state) {
    Runtime runtime;
    GuardLevel level;
    WarmUp(runtime);
    for (auto _ : state)
        runtime.Step(kFrame);
    state.counters["meshPoints"] = level.MeshPoints();
    state.counters["catches"] = level.Catches();
}
BENCHMARK(BM_LevelFrame);

}  // namespace
