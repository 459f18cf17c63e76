#pragma once
// LevelAds: the ad requests the level screens make, in one place: the level-end interstitials, the
// rewarded videos (skipping a lost level, the skin shop and the reward popups), the skin shop's
// close interstitial, the bottom banner asked for at every level start and the interstitial an
// animated popup may ask for before it hides.
//
// By default they go to the game's ad glue (MainController::instance->adsController()) and the ad
// manager; with no glue (a level started on its own) they go to the manager directly. A test
// installs its own LevelAds to see which request comes when and to decide whether the continuation
// runs; every new Runtime starts with the default route again.

#include <functional>
#include <memory>
#include <string>

namespace game {

class LevelAds {
public:
    virtual ~LevelAds() = default;

    // A level-end interstitial (the glue's type-2 rule). `continuation` runs exactly once, after the
    // ad closes or at once when none is shown.
    virtual void ShowInterstitial(const std::string& position, std::function<void()> continuation) = 0;
    // A rewarded video. `continuation` runs once the reward is earned, and never when no video is
    // ready or the video is closed early.
    virtual void ShowRewardedVideo(const std::string& position, std::function<void()> continuation) = 0;
    // The ad manager's own interstitial request, past the glue's level rule (the skin shop's
    // close). `closed` runs exactly once, after the ad or at once when none is shown.
    virtual void ShowInterstitialDirect(const std::string& position, std::function<void()> closed) = 0;
    // The bottom banner: collapsible, or the plain one.
    virtual void ShowBannerCollap() = 0;
    virtual void ForceShowBanner() = 0;
    // Whether the ad manager has an interstitial ready to show.
    virtual bool IsInterstitialAvailable() = 0;
    // A popup's interstitial (the glue's type-1 rule). `continuation` runs exactly once, after the
    // ad closes or at once when none is shown.
    virtual void ShowPopupInterstitial(const std::string& position, std::function<void()> continuation) = 0;

    // The route in force: the installed one, else the default. Valid for the current call.
    static LevelAds& Current();
    // Puts `ads` in place of the default route; null goes back to it.
    static void Install(std::shared_ptr<LevelAds> ads);
};

}  // namespace game
