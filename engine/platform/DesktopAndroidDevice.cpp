/*
 * Keeps the device's identity, vibration and permission state in memory, with one id file on disk
 * behind it. The id is loaded or made on first use and then cached, and a vibration updates the
 * counters, writes a log line and reaches an optional handler. A permission request settles its
 * answer at once but records and reports it later, through the main-thread queue.
 */
#include "engine/platform/DesktopAndroidDevice.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include "engine/core/Debug.h"

namespace engine {
namespace {

constexpr const char* kIdFileName = "android_id";

// Accepts exactly 16 characters of 0-9 or a-f, so uppercase digits or a truncated file count as no
// id.
bool IsAndroidId(const std::string& text) {
    if (text.size() != 16) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// Joins two 32-bit draws into one 64-bit value and zero-pads it, so a value of 0xabc still gives
// 16 digits ("0000000000000abc") and passes IsAndroidId when read back.
std::string NewAndroidId() {
    std::random_device device;
    const uint64_t value = (static_cast<uint64_t>(device()) << 32) ^ device();
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// Writes through a temporary file and a rename, so a crash never leaves half an id behind.
bool WriteIdFile(const std::filesystem::path& file, const std::string& id, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::filesystem::path temporary = file.string() + ".tmp";
    {
        // The inner scope closes the stream before the rename below moves the file.
        std::ofstream out(temporary, std::ios::trunc);
        out << id << '\n';
        out.flush();
        if (!out) {
            error = "cannot write " + temporary.string();
            return false;
        }
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        // The message is taken first because the clean-up below reuses `ec`.
        error = ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace

DesktopAndroidDevice::DesktopAndroidDevice(std::filesystem::path dataDir,
                                           std::shared_ptr<MainThreadQueue> mainThread)
    : dataDir_(std::move(dataDir)), mainThread_(std::move(mainThread)) {}

// The returned reference stays good for this object's lifetime, since the id is not replaced once
// set.
const std::string& DesktopAndroidDevice::secureAndroidId() {
    if (androidId_) return *androidId_;
    const std::filesystem::path file = dataDir_ / kIdFileName;
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        std::ifstream in(file);
        std::string text;
        in >> text;
        if (IsAndroidId(text)) {
            androidId_ = text;
            return *androidId_;
        }
        Debug::LogWarning("AndroidBridge: the device id file " + file.string() +
                          " does not hold a device id; making a new one");
    }
    androidId_ = NewAndroidId();
    std::string error;
    if (!WriteIdFile(file, *androidId_, error)) {
        Debug::LogError("AndroidBridge: cannot save the device id to " + file.string() + " (" + error +
                        "); the id lasts for this run only");
    }
    return *androidId_;
}

void DesktopAndroidDevice::Vibrate(long milliseconds) {
    ++vibrationCount_;
    lastVibrationMs_ = milliseconds;
    Debug::Log("[Vibration] " + std::to_string(milliseconds) + " ms");
    if (vibrationHandler_) vibrationHandler_(milliseconds);
}

void DesktopAndroidDevice::VibratePattern(const std::vector<long>& pattern, int repeat) {
    ++vibrationCount_;
    std::string text;
    long vibrating = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (i > 0) text += ", ";
        text += std::to_string(pattern[i]);
        // Odd positions are the vibrations: {0, 5, 5, 5} adds indexes 1 and 3 and gives 10 ms.
        if (i % 2 == 1 && pattern[i] > 0) vibrating += pattern[i];
    }
    lastVibrationMs_ = vibrating;
    Debug::Log("[Vibration] pattern " + text + " ms, repeat " + std::to_string(repeat));
    if (vibrationHandler_ && vibrating > 0) vibrationHandler_(vibrating);
}

void DesktopAndroidDevice::CancelVibration() {
    ++cancelCount_;
    Debug::Log("[Vibration] cancel");
}

void DesktopAndroidDevice::RequestPermission(const std::string& permission, PermissionCallbacks callbacks) {
    ++permissionRequests_;
    // Decided now, and the policy is asked only for a permission not yet held; with no policy set
    // the answer is yes.
    const bool grant = granted_->contains(permission) || !policy_ || policy_(permission);
    // The set changes only when this runs, so HasPermission keeps its old answer until then.
    mainThread_->Post([granted = granted_, permission, grant, callbacks = std::move(callbacks)] {
        if (grant) {
            granted->insert(permission);
            if (callbacks.permissionGranted) callbacks.permissionGranted(permission);
        } else {
            if (callbacks.permissionDenied) callbacks.permissionDenied(permission);
        }
    });
}

}  // namespace engine
