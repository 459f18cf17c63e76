/*
 * Puts a name-based interface over an index-based AnimatorPlayback. Calls made by name go through
 * Bound, which keeps the playback in step with the controller field, and then through a lookup
 * that turns the name into an index or warns once. Commands also pass Commandable, which drops
 * them while the component is inactive, whereas getters read the playback directly. Advance moves
 * the same playback through time and sends its animation events to the GameObject. Those handlers
 * may disable, rebind or destroy the Animator in the middle of a step, so Advance holds its own
 * references.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cstdio>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// Lives as long as the program, so GetCurrentStateName can return a reference even when there is
// no playback to take a name from.
const std::string kNoState;

// Walks up the parents and puts each name in front, so an object Cone under Guard under Level
// gives "Level/Guard/Cone". Used in warnings, where the object's own name may not be unique.
std::string PathOf(const GameObject* object) {
    std::string path = object->name();
    for (const Transform* t = object->transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

// The leniency runs one way: with triggerOrBool set, a Trigger passes where a Bool is wanted. Only
// GetBool asks for it, so SetBool on a Trigger still warns.
bool TypeFits(AnimatorParameterType actual, AnimatorParameterType wanted, bool triggerOrBool) {
    if (actual == wanted) return true;
    return triggerOrBool && actual == AnimatorParameterType::Trigger;
}
}  // namespace

void Animator::OnEnable() {
    Runtime::Current().Get<AnimatorSystem>().Add(this);
}

// Find can return null, in which case there is no list to leave. An existing playback is reset
// rather than dropped; if none was built yet, there is nothing to reset.
void Animator::OnDisable() {
    if (AnimatorSystem* system = Runtime::Current().Find<AnimatorSystem>()) system->Remove(this);
    if (playback_) playback_->Reset();
}

// Compares controller pointers on each call, so assigning the field is enough to rebind: the next
// call builds a fresh playback and the old parameter values go with the old one. The result refers
// to playback_ itself, so code that can trigger a rebind while using it must copy the shared_ptr,
// as Advance does.
const std::shared_ptr<AnimatorPlayback>& Animator::Bound() const {
    if (!controller) {
        playback_.reset();
    } else if (!playback_ || playback_->controllerPtr() != controller) {
        playback_ = std::make_shared<AnimatorPlayback>(controller);
    }
    return playback_;
}

// The active check comes first, so a disabled Animator ignores commands without warning about a
// missing controller. The getters call Bound instead, which is why they still answer while
// disabled and stay quiet without a controller.
AnimatorPlayback* Animator::Commandable() {
    if (!isActiveAndEnabled()) return nullptr;
    AnimatorPlayback* playback = Bound().get();
    if (!playback) WarnOnce("controller", Describe() + " has no controller");
    return playback;
}

std::string Animator::Describe() const {
    return "Animator on '" + PathOf(gameObject()) + "'";
}

// insert reports whether the key is new, so a repeated key logs nothing. Keys carry a prefix such
// as "state:" or "parameter:" to keep a state and a parameter of the same name apart. Nothing here
// clears the set, so a warning stays spent after a change of controller.
void Animator::WarnOnce(const std::string& key, const std::string& text) const {
    if (warned_.insert(key).second) Debug::LogWarning(text);
}

int Animator::ParameterIndex(const AnimatorPlayback& playback, std::string_view name,
                             AnimatorParameterType type, bool triggerOrBool) const {
    const AnimatorController& c = playback.controller();
    const int index = c.FindParameter(name);
    if (index < 0) {
        WarnOnce("parameter:" + std::string(name), Describe() + ": parameter '" + std::string(name) +
                                                       "' does not exist in controller '" + c.name() + "'");
        return -1;
    }
    const AnimatorParameterType actual = c.parameters()[index].type;
    if (!TypeFits(actual, type, triggerOrBool)) {
        // The wanted type is part of the key, so calling SetFloat and SetBool on the same Int
        // parameter gives one warning each. The "n " pieces complete the article before Int, as in
        // "is an Int, not a Float".
        WarnOnce("type:" + std::string(name) + ":" + std::string(EnumName(type)),
                 Describe() + ": parameter '" + std::string(name) + "' is a" +
                     (actual == AnimatorParameterType::Int ? "n " : " ") + std::string(EnumName(actual)) +
                     ", not a" + (type == AnimatorParameterType::Int ? "n " : " ") +
                     std::string(EnumName(type)));
        return -1;
    }
    return index;
}

int Animator::StateIndex(const AnimatorPlayback& playback, std::string_view stateName) const {
    const int index = playback.controller().FindState(stateName);
    if (index < 0) {
        WarnOnce("state:" + std::string(stateName), Describe() + ": state '" + std::string(stateName) +
                                                        "' does not exist in controller '" +
                                                        playback.controller().name() + "'");
    }
    return index;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (AnimatorPlayback* p = Commandable())
        if (int i = ParameterIndex(*p, name, AnimatorParameterType::Float); i >= 0) p->SetFloat(i, value);
}

void Animator::SetInteger(std::string_view name, int value) {
    if (AnimatorPlayback* p = Commandable())
        if (int i = ParameterIndex(*p, name, AnimatorParameterType::Int); i >= 0) p->SetInteger(i, value);
}

void Animator::SetBool(std::string_view name, bool value) {
    if (AnimatorPlayback* p = Commandable())
        if (int i = ParameterIndex(*p, name, AnimatorParameterType::Bool); i >= 0) p->SetBool(i, value);
}

// A trigger shares the playback's bool interface: setting it stores true and ResetTrigger stores
// false. This is also why GetBool can read one.
void Animator::SetTrigger(std::string_view name) {
    if (AnimatorPlayback* p = Commandable())
        if (int i = ParameterIndex(*p, name, AnimatorParameterType::Trigger); i >= 0) p->SetBool(i, true);
}

void Animator::ResetTrigger(std::string_view name) {
    if (AnimatorPlayback* p = Commandable())
        if (int i = ParameterIndex(*p, name, AnimatorParameterType::Trigger); i >= 0) p->SetBool(i, false);
}

float Animator::GetFloat(std::string_view name) const {
    const AnimatorPlayback* p = Bound().get();
    if (!p) return 0;
    const int i = ParameterIndex(*p, name, AnimatorParameterType::Float);
    return i < 0 ? 0.0f : p->GetFloat(i);
}

int Animator::GetInteger(std::string_view name) const {
    const AnimatorPlayback* p = Bound().get();
    if (!p) return 0;
    const int i = ParameterIndex(*p, name, AnimatorParameterType::Int);
    return i < 0 ? 0 : p->GetInteger(i);
}

bool Animator::GetBool(std::string_view name) const {
    const AnimatorPlayback* p = Bound().get();
    if (!p) return false;
    const int i = ParameterIndex(*p, name, AnimatorParameterType::Bool, true);
    return i >= 0 && p->GetBool(i);
}

// A cross-fade of zero length, so both calls share one path of checks.
void Animator::Play(std::string_view stateName, float normalizedTime) {
    CrossFade(stateName, 0, normalizedTime);
}

void Animator::CrossFade(std::string_view stateName, float duration, float normalizedTime) {
    AnimatorPlayback* p = Commandable();
    if (!p) return;
    const int state = StateIndex(*p, stateName);
    // The playback takes the start time before the duration, the reverse of this method's own
    // parameters. Both are floats, so the compiler would not notice a swap.
    if (state >= 0) p->Play(state, normalizedTime, duration);
}

const std::string& Animator::GetCurrentStateName() const {
    const AnimatorPlayback* p = Bound().get();
    return p ? p->currentStateData().name : kNoState;
}

bool Animator::IsInState(std::string_view stateName) const {
    const AnimatorPlayback* p = Bound().get();
    return p && p->currentStateData().name == stateName;
}

// Asks the controller directly, so it builds no playback and, unlike Play, does not warn about an
// unknown name.
bool Animator::HasState(std::string_view stateName) const {
    return controller && controller->FindState(stateName) >= 0;
}

bool Animator::IsInTransition() const {
    const AnimatorPlayback* p = Bound().get();
    return p && p->IsInTransition();
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
    AnimatorStateInfo info;
    const AnimatorPlayback* p = Bound().get();
    if (!p) return info;
    const AnimatorState& state = p->currentStateData();
    info.name = state.name;
    info.normalizedTime = static_cast<float>(p->normalizedTime());
    info.length = state.length;
    info.loop = state.loop;
    info.speed = state.speed;
    return info;
}

std::string Animator::DebugText() const {
    const AnimatorPlayback* p = Bound().get();
    if (!p) return "no controller";
    const AnimatorState& state = p->currentStateData();
    // snprintf cuts the text to fit, so a very long state name loses the end of the line instead
    // of overrunning the buffer. A looping state during a fade reads like "Walk 1.50 (0.8 s, loop,
    // fading)".
    char text[160];
    std::snprintf(text, sizeof text, "%s %.2f (%g s, %s%s)", state.name.c_str(), p->normalizedTime(),
                  static_cast<double>(state.length), state.loop ? "loop" : "once",
                  p->IsInTransition() ? ", fading" : "");
    return text;
}

void Animator::Advance(float deltaTime) {
    if (!isActiveAndEnabled()) return;
    // Hold the playback: an event handler may assign another controller.
    const std::shared_ptr<AnimatorPlayback> playback = Bound();
    if (!playback) return;  // an Animator left without a controller is quiet until it is used
    const double seconds = static_cast<double>(deltaTime) * std::max(0.0f, speed);
    // Written as a negated test so that a NaN delta also stops here. With speed 0.5, a delta of
    // 0.02 advances by 0.01; speed 0 or below gives 0 and returns.
    if (!(seconds > 0)) return;

    // Handlers run inside the playback's step and may destroy this component, so from here on the
    // Animator is reached through the reference, not through this.
    const Ref<Animator> self(this);
    const AnimatorPlayback::EventSink sink = [&self, &playback](const AnimatorState& state,
                                                                const AnimationEvent& event) {
        const bool received = self->gameObject()->SendMessage(event.functionName);
        Animator* alive = self.Get();  // the handler may have destroyed it outright
        if (!alive) return false;
        if (!received) {
            alive->WarnOnce("event:" + event.functionName,
                            "AnimationEvent '" + event.functionName + "' has no receiver on '" +
                                PathOf(alive->gameObject()) + "' (state '" + state.name +
                                "' of controller '" + playback->controller().name() + "')");
        }
        // True only while the Animator is enabled and still bound to the playback being stepped; a
        // handler that disables or rebinds it turns this false.
        return alive->isActiveAndEnabled() && alive->playback_ == playback;
    };
    const AnimatorPlayback::StepResult result = playback->Advance(seconds, sink);
    if (result.eventsSkipped) {
        // Looked up again because the last handler of the step may have destroyed the Animator.
        if (Animator* alive = self.Get()) {
            alive->WarnOnce("skipped", alive->Describe() + ": one step crossed more than " +
                                           std::to_string(AnimatorPlayback::kMaxEventsPerStep) +
                                           " animation events; the rest were skipped");
        }
    }
}

}  // namespace engine
