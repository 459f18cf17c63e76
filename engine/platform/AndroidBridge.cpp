/*
 * Passes each static call on to the device object owned by the current platform services. The
 * bridge keeps no state of its own, so whatever one call sets and a later one reads must go
 * through the same device, and callbacks and policies are moved into it.
 */
#include "engine/platform/AndroidBridge.h"

#include "engine/platform/PlatformServices.h"

namespace engine {
namespace {

// Looked up again on every call instead of being cached, so the bridge follows a change of the
// current services and never holds a stale reference.
DesktopAndroidDevice& Device() {
    return PlatformServices::Current().android();
}

}  // namespace

int AndroidBridge::apiLevel() {
    return Device().apiLevel();
}
void AndroidBridge::SetApiLevel(int level) {
    Device().SetApiLevel(level);
}
std::string AndroidBridge::secureAndroidId() {
    return Device().secureAndroidId();
}
void AndroidBridge::Vibrate(long milliseconds) {
    Device().Vibrate(milliseconds);
}
void AndroidBridge::VibratePattern(const std::vector<long>& pattern, int repeat) {
    Device().VibratePattern(pattern, repeat);
}
void AndroidBridge::CancelVibration() {
    Device().CancelVibration();
}
bool AndroidBridge::hasVibrator() {
    return Device().hasVibrator();
}
int AndroidBridge::vibrationCount() {
    return Device().vibrationCount();
}
void AndroidBridge::SetVibrationHandler(std::function<void(long)> handler) {
    Device().SetVibrationHandler(std::move(handler));
}
void AndroidBridge::RequestPermission(const std::string& permission, PermissionCallbacks callbacks) {
    Device().RequestPermission(permission, std::move(callbacks));
}
bool AndroidBridge::HasPermission(const std::string& permission) {
    return Device().HasPermission(permission);
}
void AndroidBridge::SetPermissionPolicy(DesktopAndroidDevice::PermissionPolicy policy) {
    Device().SetPermissionPolicy(std::move(policy));
}

}  // namespace engine
