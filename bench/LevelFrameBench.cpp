// A level with real guards: 10 "Police" prefabs walking yoyo patrols (90-degree cones, 1 ray per
// degree, 4 edge halvings, radius 6) among 30 walls, and the cat. Measures what a frame of play
// costs the guards: the cone rebuilds (every guard's DrawFieldOfView, once a frame), the sight tests
// (every guard's FindVisibleTargets, which ends each catch attempt five times a second) and one
// whole headless frame with the guards walking, turning and searching, for 1, 10, 50 and 100
// guards (one floor tile of thirty walls per ten guards). The vision engineer's
// bench/VisionBench.cpp measures the same cones on guards that stand still.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchGuardLevel.h"
#include "engine/core/Core.h"
#include "engine/render/Mesh.h"
#include "game/police/PoliceController.h"
#include "game/vision/FieldOfView.h"

namespace {

using namespace engine;
using game::PoliceController;

using benchlayout::GuardLevel;
using benchlayout::kGuards;
constexpr double kFrame = 1.0 / 60.0;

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
    GuardLevel level(static_cast<int>(state.range(0)));
    WarmUp(runtime);
    for (auto _ : state)
        runtime.Step(kFrame);
    state.counters["meshPoints"] = level.MeshPoints();
    state.counters["catches"] = level.Catches();
    state.counters["guards"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_LevelFrame)
    ->ArgName("guards")
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
