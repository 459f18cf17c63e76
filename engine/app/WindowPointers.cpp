/*
 * Maps window points to logical screen pixels and gives each finger that is down a pointer id of
 * its own.
 */
#include "engine/app/WindowPointers.h"

#include <algorithm>

namespace engine {

// Goes through drawable pixels, the units of the viewport, and flips y on the way. With a 100x100
// window, a 200x200 drawable, a 200x100 viewport at (0, 50) and a 400x200 screen, (50, 50) becomes
// (100, 100) and then (200, 100). A point in the letterbox bars lands outside the screen. The max
// calls prevent a division by zero when a size is zero.
Vector2 WindowGeometry::ToScreen(Vector2 p) const {
    const float dx = p.x * drawableSize.x / std::max(1.0f, windowSize.x);
    const float dy = (windowSize.y - p.y) * drawableSize.y / std::max(1.0f, windowSize.y);
    return {(dx - viewport.x) * screenSize.x / std::max(1.0f, viewport.width),
            (dy - viewport.y) * screenSize.y / std::max(1.0f, viewport.height)};
}

int FingerPointers::Down(int64_t finger, bool mouseDown) {
    if (fingers_.count(finger)) return -1;
    // Id 0 is left to the mouse while its button is down. With 0 and 2 held, the next finger gets
    // 1.
    for (int id = mouseDown ? 1 : 0;; ++id) {
        const bool used =
            std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; });
        if (!used) {
            fingers_[finger] = id;
            return id;
        }
    }
}

int FingerPointers::Find(int64_t finger) const {
    auto it = fingers_.find(finger);
    return it == fingers_.end() ? -1 : it->second;
}

int FingerPointers::Up(int64_t finger) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return -1;
    const int id = it->second;
    fingers_.erase(it);
    return id;
}

}  // namespace engine
