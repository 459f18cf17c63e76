#pragma once
// The current Runtime's screen: size, safe area, density, sleep setting. See ScreenState.

#include "engine/platform/ScreenState.h"

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    // The whole screen unless a safe area was set.
    static Rect safeArea();
    static float dpi();
    // Seconds, or SleepTimeout::NeverSleep / SleepTimeout::SystemSetting (the default).
    static int sleepTimeout();
    static void SetSleepTimeout(int timeout);

    // For the window (resizes) and for tests.
    static void SetResolution(int width, int height);
    static void SetSafeArea(const Rect& area);
    static void ClearSafeArea();
    static void SetDpi(float dpi);
};

}  // namespace engine
