#pragma once
// Plays an input script (InputScript.h) into the InputSystem of a Runtime.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/Input.h"
#include "engine/app/InputScript.h"
#include "engine/core/Runtime.h"

namespace engine {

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

// For the command line, --input FILE: loads the script and starts playing it; false with a
// message that names the file, the event and what is wrong (the program then refuses to start).
bool StartInputScript(Runtime& runtime, const std::filesystem::path& file, std::string& error,
                      const InputScriptOptions& options = {});

}  // namespace engine
