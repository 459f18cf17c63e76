// A busy gadget level: the ten walking guards of the level bench (BenchGuardLevel.h) plus six
// "Gun" prefabs firing their bursts into the walls, twenty bullets in flight above the walls, and
// three "Conveyor" belts each pushing a crate against a stop at its end. Measures one whole
// headless frame, to compare with BM_LevelFrame (the guards alone).
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchGuardLevel.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/hazards/BulletController.h"

namespace {

using namespace engine;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kGuns = 6;
constexpr int kFreeBullets = 20;
constexpr int kBelts = 3;
// The free bullets fly along +X over the walls; every so many frames (outside the timing) they are
// made afresh at their starts (a bullet ends itself after 20 s), so twenty are always in flight.
constexpr int kFramesPerLap = 300;
// How often the bullets are counted (outside the timing).
constexpr int kFramesPerSample = 30;

struct GadgetLevel {
    benchlayout::GuardLevel guards;
    std::vector<Ref<GameObject>> freeBullets;

    GadgetLevel() {
        const Prefab gun = Resources::LoadPrefab("Gun");
        for (int i = 0; i < kGuns; ++i)
            Instantiate(gun, {-15.0f + 6.0f * static_cast<float>(i), 0, -13}, Quaternion::identity);
        const Prefab belt = Resources::LoadPrefab("Conveyor");
        for (int i = 0; i < kBelts; ++i) {
            const float x = -8.0f + 8.0f * static_cast<float>(i);
            GameObject* conveyor = Instantiate(belt, {x, 0, -6.5f}, Quaternion::identity);
            conveyor->transform()->SetLocalScale({2, 0.05f, 4});
            benchlayout::Box("Stop", "Wall", {x, 0.5f, -8.8f}, {2, 1, 0.2f});
            GameObject* crate = GameObject::Create("Crate");
            crate->transform()->SetPosition({x, 0.4f, -7});
            auto* body = crate->AddComponent<Rigidbody>();
            body->SetUseGravity(false);
            body->SetConstraints(RigidbodyConstraints::FreezePositionY |
                                 RigidbodyConstraints::FreezeRotation);
            crate->AddComponent<BoxCollider>()->SetSize({0.8f, 0.8f, 0.8f});
        }
        MakeFreeBullets();
    }
    void MakeFreeBullets() {
        for (const Ref<GameObject>& old : freeBullets)
            if (old) Object::Destroy(old.Get());
        freeBullets.clear();
        const Prefab bullet = Resources::LoadPrefab("Bullet");
        for (int i = 0; i < kFreeBullets; ++i)
            freeBullets.emplace_back(Instantiate(bullet, Start(i), Quaternion::Euler(0, 90, 0)));
    }
    static Vector3 Start(int i) {
        return {-22.0f + 0.5f * static_cast<float>(i % 5), 3.0f, -9.0f + 4.5f * static_cast<float>(i / 5)};
    }
    static int BulletsAlive() { return static_cast<int>(FindObjectsOfType<game::BulletController>().size()); }
};

void BM_GadgetLevelFrame(benchmark::State& state) {
    Runtime runtime;
    GadgetLevel level;
    for (int frame = 0; frame < 120; ++frame)
        runtime.Step(kFrame);
    int frames = 0;
    long bullets = 0;
    int samples = 0;
    for (auto _ : state) {
        runtime.Step(kFrame);
        if (++frames % kFramesPerSample == 0) {
            state.PauseTiming();
            bullets += GadgetLevel::BulletsAlive();
            ++samples;
            if (frames % kFramesPerLap == 0) level.MakeFreeBullets();
            state.ResumeTiming();
        }
    }
    // Bullets alive in a frame: the twenty free ones and the guns' own.
    state.counters["bulletsPerFrame"] = samples ? static_cast<double>(bullets) / samples : 0;
    state.counters["catches"] = level.guards.Catches();
}
BENCHMARK(BM_GadgetLevelFrame);

}  // namespace
