// Cost of one tween update with N move tweens running (the guards, doors and UI of a busy level
// run a few dozen). Measures the tween system's late tick alone, and a whole headless frame.
#include <benchmark/benchmark.h>

#include "engine/core/Core.h"
#include "engine/tween/Tweens.h"

namespace {

using namespace engine;

// N objects, each moving back and forth for ever so the tweens never finish during the run.
void StartMoves(int count) {
    for (int i = 0; i < count; ++i) {
        GameObject* go = GameObject::Create("Mover");
        go->transform()->SetPosition(Vector3(static_cast<float>(i), 0, 0));
        Tweens::Move(go->transform(), Vector3(static_cast<float>(i), 5, 3), 1.0f)
            .SetEase(Ease::InOutQuad)
            .SetLoops(-1, LoopType::Yoyo);
    }
}

void BM_TweenUpdate(benchmark::State& state) {
    Runtime runtime;
    StartMoves(static_cast<int>(state.range(0)));
    TweenSystem& system = TweenSystem::Current();
    for (auto _ : state) {
        system.OnLateTick(1.0f / 60.0f, 1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenUpdate)->Arg(100)->Arg(1000);

void BM_FrameWithTweens(benchmark::State& state) {
    Runtime runtime;
    StartMoves(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        runtime.Step(1.0 / 60.0);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithTweens)->Arg(100)->Arg(1000);

}  // namespace
