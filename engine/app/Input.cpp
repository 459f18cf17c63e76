/*
 * Collects raw pointer, key and button events in a queue and applies them once per frame, so that
 * queries give steady answers between input phases. OnInput clears last frame's flags, applies
 * queued events in order until one has to wait, then rebuilds the touch list and the virtual
 * stick. Pointers live in Finger records, keys and the other mouse buttons in Switch records. The
 * static Input functions forward to the InputSystem of the current Runtime and hold no state of
 * their own.
 */
#include "engine/app/Input.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

// Indexed by the KeyCode value, so the order must match the enum exactly.
constexpr std::array<std::string_view, 62> kKeyNames = {
    "None",       "A",         "B",          "C",           "D",
    "E",          "F",         "G",          "H",           "I",
    "J",          "K",         "L",          "M",           "N",
    "O",          "P",         "Q",          "R",           "S",
    "T",          "U",         "V",          "W",           "X",
    "Y",          "Z",         "Alpha0",     "Alpha1",      "Alpha2",
    "Alpha3",     "Alpha4",    "Alpha5",     "Alpha6",      "Alpha7",
    "Alpha8",     "Alpha9",    "UpArrow",    "DownArrow",   "LeftArrow",
    "RightArrow", "Space",     "Return",     "Escape",      "Backspace",
    "Tab",        "LeftShift", "RightShift", "LeftControl", "RightControl",
    "F1",         "F2",        "F3",         "F4",          "F5",
    "F6",         "F7",        "F8",         "F9",          "F10",
    "F11",        "F12",
};
// Ties the array's size to the enum, so adding a key fails to compile until the size is raised. It
// checks the size alone, not the names or their order. F12 has to stay the last enumerator, since
// kKeyCount is derived from it too.
static_assert(kKeyNames.size() == static_cast<size_t>(KeyCode::F12) + 1, "every key needs a name");

// Looks the system up on every call instead of caching it, so the facade follows whichever Runtime
// is current.
InputSystem& System() {
    return Runtime::Current().Get<InputSystem>();
}

}  // namespace

// A value outside the table reads as "None". The cast turns a negative value into a huge one, so a
// single comparison covers both ends.
std::string_view KeyCodeName(KeyCode key) {
    const auto index = static_cast<size_t>(key);
    return index < kKeyNames.size() ? kKeyNames[index] : std::string_view("None");
}

// The match is exact, so "space" does not find "Space". Starting at 1 is what leaves "None"
// unfound.
std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    for (size_t i = 1; i < kKeyNames.size(); ++i)
        if (kKeyNames[i] == name) return static_cast<KeyCode>(i);
    return std::nullopt;
}

// --- Input facade ---------------------------------------------------------------------------

bool Input::GetMouseButton(int button) {
    return System().Button(button);
}
bool Input::GetMouseButtonDown(int button) {
    return System().ButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    return System().ButtonUp(button);
}
Vector2 Input::mousePosition() {
    return System().mousePosition();
}
int Input::touchCount() {
    return static_cast<int>(System().touches().size());
}
// Returns a copy, which stays valid after the next input phase rebuilds the list.
Touch Input::GetTouch(int index) {
    const auto& touches = System().touches();
    if (index < 0 || index >= static_cast<int>(touches.size())) return Touch{};
    return touches[static_cast<size_t>(index)];
}
bool Input::GetKey(KeyCode key) {
    return System().Key(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return System().KeyPressedThisFrame(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return System().KeyReleasedThisFrame(key);
}
bool Input::anyKey() {
    return System().anyKey();
}
const std::vector<PointerEvent>& Input::pointerEvents() {
    return System().pointerEvents();
}
Vector2 Input::virtualStick() {
    return System().virtualStick();
}

// --- InputSystem ----------------------------------------------------------------------------

InputSystem::InputSystem(Runtime& /*runtime*/) {}

// This and the feeding calls below only append to the queue. Repeats and bad ids are sorted out in
// Apply, because only there is the state known as of that point in the queue.
void InputSystem::PointerDown(int pointerId, Vector2 position) {
    Enqueue({RawEvent::Kind::PointerDown, pointerId, position});
}
void InputSystem::PointerMove(int pointerId, Vector2 position) {
    Enqueue({RawEvent::Kind::PointerMove, pointerId, position});
}
void InputSystem::PointerUp(int pointerId, Vector2 position) {
    Enqueue({RawEvent::Kind::PointerUp, pointerId, position});
}
// Carries no position; ApplyPointer keeps the finger's last one.
void InputSystem::PointerCancel(int pointerId) {
    Enqueue({RawEvent::Kind::PointerCancel, pointerId, {}});
}
void InputSystem::KeyDown(KeyCode key) {
    Enqueue({RawEvent::Kind::KeyDown, static_cast<int>(key), {}});
}
void InputSystem::KeyUp(KeyCode key) {
    Enqueue({RawEvent::Kind::KeyUp, static_cast<int>(key), {}});
}
void InputSystem::MouseButtonDown(int button) {
    Enqueue({RawEvent::Kind::ButtonDown, button, {}});
}
void InputSystem::MouseButtonUp(int button) {
    Enqueue({RawEvent::Kind::ButtonUp, button, {}});
}

// Queues releases instead of clearing state, so subscribers and the per-frame flags see them like
// any other. Events already queued count first: if key A is held but its release is waiting, A
// gets no second one; if only its press is waiting, A does get a release.
void InputSystem::ReleaseAll() {
    // What is held once the queue has been applied: simulate the queue's effect on the held sets.
    std::vector<int> pointers;
    std::vector<int> keys;
    std::vector<int> buttons;
    for (const Finger& f : fingers_)
        if (f.down) pointers.push_back(f.id);
    for (int k = 0; k < kKeyCount; ++k)
        if (keys_[k].held) keys.push_back(k);
    // Starts at 1 because button 0 is pointer 0, which the fingers above cover.
    for (int b = 1; b < kButtonCount; ++b)
        if (buttons_[b].held) buttons.push_back(b);
    // Treats the vector as a set: a repeated press adds nothing and an unmatched release removes
    // nothing, just as when the events are applied.
    auto toggle = [](std::vector<int>& set, int id, bool down) {
        auto it = std::find(set.begin(), set.end(), id);
        if (down && it == set.end()) set.push_back(id);
        if (!down && it != set.end()) set.erase(it);
    };
    for (const RawEvent& e : queue_) {
        switch (e.kind) {
            case RawEvent::Kind::PointerDown:
                toggle(pointers, e.id, true);
                break;
            case RawEvent::Kind::PointerUp:
            case RawEvent::Kind::PointerCancel:
                toggle(pointers, e.id, false);
                break;
            case RawEvent::Kind::KeyDown:
                toggle(keys, e.id, true);
                break;
            case RawEvent::Kind::KeyUp:
                toggle(keys, e.id, false);
                break;
            case RawEvent::Kind::ButtonDown:
                toggle(buttons, e.id, true);
                break;
            case RawEvent::Kind::ButtonUp:
                toggle(buttons, e.id, false);
                break;
            case RawEvent::Kind::PointerMove:
                break;
        }
    }
    // These go behind the existing queue, so an earlier event that has to wait delays them as
    // well.
    for (int id : pointers)
        PointerCancel(id);
    for (int k : keys)
        KeyUp(static_cast<KeyCode>(k));
    for (int b : buttons)
        MouseButtonUp(b);
}

void InputSystem::OnInput() {
    // A new frame: forget what happened last frame.
    frameEvents_.clear();
    // Fingers that ended last frame were kept for that one frame so their touches could report
    // Ended or Canceled.
    std::erase_if(fingers_, [](const Finger& f) { return !f.down; });
    for (Finger& f : fingers_) {
        f.began = f.ended = f.canceled = false;
        // Base for this frame's deltaPosition, taken before any event moves the finger.
        f.frameStart = f.position;
    }
    // Only the per-frame flags are cleared; held carries over.
    for (Switch& s : keys_)
        s.pressed = s.released = false;
    for (Switch& s : buttons_)
        s.pressed = s.released = false;

    // Subscribers may feed new events while we apply these; those go to the next frame, behind
    // whatever has to wait.
    std::vector<RawEvent> pending;
    // The swap leaves queue_ empty for events fed by subscribers and gives the loop a vector that
    // Enqueue cannot reallocate under it.
    pending.swap(queue_);
    size_t applied = 0;
    // Ignored events are used up too; only Wait stops the loop. The flags that cause a Wait were
    // just cleared, so the first event never waits and the queue always makes progress.
    while (applied < pending.size() && Apply(pending[applied]) != Outcome::Wait)
        ++applied;
    if (applied < pending.size()) {
        // If a key that was up gets down, up, down, up in one batch, the first two are applied and
        // the last two land here, ahead of anything subscribers added.
        std::vector<RawEvent> rest(pending.begin() + static_cast<std::ptrdiff_t>(applied), pending.end());
        rest.insert(rest.end(), queue_.begin(), queue_.end());
        queue_.swap(rest);
    }

    // Both are derived from the settled state, so they come after the loop. A subscriber that
    // reads them while events are being applied still gets last frame's values.
    RebuildTouches();
    UpdateVirtualStick();
}

InputSystem::Outcome InputSystem::Apply(const RawEvent& event) {
    using Kind = RawEvent::Kind;
    switch (event.kind) {
        case Kind::PointerDown:
        case Kind::PointerMove:
        case Kind::PointerUp:
        case Kind::PointerCancel:
            return ApplyPointer(event);
        case Kind::KeyDown:
        case Kind::KeyUp: {
            // Rejects None, which is 0, and anything beyond the array.
            if (event.id <= 0 || event.id >= kKeyCount) return Outcome::Ignored;
            const bool down = event.kind == Kind::KeyDown;
            Outcome outcome = ApplySwitch(keys_[event.id], down);
            // Repeats and stray releases are not announced, and a waiting event is announced in
            // the frame that applies it.
            if (outcome == Outcome::Applied) keyApplied.Raise(KeyEvent{static_cast<KeyCode>(event.id), down});
            return outcome;
        }
        case Kind::ButtonDown:
        case Kind::ButtonUp:
            if (event.id <= 0 || event.id >= kButtonCount) return Outcome::Ignored;
            return ApplySwitch(buttons_[event.id], event.kind == Kind::ButtonDown);
    }
    return Outcome::Ignored;
}

// held is the current state, while pressed and released record the changes of this frame; a tap
// within one frame leaves held false and both others true. Testing held first drops a repeat
// instead of making it wait. For a key held since earlier, up and down are applied and a further
// up waits.
InputSystem::Outcome InputSystem::ApplySwitch(Switch& s, bool down) {
    if (down) {
        if (s.held) return Outcome::Ignored;  // auto-repeat
        if (s.pressed) return Outcome::Wait;  // second press this frame
        s.held = s.pressed = true;
        return Outcome::Applied;
    }
    if (!s.held) return Outcome::Ignored;
    if (s.released) return Outcome::Wait;  // second release this frame
    s.held = false;
    s.released = true;
    return Outcome::Applied;
}

// The result points into fingers_, so adding or erasing a finger invalidates it.
InputSystem::Finger* InputSystem::FindFinger(int id) {
    for (Finger& f : fingers_)
        if (f.id == id) return &f;
    return nullptr;
}

InputSystem::Outcome InputSystem::ApplyPointer(const RawEvent& event) {
    using Kind = RawEvent::Kind;
    if (event.id < 0) return Outcome::Ignored;
    Finger* finger = FindFinger(event.id);
    switch (event.kind) {
        case Kind::PointerDown:
            if (finger && finger->down) {
                // A press we already know about (a lost release on the device's side): a move.
                finger->position = event.position;
                if (event.id == 0) mousePosition_ = event.position;
                Emit(PointerEvent::Type::Move, event.id, event.position);
                return Outcome::Applied;
            }
            // Here the finger is up. If it was also pressed this frame, the new press waits; if it
            // was only released this frame, its record is reused and ends up with both began and
            // ended set.
            if (finger && finger->began) return Outcome::Wait;  // second press this frame
            if (!finger) {
                // The third value is frameStart, so a new finger's delta is measured from where it
                // was pressed.
                fingers_.push_back(Finger{event.id, event.position, event.position});
                finger = &fingers_.back();
            }
            finger->position = event.position;
            finger->down = finger->began = true;
            if (event.id == 0) mousePosition_ = event.position;
            Emit(PointerEvent::Type::Down, event.id, event.position);
            return Outcome::Applied;
        case Kind::PointerMove:
            if (finger && finger->down) {
                finger->position = event.position;
                if (event.id == 0) mousePosition_ = event.position;
                Emit(PointerEvent::Type::Move, event.id, event.position);
                return Outcome::Applied;
            }
            // Hovering creates no Finger, so it shows in mousePosition and the pointer events but
            // not in the touches.
            if (event.id == 0) {  // the mouse hovering
                mousePosition_ = event.position;
                Emit(PointerEvent::Type::Move, 0, event.position);
                return Outcome::Applied;
            }
            return Outcome::Ignored;
        case Kind::PointerUp:
        case Kind::PointerCancel: {
            if (!finger || !finger->down) return Outcome::Ignored;
            if (finger->ended) return Outcome::Wait;  // second release this frame
            const bool cancel = event.kind == Kind::PointerCancel;
            // A cancel event has no position of its own, so the last known one is kept and
            // reported.
            if (!cancel) finger->position = event.position;
            finger->down = false;
            finger->ended = true;
            finger->canceled = cancel;
            if (event.id == 0) mousePosition_ = finger->position;
            Emit(cancel ? PointerEvent::Type::Cancel : PointerEvent::Type::Up, event.id, finger->position);
            return Outcome::Applied;
        }
        default:
            return Outcome::Ignored;
    }
}

// The event is stored before it is raised, so a subscriber reading pointerEvents() finds it there.
// Subscribers get the local copy, which stays valid if the vector grows.
void InputSystem::Emit(PointerEvent::Type type, int pointerId, Vector2 position) {
    PointerEvent e{type, pointerId, position};
    frameEvents_.push_back(e);
    pointerApplied.Raise(e);
}

// Tests down first, so a finger pressed and released within one frame reports Ended and not Began.
// A finger that started the frame at (100, 50) and is now at (110, 50) gets the delta (10, 0) and
// the phase Moved.
void InputSystem::RebuildTouches() {
    touches_.clear();
    for (const Finger& f : fingers_) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        t.deltaPosition = f.position - f.frameStart;
        if (!f.down) {
            t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
        } else if (f.began) {
            t.phase = TouchPhase::Began;
        } else {
            // Compares net movement: a finger that moved and came back to the same spot within the
            // frame is Stationary.
            t.phase = t.deltaPosition.Equals(Vector2::zero) ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        touches_.push_back(t);
    }
}

// Either key of a pair counts once, so D with the right arrow still gives 1, and D with the left
// arrow gives 0. Up and right give (1, 1), which is normalised to about (0.71, 0.71).
void InputSystem::UpdateVirtualStick() {
    auto held = [this](KeyCode a, KeyCode b) { return Key(a) || Key(b); };
    const float x = (held(KeyCode::RightArrow, KeyCode::D) ? 1.0f : 0.0f) -
                    (held(KeyCode::LeftArrow, KeyCode::A) ? 1.0f : 0.0f);
    const float y = (held(KeyCode::UpArrow, KeyCode::W) ? 1.0f : 0.0f) -
                    (held(KeyCode::DownArrow, KeyCode::S) ? 1.0f : 0.0f);
    virtualStick_ = Vector2(x, y);
    if (x != 0.0f && y != 0.0f) virtualStick_.Normalize();
}

// The member pointers choose the flag to read, so Button, ButtonDown and ButtonUp share this
// lookup. With no record for pointer 0, or a button out of range, the answer is false.
bool InputSystem::ButtonState(int button, bool Finger::*fingerState, bool Switch::*state) const {
    if (button == 0) {
        for (const Finger& f : fingers_)
            if (f.id == 0) return f.*fingerState;
        return false;
    }
    return button > 0 && button < kButtonCount && buttons_[button].*state;
}

// None and codes out of range read as false.
bool InputSystem::KeyState(KeyCode key, bool Switch::*state) const {
    const int k = static_cast<int>(key);
    return k > 0 && k < kKeyCount && keys_[k].*state;
}

bool InputSystem::Button(int button) const {
    return ButtonState(button, &Finger::down, &Switch::held);
}

bool InputSystem::ButtonDown(int button) const {
    return ButtonState(button, &Finger::began, &Switch::pressed);
}

bool InputSystem::ButtonUp(int button) const {
    return ButtonState(button, &Finger::ended, &Switch::released);
}

bool InputSystem::Key(KeyCode key) const {
    return KeyState(key, &Switch::held);
}

bool InputSystem::KeyPressedThisFrame(KeyCode key) const {
    return KeyState(key, &Switch::pressed);
}

bool InputSystem::KeyReleasedThisFrame(KeyCode key) const {
    return KeyState(key, &Switch::released);
}

// Looks at what is down now, so a key tapped within the frame does not count.
bool InputSystem::anyKey() const {
    for (int k = 1; k < kKeyCount; ++k)
        if (keys_[k].held) return true;
    for (const Finger& f : fingers_)
        if (f.down) return true;
    for (int b = 1; b < kButtonCount; ++b)
        if (buttons_[b].held) return true;
    return false;
}

// Skips fingers that ended this frame, which are still in the list.
std::vector<int> InputSystem::PointersDown() const {
    std::vector<int> out;
    for (const Finger& f : fingers_)
        if (f.down) out.push_back(f.id);
    return out;
}

// Walks the array, so the result is in KeyCode order and not in the order of pressing.
std::vector<KeyCode> InputSystem::KeysHeld() const {
    std::vector<KeyCode> out;
    for (int k = 1; k < kKeyCount; ++k)
        if (keys_[k].held) out.push_back(static_cast<KeyCode>(k));
    return out;
}

}  // namespace engine
