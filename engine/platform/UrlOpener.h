#pragma once
// Opens web and store links on the desktop. Only http, https and market links are opened; a store
// link market://details?id=X becomes the store's web page for X. In windowed runs the address goes
// to the desktop's opener (xdg-open), started directly with the address as its single argument,
// never through a shell; headless runs only record and log it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class UrlOpener {
public:
    explicit UrlOpener(bool launchBrowser) : launchBrowser_(launchBrowser) {}

    // True when the link was accepted (recorded, logged and, in windowed runs, handed to the
    // desktop). A refused link is logged as a warning and not recorded.
    bool Open(std::string_view url);

    // The links accepted so far, as they were asked for (market:// links stay market:// here).
    // The reference lives as long as this opener.
    const std::vector<std::string>& openedUrls() const { return opened_; }

    // The address a desktop browser is given for `url`, or nullopt (with the reason in `whyRefused`
    // when given) for a link that is not opened.
    static std::optional<std::string> DesktopAddress(std::string_view url, std::string* whyRefused = nullptr);

private:
    bool launchBrowser_;
    std::vector<std::string> opened_;
};

}  // namespace engine
