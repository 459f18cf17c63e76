/*
 * Plays the part of an ad network inside the process, driven by per-format settings. A load waits
 * in pending_ until its latency has passed; OnLateTick then decides its outcome and answers with
 * an ad or an error. A shown ad takes the single place in showing_, counts down in Tick and ends
 * in Finish, Destroy or Leave, each of which frees that place. Ad events and load answers go
 * through Deliver, which runs them on the thread set for the format. Ads reach the network through
 * a weak handle, so calls on an ad that outlives it do nothing.
 */
#include "toolkit/ads/sdk/SimulatedAdNetwork.h"

#include <thread>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Core.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/StringFormat.h"
#include "engine/platform/Application.h"
#include "toolkit/ads/AdsCommandLine.h"
#include "toolkit/ads/sdk/SimulatedAdOverlay.h"
#include "toolkit/common/OrbCommon.h"

namespace OrbToolKit::MobileAds {

using engine::Debug;

namespace {

// These three are looked up by name in Resources. Without the settings asset the built-in
// behaviour is used; without a prefab an ad runs with no overlay.
constexpr const char* kSettingsAsset = "SimulatedAdNetwork";
constexpr const char* kCanvasPrefab = "SimulatedAdCanvas";
constexpr const char* kFullScreenPrefab = "SimulatedFullScreenAd";
constexpr const char* kErrorDomain = "simulated.ads";
// Keeps the fill draws apart from the engine's own random sequence of the same seed.
constexpr uint64_t kFillStreamSalt = 0x5eed0fad5;

// Belongs to one Runtime: without the reset an SDK installed in one would still answer in the
// next.
std::shared_ptr<IMobileAdsSdk> installed;
ENGINE_RESET_STATIC(installed, nullptr);

constexpr int kNetworkError = 2;
constexpr const char* kNoResponse = "{ ResponseId: null, Loaded Adapter: null }";

// Picks only the text; the code itself reaches the caller unchanged. A scripted 7, for example,
// arrives as code 7 with "Load failed."
std::string LoadErrorMessage(int code) {
    switch (code) {
        case 1:
        case 3:
        case 9:
            return "No fill.";
        case 2:
            return "Network error.";
        case 0:
            return "Invalid request.";
        default:
            return "Load failed.";
    }
}

}  // namespace

// ---- the SDK of the Runtime ----------------------------------------------------------------------

IMobileAdsSdk& Sdk() {
    // Looked up at each call, so an installed SDK takes over from the next call on. InstallSdk may
    // release the one before it, which is why callers must not keep the reference.
    if (installed) return *installed;
    return SimulatedAdNetwork::Current();
}

void InstallSdk(std::shared_ptr<IMobileAdsSdk> sdk) {
    installed = std::move(sdk);
}

std::string AdError::ToString() const {
    return "Code: " + engine::FormatInt(code) + ", Domain: " + domain + ", Message: " + message +
           ", ResponseInfo: " + responseInfo;
}

std::string ResponseInfo::ToString() const {
    return "{ ResponseId: " + responseId + ", Loaded Adapter: " + loadedAdSourceName + " }";
}

std::string AdRequest::Extra(const std::string& key) const {
    // The first match wins when a key appears twice. A missing key and a key with an empty value
    // look the same to the caller.
    for (const auto& [k, v] : extras)
        if (k == key) return v;
    return {};
}

AdError SimulatedAdNetwork::LoadError(int code) {
    return AdError{code, kErrorDomain, LoadErrorMessage(code), kNoResponse};
}

// ---- one ad ----------------------------------------------------------------------------------------

SimulatedFullScreenAd::SimulatedFullScreenAd(SimulatedAdNetwork& network, AdFormat format,
                                             std::string adUnitId, uint64_t serial)
    : network_(network.self_), format_(format), adUnitId_(std::move(adUnitId)), serial_(serial) {}

// An ad with serial 7 answers "sim-7". The source name stays empty once the network has gone.
ResponseInfo SimulatedFullScreenAd::GetResponseInfo() const {
    ResponseInfo info;
    info.responseId = "sim-" + engine::FormatInt(static_cast<int64_t>(serial_));
    if (auto network = network_.lock()) info.loadedAdSourceName = (*network)->settings().adSourceName;
    return info;
}

// Refusals come first and in a fixed order: wrong state, another ad on screen, a configured error,
// a swallowed show. Only after these does the ad take the screen and report opened, then paid.
void SimulatedFullScreenAd::Show(std::function<void(const Reward&)> onUserEarnedReward) {
    auto network = network_.lock();
    if (!network) return;
    SimulatedAdNetwork& net = **network;
    const SimulatedFormatSettings& settings = net.settings(format_);
    onReward_ = std::move(onUserEarnedReward);
    // A failed show does not change the state here, so a second Show of an ad on screen reports 19
    // while the first show goes on.
    if (state_ != State::Loaded) {
        FailToShow(state_ == State::Destroyed ? -24 : 19);
        return;
    }
    // The ad stays Loaded, so it can be shown once the other one has gone.
    if (net.showing_) {
        FailToShow(-23);
        return;
    }
    // Unlike the two refusals above, this one uses up the ad: a further Show fails with 19.
    if (settings.showError != 0) {
        state_ = State::Done;
        FailToShow(settings.showError);
        return;
    }
    if (settings.open == SimulatedReport::never) {
        // The show is swallowed: nothing appears and nothing is reported, ever.
        state_ = State::Done;
        return;
    }
    state_ = State::Showing;
    remaining_ = settings.duration;
    countdownDone_ = false;
    // This reference keeps the ad alive on screen even if its owner lets go of it. State, place
    // and overlay are set before Open, so a callback already finds the ad showing.
    net.showing_ = shared_from_this();
    overlay_ = net.CreateOverlay(*this);
    Open();
    if (settings.open == SimulatedReport::twice) Open();
    Paid();
}

// Takes a showing ad off the screen without a closed event or a reward. A second call does
// nothing.
void SimulatedFullScreenAd::Destroy() {
    if (state_ == State::Destroyed) return;
    const bool wasShowing = state_ == State::Showing;
    state_ = State::Destroyed;
    if (wasShowing) RemoveOverlay();
}

void SimulatedFullScreenAd::RemoveOverlay() {
    if (engine::GameObject* overlay = overlay_.Get()) engine::Object::Destroy(overlay);
    overlay_ = nullptr;
    // The place is freed only if this ad holds it; otherwise an old ad could push another one off
    // the screen. The reset may drop the last reference to this ad, so callers that go on
    // afterwards need one of their own.
    if (auto network = network_.lock())
        if ((*network)->showing_.get() == this) (*network)->showing_.reset();
}

// Counts down on unscaled time, so a time scale of 0 does not stop it. With a duration of 5 the ad
// is over on the tick that brings the sum of the steps to 5 or more.
void SimulatedFullScreenAd::Tick(double dt) {
    if (state_ != State::Showing || countdownDone_) return;
    remaining_ -= dt;
    const bool over = remaining_ <= 0;
    engine::GameObject* overlay = overlay_.Get();
    if (auto* view = overlay ? overlay->GetComponent<SimulatedFullScreenAdView>() : nullptr)
        view->SetRemaining(remaining_, over);
    if (!over) return;
    // Stops further ticks from counting, so a normal reward is given once even if the ad stays
    // open for a long time afterwards.
    countdownDone_ = true;
    auto network = network_.lock();
    if (!network) return;
    const SimulatedFormatSettings& settings = (*network)->settings(format_);
    if (format_ == AdFormat::Rewarded && settings.reward == SimulatedReward::normal) EarnReward();
    // In a window the player closes the ad; headless, it goes by itself.
    if ((*network)->runtime_.options().headless) Finish();
}

// A normal reward comes from Tick, so an ad finished before its countdown ends earns none. With
// afterClose the reward is given here, after the closed event and whatever the countdown says.
void SimulatedFullScreenAd::Finish() {
    if (state_ != State::Showing) return;
    auto network = network_.lock();
    if (!network) return;
    const SimulatedFormatSettings& settings = (*network)->settings(format_);
    // Set before anything is reported, so a second Finish does nothing. The overlay goes before
    // Close too: the owner may show its next ad from the closed callback, which would fail with
    // -23 if this one still held the place.
    state_ = State::Done;
    RemoveOverlay();
    if (settings.close != SimulatedReport::never) Close();
    if (settings.close == SimulatedReport::twice) Close();
    if (format_ == AdFormat::Rewarded && settings.reward == SimulatedReward::afterClose) EarnReward();
}

// Ends the ad silently: no closed event and no reward.
void SimulatedFullScreenAd::Leave() {
    if (state_ == State::Showing) state_ = State::Done;
    RemoveOverlay();
}

void SimulatedFullScreenAd::Open() {
    auto network = network_.lock();
    if (!network || !events_.OnAdFullScreenContentOpened) return;
    (*network)->Deliver(format_, events_.OnAdFullScreenContentOpened);
}

void SimulatedFullScreenAd::Close() {
    auto network = network_.lock();
    if (!network || !events_.OnAdFullScreenContentClosed) return;
    (*network)->Deliver(format_, events_.OnAdFullScreenContentClosed);
}

void SimulatedFullScreenAd::EarnReward() {
    auto network = network_.lock();
    if (!network || !onReward_) return;
    // The delivered call holds its own copy of the callback, so it does not depend on the ad's
    // member while it runs.
    std::function<void(const Reward&)> reward = onReward_;
    (*network)->Deliver(format_, [reward] { reward(Reward{"coins", 1}); });
}

void SimulatedFullScreenAd::Click() {
    auto network = network_.lock();
    if (!network || !events_.OnAdClicked) return;
    (*network)->Deliver(format_, events_.OnAdClicked);
}

void SimulatedFullScreenAd::Paid() {
    auto network = network_.lock();
    if (!network || !events_.OnAdPaid) return;
    const SimulatedFormatSettings& settings = (*network)->settings(format_);
    // The revenue is passed on as micros, millionths of the currency unit: 5000 stands for 0.005.
    const AdValue value{settings.revenue, settings.currency, "Estimated"};
    std::function<void(const AdValue&)> paid = events_.OnAdPaid;
    (*network)->Deliver(format_, [paid, value] { paid(value); });
}

// Reports only; whether the ad is used up is decided in Show.
void SimulatedFullScreenAd::FailToShow(int code) {
    auto network = network_.lock();
    if (!network || !events_.OnAdFullScreenContentFailed) return;
    const AdError error{code, kErrorDomain, "The ad could not be shown.", ""};
    std::function<void(const AdError&)> failed = events_.OnAdFullScreenContentFailed;
    (*network)->Deliver(format_, [failed, error] { failed(error); });
}

// ---- the network ---------------------------------------------------------------------------------

SimulatedAdNetwork::SimulatedAdNetwork(engine::Runtime& runtime)
    : runtime_(runtime),
      self_(std::make_shared<SimulatedAdNetwork*>(this)),
      fillDraws_(runtime.options().randomSeed ^ kFillStreamSalt) {
    // The asset is copied, so overrides change this network's settings and not the loaded asset.
    // The fill draws start from the run's seed, so the same seed and the same order of loads give
    // the same fills.
    std::string error;
    if (auto asset = engine::Resources::TryLoad<SimulatedAdNetworkSettings>(kSettingsAsset, error)) {
        settings_ = *asset;
    } else {
        Debug::LogError("SimulatedAdNetwork: " + error +
                        "; the simulated network uses its built-in behaviour");
    }
    for (const auto& entry : EngineEnumNames(AdFormat{}).entries())
        settings_.For(entry.value);
    // Overrides come last so that they win over the asset and the built-in values. One that is
    // refused is logged and the rest still apply.
    for (const std::string& assignment : AdsCommandLine::SimulatorOverrides(runtime.options()))
        Apply(assignment);
}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    // Empties the weak handles of ads that are still held elsewhere; their later calls find no
    // network and return.
    self_.reset();
}

SimulatedAdNetwork& SimulatedAdNetwork::Current() {
    return engine::Runtime::Current().Get<SimulatedAdNetwork>();
}

bool SimulatedAdNetwork::Apply(const std::string& assignment) {
    const std::string problem = settings_.Apply(assignment);
    if (problem.empty()) return true;
    Debug::LogError("SimulatedAdNetwork: " + problem);
    return false;
}

void SimulatedAdNetwork::SetRequestConfiguration(const RequestConfiguration& configuration) {
    requestConfiguration_ = configuration;
}

// An empty callback is queued as well, so start-up still completes and sets initialized_.
void SimulatedAdNetwork::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    // Start-up answers at the next tick, as a real network does some time after the call.
    initCompletions_.push_back([onComplete] {
        if (onComplete)
            onComplete({{"SimulatedMediationAdapter", {"Ready", "The simulated network is ready."}}});
    });
}

void SimulatedAdNetwork::Load(AdFormat format, const std::string& adUnitId, const AdRequest& request,
                              LoadCallback callback) {
    // The outcome is decided when the load is answered, not now, so a script or setting changed in
    // between still counts. Code 0 means filled, and only a filled load uses up a serial number.
    QueueLoad(format, adUnitId, request, [this, format, adUnitId, callback = std::move(callback)](int code) {
        if (code == 0) {
            auto ad = std::make_shared<SimulatedFullScreenAd>(*this, format, adUnitId, ++nextSerial_);
            ads_.push_back(ad);
            Deliver(format, [callback, ad] { callback(ad, std::nullopt); });
        } else {
            const AdError error = LoadError(code);
            Deliver(format, [callback, error] { callback(nullptr, error); });
        }
    });
}

void SimulatedAdNetwork::QueueLoad(AdFormat format, const std::string& adUnitId, const AdRequest& request,
                                   std::function<void(int code)> answer) {
    const double now = engine::Time::unscaledTimeAsDouble();
    // The record stays after the load has been answered, so RequestCount covers all requests made
    // while PendingLoads covers the open ones.
    requests_.push_back({format, adUnitId, request, now});
    // A load asked for at 10.0 with a latency of 0.5 is answered on the first late tick at or
    // after 10.5.
    pending_.push_back({format, std::move(answer), now + settings(format).latency});
}

bool SimulatedAdNetwork::Reachable() {
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable)
        return false;
    // The watchdog's verdict stands for the internet the network lives on; without the toolkit's
    // common services (a bare test) the device's network is all there is.
    OrbCommon* common = OrbCommon::instance.Get();
    return !common || common->IsInternetAvailability();
}

// Codes are used up in order, one per load, behind those already queued. {3, 0} makes the next
// load fail with 3 and the one after it fill; then the settings decide again.
void SimulatedAdNetwork::ScriptLoads(AdFormat format, std::vector<int> errorCodes) {
    for (int code : errorCodes)
        scripted_[format].push_back(code);
}

size_t SimulatedAdNetwork::PendingLoads(AdFormat format) const {
    size_t count = 0;
    for (const PendingLoad& load : pending_)
        if (load.format == format) ++count;
    return count;
}

size_t SimulatedAdNetwork::RequestCount(AdFormat format) const {
    size_t count = 0;
    for (const RequestRecord& record : requests_)
        if (record.format == format) ++count;
    return count;
}

// Answers the oldest waiting load of the format at once, whatever its due time, the network's
// reach or the script. Returns false when none is waiting.
bool SimulatedAdNetwork::AnswerLoad(AdFormat format, int errorCode) {
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        if (it->format != format) continue;
        // Taken out of the list before it is answered, because the callback may ask for another
        // load.
        PendingLoad load = std::move(*it);
        pending_.erase(it);
        AnswerLoad(std::move(load), errorCode);
        return true;
    }
    return false;
}

// A scripted code goes first and costs no fill draw. Otherwise a fill of 0.3 fills on a draw of
// 0.25 and gives the format's error on 0.6.
int SimulatedAdNetwork::NextLoadOutcome(AdFormat format) {
    std::deque<int>& queue = scripted_[format];
    if (!queue.empty()) {
        const int code = queue.front();
        queue.pop_front();
        return code;
    }
    const SimulatedFormatSettings& s = settings(format);
    // Full and empty fill never draw, so changing one format's fill leaves the others' draws alone.
    const bool fills = s.fill >= 1 || (s.fill > 0 && fillDraws_.NextDouble() < s.fill);
    return fills ? 0 : s.error;
}

void SimulatedAdNetwork::AnswerLoad(PendingLoad load, std::optional<int> scripted) {
    // Out of reach, a load fails with a network error (a scripted answer waits for the next one).
    const int code = scripted ? *scripted : !Reachable() ? kNetworkError : NextLoadOutcome(load.format);
    load.answer(code);
}

std::shared_ptr<SimulatedFullScreenAd> SimulatedAdNetwork::Showing() const {
    return showing_;
}

// The worker is joined, so the event runs off the calling thread but has returned before this
// does. An event that waits for the calling thread would therefore block for ever, and an
// exception leaving it on the worker would end the program.
void DeliverOn(SimulatedThread thread, const std::function<void()>& event) {
    if (!event) return;
    if (thread == SimulatedThread::worker) {
        std::thread worker(event);
        worker.join();
    } else {
        event();
    }
}

void SimulatedAdNetwork::Deliver(AdFormat format, const std::function<void()>& event) {
    DeliverOn(settings(format).thread, event);
}

void SimulatedAdNetwork::OnLateTick(float /*deltaTime*/, float unscaledDeltaTime) {
    if (!initCompletions_.empty()) {
        initialized_ = true;
        // Moved out first, so an Initialize called from a completion is answered on the next tick
        // and does not change the list being walked.
        std::vector<std::function<void()>> completions = std::move(initCompletions_);
        initCompletions_.clear();
        for (auto& completion : completions)
            completion();
    }
    const double now = engine::Time::unscaledTimeAsDouble();
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->due > now) {
            ++it;
            continue;
        }
        PendingLoad load = std::move(*it);
        it = pending_.erase(it);
        AnswerLoad(std::move(load), std::nullopt);
    }
    // The copy keeps the ad alive through Tick, which can finish it and so clear showing_.
    if (std::shared_ptr<SimulatedFullScreenAd> ad = showing_) ad->Tick(unscaledDeltaTime);
    for (const std::shared_ptr<SimulatedBannerView>& view : Banners())
        view->Tick(unscaledDeltaTime);
}

// Waiting loads are dropped unanswered and the ad on screen gets no closed event.
void SimulatedAdNetwork::OnShutdown() {
    pending_.clear();
    showing_.reset();
    banners_.clear();
}

engine::GameObject* SimulatedAdNetwork::Canvas() {
    // The canvas is built for the first overlay and survives scene changes. Should it be gone, the
    // next call builds another.
    if (engine::GameObject* existing = canvas_.Get()) return existing;
    engine::Prefab prefab = engine::Resources::LoadPrefab(kCanvasPrefab);
    if (!prefab) return nullptr;  // the loader said what is wrong with it
    engine::GameObject* canvas = engine::Instantiate(prefab);
    if (!canvas) return nullptr;
    engine::Object::DontDestroyOnLoad(canvas);
    canvas_ = canvas;
    return canvas;
}

engine::Transform* SimulatedAdNetwork::OverlayParent() {
    engine::GameObject* canvas = Canvas();
    if (!canvas) return nullptr;
    engine::Transform* parent = canvas->transform();
    // The prefab may name a root for the ads; without the marker or its root they go directly
    // under the canvas.
    if (auto* marker = canvas->GetComponent<SimulatedAdCanvas>())
        if (engine::Transform* root = marker->adsRoot.Get()) parent = root;
    return parent;
}

engine::GameObject* SimulatedAdNetwork::PlaceOverlay(const char* prefabName) {
    engine::Transform* parent = OverlayParent();
    if (!parent) return nullptr;
    engine::Prefab prefab = engine::Resources::LoadPrefab(prefabName);
    return prefab ? engine::Instantiate(prefab, parent) : nullptr;
}

// May return null; Show then goes on without an overlay and Tick skips the view.
engine::GameObject* SimulatedAdNetwork::CreateOverlay(const SimulatedFullScreenAd& ad) {
    engine::GameObject* overlay = PlaceOverlay(kFullScreenPrefab);
    if (!overlay) return nullptr;
    if (auto* view = overlay->GetComponent<SimulatedFullScreenAdView>()) {
        view->Show(std::string(engine::EnumName(ad.format())), ad.adUnitId(),
                   ad.format() == AdFormat::Rewarded);
        view->SetRemaining(ad.remaining(), false);
        // Weak, so the view does not keep its ad alive. The lock in the callback holds the ad
        // while Finish gives up showing_. The cast is needed because the ad comes in as const and
        // Finish changes it.
        std::weak_ptr<SimulatedFullScreenAd> weak =
            std::const_pointer_cast<SimulatedFullScreenAd>(ad.shared_from_this());
        view->onClose = [weak] {
            if (auto shown = weak.lock()) shown->Finish();
        };
    }
    return overlay;
}

}  // namespace OrbToolKit::MobileAds
