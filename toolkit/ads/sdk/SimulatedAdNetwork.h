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
// Tests script it call by call: the next load answers (ScriptLoads), and the ad on screen
// (Showing()) is driven by hand with Open, Close, EarnReward, Click, Paid, FailToShow and Leave.

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "toolkit/ads/sdk/MobileAdsSdk.h"
#include "toolkit/ads/sdk/SimulatedAdSettings.h"

namespace engine {
class GameObject;
}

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
    struct PendingLoad {
        AdFormat format;
        std::string adUnitId;
        LoadCallback callback;
        double due;
    };
    void AnswerLoad(PendingLoad load, std::optional<int> scripted);
    int NextLoadOutcome(AdFormat format);
    // Puts the overlay of `ad` on the network's canvas (created on first use).
    engine::GameObject* CreateOverlay(const SimulatedFullScreenAd& ad);
    engine::GameObject* Canvas();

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
    // The ad on screen; held here so that it counts down even when its owner let go of it.
    std::shared_ptr<SimulatedFullScreenAd> showing_;
    uint64_t nextSerial_ = 0;
    engine::Ref<engine::GameObject> canvas_;
};

}  // namespace OrbToolKit::MobileAds
