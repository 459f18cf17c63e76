/*
 * Checks links, turns them into addresses a desktop browser understands and starts xdg-open on
 * them. Open asks DesktopAddress for a verdict, and a refusal ends there with a warning. An
 * accepted link is recorded and logged first, then launched only when the opener was built with
 * launchBrowser set. A failed launch is logged but leaves the link in the record.
 */
#include "engine/platform/UrlOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/core/Debug.h"

extern char** environ;

namespace engine {
namespace {

constexpr std::string_view kStoreWebPrefix = "https://play.google.com/store/apps/";

// Takes the text before the first colon in lower case, so "HTTPS:" and "https:" compare equal.
// Without a colon the result is empty, which DesktopAddress refuses.
std::string LowerScheme(std::string_view url) {
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos) return {};
    std::string scheme;
    for (char c : url.substr(0, colon))
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

// Starts xdg-open and reaps it in the background; the game never waits for the browser.
bool LaunchDesktopOpener(const std::string& address, std::string& error) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = "xdg-open";
    // argv must end in a null pointer and hold non-const pointers, hence the cast and the local
    // string for the program name.
    char* argv[] = {program.data(), const_cast<char*>(address.c_str()), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns its error number instead of setting errno, so rc is what strerror
    // needs.
    if (rc != 0) {
        error = std::strerror(rc);
        return false;
    }
    // Without waitpid the finished child would stay a zombie. The wait is repeated only when a
    // signal interrupts it, and pid is captured by value because the thread outlives this call.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace

std::optional<std::string> UrlOpener::DesktopAddress(std::string_view url, std::string* whyRefused) {
    auto refuse = [&](std::string reason) -> std::optional<std::string> {
        if (whyRefused != nullptr) *whyRefused = std::move(reason);
        return std::nullopt;
    };
    for (char c : url) {
        // Spaces and control characters never belong in a link; refusing them keeps odd input
        // from reaching the opener.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
            return refuse("it contains spaces or control characters");
    }
    const std::string scheme = LowerScheme(url);
    const std::string_view rest = url.substr(scheme.size() + (scheme.empty() ? 0 : 1));
    if (scheme == "http" || scheme == "https") {
        if (!rest.starts_with("//") || rest.size() <= 2) return refuse("it has no host");
        return std::string(url);
    }
    if (scheme == "market") {
        if (!rest.starts_with("//") || rest.size() <= 2) return refuse("it names no store page");
        // "//details?id=X" loses its two slashes, and "details?id=X" is joined to the prefix,
        // which already ends in a slash.
        return std::string(kStoreWebPrefix) + std::string(rest.substr(2));
    }
    return refuse("only http, https and market links are opened");
}

bool UrlOpener::Open(std::string_view url) {
    std::string why;
    const std::optional<std::string> address = DesktopAddress(url, &why);
    if (!address) {
        Debug::LogWarning("Application.OpenURL refused \"" + std::string(url) + "\": " + why);
        return false;
    }
    opened_.emplace_back(url);
    std::string line = "Application.OpenURL " + std::string(url);
    if (*address != url) line += " (opening " + *address + ")";
    Debug::Log(line);
    std::string error;
    if (launchBrowser_ && !LaunchDesktopOpener(*address, error)) {
        Debug::LogWarning("Application.OpenURL could not start xdg-open for " + *address + ": " + error);
    }
    // True even when xdg-open did not start: the result tells whether the link was accepted.
    return true;
}

}  // namespace engine
