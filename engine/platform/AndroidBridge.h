#pragma once
// The game's bridge to the Android runtime, answered on the desktop by the current Runtime's
// DesktopAndroidDevice (see there for what each call does here).

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/DesktopAndroidDevice.h"

namespace engine {

class AndroidBridge {
public:
    // android.os.Build.VERSION.SDK_INT; 34 unless set.
    static int apiLevel();
    static void SetApiLevel(int level);
    // Stable per data folder.
    static std::string secureAndroidId();
    static void Vibrate(long milliseconds);
    // Waits and vibrations alternating, from a wait; `repeat` -1 for one pass.
    static void VibratePattern(const std::vector<long>& pattern, int repeat);
    static void CancelVibration();
    static bool hasVibrator();
    static int vibrationCount();
    static void SetVibrationHandler(std::function<void(long milliseconds)> handler);
    // Answered on the main thread next frame.
    static void RequestPermission(const std::string& permission, PermissionCallbacks callbacks);
    static bool HasPermission(const std::string& permission);
    static void SetPermissionPolicy(DesktopAndroidDevice::PermissionPolicy policy);
};

}  // namespace engine
