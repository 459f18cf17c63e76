#pragma once
// AnimatorController: the asset an Animator plays. One layer of states, the parameters that drive
// the transitions between them, and the animation events of each state's clip. Loaded by name from
// assets/animators/<Name>.json with Resources::Load<AnimatorController>("Police"); the format and
// the playback rules are described in docs/animation.md.
//
// A controller is immutable once loaded and shared by every Animator that plays it (the resource
// cache keeps it alive for the Runtime; each Animator holds a shared_ptr). Indices returned here
// are stable for the controller's life.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/EnumNames.h"
#include "engine/assets/Resources.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
// The names the controller files use (EnumName, EnumFromName).
ENGINE_ENUM(AnimatorParameterType, Float, Int, Bool, Trigger)
ENGINE_ENUM(AnimatorConditionMode, If, IfNot, Greater, Less, Equals, NotEqual)

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    // The value a fresh (or re-enabled) Animator starts with; only the member matching `type` is
    // meaningful (triggers use defaultBool, always false).
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

// A call by name at a point of a state's clip, delivered with GameObject::SendMessage.
struct AnimationEvent {
    float time = 0;  // seconds from the start of the clip, within [0, length]
    std::string functionName;
};

struct AnimatorState {
    std::string name;
    float length = 1;  // clip length in seconds, > 0
    bool loop = false;
    float speed = 1;                     // playback rate of this state, >= 0
    std::vector<AnimationEvent> events;  // sorted by time (stable for equal times)
    std::vector<int> transitions;        // indices into AnimatorController::transitions(), in priority order
};

struct AnimatorCondition {
    int parameter = -1;  // index into AnimatorController::parameters()
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;  // Greater/Less/Equals/NotEqual only
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;  // state index, or kAnyState
    int to = 0;
    std::vector<AnimatorCondition> conditions;  // all must hold
    bool hasExitTime = false;
    float exitTime = 0;                // normalized time of the source state (below 1: every loop)
    float duration = 0;                // cross-fade length in seconds (state logic switches at once)
    float offset = 0;                  // normalized time the destination starts at
    bool canTransitionToSelf = false;  // Any State transitions only
};

class AnimatorController {
public:
    static constexpr std::string_view kAssetFolder = "animators";
    // The pseudo-state whose transitions are checked from every state.
    static constexpr std::string_view kAnyStateName = "Any State";

    // Parses and validates a controller; null with `error` naming the entry that is wrong.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& json,
                                                        const AssetContext& context, std::string& error);

    const std::string& name() const { return name_; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    // Indices of the Any State transitions, in priority order (they are checked before the
    // current state's own).
    const std::vector<int>& anyStateTransitions() const { return anyStateTransitions_; }
    int defaultState() const { return defaultState_; }

    // -1 when absent.
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;

private:
    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::vector<int> anyStateTransitions_;
    int defaultState_ = 0;
    std::map<std::string, int, std::less<>> stateIndex_;
    std::map<std::string, int, std::less<>> parameterIndex_;

    friend class AnimatorControllerParser;
};

}  // namespace engine
