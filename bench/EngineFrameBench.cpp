// A headless frame of a busy scene: 1,000 objects with an Update each and 100 running tweens.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Core.h"
#include "engine/tween/Tweens.h"

namespace {

using namespace engine;

// A typical small behaviour: reads the clock and nudges its transform.
class Spinner : public Component {
public:
    float speed = 30;
    void Update() override { transform()->Rotate(Vector3(0, speed * Time::deltaTime(), 0)); }
};

struct BusyScene {
    std::unique_ptr<Runtime> runtime;
    explicit BusyScene(int objects, int tweens) {
        runtime = std::make_unique<Runtime>();
        for (int i = 0; i < objects; ++i) {
            GameObject* go = GameObject::Create("Spinner");
            go->transform()->SetPosition(Vector3(float(i % 40), 0, float(i / 40)));
            go->AddComponent<Spinner>();
        }
        std::vector<GameObject*> all = GameObject::AllObjects(false);
        for (int i = 0; i < tweens && i < int(all.size()); ++i) {
            Transform* t = all[i]->transform();
            Tweens::Move(t, t->position() + Vector3(0, 1, 0), 2.0f).SetLoops(-1, LoopType::Yoyo);
        }
        runtime->Step(1.0 / 60.0);  // Start everything
    }
};

void BM_HeadlessFrame(benchmark::State& state) {
    BusyScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state)
        scene.runtime->Step(1.0 / 60.0);
    state.SetLabel(std::to_string(state.range(0)) + " objects, " + std::to_string(state.range(1)) +
                   " tweens");
}
BENCHMARK(BM_HeadlessFrame)->Args({1000, 100})->Args({1000, 0})->Args({0, 0})->Unit(benchmark::kMicrosecond);

// The per-object cost of walking the frame lists when most objects have no per-frame callback.
class Idle : public Component {};
void BM_HeadlessFrameIdleObjects(benchmark::State& state) {
    Runtime runtime;
    for (int i = 0; i < 1000; ++i)
        GameObject::Create("Idle")->AddComponent<Idle>();
    runtime.Step(1.0 / 60.0);
    for (auto _ : state)
        runtime.Step(1.0 / 60.0);
}
BENCHMARK(BM_HeadlessFrameIdleObjects)->Unit(benchmark::kMicrosecond);

}  // namespace
