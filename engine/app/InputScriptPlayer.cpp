/*
 * Plays an expanded input script against the runtime's real clock, as pointer, key, application
 * and network events. Play turns the script into a list of actions and notes the start time;
 * OnInput then delivers the actions that have come due, in list order, and moves the drags in
 * progress. next_ marks the first action not yet delivered, and a Glide passes from the list into
 * glides_, so playing goes on until both are used up. StartInputScript loads a script from a file
 * and hands it to the player of the given Runtime.
 */
#include "engine/app/InputScriptPlayer.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"

namespace engine {

namespace {
// Script times and the simulated clock are both sums of floating-point steps.
constexpr double kTimeSlack = 1e-9;
}  // namespace

InputScriptPlayer::InputScriptPlayer(Runtime& runtime)
    : runtime_(runtime), input_(runtime.Get<InputSystem>()) {}

void InputScriptPlayer::Play(const InputScript& script, const InputScriptOptions& options) {
    // The screen size is read once, so a resize during playback does not shift the centre the
    // script was expanded with.
    const Vector2 centre(Screen::width() * 0.5f, Screen::height() * 0.5f);
    actions_ = script.Expand(options, centre);
    next_ = 0;
    glides_.clear();
    startTime_ = runtime_.time().realTime;
}

void InputScriptPlayer::Stop() {
    actions_.clear();
    next_ = 0;
    glides_.clear();
}

bool InputScriptPlayer::isPlaying() const {
    return next_ < actions_.size() || !glides_.empty();
}

void InputScriptPlayer::OnInput() {
    if (!isPlaying()) return;
    const double elapsed = runtime_.time().realTime - startTime_;
    using Kind = InputAction::Kind;
    // Stops at the first action that is not due, so actions_ has to be in time order. With
    // startTime_ 2.0 and realTime 2.5, elapsed is 0.5 and everything up to time 0.5 goes out in
    // this one frame, however many actions that is.
    while (next_ < actions_.size() && actions_[next_].time <= elapsed + kTimeSlack) {
        const InputAction& a = actions_[next_++];
        switch (a.kind) {
            case Kind::Down:
                input_.PointerDown(a.pointer, a.position);
                break;
            case Kind::Move:
                input_.PointerMove(a.pointer, a.position);
                break;
            case Kind::Up:
                input_.PointerUp(a.pointer, a.position);
                break;
            case Kind::Cancel:
                input_.PointerCancel(a.pointer);
                break;
            case Kind::KeyDown:
                input_.KeyDown(a.key);
                break;
            case Kind::KeyUp:
                input_.KeyUp(a.key);
                break;
            case Kind::Glide:
                // Sends nothing itself; the loop at the end moves the pointer, already in this
                // frame.
                glides_.push_back(a);
                break;
            case Kind::Background:
                // As a phone tells an app that leaves the screen: focus goes, then the pause.
                runtime_.SendApplicationFocus(false);
                runtime_.SendApplicationPause(true);
                break;
            case Kind::Foreground:
                runtime_.SendApplicationPause(false);
                runtime_.SendApplicationFocus(true);
                break;
            case Kind::NetworkLost:
                Application::SetReachabilityOverride(NetworkReachability::NotReachable);
                break;
            case Kind::NetworkBack:
                // Back to what the run had before: the machine's network, or the stand-in's.
                Application::SetReachabilityOverride(std::nullopt);
                break;
        }
    }
    // Drags in progress move once per frame; the step at their end time lands them exactly.
    std::erase_if(glides_, [&](const InputAction& g) { return g.time + g.duration <= elapsed + kTimeSlack; });
    // Finished glides are gone by now, which leaves only durations above zero, so the division
    // holds and fraction does not pass 1. A glide with time 1 and duration 2 is at 0.25 when
    // elapsed is 1.5.
    for (const InputAction& g : glides_) {
        const float fraction = static_cast<float>((elapsed - g.time) / g.duration);
        input_.PointerMove(g.pointer, Vector2::Lerp(g.position, g.to, fraction));
    }
}

bool StartInputScript(Runtime& runtime, const std::filesystem::path& file, std::string& error,
                      const InputScriptOptions& options) {
    std::optional<InputScript> script = InputScript::Load(file, error);
    // Load has filled in the error; the player is not touched, so a script already playing goes
    // on.
    if (!script) return false;
    runtime.Get<InputScriptPlayer>().Play(*script, options);
    return true;
}

}  // namespace engine
