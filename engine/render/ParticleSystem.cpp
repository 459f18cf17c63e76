/*
 * Runs playback from three flags, playing_, paused_ and emitting_, and advances the particles once
 * a frame. The public calls go through Targets to each system concerned, while PlayOne sets up the
 * delay, cycle clock and burst that Simulate then works through. Simulate moves and removes old
 * particles before it emits new ones, and it lowers playing_ once emission is over and nothing is
 * left alive.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/assets/Registration.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace engine {

namespace {
constexpr float kConeAngle = 25.0f;
}

std::vector<ParticleSystem*> ParticleSystem::Targets(bool withChildren) {
    if (!withChildren) return {this};
    return GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* p : Targets(withChildren))
        p->PlayOne();
}

void ParticleSystem::PlayOne() {
    // emitting_ and the cycle clock are untouched, so a system paused while its last particles
    // were dying out resumes only that.
    if (paused_) {  // resume where it was
        paused_ = false;
        playing_ = true;
        return;
    }
    // A system that is merely finishing its last particles gets past this check and starts a new
    // cycle, keeping those particles.
    if (playing_ && emitting_) return;
    playing_ = true;
    emitting_ = true;
    delayLeft_ = startDelay;
    cycleTime_ = 0;
    emitDebt_ = 0;
    burstDone_ = false;
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    for (ParticleSystem* p : Targets(withChildren)) {
        p->emitting_ = false;
        p->paused_ = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) p->particles_.clear();
        // Remaining particles need playing_ to stay true, since Update skips Simulate without it
        // and they would hang in place. This also sets a paused system's particles moving again.
        p->playing_ = !p->particles_.empty();
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* p : Targets(withChildren)) {
        // Marking a stopped system as paused would make the next PlayOne take the resume path and
        // skip its cycle setup.
        if (!p->playing_) continue;
        p->playing_ = false;
        p->paused_ = true;
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* p : Targets(withChildren))
        p->particles_.clear();
}

float ParticleSystem::NextRandom() {
    // A stream of its own, seeded without drawing from the game's sequence.
    if (!random_) random_.emplace(static_cast<uint64_t>(GetInstanceID()));
    return static_cast<float>(random_->NextDouble());
}

void ParticleSystem::Emit(int count) {
    const Vector3 origin = transform()->position();
    const Quaternion rotation = transform()->rotation();
    // The limit is checked before each particle, so the excess is dropped, not queued. A zero or
    // negative count emits nothing.
    for (int i = 0; i < count && particleCount() < maxParticles; ++i) {
        // A direction within the cone: tilt away from forward, then turn around it.
        const float tilt = kConeAngle * std::sqrt(NextRandom());
        const float turn = 360.0f * NextRandom();
        const Vector3 local = Quaternion::AngleAxis(turn, Vector3::forward) *
                              (Quaternion::AngleAxis(tilt, Vector3::right) * Vector3::forward);
        Particle p;
        p.position = origin;
        p.velocity = rotation * local * startSpeed;
        p.lifetime = startLifetime;
        p.size = startSize;
        p.color = startColor;
        particles_.push_back(p);
    }
}

void ParticleSystem::OnEnable() {
    // Starts this system alone, so each child follows its own playOnAwake.
    if (playOnAwake) PlayOne();
}

void ParticleSystem::OnDisable() {
    // A flag left set would make PlayOne return early or resume when the object is enabled again.
    emitting_ = playing_ = paused_ = false;
    particles_.clear();
}

void ParticleSystem::Update() {
    if (!playing_) return;
    Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleSystem::Simulate(float dt) {
    for (Particle& p : particles_) {
        p.age += dt;
        p.position += p.velocity * dt;
    }
    // Runs before emission, so particles born in this step stay at the origin with age 0 until the
    // next one.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (emitting_) {
        float step = dt;
        if (delayLeft_ > 0) {
            // Only the part of the step beyond the delay goes to emission: with 0.01 s left and a
            // 0.016 s step, 0.006 s remains.
            const float waited = std::min(delayLeft_, step);
            delayLeft_ -= waited;
            step -= waited;
        }
        if (delayLeft_ <= 0) {
            if (!burstDone_) {
                Emit(burstCount);
                burstDone_ = true;
            }
            // A long step is split at cycle ends. With duration 5, cycleTime_ 4.9 and a step of
            // 0.25, 0.1 finishes the cycle, the burst fires, and 0.15 goes to the next cycle.
            while (step > 0 && emitting_) {
                const float left = std::max(0.0f, duration - cycleTime_);
                const float used = std::min(step, left);
                emitDebt_ += rateOverTime * used;
                // Whole particles are emitted and the fraction carried over. At 10 a second and
                // 0.016 s steps the debt grows by 0.16, so the seventh step reaches 1.12, emits
                // one and keeps 0.12.
                const int count = static_cast<int>(emitDebt_);
                emitDebt_ -= static_cast<float>(count);
                Emit(count);
                cycleTime_ += used;
                step -= used;
                if (cycleTime_ >= duration) {
                    // With a zero duration no time would be used up, so looping would never leave
                    // the while loop; emission ends instead.
                    if (loop && duration > 0) {
                        cycleTime_ = 0;
                        // burstDone_ covers only the first cycle's burst; later ones fire here.
                        Emit(burstCount);
                    } else {
                        emitting_ = false;
                    }
                }
            }
        }
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

ENGINE_REGISTER_COMPONENT(ParticleSystem) {
    r.Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startDelay", &ParticleSystem::startDelay)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime);
}

}  // namespace engine
