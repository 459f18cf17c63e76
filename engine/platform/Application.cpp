/*
 * Answers questions about the running app by forwarding to whichever object holds the state: the
 * current Runtime, its platform services or Time. Only the identifier, the version and the
 * platform are fixed when the program is built.
 */
#include "engine/platform/Application.h"

#include "engine/core/Time.h"
#include "engine/platform/PlatformServices.h"

#ifndef CATGETAWAY_VERSION
// Used only when the build does not define the macro itself, so a definition from the build wins.
#define CATGETAWAY_VERSION "0.1.0"
#endif

namespace engine {

std::string_view RuntimePlatformName(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::LinuxPlayer:
            return "LinuxPlayer";
        case RuntimePlatform::WindowsPlayer:
            return "WindowsPlayer";
        case RuntimePlatform::OSXPlayer:
            return "OSXPlayer";
        case RuntimePlatform::Android:
            return "Android";
        case RuntimePlatform::IPhonePlayer:
            return "IPhonePlayer";
    }
    // Reached only by a value outside the enumerators, such as a cast integer. With no default
    // case above, compilers can warn when a new enumerator is left out.
    return "LinuxPlayer";
}

void Application::OpenURL(std::string_view url) {
    PlatformServices::Current().urlOpener().Open(url);
}

const std::vector<std::string>& Application::openedUrls() {
    return PlatformServices::Current().urlOpener().openedUrls();
}

std::string Application::identifier() {
    return "com.catgetaway.game";
}

std::string Application::version() {
    return CATGETAWAY_VERSION;
}

// Chosen by the preprocessor, so only one return is compiled in; any target that is neither
// Windows nor Apple reports LinuxPlayer.
RuntimePlatform Application::platform() {
#if defined(_WIN32)
    return RuntimePlatform::WindowsPlayer;
#elif defined(__APPLE__)
    return RuntimePlatform::OSXPlayer;
#else
    return RuntimePlatform::LinuxPlayer;
#endif
}

std::string Application::persistentDataPath() {
    return Runtime::Current().dataDir().string();
}

int Application::targetFrameRate() {
    return Time::targetFrameRate();
}

void Application::FailStart(const std::string& message) {
    Runtime::Current().FailStart(message);
}

void Application::SetTargetFrameRate(int fps) {
    Time::SetTargetFrameRate(fps);
}

NetworkReachability Application::internetReachability() {
    return PlatformServices::Current().reachability().Current();
}

void Application::SetReachabilityOverride(std::optional<NetworkReachability> reachability) {
    PlatformServices::Current().reachability().SetOverride(reachability);
}

}  // namespace engine
