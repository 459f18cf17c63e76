#pragma once
// SimulatedAdNetwork: the mobile ads SDK of this machine, a network that behaves like a real one
// and that tests can script. A Runtime subsystem (Runtime::Get<SimulatedAdNetwork>()), created
// on first use; it lives until the Runtime ends.
//
// Loads answer after their latency (real clock) with an ad or an error, filling at the configured
// share; the fill draws come from a generator seeded with the run's seed, so a headless run
// repeats. A shown ad is an overlay on the network's own canvas ("Test ad", the format, the ad
// unit, a countdown, a close button): it reports its opening and its impression's revenue, grants a
// rewarded video's reward when the countdown ends and leaves the screen then in headless runs, or
// when the player presses its close button in a window. The settings (SimulatedAdSettings.h)
// decide every step, including the faults: no fill, load errors, failing shows, reports that come
// twice, late or never, callbacks from another thread.
//
// Banner views sit at their edge of the screen with the height of their size, refresh their ad
// while on screen, and answer a request with the "collapsible" extra with a collapsible banner
// that opens expanded (collapsed by the player, or by itself in a headless run). Native ads carry
// the contents of the settings. The network is out of reach while the device has no network or
// the toolkit's internet watchdog finds none: loads and refreshes then fail with error 2.
//
// Tests script it call by call: the next load answers (ScriptLoads), the ad on screen
// (Showing()) is driven by hand with Open, Close, EarnReward, Click, Paid, FailToShow and Leave,
// banner views (Banners()) with Refresh, Collapse, Click, and native ads (NativeAds()) with Click.

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "toolkit/ads/sdk/MobileAdsSdk.h"
#include "toolkit/ads/sdk/SimulatedAdSettings.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace OrbToolKit::MobileAds {

class SimulatedFullScreenAdView;
class SimulatedAdNetwork;

// One ad of the simulated network.
class SimulatedFullScreenAd final : public FullScreenAd,
                                    public std::enable_shared_from_this<SimulatedFullScreenAd> {
public:
    enum class State { Loaded, Showing, Done, Destroyed };

    SimulatedFullScreenAd(SimulatedAdNetwork& network, AdFormat format, std::string adUnitId,
                          uint64_t serial);

    AdFormat format() const override { return format_; }
    const std::string& adUnitId() const override { return adUnitId_; }
    bool CanShowAd() const override { return state_ == State::Loaded; }
    ResponseInfo GetResponseInfo() const override;
    void SetEvents(FullScreenAdEvents events) override { events_ = std::move(events); }
    void Show(std::function<void(const Reward&)> onUserEarnedReward = nullptr) override;
    void Destroy() override;

    State state() const { return state_; }
    // Seconds left on the countdown while showing.
    double remaining() const { return remaining_; }

    // Scripted steps: each sends the event the real network would (on the configured thread),
    // whatever state the ad is in, so that tests can send it twice or late.
    void Open();
    void Close();
    void EarnReward();
    void Click();
    void Paid();
    void FailToShow(int code);
    // The ad leaves the screen the way the settings say (close and reward reports).
    void Finish();
    // The ad leaves the screen without any report.
    void Leave();

private:
    friend class SimulatedAdNetwork;
    void Tick(double dt);
    void RemoveOverlay();

    std::weak_ptr<SimulatedAdNetwork*> network_;
    AdFormat format_;
    std::string adUnitId_;
    uint64_t serial_;
    State state_ = State::Loaded;
    FullScreenAdEvents events_;
    std::function<void(const Reward&)> onReward_;
    double remaining_ = 0;
    bool countdownDone_ = false;
    engine::Ref<engine::GameObject> overlay_;
};

// One banner view of the simulated network.
class SimulatedBannerView final : public BannerView,
                                  public std::enable_shared_from_this<SimulatedBannerView> {
public:
    SimulatedBannerView(SimulatedAdNetwork& network, std::string adUnitId, AdSize size, AdPosition position,
                        uint64_t serial);

    const std::string& adUnitId() const override { return adUnitId_; }
    float GetHeightInPixels() const override { return HeightInPixels(size_); }
    void SetEvents(BannerViewEvents events) override { events_ = std::move(events); }
    void LoadAd(const AdRequest& request) override;
    void Show() override;
    void Hide() override;
    void Destroy() override;
    bool IsCollapsible() const override { return collapsible_; }
    ResponseInfo GetResponseInfo() const override;

    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    bool destroyed() const { return destroyed_; }
    // Its owner wants it on screen (it is drawn once it holds an ad).
    bool visible() const { return visible_; }
    bool hasAd() const { return hasAd_; }
    bool loading() const { return loading_; }
    // A collapsible ad in its expanded state.
    bool expanded() const { return expanded_; }
    // Drawn on screen now.
    bool onScreen() const { return visible_ && hasAd_ && !destroyed_; }
    // The answers this view has had (refreshes included).
    int loads() const { return loads_; }

    // A banner's height in pixels on the current screen: 50 dp for the standard banner; 32, 50 or
    // 90 dp by the screen's height for the smart banner; the anchored adaptive banner a sixth of
    // the screen's width, from 50 to 90 dp (a dp is dpi / 160 pixels).
    static float HeightInPixels(AdSize size);
    // 320 dp for the standard banner, else the screen's width.
    static float WidthInPixels(AdSize size);

    // Scripted steps, sent whatever the view's state so that tests can send them late or twice.
    // A new load with the last request, as the view's own refresh makes.
    void Refresh();
    // The player collapses an expanded ad.
    void Collapse();
    void Click();
    void Paid();

private:
    friend class SimulatedAdNetwork;
    void StartLoad(const AdRequest& request, bool refresh);
    void Answer(int code, bool expand);
    void RecordImpression();
    void Tick(double dt);
    void UpdateOverlay();

    std::weak_ptr<SimulatedAdNetwork*> network_;
    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
    uint64_t serial_;
    BannerViewEvents events_;
    AdRequest lastRequest_;
    bool visible_ = true;
    bool destroyed_ = false;
    bool hasAd_ = false;
    bool loading_ = false;
    bool collapsible_ = false;
    bool expanded_ = false;
    bool impressionRecorded_ = false;
    int loads_ = 0;
    // Serial of the load in flight: the answer to an earlier one is ignored.
    uint64_t loadSerial_ = 0;
    double untilRefresh_ = 0;
    double expandedFor_ = 0;
    engine::Ref<engine::GameObject> overlay_;
};

// One native ad of the simulated network: the contents of the settings at its load.
class SimulatedNativeAd final : public NativeAd, public std::enable_shared_from_this<SimulatedNativeAd> {
public:
    SimulatedNativeAd(SimulatedAdNetwork& network, std::shared_ptr<const NativeAdLoaderEvents> events,
                      const SimulatedNativeContent& content, uint64_t serial);

    std::string GetHeadlineText() const override { return content_.headline; }
    std::string GetBodyText() const override { return content_.body; }
    std::string GetAdvertiserText() const override { return content_.advertiser; }
    std::string GetCallToActionText() const override { return content_.callToAction; }
    std::string GetStore() const override { return content_.store; }
    std::string GetPrice() const override { return content_.price; }
    double GetStarRating() const override { return content_.starRating; }
    NativeImage GetIconTexture() const override { return icon_; }
    NativeImage GetAdChoicesLogoTexture() const override { return adChoices_; }
    std::vector<NativeImage> GetImageTextures() const override { return images_; }
    bool Register(NativeAsset asset, const std::vector<engine::GameObject*>& objects) override;
    ResponseInfo GetResponseInfo() const override;
    void Destroy() override { destroyed_ = true; }

    bool destroyed() const { return destroyed_; }
    // The objects registered as `asset` that still exist.
    std::vector<engine::GameObject*> Registered(NativeAsset asset) const;
    // A tap on the ad: its page opens (opening, clicked) and the user comes back (closed).
    void Click();

private:
    std::weak_ptr<SimulatedAdNetwork*> network_;
    std::shared_ptr<const NativeAdLoaderEvents> events_;
    SimulatedNativeContent content_;
    uint64_t serial_;
    NativeImage icon_;
    NativeImage adChoices_;
    std::vector<NativeImage> images_;
    std::map<NativeAsset, std::vector<engine::Ref<engine::GameObject>>> registered_;
    bool destroyed_ = false;
};

// Calls `event` (when set) the way the simulated SDKs deliver with `thread`: on this thread, or from
// a thread of their own that is joined at once, so that a headless run stays reproducible while the
// receiver still sees a call from another thread.
void DeliverOn(SimulatedThread thread, const std::function<void()>& event);

class SimulatedAdNetwork : public engine::RuntimeSubsystem, public IMobileAdsSdk {
public:
    explicit SimulatedAdNetwork(engine::Runtime& runtime);
    ~SimulatedAdNetwork() override;

    // The network of the current Runtime.
    static SimulatedAdNetwork& Current();

    // IMobileAdsSdk.
    void SetRequestConfiguration(const RequestConfiguration& configuration) override;
    void SetiOSAppPauseOnBackground(bool pause) override { pauseOnBackground_ = pause; }
    void SetRaiseAdEventsOnMainThread(bool onMainThread) override { eventsOnMainThread_ = onMainThread; }
    void Initialize(std::function<void(const InitializationStatus&)> onComplete) override;
    void Load(AdFormat format, const std::string& adUnitId, const AdRequest& request,
              LoadCallback callback) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                 AdPosition position) override;
    std::shared_ptr<NativeAdLoader> CreateNativeAdLoader(const std::string& adUnitId,
                                                         NativeAdLoaderEvents events) override;

    // The behaviour in force: the asset, then the run's --ads-sim overrides. Tests change it freely.
    SimulatedAdNetworkSettings& settings() { return settings_; }
    SimulatedFormatSettings& settings(AdFormat format) { return settings_.For(format); }
    // Applies one "key.Format=value" override; false (with an error line) when it is not valid.
    bool Apply(const std::string& assignment);

    // The next loads of `format` answer with these error codes, in order (0: the load fills),
    // before the fill share decides again.
    void ScriptLoads(AdFormat format, std::vector<int> errorCodes);
    // Loads still waiting for their answer.
    size_t PendingLoads(AdFormat format) const;
    // Answers the oldest waiting load of `format` now, with an ad (0) or that error code.
    bool AnswerLoad(AdFormat format, int errorCode = 0);

    // The ad on screen, or null.
    std::shared_ptr<SimulatedFullScreenAd> Showing() const;
    // Every ad the network handed out, oldest first.
    const std::vector<std::weak_ptr<SimulatedFullScreenAd>>& ads() const { return ads_; }
    // Every banner view that was created and is not destroyed, oldest first.
    std::vector<std::shared_ptr<SimulatedBannerView>> Banners() const;
    // The banner view drawn on screen now, or null.
    std::shared_ptr<SimulatedBannerView> BannerOnScreen() const;
    // Every native ad the network handed out that still exists, oldest first.
    std::vector<std::shared_ptr<SimulatedNativeAd>> NativeAds() const;

    // Whether the network can be reached: the device has a network and the toolkit's internet
    // watchdog (when there is one) finds the internet.
    static bool Reachable();
    // A new instance of the prefab `prefabName` where the network draws: its own canvas's ads root
    // (the canvas is created on first use). Null when the canvas or the prefab cannot be loaded
    // (the loader said why). The canvas owns the object; hold it by a Ref.
    engine::GameObject* PlaceOverlay(const char* prefabName);
    // A texture of a native ad, by name, shared by every ad that shows it.
    NativeImage NativeTexture(const std::string& name);
    // What the network's ads and views hold of it: nothing once it has gone.
    std::weak_ptr<SimulatedAdNetwork*> weak() const { return self_; }
    // A native load of a loader with those events.
    void LoadNative(const std::string& adUnitId, const AdRequest& request,
                    std::shared_ptr<const NativeAdLoaderEvents> events);

    struct RequestRecord {
        AdFormat format;
        std::string adUnitId;
        AdRequest request;
        double time;  // real clock
    };
    const std::vector<RequestRecord>& requests() const { return requests_; }
    size_t RequestCount(AdFormat format) const;
    const RequestConfiguration& requestConfiguration() const { return requestConfiguration_; }
    bool initialized() const { return initialized_; }

    // Calls `event` the way the network delivers: on this thread, or from a worker thread.
    void Deliver(AdFormat format, const std::function<void()>& event);

    void OnLateTick(float deltaTime, float unscaledDeltaTime) override;
    void OnShutdown() override;

private:
    friend class SimulatedFullScreenAd;
    friend class SimulatedBannerView;
    friend class SimulatedNativeAd;
    struct PendingLoad {
        AdFormat format;
        // Called with the answer: 0 (an ad) or the error code.
        std::function<void(int code)> answer;
        double due;
    };
    // The error a load of any format fails with: its code, the message the code stands for, the
    // network's domain and an empty response.
    static AdError LoadError(int code);
    // Records the request and answers it after the format's latency.
    void QueueLoad(AdFormat format, const std::string& adUnitId, const AdRequest& request,
                   std::function<void(int code)> answer);
    void AnswerLoad(PendingLoad load, std::optional<int> scripted);
    int NextLoadOutcome(AdFormat format);
    // Puts the overlay of `ad` on the network's canvas (created on first use).
    engine::GameObject* CreateOverlay(const SimulatedFullScreenAd& ad);
    engine::GameObject* Canvas();
    engine::GameObject* CreateBannerOverlay(SimulatedBannerView& view);
    // The canvas's ads root; null when the canvas cannot be made.
    engine::Transform* OverlayParent();

    engine::Runtime& runtime_;
    // The ads hold a weak handle to this, so that an ad outliving the network does nothing.
    std::shared_ptr<SimulatedAdNetwork*> self_;
    SimulatedAdNetworkSettings settings_;
    engine::Rng fillDraws_;
    RequestConfiguration requestConfiguration_;
    bool pauseOnBackground_ = false;
    bool eventsOnMainThread_ = false;
    bool initialized_ = false;
    std::vector<std::function<void()>> initCompletions_;
    std::deque<PendingLoad> pending_;
    std::map<AdFormat, std::deque<int>> scripted_;
    std::vector<RequestRecord> requests_;
    std::vector<std::weak_ptr<SimulatedFullScreenAd>> ads_;
    std::vector<std::weak_ptr<SimulatedBannerView>> banners_;
    std::vector<std::weak_ptr<SimulatedNativeAd>> nativeAds_;
    std::map<std::string, NativeImage> nativeTextures_;
    // Collapsible request ids that have had their expanded ad.
    std::set<std::string> expandedRequestIds_;
    // The ad on screen; held here so that it counts down even when its owner let go of it.
    std::shared_ptr<SimulatedFullScreenAd> showing_;
    uint64_t nextSerial_ = 0;
    engine::Ref<engine::GameObject> canvas_;
};

}  // namespace OrbToolKit::MobileAds
