/*
 * Steps a state machine over a shared controller using normalized time, where 1 is one full pass
 * of the clip. Advance repeats a cycle: ChooseTransition finds the earliest point at which the
 * state can be left, FireEvents delivers the events up to that point, and Play enters the next
 * state with whatever time remains. Event handlers run in the middle of a step and may change
 * parameters or the state, so conditions are tested again after the events and generation_ reveals
 * a switch made by a handler.
 */
#include "engine/anim/AnimatorPlayback.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

namespace {
// Leaving out the start by default lets consecutive steps share a boundary: a point at 0.5 belongs
// to the step ending there, not to the one starting there.
bool InRange(double point, double from, double to, bool includeFrom) {
    return (point > from || (includeFrom && point == from)) && point <= to;
}
}  // namespace

std::optional<double> ExitTimeCrossing(double exitTime, double from, double to, bool includeFrom) {
    if (exitTime >= 1) {
        if (InRange(exitTime, from, to, includeFrom)) return exitTime;
        return std::nullopt;
    }
    // Picks the first loop whose exit point is not behind `from`. With exitTime 0.75 and from 2.8,
    // ceil(2.05) is 3, so the point is 3.75.
    double point = std::max(0.0, std::ceil(from - exitTime)) + exitTime;
    while (point < from)
        point += 1;  // rounding of the ceil above
    // The point at `from` was handled by an earlier step, so the next candidate is one loop later.
    if (point == from && !includeFrom) point += 1;
    if (point <= to) return point;
    return std::nullopt;
}

AnimatorPlayback::AnimatorPlayback(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {
    assert(controller_);
    Reset();
}

void AnimatorPlayback::Reset() {
    const auto& parameters = controller_->parameters();
    values_.assign(parameters.size(), Value{});
    for (size_t i = 0; i < parameters.size(); ++i) {
        values_[i].f = parameters[i].defaultFloat;
        values_[i].i = parameters[i].defaultInt;
        values_[i].b = parameters[i].type != AnimatorParameterType::Trigger && parameters[i].defaultBool;
    }
    Play(controller_->defaultState(), 0);
}

// Entering the state that is already playing counts as a full restart: the clocks are reset and
// generation_ still changes.
void AnimatorPlayback::Play(int state, double normalizedTime, float fadeDuration) {
    assert(state >= 0 && state < static_cast<int>(controller_->states().size()));
    state_ = state;
    time_ = std::max(0.0, normalizedTime);
    startPending_ = true;
    secondsInState_ = 0;
    fadeDuration_ = std::max(0.0f, fadeDuration);
    ++generation_;
}

// A transition without conditions holds at once.
bool AnimatorPlayback::ConditionsHold(const AnimatorTransition& transition) const {
    for (const AnimatorCondition& c : transition.conditions) {
        const Value& v = values_[c.parameter];
        const bool isInt = controller_->parameters()[c.parameter].type == AnimatorParameterType::Int;
        const float number = isInt ? static_cast<float>(v.i) : v.f;
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                holds = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                holds = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                holds = number > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = number < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // The threshold is truncated to an int, so 2.9 matches the value 2.
                holds = v.i == static_cast<int>(c.threshold);
                break;
            case AnimatorConditionMode::NotEqual:
                holds = v.i != static_cast<int>(c.threshold);
                break;
        }
        if (!holds) return false;
    }
    return true;
}

// Clears only the triggers named by the transition being taken; other set triggers wait for a
// later one.
void AnimatorPlayback::ConsumeTriggers(const AnimatorTransition& transition) {
    for (const AnimatorCondition& c : transition.conditions)
        if (controller_->parameters()[c.parameter].type == AnimatorParameterType::Trigger)
            values_[c.parameter].b = false;
}

// With mayLeaveAtFrom false, transitions without an exit time are ignored and an exit point must
// lie strictly after `from`.
AnimatorPlayback::Choice AnimatorPlayback::ChooseTransition(double from, double to, bool includeFrom,
                                                            bool mayLeaveAtFrom) const {
    Choice best;
    auto consider = [&](int index) {
        const AnimatorTransition& t = controller_->transitions()[index];
        if (t.from == AnimatorTransition::kAnyState && t.to == state_ && !t.canTransitionToSelf) return;
        if (!ConditionsHold(t)) return;
        double at;
        if (!t.hasExitTime) {
            if (!mayLeaveAtFrom) return;
            at = from;
        } else {
            auto crossing = ExitTimeCrossing(t.exitTime, from, to, includeFrom && mayLeaveAtFrom);
            if (!crossing) return;
            at = *crossing;
        }
        // The earliest point wins; at equal points the first listed (Any State first) keeps it.
        if (!best.transition || at < best.at) best = {&t, at};
    };
    for (int index : controller_->anyStateTransitions())
        consider(index);
    for (int index : controller_->states()[state_].transitions)
        consider(index);
    return best;
}

bool AnimatorPlayback::FireEvents(const AnimatorState& state, double from, double to, bool includeFrom,
                                  const EventSink& sink, StepResult& result) {
    if (state.events.empty() || to < from) return true;
    const uint64_t generation = generation_;
    auto fire = [&](const AnimationEvent& event) {
        // Returns true once the limit is passed, so time and transitions still progress while
        // later events of the step are dropped.
        if (result.eventsSkipped || ++firedThisStep_ > kMaxEventsPerStep) {
            result.eventsSkipped = true;
            return true;
        }
        if (!sink(state, event)) {
            result.stopped = true;
            return false;  // the owner may be gone: touch nothing
        }
        // The handler switched state, so time_ and state_ now describe the new one and the rest of
        // this step must not overwrite them.
        if (generation_ != generation) {
            result.stopped = true;
            return false;
        }
        return true;
    };
    if (!state.loop) {
        for (const AnimationEvent& event : state.events)
            if (InRange(event.time / state.length, from, to, includeFrom) && !fire(event)) return false;
        return true;
    }
    // Loop k covers [k, k + 1]: an event at the clip's end (point k + 1) and one at its start
    // (point k + 1 of the next loop) both fire at a loop boundary, the end first.
    const double firstLoop = std::max(0.0, std::floor(from) - 1);
    const double lastLoop = std::floor(to);
    for (double k = firstLoop; k <= lastLoop; k += 1) {
        if (result.eventsSkipped) return true;  // no need to walk the remaining loops
        for (const AnimationEvent& event : state.events)
            if (InRange(k + event.time / state.length, from, to, includeFrom) && !fire(event)) return false;
    }
    return true;
}

AnimatorPlayback::StepResult AnimatorPlayback::Advance(double seconds, const EventSink& sink) {
    StepResult result;
    // Written this way to reject NaN as well; a pending start stays pending.
    if (!(seconds > 0)) return result;
    // An event handler may drop the owner's last reference to the controller; keep it for the step.
    const std::shared_ptr<const AnimatorController> keep = controller_;
    firedThisStep_ = 0;
    double remaining = seconds;
    bool mayLeaveAtFrom = true;
    // The extra last pass chooses no transition and just plays out the remaining time.
    for (int hop = 0; hop <= kMaxTransitionsPerStep; ++hop) {
        const AnimatorState& state = keep->states()[state_];
        const double rate = state.speed / state.length;  // normalized time per second
        const double from = time_;
        const double to = from + remaining * rate;
        const bool includeFrom = startPending_;
        Choice choice;
        if (hop < kMaxTransitionsPerStep) choice = ChooseTransition(from, to, includeFrom, mayLeaveAtFrom);
        const double until = choice.transition ? choice.at : to;
        if (!FireEvents(state, from, until, includeFrom, sink, result)) return result;
        // Converts the distance back to seconds: with length 2 and speed 1 the rate is 0.5, so
        // going from 0.5 to 0.75 spends 0.5 seconds. A state with speed 0 can still be left, at no
        // cost in time.
        const double spent = choice.transition ? (rate > 0 ? (until - from) / rate : 0.0) : remaining;
        time_ = until;
        // Must be cleared before looking again, or the events at this point would fire twice.
        startPending_ = false;
        secondsInState_ += spent;
        remaining = std::max(0.0, remaining - spent);
        if (!choice.transition) return result;
        if (!ConditionsHold(*choice.transition)) {
            // An event handler changed a parameter on the way: look again from here.
            mayLeaveAtFrom = mayLeaveAtFrom || until > from;
            continue;
        }
        // Triggers are consumed only here, after the second check, so an abandoned choice leaves
        // them set.
        ConsumeTriggers(*choice.transition);
        Play(choice.transition->to, choice.transition->offset, choice.transition->duration);
        // A state entered during the step plays for a while before it can be left in the same step.
        mayLeaveAtFrom = false;
    }
    return result;
}

}  // namespace engine
