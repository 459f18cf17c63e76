/*
 * Keeps the screen at least 1 by 1 and cuts the safe area to it on each read.
 */
#include "engine/platform/ScreenState.h"

#include <algorithm>

namespace engine {

void ScreenState::SetResolution(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

Rect ScreenState::safeArea() const {
    const Rect screen{0, 0, static_cast<float>(width_), static_cast<float>(height_)};
    if (!hasSafeArea_) return screen;
    const float left = std::clamp(safeArea_.x, 0.0f, screen.width);
    const float bottom = std::clamp(safeArea_.y, 0.0f, screen.height);
    // With `left` as the lower bound the width cannot go negative: on a screen 100 wide, x = 150
    // and width 50 give left = right = 100.
    const float right = std::clamp(safeArea_.x + safeArea_.width, left, screen.width);
    const float top = std::clamp(safeArea_.y + safeArea_.height, bottom, screen.height);
    return {left, bottom, right - left, top - bottom};
}

// Stored uncut, so a later, larger screen can show more of it again.
void ScreenState::SetSafeArea(const Rect& area) {
    safeArea_ = area;
    hasSafeArea_ = true;
}

}  // namespace engine
