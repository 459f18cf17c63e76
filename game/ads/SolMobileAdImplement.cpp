#include "game/ads/SolMobileAdImplement.h"

#include <memory>

#include "engine/core/Debug.h"
#include "toolkit/ads/Advertisements.h"

namespace game {

using OrbToolKit::Advertisements;

namespace {
// A continuation that runs at most once, however often the manager calls back, and that is
// released after it ran.
std::function<void()> Once(std::function<void()> continuation) {
    auto held = std::make_shared<std::function<void()>>(std::move(continuation));
    return [held] {
        std::function<void()> call = std::move(*held);
        *held = nullptr;
        if (call) call();
    };
}
}  // namespace

SolMobileAdImplement::SolMobileAdImplement() {
    InitAdEvents();
    if (Advertisements* ads = Advertisements::Instance()) ads->Initialize();
}

void SolMobileAdImplement::InitAdEvents() {}

void SolMobileAdImplement::ShowInterOnOpenApps(const std::string& position,
                                               std::function<void()> actionCallBack) {
    std::function<void()> done = Once(std::move(actionCallBack));
    if (Advertisements* ads = Advertisements::Instance()) {
        ads->ShowInterstitial(position, done);
    } else {
        done();  // no manager (the run is ending): nothing can be shown, nobody is left waiting
    }
}

void SolMobileAdImplement::ShowAppOpen(const std::string& position, std::function<void()> actionCompleted) {
    std::function<void()> done = Once(std::move(actionCompleted));
    if (Advertisements* ads = Advertisements::Instance()) {
        ads->ShowAppOpenWhenLoading(position, done);
    } else {
        done();
    }
}

void SolMobileAdImplement::ShowInterstitial(const std::string& position, std::function<void()> actionCallBack,
                                            bool /*isInterType1*/) {
    std::function<void()> done = Once(std::move(actionCallBack));
    if (Advertisements* ads = Advertisements::Instance()) {
        ads->ShowInterstitial(position, done);
    } else {
        done();
    }
}

void SolMobileAdImplement::ShowRewardedVideo(const std::string& position,
                                             std::function<void()> actionCompleted) {
    engine::Debug::Log("============> 1111111111111111111111");
    std::function<void()> done = Once(std::move(actionCompleted));
    if (Advertisements* ads = Advertisements::Instance())
        ads->ShowRewardedVideo(position, [done](bool) { done(); });
}

}  // namespace game
