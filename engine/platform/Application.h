#pragma once
// Facts about the app and the device it runs on, and the operations the game asks of the app
// (open a link, frame rate, reachability), over the current Runtime.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/NetworkReachability.h"

namespace engine {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

// The member name: "LinuxPlayer", ...
std::string_view RuntimePlatformName(RuntimePlatform platform);

class Application {
public:
    // http, https and market links only (see UrlOpener); others are refused with a warning.
    static void OpenURL(std::string_view url);
    // The links opened so far in this Runtime; the reference lives as long as the Runtime.
    static const std::vector<std::string>& openedUrls();

    // The package identifier, "com.catgetaway.game".
    static std::string identifier();
    // The build's version, "0.1.0".
    static std::string version();
    // The desktop this build runs on (never Android).
    static RuntimePlatform platform();
    static bool isEditor() { return false; }
    static bool isMobilePlatform() { return false; }
    // The data folder of the Runtime.
    static std::string persistentDataPath();

    // Start-up cannot go on: `message` says what to fix. It is logged as an error and the run ends
    // with status 1, the message last (Runtime::FailStart).
    static void FailStart(const std::string& message);

    // Same as Time::targetFrameRate / Time::SetTargetFrameRate.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    // The device's network state: NotReachable in --offline runs; else the override, if set;
    // else the machine's interfaces (rechecked about once a second).
    static NetworkReachability internetReachability();
    // For tests and a "flight mode" switch; nullopt returns to the machine's state.
    static void SetReachabilityOverride(std::optional<NetworkReachability> reachability);
};

}  // namespace engine
