#include "game/level/LevelAds.h"

#include "engine/core/StaticRegistry.h"

namespace game {

namespace {

// The default route. The game's ad glue does not offer the level-end interstitial and the rewarded
// video yet, nor the ad manager its banners: until they land, every request behaves as the glue
// does with no ad network configured — the continuation runs at once and no banner is shown.
// LEVEL-ADS-GLUE: forward to MainController::instance->adsController()->ShowInterstitial(position,
// continuation, false) / ShowRewardedVideo(position, continuation) and to
// Advertisements::Instance()->ShowBannerCollap() / ForceShowBanner() when they exist.
class GlueLevelAds final : public LevelAds {
public:
    void ShowInterstitial(const std::string& /*position*/, std::function<void()> continuation) override {
        if (continuation) continuation();
    }
    void ShowRewardedVideo(const std::string& /*position*/, std::function<void()> continuation) override {
        if (continuation) continuation();
    }
    void ShowBannerCollap() override {}
    void ForceShowBanner() override {}
};

std::shared_ptr<LevelAds> installed;
ENGINE_RESET_STATIC(installed, nullptr);

}  // namespace

LevelAds& LevelAds::Current() {
    static GlueLevelAds glue;
    return installed ? *installed : glue;
}

void LevelAds::Install(std::shared_ptr<LevelAds> ads) {
    installed = std::move(ads);
}

}  // namespace game
