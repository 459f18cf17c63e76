#pragma once
// ParticleSystem: emits short-lived particles from its object, simulated on the game clock (or
// the real clock with useUnscaledTime) in world space.
//
// Playback: Play() starts (or resumes) a cycle of `duration` seconds after `startDelay`,
// emitting `rateOverTime` particles a second plus `burstCount` at the start of each cycle; with
// `loop` the cycles repeat, otherwise emission ends with the cycle. Stop() ends emission (and with
// StopEmittingAndClear removes the living particles too). isPlaying stays true after Play until
// emission has ended and the last particle has died; Pause() freezes everything. With
// playOnAwake the system plays whenever its object becomes active; deactivating it stops and
// clears it. Play, Stop, Pause and Clear act on the systems of child objects too unless told
// otherwise.
//
// Particles fly from the object's position in a 25-degree cone around its forward direction at
// `startSpeed`, for `startLifetime` seconds. Each system draws its directions from its own random
// generator, so effects never change the game's random sequence.

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

class ParticleSystem : public Component {
public:
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    float startDelay = 0.0f;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::white;
    float rateOverTime = 10.0f;
    int burstCount = 0;
    int maxParticles = 1000;
    bool useUnscaledTime = false;

    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0;
        float lifetime = 0;
        float size = 1;
        Color color;
    };

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    // Removes the living particles; playback goes on.
    void Clear(bool withChildren = true);
    // Emits `count` particles now, playing or not.
    void Emit(int count);

    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_; }
    bool isEmitting() const { return playing_ && emitting_; }
    // Seconds into the current cycle.
    float time() const { return cycleTime_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::vector<ParticleSystem*> Targets(bool withChildren);
    void PlayOne();
    void Simulate(float dt);
    float NextRandom();  // in [0, 1]

    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    float delayLeft_ = 0;
    float cycleTime_ = 0;
    float emitDebt_ = 0;  // fractional particles owed by the emission rate
    bool burstDone_ = false;
    std::optional<Rng> random_;  // seeded from the instance id on first use
    std::vector<Particle> particles_;
};

}  // namespace engine
