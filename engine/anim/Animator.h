#pragma once
// Animator: plays an AnimatorController on its GameObject. Game code drives it by name — parameters
// (SetFloat, SetInteger, SetBool, SetTrigger), direct state changes (Play, CrossFade) — and the
// controller's animation events call methods by name on the object's components (SendMessage).
// The AnimatorSystem advances every enabled Animator of an active object once a frame, after the
// routines and tweens and before LateUpdate. Rules: docs/animation.md.
//
// Engine behaviour kept on purpose:
//  - Disabling the component or deactivating its object resets it: default state, default
//    parameter values, triggers unset (keepAnimatorStateOnDisable is false).
//  - While not active and enabled, setters and Play/CrossFade are ignored; getters answer.
//  - Unknown parameter or state names, a parameter of another type, or a missing controller log
//    one warning per Animator and name, and the call does nothing (getters return 0/false).

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorPlayback.h"
#include "engine/core/Component.h"

namespace engine {

// Which clock drives an Animator.
enum class AnimatorUpdateMode {
    Normal,          // the game clock, once a frame (frozen at time scale 0)
    AnimatePhysics,  // the game clock, once per fixed step
    UnscaledTime,    // the real clock, once a frame (plays on at time scale 0)
};

// A snapshot of the current state; it does not follow later changes.
struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;  // 0 at the start, 1 at the end of one play; grows past 1
    float length = 0;          // clip length in seconds (at speed 1)
    bool loop = false;
    float speed = 1;  // the state's own speed (the Animator's speed multiplies it)
    bool IsName(std::string_view stateName) const { return name == stateName; }
};

class Animator : public Component {
public:
    // Fields (registered for scenes and prefabs). Assigning another controller at run time
    // restarts the Animator on it from its default state.
    std::shared_ptr<const AnimatorController> controller;
    float speed = 1;  // multiplies every state's speed; 0 freezes; negative counts as 0
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool applyRootMotion = false;  // kept for scene data; this engine has no root motion

    void OnEnable() override;
    void OnDisable() override;

    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // A trigger stays set until a transition that tests it is taken, or ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // Switches to the state at once (it is current when Play returns), starting at
    // `normalizedTime`; restarts it when it is already current. Events before the start time are
    // not fired; events at it fire with the next advance.
    void Play(std::string_view stateName, float normalizedTime = 0);
    // As Play; `duration` (seconds) is the cross-fade length, reported by IsInTransition.
    void CrossFade(std::string_view stateName, float duration, float normalizedTime = 0);

    // Empty without a controller. The reference lives until the next state change.
    const std::string& GetCurrentStateName() const;
    bool IsInState(std::string_view stateName) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
    bool HasState(std::string_view stateName) const;
    bool IsInTransition() const;

    // One line for the debug inspector: "Catch 0.42 (1 s, once)".
    std::string DebugText() const;

    // Advances playback by `deltaTime` seconds of this Animator's clock (AnimatorSystem calls it;
    // tests may too). Does nothing unless active and enabled.
    void Advance(float deltaTime);

private:
    // The playback of `controller`, created on first use and recreated when the field changed;
    // null without a controller. Binding is a cache of the field, hence usable from const getters.
    const std::shared_ptr<AnimatorPlayback>& Bound() const;
    // The playback when commands are accepted: active and enabled, with a controller.
    AnimatorPlayback* Commandable();
    // Index of a parameter of `type`, or -1 after a warning (once per name).
    int ParameterIndex(const AnimatorPlayback& playback, std::string_view name, AnimatorParameterType type,
                       bool triggerOrBool = false) const;
    int StateIndex(const AnimatorPlayback& playback, std::string_view stateName) const;
    void WarnOnce(const std::string& key, const std::string& text) const;
    std::string Describe() const;

    // Shared so that a step in progress keeps its playback when an event handler rebinds.
    mutable std::shared_ptr<AnimatorPlayback> playback_;
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace engine
