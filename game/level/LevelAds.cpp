#include "game/level/LevelAds.h"

#include "engine/core/StaticRegistry.h"
#include "game/ads/SolMobileAdImplement.h"
#include "game/startup/MainController.h"
#include "toolkit/ads/Advertisements.h"

namespace game {

using OrbToolKit::Advertisements;

namespace {

// The default route: the game's ad glue for full-screen ads, the ad manager for banners. A level
// started on its own (no loading scene, so no glue) asks the manager directly, so it behaves as a
// full run with the same ad configuration.
class GlueLevelAds final : public LevelAds {
public:
    void ShowInterstitial(const std::string& position, std::function<void()> continuation) override {
        ShowInterstitialOfType(position, std::move(continuation), false);
    }
    void ShowPopupInterstitial(const std::string& position, std::function<void()> continuation) override {
        ShowInterstitialOfType(position, std::move(continuation), true);
    }
    bool IsInterstitialAvailable() override {
        Advertisements* ads = Advertisements::Instance();
        return ads && ads->IsInterstitialAvailable();
    }
    void ShowRewardedVideo(const std::string& position, std::function<void()> continuation) override {
        if (SolMobileAdImplement* glue = Glue()) {
            glue->ShowRewardedVideo(position, std::move(continuation));
        } else if (Advertisements* ads = Advertisements::Instance()) {
            ads->ShowRewardedVideo(position, [continuation = std::move(continuation)](bool earned) {
                if (earned && continuation) continuation();
            });
        }
    }
    void ShowInterstitialDirect(const std::string& position, std::function<void()> closed) override {
        if (Advertisements* ads = Advertisements::Instance()) {
            ads->ShowInterstitial(position, std::move(closed));
        } else if (closed) {
            closed();  // the run is ending: no manager, nothing to wait for
        }
    }
    void ShowBannerCollap() override {
        if (Advertisements* ads = Advertisements::Instance()) ads->ShowBannerCollap();
    }
    void ForceShowBanner() override {
        if (Advertisements* ads = Advertisements::Instance()) ads->ForceShowBanner();
    }

private:
    // Type 2 for the level ends, type 1 for popups; without the glue the manager alone decides.
    static void ShowInterstitialOfType(const std::string& position, std::function<void()> continuation,
                                       bool isInterType1) {
        if (SolMobileAdImplement* glue = Glue()) {
            glue->ShowInterstitial(position, std::move(continuation), isInterType1);
        } else if (Advertisements* ads = Advertisements::Instance()) {
            ads->ShowInterstitial(position, std::move(continuation));
        } else if (continuation) {
            continuation();  // the run is ending: no manager, nothing to wait for
        }
    }
    static SolMobileAdImplement* Glue() {
        MainController* main = MainController::instance.Get();
        return main ? main->adsController() : nullptr;
    }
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
