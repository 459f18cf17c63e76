#pragma once
// Input scripts: timed pointer and key events in a JSON file. InputScriptPlayer
// (InputScriptPlayer.h) plays one into the InputSystem as the real clock passes (headless runs with
// --input FILE, and tests); InputRecorder (InputRecorder.h) writes the same format from live input
// (--record-input FILE), so that a level played once becomes a regression test. The format is
// described in docs/input.md:
//
//     [{"t": 1.0, "down": [540, 400]}, {"t": 1.1, "move": [600, 400]}, {"t": 2.0, "up": [600, 400]},
//      {"t": 3.0, "stick": [0, 1], "for": 1.5}, {"t": 5, "key": "Space"}, {"t": 6, "tap": [100, 200]},
//      {"t": 7, "drag": {"from": [100, 100], "to": [300, 100], "duration": 0.5}},
//      {"t": 9, "background": 2.5}, {"t": 20, "offline": 15}]
//
// Times are seconds of the real clock since the script started; positions are screen pixels with
// the origin at the bottom-left corner.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/app/Input.h"
#include "engine/math/Vector2.h"

namespace engine {

struct InputScriptOptions {
    // Where "stick" events press when they name no "at" point. Unset: the screen's centre when
    // the script starts playing.
    std::optional<Vector2> stickOrigin;
    // How far a stick deflection of length 1 drags from the press point, in pixels.
    float stickRadius = 100.0f;
};

// One primitive step of a script, once its composite events (stick, tap, key, drag) are spelled
// out. `source` is the index of the script event it came from.
struct InputAction {
    // Background and Foreground: the app leaves the screen and comes back (pause and focus).
    // NetworkLost and NetworkBack: the device's network goes and returns.
    enum class Kind {
        Down,
        Move,
        Up,
        Cancel,
        KeyDown,
        KeyUp,
        Glide,
        Background,
        Foreground,
        NetworkLost,
        NetworkBack
    };
    Kind kind = Kind::Down;
    double time = 0;
    int pointer = 0;
    Vector2 position;     // Down/Move/Up; the start of a Glide
    Vector2 to;           // the end of a Glide
    double duration = 0;  // of a Glide: moves every frame from `time` to `time + duration`
    KeyCode key = KeyCode::None;
    int source = 0;
};

class InputScript {
public:
    struct Event {
        enum class Type {
            Down,
            Move,
            Up,
            Cancel,
            KeyDown,
            KeyUp,
            Key,
            Tap,
            Stick,
            Drag,
            Background,
            Offline
        };
        Type type = Type::Down;
        double t = 0;
        int pointer = 0;
        Vector2 position;             // down, move, up, cancel, tap; drag's "from"
        Vector2 to;                   // drag's "to"
        Vector2 direction;            // stick
        std::optional<Vector2> at;    // stick's press point
        double hold = 0;              // "for": stick, key, tap; the seconds of "background" and "offline"
        double duration = 0;          // drag
        KeyCode key = KeyCode::None;  // key, keyDown, keyUp
    };

    // Nullopt with `error` ("event [3]: ...") when the script is malformed.
    static std::optional<InputScript> Parse(const nlohmann::json& json, std::string& error);
    static std::optional<InputScript> ParseText(std::string_view text, std::string& error);
    // Reads a script file; errors start with the file's path.
    static std::optional<InputScript> Load(const std::filesystem::path& file, std::string& error);

    const std::vector<Event>& events() const { return events_; }
    // The primitive steps in the order they play, with stick presses at `stickOriginDefault`
    // unless the options or the event say otherwise.
    std::vector<InputAction> Expand(const InputScriptOptions& options, Vector2 stickOriginDefault) const;

private:
    std::vector<Event> events_;
};

}  // namespace engine
