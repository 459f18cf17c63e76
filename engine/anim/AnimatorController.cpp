/*
 * Turns a JSON document into an AnimatorController whose states, parameters and transitions refer
 * to each other by index. FromJson creates an empty controller and lets the parser fill it in
 * place, section by section; each section resolves names through the maps filled by the ones
 * before it. The first fault ends the parse, the partly filled controller is dropped, and the
 * caller gets null with a message. FindState and FindParameter serve both the parser and later
 * lookups by name.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/StringFormat.h"

namespace engine {

// The result is a position in states_, or -1 for an unknown name. "Any State" also gives -1,
// because ParseStates refuses a state of that name.
int AnimatorController::FindState(std::string_view name) const {
    auto it = stateIndex_.find(name);
    return it == stateIndex_.end() ? -1 : it->second;
}

int AnimatorController::FindParameter(std::string_view name) const {
    auto it = parameterIndex_.find(name);
    return it == parameterIndex_.end() ? -1 : it->second;
}

// Reads the JSON document into a controller. Every check stops at the first fault and leaves a
// message that names the entry ("transitions[2] (Idle -> Walk): conditions[0]: ...") so that the
// author can find it; Resources adds the file.
class AnimatorControllerParser {
public:
    // Expects an empty controller that outlives the parser: names already in its maps would be
    // reported as duplicates.
    explicit AnimatorControllerParser(AnimatorController& out) : out_(out) {}

    // The order matters. The default state and the transitions look up states, and conditions look
    // up parameters, so both lists must be complete before them. The order of the keys in the
    // document makes no difference.
    bool Parse(const nlohmann::json& json) {
        if (!json.is_object()) return Fail("", "the document must be an object");
        if (!CheckKeys(json, {"parameters", "states", "defaultState", "transitions"}, "")) return false;
        if (!ParseParameters(json)) return false;
        if (!ParseStates(json)) return false;
        if (!ParseDefaultState(json)) return false;
        return ParseTransitions(json);
    }

    const std::string& error() const { return error_; }

private:
    // Returns false in every case, so a caller can record the fault and leave in one statement. A
    // document-level fault passes an empty place and gets no prefix; others read like "states[0]
    // ('Idle'): 'length' must be greater than 0".
    bool Fail(const std::string& where, const std::string& what) {
        error_ = where.empty() ? what : where + ": " + what;
        return false;
    }

    // Needs an object, so callers test is_object first. Absent optional members silently keep
    // their defaults, and without this check a misspelt "lenght" would look just like an absent
    // one.
    bool CheckKeys(const nlohmann::json& object, std::initializer_list<std::string_view> allowed,
                   const std::string& where) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
                return Fail(where, "unknown key '" + it.key() + "'");
        }
        return true;
    }

    // Optional members keep `out` when absent; a present member of the wrong type is an error.
    bool ReadNumber(const nlohmann::json& object, const char* key, float& out, const std::string& where,
                    bool required = false) {
        auto it = object.find(key);
        if (it == object.end()) return required ? Fail(where, std::string("'") + key + "' is missing") : true;
        // Testing the type before get turns a wrong type into a message; nlohmann's get would
        // throw instead.
        if (!it->is_number()) return Fail(where, std::string("'") + key + "' must be a number");
        out = it->get<float>();
        // 1e39 is a valid JSON number but too large for a float. The callers' range checks, such
        // as length <= 0, would let an infinite value through.
        if (!std::isfinite(out)) return Fail(where, std::string("'") + key + "' must be finite");
        return true;
    }

    // Accepts only JSON true and false; 0 and 1 are refused as numbers.
    bool ReadBool(const nlohmann::json& object, const char* key, bool& out, const std::string& where) {
        auto it = object.find(key);
        if (it == object.end()) return true;
        if (!it->is_boolean()) return Fail(where, std::string("'") + key + "' must be true or false");
        out = it->get<bool>();
        return true;
    }

    // Unlike the other readers it treats the member as required, and it refuses an empty string,
    // so names used as map keys always have text.
    bool ReadString(const nlohmann::json& object, const char* key, std::string& out,
                    const std::string& where) {
        auto it = object.find(key);
        if (it == object.end()) return Fail(where, std::string("'") + key + "' is missing");
        if (!it->is_string()) return Fail(where, std::string("'") + key + "' must be a string");
        out = it->get<std::string>();
        if (out.empty()) return Fail(where, std::string("'") + key + "' must not be empty");
        return true;
    }

    // Has three outcomes: false for a fault, true with a null `out` when the key is absent, and
    // true with a pointer when it is present. The pointer leads into the caller's document, so
    // nothing is copied and the document must stay alive while it is used.
    bool ReadArray(const nlohmann::json& object, const char* key, const nlohmann::json*& out,
                   const std::string& where) {
        auto it = object.find(key);
        out = nullptr;
        if (it == object.end()) return true;
        if (!it->is_array()) return Fail(where, std::string("'") + key + "' must be an array");
        out = &*it;
        return true;
    }

    // Indices count from 0 as in the document: list "states", index 2 and label "'Walk'" give
    // "states[2] ('Walk')".
    static std::string Entry(const std::string& list, size_t index, const std::string& label = "") {
        std::string where = list + "[" + std::to_string(index) + "]";
        if (!label.empty()) where += " (" + label + ")";
        return where;
    }

    // Runs before the entry has been validated, so it has to cope with entries that are not
    // objects and with names that are missing or not strings. These give no label, and Entry then
    // leaves out the brackets.
    static std::string LabelOf(const nlohmann::json& entry, const char* key) {
        auto it = entry.is_object() ? entry.find(key) : entry.end();
        return it != entry.end() && it->is_string() ? "'" + it->get<std::string>() + "'" : "";
    }

    bool ParseParameters(const nlohmann::json& json) {
        const nlohmann::json* list = nullptr;
        if (!ReadArray(json, "parameters", list, "")) return false;
        // A controller without parameters is valid.
        if (!list) return true;
        for (size_t i = 0; i < list->size(); ++i) {
            const nlohmann::json& entry = (*list)[i];
            std::string where = Entry("parameters", i, LabelOf(entry, "name"));
            if (!entry.is_object()) return Fail(where, "must be an object");
            if (!CheckKeys(entry, {"name", "type", "default"}, where)) return false;
            AnimatorParameter parameter;
            if (!ReadString(entry, "name", parameter.name, where)) return false;
            std::string type;
            if (!ReadString(entry, "type", type, where)) return false;
            const std::optional<AnimatorParameterType> parsed = EnumFromName<AnimatorParameterType>(type);
            if (!parsed)
                return Fail(where, "unknown type '" + type + "' (expected Float, Int, Bool or Trigger)");
            parameter.type = *parsed;
            // The type decides how "default" is read, so it has to be known by now. An absent
            // default keeps the value AnimatorParameter starts with.
            switch (parameter.type) {
                case AnimatorParameterType::Float:
                    if (!ReadNumber(entry, "default", parameter.defaultFloat, where)) return false;
                    break;
                case AnimatorParameterType::Int:
                    if (auto it = entry.find("default"); it != entry.end()) {
                        // Tests how the number is written, not only its value: 3 passes, but 3.0
                        // is stored as a floating-point number and fails.
                        if (!it->is_number_integer())
                            return Fail(where, "'default' of an Int must be an integer");
                        parameter.defaultInt = it->get<int>();
                    }
                    break;
                case AnimatorParameterType::Bool:
                    if (!ReadBool(entry, "default", parameter.defaultBool, where)) return false;
                    break;
                case AnimatorParameterType::Trigger:
                    if (entry.contains("default"))
                        return Fail(where, "a Trigger has no default (it starts unset)");
                    break;
            }
            // Checked before the map is written, since operator[] would silently redirect the name
            // to the second entry.
            if (out_.parameterIndex_.count(parameter.name))
                return Fail(where, "a parameter named '" + parameter.name + "' already exists");
            // The size before the push is the position the new entry will get, 0 for the first.
            // The name is also needed here as the key, before the parameter is moved from.
            out_.parameterIndex_[parameter.name] = static_cast<int>(out_.parameters_.size());
            out_.parameters_.push_back(std::move(parameter));
        }
        return true;
    }

    bool ParseStates(const nlohmann::json& json) {
        const nlohmann::json* list = nullptr;
        if (!ReadArray(json, "states", list, "")) return false;
        // Unlike the other lists this one is required: without a "defaultState" the parser falls
        // back to index 0, which must exist.
        if (!list || list->empty()) return Fail("", "'states' must list at least one state");
        for (size_t i = 0; i < list->size(); ++i) {
            const nlohmann::json& entry = (*list)[i];
            std::string where = Entry("states", i, LabelOf(entry, "name"));
            if (!entry.is_object()) return Fail(where, "must be an object");
            if (!CheckKeys(entry, {"name", "length", "loop", "speed", "events"}, where)) return false;
            AnimatorState state;
            if (!ReadString(entry, "name", state.name, where)) return false;
            // A state of this name could not be told from the marker that ParseTransitions looks
            // for in "from".
            if (state.name == AnimatorController::kAnyStateName)
                return Fail(where, "'Any State' is reserved for transitions from every state");
            if (!ReadNumber(entry, "length", state.length, where)) return false;
            // Applies to the default as well when "length" is absent. It has to be settled before
            // ParseEvents, which uses the length as the upper bound for event times.
            if (state.length <= 0) return Fail(where, "'length' must be greater than 0");
            if (!ReadBool(entry, "loop", state.loop, where)) return false;
            if (!ReadNumber(entry, "speed", state.speed, where)) return false;
            if (state.speed < 0) return Fail(where, "'speed' must not be negative");
            if (!ParseEvents(entry, state, where)) return false;
            if (out_.stateIndex_.count(state.name))
                return Fail(where, "a state named '" + state.name + "' already exists");
            // Same order as for parameters: the index is taken from the size before the push, and
            // the name is used before the move.
            out_.stateIndex_[state.name] = static_cast<int>(out_.states_.size());
            out_.states_.push_back(std::move(state));
        }
        return true;
    }

    bool ParseEvents(const nlohmann::json& stateJson, AnimatorState& state, const std::string& stateWhere) {
        const nlohmann::json* list = nullptr;
        if (!ReadArray(stateJson, "events", list, stateWhere)) return false;
        if (!list) return true;
        for (size_t i = 0; i < list->size(); ++i) {
            const nlohmann::json& entry = (*list)[i];
            std::string where = stateWhere + ": " + Entry("events", i, LabelOf(entry, "function"));
            if (!entry.is_object()) return Fail(where, "must be an object");
            if (!CheckKeys(entry, {"time", "function"}, where)) return false;
            AnimationEvent event;
            if (!ReadNumber(entry, "time", event.time, where, true)) return false;
            if (!ReadString(entry, "function", event.functionName, where)) return false;
            // Both ends are allowed: in a clip of length 1, events at 0 and at 1 pass and one at
            // 1.2 fails.
            if (event.time < 0 || event.time > state.length)
                return Fail(where, "'time' " + FormatFloat(event.time) + " is outside the clip (0 to " +
                                       FormatFloat(state.length) + " s)");
            state.events.push_back(std::move(event));
        }
        // Events may be listed in any order and are stored by time. The stable sort keeps document
        // order for equal times: A at 0.5, B at 0.2 and C at 0.5 become B, A, C.
        std::stable_sort(state.events.begin(), state.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        return true;
    }

    bool ParseDefaultState(const nlohmann::json& json) {
        auto it = json.find("defaultState");
        if (it == json.end()) {
            out_.defaultState_ = 0;  // the first state listed, as when none is marked
            return true;
        }
        if (!it->is_string()) return Fail("defaultState", "must be a state name");
        // FindState answers from the map that ParseStates filled, so a state of this document is
        // known whatever its place in the list.
        int index = out_.FindState(it->get<std::string>());
        if (index < 0) return Fail("defaultState", "unknown state '" + it->get<std::string>() + "'");
        out_.defaultState_ = index;
        return true;
    }

    bool ParseTransitions(const nlohmann::json& json) {
        const nlohmann::json* list = nullptr;
        if (!ReadArray(json, "transitions", list, "")) return false;
        if (!list) return true;
        for (size_t i = 0; i < list->size(); ++i) {
            const nlohmann::json& entry = (*list)[i];
            std::string label;
            // The label is only for messages and is built before validation, so it is left empty
            // unless both ends are strings. The checks below then report the actual fault.
            if (entry.is_object()) {
                auto from = entry.find("from"), to = entry.find("to");
                if (from != entry.end() && from->is_string() && to != entry.end() && to->is_string())
                    label = from->get<std::string>() + " -> " + to->get<std::string>();
            }
            std::string where = Entry("transitions", i, label);
            if (!entry.is_object()) return Fail(where, "must be an object");
            if (!CheckKeys(entry,
                           {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "offset",
                            "canTransitionToSelf"},
                           where))
                return false;
            AnimatorTransition transition;
            std::string from, to;
            if (!ReadString(entry, "from", from, where) || !ReadString(entry, "to", to, where)) return false;
            // Handled by name before the lookup, because FindState would report it as unknown.
            // There is no such case for "to", so "Any State" as a target is refused.
            if (from == AnimatorController::kAnyStateName) {
                transition.from = AnimatorTransition::kAnyState;
            } else {
                transition.from = out_.FindState(from);
                if (transition.from < 0) return Fail(where, "unknown state '" + from + "' in 'from'");
            }
            transition.to = out_.FindState(to);
            if (transition.to < 0) return Fail(where, "unknown state '" + to + "' in 'to'");
            if (!ReadBool(entry, "hasExitTime", transition.hasExitTime, where)) return false;
            // "exitTime" and "hasExitTime" go together: the time is required when the flag is true
            // and refused otherwise, so a time that would have no effect is reported. There is no
            // upper limit, so 2.5 is accepted.
            if (transition.hasExitTime) {
                if (!ReadNumber(entry, "exitTime", transition.exitTime, where, true)) return false;
                if (transition.exitTime < 0) return Fail(where, "'exitTime' must not be negative");
            } else if (entry.contains("exitTime")) {
                return Fail(where, "'exitTime' is given but 'hasExitTime' is not true");
            }
            if (!ReadNumber(entry, "duration", transition.duration, where)) return false;
            if (transition.duration < 0) return Fail(where, "'duration' must not be negative");
            if (!ReadNumber(entry, "offset", transition.offset, where)) return false;
            // Both ends are allowed, so 0 and 1 pass and 1.5 fails.
            if (transition.offset < 0 || transition.offset > 1)
                return Fail(where, "'offset' must be within 0 to 1");
            if (!ReadBool(entry, "canTransitionToSelf", transition.canTransitionToSelf, where)) return false;
            if (!ParseConditions(entry, transition, where)) return false;
            // Has to follow ParseConditions, which fills the list tested here. Either one is
            // enough: an exit time without conditions is valid.
            if (transition.conditions.empty() && !transition.hasExitTime)
                return Fail(where, "has neither conditions nor an exit time, so it would fire every frame");

            // Transitions are stored once, in document order, and the other lists hold indices
            // into that store. With 0 Idle -> Walk, 1 Any State -> Catch and 2 Idle -> Run, Idle
            // holds 0 and 2 and the any-state list holds 1, so each list keeps the document's
            // order.
            const int index = static_cast<int>(out_.transitions_.size());
            if (transition.from == AnimatorTransition::kAnyState)
                out_.anyStateTransitions_.push_back(index);
            else
                out_.states_[transition.from].transitions.push_back(index);
            out_.transitions_.push_back(std::move(transition));
        }
        return true;
    }

    // Resolves each parameter name to its index and checks the mode against the parameter's type,
    // so a stored condition refers to an existing parameter with a mode that suits it. An absent
    // or empty list is accepted here; ParseTransitions decides whether that is enough.
    bool ParseConditions(const nlohmann::json& transitionJson, AnimatorTransition& transition,
                         const std::string& transitionWhere) {
        const nlohmann::json* list = nullptr;
        if (!ReadArray(transitionJson, "conditions", list, transitionWhere)) return false;
        if (!list) return true;
        for (size_t i = 0; i < list->size(); ++i) {
            const nlohmann::json& entry = (*list)[i];
            std::string where = transitionWhere + ": " + Entry("conditions", i, LabelOf(entry, "parameter"));
            if (!entry.is_object()) return Fail(where, "must be an object");
            if (!CheckKeys(entry, {"parameter", "mode", "threshold"}, where)) return false;
            AnimatorCondition condition;
            std::string parameterName, mode;
            if (!ReadString(entry, "parameter", parameterName, where)) return false;
            condition.parameter = out_.FindParameter(parameterName);
            if (condition.parameter < 0) return Fail(where, "unknown parameter '" + parameterName + "'");
            if (!ReadString(entry, "mode", mode, where)) return false;
            const AnimatorParameterType type = out_.parameters_[condition.parameter].type;
            const std::optional<AnimatorConditionMode> parsedMode = EnumFromName<AnimatorConditionMode>(mode);
            if (!parsedMode) {
                return Fail(where, "unknown mode '" + mode +
                                       "' (expected If, IfNot, Greater, Less, Equals or NotEqual)");
            }
            condition.mode = *parsedMode;
            if (!ModeFits(condition.mode, type)) {
                return Fail(where, "mode '" + mode + "' does not apply to the " +
                                       std::string(EnumName(type)) + " parameter '" + parameterName + "'");
            }
            // If and IfNot test a flag and refuse a threshold; the other modes compare with a
            // number and require one.
            const bool needsThreshold =
                condition.mode != AnimatorConditionMode::If && condition.mode != AnimatorConditionMode::IfNot;
            if (needsThreshold) {
                if (!ReadNumber(entry, "threshold", condition.threshold, where, true)) return false;
                // An Int can never equal 2.5, so equality needs a threshold written as an integer,
                // and 2.0 is refused too. Greater and Less may take a fraction: Greater 2.5 holds
                // from 3 up. The subscript on the const entry needs an existing key, which the
                // required read above has ensured.
                if (type == AnimatorParameterType::Int && !entry["threshold"].is_number_integer() &&
                    (condition.mode == AnimatorConditionMode::Equals ||
                     condition.mode == AnimatorConditionMode::NotEqual))
                    return Fail(where, "the threshold of an Int equality must be an integer");
            } else if (entry.contains("threshold")) {
                return Fail(where, "mode '" + mode + "' takes no threshold");
            }
            transition.conditions.push_back(condition);
        }
        return true;
    }

    // Equality is for Int only; a Float parameter can be tested with Greater and Less but not for
    // an exact value. Bool and Trigger share the two flag modes.
    static bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
        switch (mode) {
            case AnimatorConditionMode::If:
            case AnimatorConditionMode::IfNot:
                return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
            case AnimatorConditionMode::Greater:
            case AnimatorConditionMode::Less:
                return type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
            case AnimatorConditionMode::Equals:
            case AnimatorConditionMode::NotEqual:
                return type == AnimatorParameterType::Int;
        }
        // Reached only by a value that matches none of the cases, which then counts as not
        // fitting.
        return false;
    }

    // Filled in place as the parse goes on, so after a fault it holds whatever was read up to that
    // point and must not be used.
    AnimatorController& out_;
    std::string error_;
};

// The controller takes its name from the context, not from the document. `error` is written only
// on failure, so callers should go by the null result rather than by the text.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& json,
                                                                 const AssetContext& context,
                                                                 std::string& error) {
    auto controller = std::make_shared<AnimatorController>();
    controller->name_ = context.name;
    AnimatorControllerParser parser(*controller);
    if (!parser.Parse(json)) {
        error = parser.error();
        return nullptr;
    }
    return controller;
}

}  // namespace engine
