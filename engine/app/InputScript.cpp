/*
 * Reads input scripts from JSON, checks them and expands them into primitive timed steps. Load
 * passes the file's text to ParseText, which passes the parsed JSON to Parse. Parse runs
 * ParseEvent on one item after another, checks the time order, then expands the whole script once
 * so that CheckConsistency can play it against pointer and key states. The first problem ends the
 * parse with a message, so a caller gets either a complete script or none. Expand is later called
 * again with the real options to get the steps to play.
 */
#include "engine/app/InputScript.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/JsonReading.h"

namespace engine {

namespace {

using json = nlohmann::json;
using Type = InputScript::Event::Type;

// A recording of an hour of play is a few megabytes; an event nests three levels deep.
const JsonLimits kScriptLimits{.maxBytes = 32u << 20, .maxDepth = 16, .maxStringBytes = 4096};

// One row per action word. usesPointer and usesHold say whether the action accepts "pointer" and
// "for"; ReadModifiers refuses them elsewhere.
struct ActionName {
    std::string_view name;
    Type type;
    bool usesPointer;
    bool usesHold;
};

// FindAction looks up names here and the error messages list them from here, so an action without
// a row is an unknown field. "background" and "offline" have no hold flag because their seconds
// are the action's own value.
constexpr ActionName kActions[] = {
    {"down", Type::Down, true, false},
    {"move", Type::Move, true, false},
    {"up", Type::Up, true, false},
    {"cancel", Type::Cancel, true, false},
    {"keyDown", Type::KeyDown, false, false},
    {"keyUp", Type::KeyUp, false, false},
    {"key", Type::Key, false, true},
    {"tap", Type::Tap, true, true},
    {"stick", Type::Stick, true, true},
    {"drag", Type::Drag, true, false},
    {"background", Type::Background, false, false},
    {"offline", Type::Offline, false, false},
};

std::string ActionList() {
    std::string out;
    for (const ActionName& a : kActions) {
        if (!out.empty()) out += ", ";
        out += "\"" + std::string(a.name) + "\"";
    }
    return out;
}

// Gives an empty name for a type that has no row in the table.
std::string_view ActionNameOf(Type type) {
    for (const ActionName& a : kActions)
        if (a.type == type) return a.name;
    return {};
}

std::string Where(size_t index) {
    return "event [" + std::to_string(index) + "]: ";
}

bool ReadPoint(const json& value, Vector2& out) {
    // The size is tested before the elements are read, so a short array is refused without
    // indexing past its end. `out` is left alone on failure.
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        return false;
    out = Vector2(value[0].get<float>(), value[1].get<float>());
    return true;
}

bool ReadSeconds(const json& value, double& out) {
    if (!value.is_number()) return false;
    out = value.get<double>();
    // A JSON value built in code can hold NaN or infinity, which would upset the time sorting.
    // `out` has been overwritten even when this returns false, so callers drop the event.
    return std::isfinite(out) && out >= 0;
}

// The action an event names (null when it names none); false with `error` when a field is unknown
// or two actions are given.
bool FindAction(const json& item, const ActionName*& action, std::string& error) {
    // Stays null with a true result when the item has no action; ParseEvent reports that case
    // after it has checked "t".
    action = nullptr;
    for (const auto& [key, value] : item.items()) {
        // These are modifiers, not actions. Whether they suit the action is decided in
        // ReadModifiers, once the action is known.
        if (key == "t" || key == "pointer" || key == "for" || key == "at") continue;
        const ActionName* found = nullptr;
        for (const ActionName& a : kActions)
            if (a.name == key) found = &a;
        if (!found) {
            error = "unknown field \"" + TextExcerpt(key) + "\" (actions are " + ActionList() + ")";
            return false;
        }
        // An item such as {"t": 1, "tap": [1, 2], "key": "W"} stops here, since an event has a
        // single type. Two simultaneous actions are written as two events with the same "t".
        if (action) {
            error = "more than one action (\"" + std::string(action->name) + "\" and \"" + key + "\")";
            return false;
        }
        action = found;
    }
    return true;
}

// "pointer", "for" and "at": which actions take them and what they hold.
bool ReadModifiers(const json& item, const ActionName& action, InputScript::Event& event,
                   std::string& error) {
    const std::string name(action.name);
    if (item.contains("pointer")) {
        const json& p = item["pointer"];
        if (!action.usesPointer) {
            error = "\"pointer\" does not apply to \"" + name + "\"";
            return false;
        }
        // The type and range are checked on 64 bits before narrowing to int, so a huge number
        // cannot wrap into a valid pointer. 2.0 is refused too, being stored as a floating-point
        // number.
        if (!p.is_number_integer() || p.get<int64_t>() < 0 || p.get<int64_t>() > 1000) {
            error = "\"pointer\" must be a whole number from 0 to 1000, not " + JsonExcerpt(p);
            return false;
        }
        event.pointer = p.get<int>();
    }
    // Optional for "key" and "tap", where hold stays 0 and press and release fall at the same
    // time. "stick" must give it.
    if (item.contains("for")) {
        if (!action.usesHold) {
            error = "\"for\" does not apply to \"" + name + "\"";
            return false;
        }
        if (!ReadSeconds(item["for"], event.hold)) {
            error = "\"for\" must be a number of seconds >= 0, not " + JsonExcerpt(item["for"]);
            return false;
        }
    } else if (event.type == Type::Stick) {
        error = "\"stick\" needs \"for\": how many seconds to hold it";
        return false;
    }
    if (item.contains("at")) {
        if (event.type != Type::Stick) {
            error = "\"at\" only applies to \"stick\"";
            return false;
        }
        Vector2 at;
        if (!ReadPoint(item["at"], at)) {
            error = "\"at\" must be a point [x, y], not " + JsonExcerpt(item["at"]);
            return false;
        }
        // Left unset when the script has no "at", which tells Expand to fall back to the options
        // or the default origin.
        event.at = at;
    }
    return true;
}

// Takes the action's name because "key", "keyDown" and "keyUp" share this reader and the message
// has to quote the right one.
bool ReadKey(const json& value, const std::string& name, KeyCode& key, std::string& error) {
    if (!value.is_string()) {
        error = "\"" + name + "\" must be a key name such as \"Space\" or \"W\", not " + JsonExcerpt(value);
        return false;
    }
    std::optional<KeyCode> found = KeyCodeFromName(value.get<std::string>());
    if (!found) {
        error = "unknown key " + JsonExcerpt(value);
        return false;
    }
    key = *found;
    return true;
}

bool ReadDrag(const json& value, InputScript::Event& event, std::string& error) {
    const std::string shape = "\"drag\" must be {\"from\": [x, y], \"to\": [x, y], \"duration\": seconds}";
    if (!value.is_object()) {
        error = shape + ", not " + JsonExcerpt(value);
        return false;
    }
    // Runs before the required fields are checked, so a misspelt "duraton" is reported by name
    // instead of as a missing "duration".
    for (const auto& [key, v] : value.items()) {
        if (key != "from" && key != "to" && key != "duration") {
            error = shape + "; unknown field \"" + TextExcerpt(key) + "\"";
            return false;
        }
    }
    if (!value.contains("from") || !ReadPoint(value["from"], event.position)) {
        error = shape + "; \"from\" is missing or not a point";
        return false;
    }
    if (!value.contains("to") || !ReadPoint(value["to"], event.to)) {
        error = shape + "; \"to\" is missing or not a point";
        return false;
    }
    // A duration of 0 is accepted; Expand then jumps to the end point without a Glide.
    if (!value.contains("duration") || !ReadSeconds(value["duration"], event.duration)) {
        error = shape + "; \"duration\" is missing or not a number of seconds >= 0";
        return false;
    }
    return true;
}

// The value of the event's action: a point, a direction, a key name, a drag, or true for "cancel".
bool ReadActionValue(const json& value, const std::string& name, InputScript::Event& event,
                     std::string& error) {
    // Relies on event.type being set already. The values land in different fields by type: points
    // in position, a stick in direction, and the seconds of "background" and "offline" in hold.
    switch (event.type) {
        case Type::Down:
        case Type::Move:
        case Type::Up:
        case Type::Tap:
            if (!ReadPoint(value, event.position)) {
                error = "\"" + name + "\" must be a point [x, y], not " + JsonExcerpt(value);
                return false;
            }
            return true;
        case Type::Cancel:
            // Just the JSON literal true passes; 1 and "true" have other JSON types and compare
            // unequal.
            if (value != json(true)) {
                error = "\"cancel\" must be true (the pointer is given by \"pointer\"), not " +
                        JsonExcerpt(value);
                return false;
            }
            return true;
        case Type::Stick:
            // The direction is not normalised: [0, 1] drags one stick radius and [0, 0.5] half of
            // one.
            if (!ReadPoint(value, event.direction)) {
                error = "\"stick\" must be a direction [x, y], not " + JsonExcerpt(value);
                return false;
            }
            return true;
        case Type::Key:
        case Type::KeyDown:
        case Type::KeyUp:
            return ReadKey(value, name, event.key, error);
        case Type::Drag:
            return ReadDrag(value, event, error);
        case Type::Background:
            if (!ReadSeconds(value, event.hold)) {
                error =
                    "\"background\" must be the seconds the app stays away (>= 0), not " + JsonExcerpt(value);
                return false;
            }
            return true;
        case Type::Offline:
            if (!ReadSeconds(value, event.hold)) {
                error = "\"offline\" must be the seconds the device has no network (>= 0), not " +
                        JsonExcerpt(value);
                return false;
            }
            return true;
    }
    return true;
}

// Parses one event; returns false with `error` (without the "event [i]: " prefix).
bool ParseEvent(const json& item, InputScript::Event& event, std::string& error) {
    if (!item.is_object()) {
        error = "not an object (each event is {\"t\": seconds, <action>: ...})";
        return false;
    }
    const ActionName* action = nullptr;
    // Comes first, so an unknown field is reported ahead of a missing "t" or a missing action.
    if (!FindAction(item, action, error)) return false;
    if (!item.contains("t")) {
        error = "missing \"t\" (seconds since the script started)";
        return false;
    }
    if (!ReadSeconds(item["t"], event.t)) {
        error = "\"t\" must be a number of seconds >= 0, not " + JsonExcerpt(item["t"]);
        return false;
    }
    if (!action) {
        error = "no action: give one of " + ActionList();
        return false;
    }
    // Must be set before the next two calls, which both choose their rules by event.type.
    event.type = action->type;
    if (!ReadModifiers(item, *action, event, error)) return false;
    const std::string name(action->name);
    // `item` is const, so indexing needs a key that exists; FindAction got this name from the item
    // itself.
    return ReadActionValue(item[name], name, event, error);
}

// Plays the expanded steps against pointer and key states and reports the first step that cannot
// happen (a press of a pointer that is down, a release of one that is not).
bool CheckConsistency(const std::vector<InputScript::Event>& events, const std::vector<InputAction>& actions,
                      std::string& error) {
    // Both maps hold just what is down at the current step, which requires `actions` to be in
    // playing order. The stored event index lets a message name the earlier press.
    std::map<int, int> pressedBy;   // pointer -> event index
    std::map<KeyCode, int> heldBy;  // key -> event index
    for (const InputAction& a : actions) {
        // `source` is the index in the script, not among the expanded steps, so the message points
        // at an event the script's writer can find.
        const std::string where = Where(static_cast<size_t>(a.source));
        const std::string pointer = "pointer " + std::to_string(a.pointer);
        const std::string key = "key " + std::string(KeyCodeName(a.key));
        switch (a.kind) {
            case InputAction::Kind::Down:
                // Catches overlapping composites as well: a tap at 1.0 held for 1 second clashes
                // with a "down" of the same pointer at 1.5, since its Up comes at 2.0.
                if (auto it = pressedBy.find(a.pointer); it != pressedBy.end()) {
                    error = where + pointer + " is already down (pressed by event [" +
                            std::to_string(it->second) + "] and not released yet)";
                    return false;
                }
                pressedBy[a.pointer] = a.source;
                break;
            case InputAction::Kind::Move:
            case InputAction::Kind::Glide:
                // Pointer 0 is the mouse, which moves without a press.
                if (a.pointer != 0 && !pressedBy.count(a.pointer)) {
                    error = where + pointer + " is not down, so it cannot move";
                    return false;
                }
                break;
            case InputAction::Kind::Up:
            case InputAction::Kind::Cancel:
                // With a stick at 1.0 held for 1.5 seconds, a separate "up" at 2.0 is refused
                // here. Otherwise the stick's own Up at 2.5 would be the step that fails, and the
                // message would blame the wrong event.
                if (auto it = pressedBy.find(a.pointer); it != pressedBy.end() && it->second != a.source) {
                    // A tap, stick or drag releases its own press; another event may not.
                    const Type pressType = events[static_cast<size_t>(it->second)].type;
                    if (pressType == Type::Tap || pressType == Type::Stick || pressType == Type::Drag) {
                        error = where + pointer + " is held by event [" + std::to_string(it->second) +
                                "] (\"" + std::string(ActionNameOf(pressType)) +
                                "\"), which releases it itself";
                        return false;
                    }
                }
                // erase returns how many entries it removed, so 0 means the pointer was not
                // pressed.
                if (!pressedBy.erase(a.pointer)) {
                    error = where + pointer + " is not down, so it cannot be released";
                    return false;
                }
                break;
            // Unlike a repeated key event from a keyboard, a second press without a release is an
            // error here.
            case InputAction::Kind::KeyDown:
                if (auto it = heldBy.find(a.key); it != heldBy.end()) {
                    error = where + key + " is already held (pressed by event [" +
                            std::to_string(it->second) + "] and not released yet)";
                    return false;
                }
                heldBy[a.key] = a.source;
                break;
            case InputAction::Kind::KeyUp:
                if (!heldBy.erase(a.key)) {
                    error = where + key + " is not held, so it cannot be released";
                    return false;
                }
                break;
            // These steps change no pointer or key state, so a press may span them.
            case InputAction::Kind::Background:
            case InputAction::Kind::Foreground:
            case InputAction::Kind::NetworkLost:
            case InputAction::Kind::NetworkBack:
                break;
        }
    }
    return true;
}

}  // namespace

std::optional<InputScript> InputScript::Parse(const json& script, std::string& error) {
    if (!script.is_array()) {
        error = "an input script is a JSON list of events, not " + std::string(script.type_name());
        return std::nullopt;
    }
    InputScript out;
    for (size_t i = 0; i < script.size(); ++i) {
        Event event;
        // Collects the message without its position; the "event [i]: " prefix is added in one
        // place below.
        std::string problem;
        if (!ParseEvent(script[i], event, problem)) {
            error = Where(i) + problem;
            return std::nullopt;
        }
        // Equal times pass, so a "down" and a "move" may both be at 2.0 and keep their script
        // order. A non-empty list also means i is at least 1, so the previous item exists.
        if (!out.events_.empty() && event.t < out.events_.back().t) {
            error = Where(i) + "\"t\" " + JsonExcerpt(script[i]["t"]) +
                    " is earlier than the previous event's " + JsonExcerpt(script[i - 1]["t"]) +
                    " (events must be in time order)";
            return std::nullopt;
        }
        out.events_.push_back(event);
    }
    // Default options and a zero origin are enough: they affect positions alone, while the check
    // looks at kinds, times' order, pointers and keys.
    if (!CheckConsistency(out.events_, out.Expand({}, Vector2::zero), error)) return std::nullopt;
    return out;
}

std::optional<InputScript> InputScript::ParseText(std::string_view text, std::string& error) {
    json parsed;
    // The limits apply here as well as in Load, so text that did not come from a file is bound by
    // them too.
    if (!ParseJson(text, parsed, error, kScriptLimits)) return std::nullopt;
    return Parse(parsed, error);
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::string& error) {
    // A regular file only, and never more than a script can hold: /dev/zero or a FIFO would be
    // read for ever.
    std::string text;
    if (!ReadTextFile(file, kScriptLimits.maxBytes, text, error)) {
        error = "input script " + file.string() + ": " + error;
        return std::nullopt;
    }
    std::optional<InputScript> script = ParseText(text, error);
    // Messages from ParseText carry no path, so it is put in front here, giving "input script
    // <path>: event [3]: ...".
    if (!script) error = "input script " + file.string() + ": " + error;
    return script;
}

// Spells out the events one by one in script order, then sorts all steps by time. The script
// itself is not changed, so it can be expanded again with other options.
std::vector<InputAction> InputScript::Expand(const InputScriptOptions& options,
                                             Vector2 stickOriginDefault) const {
    using Kind = InputAction::Kind;
    std::vector<InputAction> out;
    for (size_t i = 0; i < events_.size(); ++i) {
        const Event& e = events_[i];
        const int source = static_cast<int>(i);
        auto add = [&](Kind kind, double time, Vector2 position) {
            InputAction a;
            a.kind = kind;
            a.time = time;
            a.pointer = e.pointer;
            a.position = position;
            a.key = e.key;
            a.source = source;
            out.push_back(a);
            // Points into `out`, so it holds only until the next add, which may reallocate the
            // vector.
            return &out.back();
        };
        switch (e.type) {
            case Type::Down:
                add(Kind::Down, e.t, e.position);
                break;
            case Type::Move:
                add(Kind::Move, e.t, e.position);
                break;
            case Type::Up:
                add(Kind::Up, e.t, e.position);
                break;
            case Type::Cancel:
                add(Kind::Cancel, e.t, {});
                break;
            case Type::KeyDown:
                add(Kind::KeyDown, e.t, {});
                break;
            case Type::KeyUp:
                add(Kind::KeyUp, e.t, {});
                break;
            case Type::Key:
                // Without "for" both steps have the same time; adding the press first and sorting
                // stably keeps it ahead of the release.
                add(Kind::KeyDown, e.t, {});
                add(Kind::KeyUp, e.t + e.hold, {});
                break;
            case Type::Tap:
                add(Kind::Down, e.t, e.position);
                add(Kind::Up, e.t + e.hold, e.position);
                break;
            case Type::Stick: {
                // The event's own "at" wins, then the origin from the options, then the caller's
                // default.
                const Vector2 origin = e.at ? *e.at : options.stickOrigin.value_or(stickOriginDefault);
                // From origin (500, 300), direction (0, 1) with a radius of 100 gives (500, 400).
                // The press lands on the origin and the move to this point follows at the same
                // time, so the deflection starts at once.
                const Vector2 held = origin + e.direction * options.stickRadius;
                add(Kind::Down, e.t, origin);
                add(Kind::Move, e.t, held);
                add(Kind::Up, e.t + e.hold, held);
                break;
            }
            case Type::Drag:
                add(Kind::Down, e.t, e.position);
                if (e.duration > 0) {
                    // The end point and duration are filled in through the pointer right away,
                    // before the next add can invalidate it.
                    InputAction* glide = add(Kind::Glide, e.t, e.position);
                    glide->to = e.to;
                    glide->duration = e.duration;
                }
                // Puts the pointer exactly on the end point before the release, whatever frame
                // times the Glide met. A drag at 7 lasting 0.5 gives Down and Glide at 7, then
                // Move and Up at 7.5.
                add(Kind::Move, e.t + e.duration, e.to);
                add(Kind::Up, e.t + e.duration, e.to);
                break;
            case Type::Background:
                add(Kind::Background, e.t, {});
                add(Kind::Foreground, e.t + e.hold, {});
                break;
            case Type::Offline:
                add(Kind::NetworkLost, e.t, {});
                add(Kind::NetworkBack, e.t + e.hold, {});
                break;
        }
    }
    // Needed because composites overlap later events: a tap at 1 held for 2 seconds adds its Up at
    // 3 ahead of the steps of an event at 2. Stability matters for ties: a key released at 2 by
    // one event can be pressed at 2 by the next, as the release was added first.
    std::stable_sort(out.begin(), out.end(),
                     [](const InputAction& a, const InputAction& b) { return a.time < b.time; });
    return out;
}

}  // namespace engine
