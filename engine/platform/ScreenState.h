#pragma once
// The screen as the game sees it: size in pixels, safe area, density and the sleep setting. Set
// from the run's options; the window changes it on a resize and tests change it to try other
// shapes. Read through the Screen facade.

#include "engine/math/Rect.h"

namespace engine {

// Values of the sleep timeout besides a number of seconds.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

class ScreenState {
public:
    // One density-independent pixel is one pixel at this density.
    static constexpr float kDefaultDpi = 160.0f;

    ScreenState(int width, int height) { SetResolution(width, height); }

    int width() const { return width_; }
    int height() const { return height_; }
    // Sizes below 1 are raised to 1. A safe area set earlier is kept, cut to the new screen.
    void SetResolution(int width, int height);

    // In screen pixels, origin at the bottom-left corner: the whole screen unless a safe area was
    // set; always within the screen.
    Rect safeArea() const;
    void SetSafeArea(const Rect& area);
    void ClearSafeArea() { hasSafeArea_ = false; }

    float dpi() const { return dpi_; }
    void SetDpi(float dpi) { dpi_ = dpi > 0 ? dpi : kDefaultDpi; }

    // Seconds of inactivity before the display may sleep, or NeverSleep / SystemSetting.
    int sleepTimeout() const { return sleepTimeout_; }
    void SetSleepTimeout(int timeout) { sleepTimeout_ = timeout; }

private:
    int width_ = 1;
    int height_ = 1;
    bool hasSafeArea_ = false;
    Rect safeArea_;
    float dpi_ = kDefaultDpi;
    int sleepTimeout_ = SleepTimeout::SystemSetting;
};

}  // namespace engine
