#pragma once
// Advertisements: the toolkit's ad mediation manager, on the persistent object "ZiravAdsScripts".
//
// This is the manager as far as the game's start-up needs it, and it behaves as the full manager
// does when no ad network is configured: no network is created, every full-screen request calls
// its callback at once (exactly once) without showing anything, and LoadAdsManual raises
// ActionLoadAdManual, which no adapter listens to yet. The ad issue adds the settings asset, the
// networks and their adapters, consent, the spacing rules, banners and native ads behind these
// same operations.
//
// The manager is created on first use of Instance() and lives until the Runtime ends.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace OrbToolKit {

class Advertisements : public engine::Component {
public:
    static engine::Ref<Advertisements> instance;
    static bool initialized;
    // The persistent object that carries the manager (and, later, the adapters).
    static engine::Ref<engine::GameObject> go;

    // The manager, created on first access. The pointer is valid for the current call; it is null
    // only while the Runtime shuts down (no manager is created then).
    static Advertisements* Instance();

    // Starts the manager once per run; later calls do nothing. Starts the common services.
    void Initialize();

    // Releases the loads that the settings hold back until the first level has loaded: raises
    // ActionLoadAdManual.
    void LoadAdsManual();
    engine::Event<> ActionLoadAdManual;

    // Whether an interstitial is ready to show. With no network (always, for now) none is.
    bool IsInterstitialAvailable() const;
    // The main interstitial request. With no network ready (always, for now) the callback runs at
    // once, if given.
    void ShowInterstitial(const std::string& position, std::function<void()> InterstitialClosed);
    // The app-open request of the loading screen (no spacing rule, no loading popup). With no
    // network ready the callback runs at once, if given.
    void ShowAppOpenWhenLoading(const std::string& position, std::function<void()> AppOpenAdClosed);
    // The main rewarded request. With no rewarded network configured (always, for now) the reward
    // is granted without an ad: CompleteMethod(true) at once, if given.
    void ShowRewardedVideo(const std::string& position, std::function<void(bool)> CompleteMethod);
    // The bottom banner, collapsible or plain. With no banner network nothing is shown.
    void ShowBannerCollap();
    void ForceShowBanner();
};

}  // namespace OrbToolKit
