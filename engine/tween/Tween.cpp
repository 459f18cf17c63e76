#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/core/Debug.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

// Frame times are floats summed in doubles: 0.1f + 0.1f + 0.1f falls a hair short of 0.3f. Time
// this close to a boundary counts as having reached it, so a 0.3 s tween stepped by 0.1 s ends on
// the third step as anyone would expect.
constexpr double kTimeEpsilon = 1e-5;

}  // namespace

Tween::Tween(float duration) : duration_(std::max(0.0f, duration)), ease_(Tweens::defaultEase) {}

int Tween::LoopCount() const {
    if (loops_ < 0) return duration_ > 0.0f ? -1 : 1;  // a zero-length tween cannot loop for ever
    return std::max(loops_, 1);
}

double Tween::FullDuration() const {
    const int loops = LoopCount();
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(duration_) * loops;
}

bool Tween::LinksAlive() const {
    return !link_ || ResolveObject(link_) != nullptr;
}

bool Tween::IsDead() const {
    return killed_ || !LinksAlive();
}

void Tween::Invoke(const Callback& callback) {
    if (!callback) return;
    try {
        callback();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Tween callback failed: ") + e.what());
    } catch (...) {
        Debug::LogError("Tween callback failed with an unknown exception");
    }
}

bool Tween::Fire(const Callback& callback, uint64_t serial) {
    Invoke(callback);
    return !killed_ && serial_ == serial;
}

float Tween::EasedProgress(float t) const {
    if (customEase_) return customEase_(t);
    return Easing::Evaluate(ease_, t, overshoot_, period_);
}

void Tween::Tick(double dt) {
    if (killed_) return;
    const bool delayElapsed = elapsedDelay_ + kTimeEpsilon >= delay_;
    if (dt <= 0.0) {
        // A stopped clock moves nothing, except that a tween with no time left to play (zero
        // length, delay over) still finishes.
        if (started_ || !delayElapsed || FullDuration() > 0.0) return;
    }
    if (!started_ && !delayElapsed) {
        elapsedDelay_ += dt;
        if (elapsedDelay_ + kTimeEpsilon < delay_) return;
        dt = std::max(0.0, elapsedDelay_ - delay_);  // the rest of this frame plays the tween
        elapsedDelay_ = delay_;
    }
    Goto(position_ + dt, true);
    if (complete_ && !killed_) Kill(true);
}

void Tween::Goto(double position, bool fireCallbacks) {
    if (killed_) return;
    const uint64_t serial = ++serial_;
    if (!started_) {
        started_ = true;
        Startup();
    }
    if (fireCallbacks && !startFired_) {
        startFired_ = true;
        if (!Fire(onStart_, serial)) return;
    }

    const double full = FullDuration();
    const int loops = LoopCount();
    position = std::clamp(position, 0.0, full);
    const bool wasComplete = complete_;
    const int previousLoops = completedLoops_;
    complete_ = loops > 0 && position >= full - kTimeEpsilon;

    int loop = 0;
    double loopPosition = 0.0;
    if (complete_) {
        position = full;
        completedLoops_ = loops;
        loop = loops - 1;
        loopPosition = duration_;
    } else {
        completedLoops_ = static_cast<int>(std::floor((position + kTimeEpsilon) / duration_));
        loopPosition = position - static_cast<double>(completedLoops_) * duration_;
        if (completedLoops_ > 0 && loopPosition <= kTimeEpsilon) {
            // Exactly on a loop boundary the finished loop shows its end; the next one begins
            // with the next update.
            loop = completedLoops_ - 1;
            loopPosition = duration_;
        } else {
            loop = completedLoops_;
            loopPosition = std::max(0.0, loopPosition);
        }
    }
    position_ = position;

    float t = duration_ > 0.0f ? static_cast<float>(std::clamp(loopPosition / duration_, 0.0, 1.0)) : 1.0f;
    if (loopType_ == LoopType::Yoyo && loop % 2 == 1) t = 1.0f - t;
    firing_ = fireCallbacks;
    Apply(EasedProgress(t), loop);
    if (killed_ || serial_ != serial) return;

    if (!fireCallbacks) return;
    if (!Fire(onUpdate_, serial)) return;
    for (int i = previousLoops; i < completedLoops_; ++i) {
        if (!Fire(onStepComplete_, serial)) return;
    }
    if (complete_ && !wasComplete) Fire(onComplete_, serial);
}

void Tween::Complete() {
    if (killed_ || complete_ || infiniteLoops()) return;
    Goto(FullDuration(), true);
    if (!parent_ && complete_ && !killed_) Kill(true);
}

void Tween::Kill(bool fireOnKill) {
    if (killed_) return;
    killed_ = true;
    ++serial_;
    OnKilled(fireOnKill);
    // Callbacks are released with the tween itself (when the system drops it), never here: a
    // callback may be the one running right now.
    if (fireOnKill) Invoke(onKill_);
}

}  // namespace engine
