#pragma once
// Input as the game sees it: the pointer (mouse or touches, the first touch doubles as mouse
// button 0) and keys, with "down/up this frame" states. Devices (the window, an input script,
// tests) feed raw events into InputSystem at any time; they are applied at the input phase of the
// next frame, so everything a frame reads about input is consistent for the whole frame.
// Screen coordinates are pixels with the origin at the bottom-left corner, y up.
//
// Frame rules (docs/input.md has the full story):
// - A press and a release that arrive before the same frame are both visible in that frame:
//   GetMouseButtonDown(0) and GetMouseButtonUp(0) are then both true, and GetMouseButton(0) tells
//   the state after the last event (false for a press-and-release).
// - No press or release is ever lost: when an event would be the second press (or the second
//   release) of the same pointer or key within one frame, it and every event queued after it wait
//   for the next frame.
// - The arrows and WASD held down make the virtual stick (Input::virtualStick), which the on-screen
//   joystick reads as a drag.

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Runtime.h"
#include "engine/math/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

// The key's name as written in input scripts and logs: the enumerator's name ("Space", "A",
// "UpArrow"). The returned view points at static storage.
std::string_view KeyCodeName(KeyCode key);
// The key of a name written by KeyCodeName; nullopt for unknown names and for "None".
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

// One pointer event of this frame, in arrival order (the UI routes these).
struct PointerEvent {
    enum class Type { Down, Move, Up, Cancel };
    Type type = Type::Down;
    int pointerId = 0;  // finger id; the mouse is 0
    Vector2 position;
};

// A key press or release as applied (input recorders listen to these).
struct KeyEvent {
    KeyCode key = KeyCode::None;
    bool down = true;
};

class Input {
public:
    // Button 0 is pointer 0 (the mouse's left button, or the first finger). Buttons 1 and 2 are
    // the other mouse buttons; they move no pointer.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Where pointer 0 was last seen (it keeps its place after a release).
    static Vector2 mousePosition();
    // Fingers down this frame plus those that ended or were cancelled this frame, in the order
    // they went down.
    static int touchCount();
    // The touch at `index` (0 <= index < touchCount()); a default Touch otherwise.
    static Touch GetTouch(int index);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    // Pointer events applied this frame, in order. The reference is valid until the next input
    // phase.
    static const std::vector<PointerEvent>& pointerEvents();
    // The keyboard's joystick: arrows or WASD held, as a direction with x right and y up, each
    // axis -1, 0 or 1 and diagonals normalised to length 1. Zero when no such key is held or
    // opposite keys cancel.
    static Vector2 virtualStick();
};

class InputSystem : public RuntimeSubsystem {
public:
    explicit InputSystem(Runtime& runtime);

    // Raw device events; applied at the next input phase, in the order given.
    // A press of a pointer that is already down moves it; a move or release of a pointer that is
    // not down is ignored (the mouse's pointer 0 is the exception for moves: hovering moves it).
    void PointerDown(int pointerId, Vector2 position);
    void PointerMove(int pointerId, Vector2 position);
    void PointerUp(int pointerId, Vector2 position);
    // The pointer went away without a release (the window lost it): ends it without a click.
    void PointerCancel(int pointerId);
    // Key auto-repeat (a press of a key already held) is ignored.
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    // Mouse buttons other than 0 (button 0 is pointer 0: use the Pointer calls).
    void MouseButtonDown(int button);
    void MouseButtonUp(int button);
    // Cancels every pointer that is down and releases every key and button (focus lost).
    void ReleaseAll();

    // Raised during the input phase for each applied pointer event, before the UI routes it.
    Event<const PointerEvent&> pointerApplied;
    // Raised during the input phase for each applied key press or release.
    Event<const KeyEvent&> keyApplied;

    int Order() const override { return -100; }
    void OnInput() override;

    // State queried by Input (this frame's view, settled at the input phase).
    bool Button(int button) const;
    bool ButtonDown(int button) const;
    bool ButtonUp(int button) const;
    Vector2 mousePosition() const { return mousePosition_; }
    const std::vector<Touch>& touches() const { return touches_; }
    bool Key(KeyCode key) const;
    bool KeyPressedThisFrame(KeyCode key) const;
    bool KeyReleasedThisFrame(KeyCode key) const;
    bool anyKey() const;
    const std::vector<PointerEvent>& pointerEvents() const { return frameEvents_; }
    Vector2 virtualStick() const { return virtualStick_; }
    // Pointers that are down now (after this frame's events), in the order they went down.
    std::vector<int> PointersDown() const;
    // Keys held now.
    std::vector<KeyCode> KeysHeld() const;
    // Raw events waiting for the next input phase.
    size_t pendingCount() const { return queue_.size(); }

private:
    struct RawEvent {
        enum class Kind {
            PointerDown,
            PointerMove,
            PointerUp,
            PointerCancel,
            KeyDown,
            KeyUp,
            ButtonDown,
            ButtonUp
        };
        Kind kind;
        int id = 0;  // pointer id, mouse button or key
        Vector2 position;
    };
    struct Finger {
        int id = 0;
        Vector2 position;
        Vector2 frameStart;  // position at the start of this frame (for deltaPosition)
        bool down = false;
        bool began = false;     // pressed this frame
        bool ended = false;     // released this frame
        bool canceled = false;  // the last end was a cancel
    };
    static constexpr int kKeyCount = static_cast<int>(KeyCode::F12) + 1;
    static constexpr int kButtonCount = 3;
    struct Switch {
        bool held = false;
        bool pressed = false;   // went down this frame
        bool released = false;  // went up this frame
    };

    // What became of an event at the input phase.
    enum class Outcome { Applied, Ignored, Wait };

    void Enqueue(RawEvent event) { queue_.push_back(event); }
    Outcome Apply(const RawEvent& event);
    Outcome ApplyPointer(const RawEvent& event);
    static Outcome ApplySwitch(Switch& s, bool down);
    // One state (held, pressed or released this frame) of a mouse button or a key. Button 0 is
    // pointer 0, whose finger keeps the state (down, began, ended).
    bool ButtonState(int button, bool Finger::*fingerState, bool Switch::*state) const;
    bool KeyState(KeyCode key, bool Switch::*state) const;
    Finger* FindFinger(int id);
    void RebuildTouches();
    void UpdateVirtualStick();
    void Emit(PointerEvent::Type type, int pointerId, Vector2 position);

    std::vector<RawEvent> queue_;
    std::vector<Finger> fingers_;  // down, or ended this frame; in press order
    std::vector<Touch> touches_;
    std::vector<PointerEvent> frameEvents_;
    Switch keys_[kKeyCount];
    Switch buttons_[kButtonCount];  // [0] mirrors pointer 0
    Vector2 mousePosition_;
    Vector2 virtualStick_;
};

}  // namespace engine
