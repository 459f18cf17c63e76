#pragma once
// Input as the game sees it: the pointer (mouse or touches, the first touch doubles as mouse
// button 0) and keys, with "down/up this frame" states. Devices (the window, an input script,
// tests) feed raw events into InputSystem at any time; they are applied at the input phase of the
// next frame, so everything a frame reads about input is consistent for the whole frame.
// Screen coordinates are pixels with the origin at the bottom-left corner, y up.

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
    None, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    UpArrow, DownArrow, LeftArrow, RightArrow, Space, Return, Escape, Backspace, Tab,
    LeftShift, RightShift, LeftControl, RightControl, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

// One pointer event of this frame, in arrival order (the UI routes these).
struct PointerEvent {
    enum class Type { Down, Move, Up, Cancel };
    Type type = Type::Down;
    int pointerId = 0;  // finger id; the mouse is 0
    Vector2 position;
};

class Input {
public:
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    static int touchCount();
    static Touch GetTouch(int index);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Pointer events applied this frame, in order.
    static const std::vector<PointerEvent>& pointerEvents();
};

class InputSystem : public RuntimeSubsystem {
public:
    explicit InputSystem(Runtime& runtime);
    // Raw device events; applied at the next input phase.
    void PointerDown(int pointerId, Vector2 position);
    void PointerMove(int pointerId, Vector2 position);
    void PointerUp(int pointerId, Vector2 position);
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);

    // Raised during the input phase for each applied pointer event, before the UI routes it.
    Event<const PointerEvent&> pointerApplied;

    int Order() const override { return -100; }
    void OnInput() override;
    // ... state queried by Input
};

}  // namespace engine
