/*
 * Turns the pointer and key events that the input system applies into script events and gathers
 * them in a JSON list, in memory and optionally on disk. Begin subscribes the handlers; OnPointer
 * and OnKey build an event, and Append stamps it into the current frame's list. OnEndOfFrame or
 * Stop then has WriteFrame move that list to the recorded one and, when a file is open, into the
 * file. closingAt_ carries the file position from one write to the next.
 */
#include "engine/app/InputRecorder.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

using json = nlohmann::json;

// The shortest decimal text that reads back as the same float, as a JSON number.
json FloatNumber(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // Widening 0.1f straight to double would dump as 0.10000000149011612; going through the text
    // "0.1" dumps 0.1.
    return json(std::strtod(std::string(buffer, result.ptr).c_str(), nullptr));
}

json PointJson(Vector2 p) {
    return json::array({FloatNumber(p.x), FloatNumber(p.y)});
}

}  // namespace

struct InputRecorder::Events {
    json recorded = json::array();
    std::vector<json> frame;  // this frame's events, not yet written
};

InputRecorder::InputRecorder(Runtime& runtime)
    : runtime_(runtime), input_(runtime.Get<InputSystem>()), events_(std::make_unique<Events>()) {}

InputRecorder::~InputRecorder() {
    Stop();
}

bool InputRecorder::Start(const std::filesystem::path& file, std::string& error) {
    Stop();
    // Binary mode keeps a newline at one byte, so the offsets from tellp match what is on disk.
    out_.open(file, std::ios::in | std::ios::out | std::ios::trunc | std::ios::binary);
    if (!out_) {
        error = "cannot write the input recording " + file.string();
        return false;
    }
    file_ = file;
    writeFailed_ = false;
    out_ << "[";
    // Offset 1, right after the opening bracket: the first event overwrites the closing text from
    // here.
    closingAt_ = out_.tellp();
    out_ << "\n]\n";
    out_.flush();
    Begin();
    return true;
}

void InputRecorder::Start() {
    Stop();
    Begin();
}

const nlohmann::json& InputRecorder::recorded() const {
    return events_->recorded;
}

void InputRecorder::Begin() {
    events_->recorded = json::array();
    events_->frame.clear();
    startTime_ = runtime_.time().realTime;
    // Both lists are taken before subscribing, so the release of something pressed earlier is not
    // recorded without its press.
    ignoredPointers_ = input_.PointersDown();
    ignoredKeys_ = input_.KeysHeld();
    pointerToken_ = input_.pointerApplied.Subscribe([this](const PointerEvent& e) { OnPointer(e); });
    keyToken_ = input_.keyApplied.Subscribe([this](const KeyEvent& e) { OnKey(e); });
    recording_ = true;
}

void InputRecorder::Stop() {
    if (!recording_) return;
    // Writes what the current frame has gathered so far, which must happen before the file closes.
    WriteFrame();
    input_.pointerApplied.Unsubscribe(pointerToken_);
    input_.keyApplied.Unsubscribe(keyToken_);
    recording_ = false;
    if (out_.is_open()) out_.close();
}

void InputRecorder::OnPointer(const PointerEvent& event) {
    auto ignored = std::find(ignoredPointers_.begin(), ignoredPointers_.end(), event.pointerId);
    if (ignored != ignoredPointers_.end()) {
        if (event.type == PointerEvent::Type::Up || event.type == PointerEvent::Type::Cancel)
            ignoredPointers_.erase(ignored);
        return;
    }
    if (event.type == PointerEvent::Type::Move) {
        // Keep one move per pointer and frame: the last position is what the frame settles on.
        for (auto it = events_->frame.rbegin(); it != events_->frame.rend(); ++it) {
            if ((*it).value("pointer", 0) != event.pointerId || (*it).contains("keyDown") ||
                (*it).contains("keyUp"))
                continue;
            if (it->contains("move")) {
                (*it)["move"] = PointJson(event.position);
                return;
            }
            // The pointer's newest event is a press or release, so this move has to follow it as a
            // new event.
            break;
        }
    }
    json e;
    switch (event.type) {
        case PointerEvent::Type::Down:
            e["down"] = PointJson(event.position);
            break;
        case PointerEvent::Type::Move:
            e["move"] = PointJson(event.position);
            break;
        case PointerEvent::Type::Up:
            e["up"] = PointJson(event.position);
            break;
        case PointerEvent::Type::Cancel:
            e["cancel"] = true;
            break;
    }
    // Pointer 0 is left out because it is the default, both for the script reader and for the
    // search above.
    if (event.pointerId != 0) e["pointer"] = event.pointerId;
    Append(e);
}

void InputRecorder::OnKey(const KeyEvent& event) {
    auto ignored = std::find(ignoredKeys_.begin(), ignoredKeys_.end(), event.key);
    if (ignored != ignoredKeys_.end()) {
        if (!event.down) ignoredKeys_.erase(ignored);
        return;
    }
    json e;
    e[event.down ? "keyDown" : "keyUp"] = std::string(KeyCodeName(event.key));
    Append(e);
}

void InputRecorder::Append(json& event) {
    // Times are cut (not rounded) to microseconds, so that a replay never sees an event a frame
    // later than it was recorded.
    const double elapsed = runtime_.time().realTime - startTime_;
    // The added 1e-6 absorbs rounding error: a product of 2999999.9999999995 gives 3000000, not
    // 2999999.
    event["t"] = std::floor(elapsed * 1e6 + 1e-6) / 1e6;
    events_->frame.push_back(std::move(event));
}

void InputRecorder::WriteFrame() {
    for (json& e : events_->frame) {
        if (out_.is_open() && !writeFailed_) {
            // Goes back over the previous "\n]\n"; the new event is longer than that, so nothing
            // of it remains.
            out_.seekp(closingAt_);
            out_ << (events_->recorded.empty() ? "\n  " : ",\n  ") << e.dump();
            closingAt_ = out_.tellp();
            out_ << "\n]\n";
        }
        // Happens even after a failed write, so the list in memory stays complete.
        events_->recorded.push_back(std::move(e));
    }
    events_->frame.clear();
    if (out_.is_open() && !writeFailed_) {
        out_.flush();
        if (!out_) {
            // Stops further writes, so the failure is reported once per recording.
            writeFailed_ = true;
            Debug::LogError("InputRecorder: writing " + file_.string() +
                            " failed; the recording stops there");
            if (Runtime* runtime = Runtime::CurrentOrNull())
                runtime->NoteOutputFailure("writing the input recording " + file_.string() + " failed");
        }
    }
}

void InputRecorder::OnEndOfFrame() {
    if (recording_ && !events_->frame.empty()) WriteFrame();
}

void InputRecorder::OnShutdown() {
    Stop();
}

bool StartInputRecording(Runtime& runtime, const std::filesystem::path& file, std::string& error) {
    return runtime.Get<InputRecorder>().Start(file, error);
}

}  // namespace engine
