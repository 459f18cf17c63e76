#pragma once
// What the game asks of the Android runtime, stood in for on the desktop: the API level, the
// secure Android id, the vibrator and runtime permissions. An Android build replaces this class
// with one that calls through JNI; the test hooks (SetApiLevel, SetPermissionPolicy, the
// vibration count) are the desktop's only.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/MainThreadQueue.h"

namespace engine {

// The two answers of a permission request; each is called with the permission's name.
struct PermissionCallbacks {
    std::function<void(const std::string&)> permissionGranted;
    std::function<void(const std::string&)> permissionDenied;
};

class DesktopAndroidDevice {
public:
    static constexpr int kDefaultApiLevel = 34;
    // Decides a permission request: true grants it.
    using PermissionPolicy = std::function<bool(const std::string& permission)>;

    // The id file lives in `dataDir`; permission answers are posted to `mainThread`.
    DesktopAndroidDevice(std::filesystem::path dataDir, std::shared_ptr<MainThreadQueue> mainThread);

    int apiLevel() const { return apiLevel_; }
    void SetApiLevel(int level) { apiLevel_ = level; }

    // A 64-bit id as 16 lowercase hex digits, made once per data folder and kept in its file
    // "android_id" (not in the player prefs, so clearing prefs keeps it, as on a phone). When the
    // file cannot be written the id lasts for this run only (logged).
    const std::string& secureAndroidId();

    // Logs "[Vibration] <ms> ms", counts the call and passes it to the handler, if any (the
    // windowed game routes it to a controller's rumble).
    void Vibrate(long milliseconds);
    int vibrationCount() const { return vibrationCount_; }
    long lastVibrationMilliseconds() const { return lastVibrationMs_; }
    void SetVibrationHandler(std::function<void(long milliseconds)> handler) {
        vibrationHandler_ = std::move(handler);
    }
    // vibrator.vibrate(pattern, repeat): `pattern` alternates waits and vibrations in milliseconds,
    // starting with a wait; `repeat` is the index to loop from, -1 for one pass. Logs
    // "[Vibration] pattern 0, 5, 5, 5 ms, repeat -1", counts as one vibration and passes the
    // vibrating time of one pass to the handler (when there is any).
    void VibratePattern(const std::vector<long>& pattern, int repeat);
    // vibrator.cancel(): logs "[Vibration] cancel". Nothing else here: the desktop's vibrations end
    // by themselves.
    void CancelVibration();
    int cancelCount() const { return cancelCount_; }
    // vibrator.hasVibrator(): true unless a test says the device has none.
    bool hasVibrator() const { return hasVibrator_; }
    void SetHasVibrator(bool hasVibrator) { hasVibrator_ = hasVibrator; }

    // Answers on the main thread at the next frame (never inside the call): granted when the
    // permission is held already or the policy grants it, denied otherwise. The default policy
    // grants everything.
    void RequestPermission(const std::string& permission, PermissionCallbacks callbacks);
    bool HasPermission(const std::string& permission) const { return granted_->contains(permission); }
    void SetPermissionPolicy(PermissionPolicy policy) { policy_ = std::move(policy); }
    // Requests made so far.
    int permissionRequestCount() const { return permissionRequests_; }

private:
    std::filesystem::path dataDir_;
    std::shared_ptr<MainThreadQueue> mainThread_;
    int apiLevel_ = kDefaultApiLevel;
    std::optional<std::string> androidId_;
    int vibrationCount_ = 0;
    long lastVibrationMs_ = 0;
    std::function<void(long)> vibrationHandler_;
    int cancelCount_ = 0;
    bool hasVibrator_ = true;
    PermissionPolicy policy_;
    // Shared with answers still waiting in the queue, which may run after this object is gone.
    std::shared_ptr<std::set<std::string>> granted_ = std::make_shared<std::set<std::string>>();
    int permissionRequests_ = 0;
};

}  // namespace engine
