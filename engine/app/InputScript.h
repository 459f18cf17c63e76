#pragma once
// Input scripts: timed pointer and key events in a JSON file, played into InputSystem as the real
// clock passes (headless runs with --input FILE, and tests), and the recorder that writes the same
// format from live input (--record-input FILE), so that a level played once becomes a regression
// test. The format is described in docs/input.md:
//
//     [{"t": 1.0, "down": [540, 400]}, {"t": 1.1, "move": [600, 400]}, {"t": 2.0, "up": [600, 400]},
//      {"t": 3.0, "stick": [0, 1], "for": 1.5}, {"t": 5, "key": "Space"}, {"t": 6, "tap": [100, 200]},
//      {"t": 7, "drag": {"from": [100, 100], "to": [300, 100], "duration": 0.5}}]
//
// Times are seconds of the real clock since the script started; positions are screen pixels with
// the origin at the bottom-left corner.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/Input.h"
#include "engine/core/Runtime.h"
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
    enum class Kind { Down, Move, Up, Cancel, KeyDown, KeyUp, Glide };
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
        enum class Type { Down, Move, Up, Cancel, KeyDown, KeyUp, Key, Tap, Stick, Drag };
        Type type = Type::Down;
        double t = 0;
        int pointer = 0;
        Vector2 position;             // down, move, up, cancel, tap; drag's "from"
        Vector2 to;                   // drag's "to"
        Vector2 direction;            // stick
        std::optional<Vector2> at;    // stick's press point
        double hold = 0;              // "for": stick, key, tap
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

// Plays a script into the InputSystem of its Runtime. Runs just before the input phase applies
// events (Order -110), so that an event due at real time t is seen by the first frame whose real
// clock reaches t.
class InputScriptPlayer : public RuntimeSubsystem {
public:
    explicit InputScriptPlayer(Runtime& runtime);

    // Starts `script` now (its time 0 is the current real clock), replacing one that is playing.
    void Play(const InputScript& script, const InputScriptOptions& options = {});
    void Stop();
    // True while steps remain.
    bool isPlaying() const;

    int Order() const override { return -110; }
    void OnInput() override;

private:
    Runtime& runtime_;
    InputSystem& input_;
    std::vector<InputAction> actions_;
    size_t next_ = 0;
    std::vector<InputAction> glides_;  // drags in progress
    double startTime_ = 0;
};

// Records the input applied at each input phase in the script format, writing it to a file as it
// goes (the file is a complete JSON list after every frame, so a crash loses nothing). Moves of
// one pointer within a frame are kept as the last one. Events of a pointer or key that was already
// down when recording started are left out until it is released.
class InputRecorder : public RuntimeSubsystem {
public:
    explicit InputRecorder(Runtime& runtime);
    ~InputRecorder() override;

    // Starts recording into `file` (created or truncated). False with `error` when it cannot be
    // written.
    bool Start(const std::filesystem::path& file, std::string& error);
    // Starts recording in memory only (tests).
    void Start();
    void Stop();
    bool isRecording() const { return recording_; }
    // Everything recorded since Start, as a script.
    const nlohmann::json& recorded() const { return recorded_; }

    void OnEndOfFrame() override;
    void OnShutdown() override;

private:
    void Begin();
    void OnPointer(const PointerEvent& event);
    void OnKey(const KeyEvent& event);
    void Append(nlohmann::json event);
    void WriteFrame();

    Runtime& runtime_;
    InputSystem& input_;
    bool recording_ = false;
    double startTime_ = 0;
    EventToken pointerToken_ = 0;
    EventToken keyToken_ = 0;
    std::vector<int> ignoredPointers_;
    std::vector<KeyCode> ignoredKeys_;
    nlohmann::json recorded_ = nlohmann::json::array();
    std::vector<nlohmann::json> frame_;  // this frame's events, not yet written
    std::filesystem::path file_;
    std::fstream out_;
    std::streamoff closingAt_ = 0;  // where the list's closing bracket is written
    bool writeFailed_ = false;
};

// For the command line. --input FILE: loads the script and starts playing it; false with a
// message that names the file, the event and what is wrong (the program then refuses to start).
bool StartInputScript(Runtime& runtime, const std::filesystem::path& file, std::string& error,
                      const InputScriptOptions& options = {});
// --record-input FILE: records the run's input into FILE.
bool StartInputRecording(Runtime& runtime, const std::filesystem::path& file, std::string& error);

}  // namespace engine
