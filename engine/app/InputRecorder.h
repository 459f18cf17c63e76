#pragma once
// Records live input in the input script format (InputScript.h).

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/app/Input.h"
#include "engine/core/Runtime.h"

namespace engine {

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
    // Everything recorded since Start, as a script. The reference lives as long as the recorder.
    const nlohmann::json& recorded() const;

    void OnEndOfFrame() override;
    void OnShutdown() override;

private:
    void Begin();
    void OnPointer(const PointerEvent& event);
    void OnKey(const KeyEvent& event);
    // Stamps `event` with its time and adds it to this frame's.
    void Append(nlohmann::json& event);
    void WriteFrame();

    Runtime& runtime_;
    InputSystem& input_;
    bool recording_ = false;
    double startTime_ = 0;
    EventToken pointerToken_ = 0;
    EventToken keyToken_ = 0;
    std::vector<int> ignoredPointers_;
    std::vector<KeyCode> ignoredKeys_;
    struct Events;
    std::unique_ptr<Events> events_;  // recorded so far, and this frame's (not yet written)
    std::filesystem::path file_;
    std::fstream out_;
    std::streamoff closingAt_ = 0;  // where the list's closing bracket is written
    bool writeFailed_ = false;
};

// For the command line, --record-input FILE: records the run's input into FILE.
bool StartInputRecording(Runtime& runtime, const std::filesystem::path& file, std::string& error);

}  // namespace engine
