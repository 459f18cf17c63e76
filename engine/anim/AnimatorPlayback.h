#pragma once
// AnimatorPlayback: the running side of one Animator over one controller — parameter values, the
// current state and its normalized time, and the stepping rules (transitions, exit times, event
// crossings). It knows nothing of components: the Animator owns one per bound controller, turns
// names into indices and delivers events through the sink it passes to Advance. The rules are in
// docs/animation.md.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/anim/AnimatorController.h"

namespace engine {

class AnimatorPlayback {
public:
    // Called for every event the step crosses, in time order. Returning false stops the step at
    // once (the owner was disabled or destroyed): Advance then touches nothing of this object.
    using EventSink = std::function<bool(const AnimatorState& state, const AnimationEvent& event)>;

    // A step fires at most this many events; the rest of the crossed events are skipped (a huge
    // real-clock step over a short looping clip must not stall the frame).
    static constexpr int kMaxEventsPerStep = 1000;
    // A step takes at most this many transitions; the rest of the step is played in the state
    // reached (guards against chains of zero-length states).
    static constexpr int kMaxTransitionsPerStep = 16;

    struct StepResult {
        bool stopped = false;        // the sink returned false, or the state was changed from an event
        bool eventsSkipped = false;  // more than kMaxEventsPerStep events were crossed
    };

    // Starts in the controller's default state with its default parameter values.
    explicit AnimatorPlayback(std::shared_ptr<const AnimatorController> controller);

    const AnimatorController& controller() const { return *controller_; }
    const std::shared_ptr<const AnimatorController>& controllerPtr() const { return controller_; }

    // Back to the default state at time 0, default parameter values, every trigger unset.
    void Reset();

    // Parameter access by index (AnimatorController::FindParameter). The caller checks the type.
    float GetFloat(int parameter) const { return values_[parameter].f; }
    int GetInteger(int parameter) const { return values_[parameter].i; }
    bool GetBool(int parameter) const { return values_[parameter].b; }  // also a trigger's "set"
    void SetFloat(int parameter, float value) { values_[parameter].f = value; }
    void SetInteger(int parameter, int value) { values_[parameter].i = value; }
    void SetBool(int parameter, bool value) { values_[parameter].b = value; }

    // Switches to `state` at once, starting at `normalizedTime` (>= 0). Events before the start
    // time are not fired; events at it fire on the next step. `fadeDuration` is kept for
    // IsInTransition; the state logic does not blend.
    void Play(int state, double normalizedTime, float fadeDuration = 0);

    // Advances by `seconds` (> 0) of animator time (already multiplied by the Animator's speed).
    StepResult Advance(double seconds, const EventSink& sink);

    int currentState() const { return state_; }
    const AnimatorState& currentStateData() const { return controller_->states()[state_]; }
    // Grows past 1 as the state plays on (loops, or a non-looping clip holding its last frame).
    double normalizedTime() const { return time_; }
    // True for `duration` seconds after a cross-fade began.
    bool IsInTransition() const { return secondsInState_ < fadeDuration_; }

private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct Choice {
        const AnimatorTransition* transition = nullptr;
        double at = 0;  // normalized time of the current state where it is taken
    };

    bool ConditionsHold(const AnimatorTransition& transition) const;
    void ConsumeTriggers(const AnimatorTransition& transition);
    Choice ChooseTransition(double from, double to, bool includeFrom, bool mayLeaveAtFrom) const;
    // Fires the events of `state` whose points lie in (from, to] — [from, to] with includeFrom.
    // False when the step must stop.
    bool FireEvents(const AnimatorState& state, double from, double to, bool includeFrom,
                    const EventSink& sink, StepResult& result);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;
    int state_ = 0;
    double time_ = 0;
    // The points at time_ itself (events, an exit time) have not been processed yet: true right
    // after entering a state, so that events at the start time fire once.
    bool startPending_ = true;
    double secondsInState_ = 0;
    float fadeDuration_ = 0;
    // Bumped on every state change and reset, so a step notices a Play() made by an event handler.
    uint64_t generation_ = 0;
    int firedThisStep_ = 0;
};

// The first point in (from, to] (or [from, to] with includeFrom) at which `exitTime` is reached:
// every k + exitTime (k = 0, 1, ...) when exitTime is below 1, once at exitTime otherwise.
std::optional<double> ExitTimeCrossing(double exitTime, double from, double to, bool includeFrom);

}  // namespace engine
