// The ad manager's start-up, settings, network lists, consent and the adapters' entry points. The
// full-screen rules are in AdvertisementsFullScreen.cpp.
#include "toolkit/ads/Advertisements.h"

#include <algorithm>
#include <array>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Core.h"
#include "engine/core/JsonReading.h"
#include "engine/core/StaticRegistry.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "toolkit/ads/AdStepReporter.h"
#include "toolkit/ads/AdsCommandLine.h"
#include "toolkit/ads/ConsentPopup.h"
#include "toolkit/ads/CustomAdmob.h"
#include "toolkit/ads/CustomAppLovin.h"
#include "toolkit/common/InternetCheck.h"
#include "toolkit/common/OrbCommon.h"
#include "toolkit/common/OrbCommonConst.h"
#include "toolkit/common/OrbDebugLog.h"
#include "toolkit/firebase/OrbRemoteConfig.h"
#include "toolkit/firebase/OrbRemoteConfigKey.h"

namespace OrbToolKit {

using engine::Debug;

engine::Ref<Advertisements> Advertisements::instance;
// Turns true early in Initialize, before the settings asset is loaded, so it means that start-up
// has begun, not that the networks are ready.
bool Advertisements::initialized = false;
engine::Ref<engine::GameObject> Advertisements::go;
ENGINE_RESET_STATIC(Advertisements::instance, nullptr);
ENGINE_RESET_STATIC(Advertisements::initialized, false);
ENGINE_RESET_STATIC(Advertisements::go, nullptr);

namespace {

constexpr const char* kSettingsAsset = "AdSettingsData";
constexpr double kInternetCheckTimeoutSeconds = 3;
// The formats that have a network list of their own. None is left out: UpdateSettings dereferences
// ForType for each entry, so a format added here must be known to both AdOrder and
// MediationSettings.
constexpr SupportedAdTypes kListedFormats[] = {SupportedAdTypes::Banner,   SupportedAdTypes::Interstitial,
                                               SupportedAdTypes::Rewarded, SupportedAdTypes::AppOpen,
                                               SupportedAdTypes::Native,   SupportedAdTypes::MREC};

// A network other than Admob gets the AppLovin adapter, so a third network would need its own
// branch. The adapter is added as a component of owner.
ICustomAds* DefaultAdapter(SupportedAdvertisers network, engine::GameObject& owner) {
    if (network == SupportedAdvertisers::Admob) return owner.AddComponent<CustomAdmob>();
    return owner.AddComponent<CustomAppLovin>();
}

// When empty, DefaultAdapter is used. CreateNetworks reads it during Initialize, so a factory set
// later has no effect on the networks already made.
Advertisements::AdapterFactory adapterFactory;
ENGINE_RESET_STATIC(adapterFactory, nullptr);

std::string ConsentKey(MobileAdsConstants key) {
    return AdName(key);
}

}  // namespace

Advertisements::Advertisements() : reporter_(std::make_unique<AdStepReporter>()) {}
Advertisements::~Advertisements() = default;

// Creates the manager on first use, on an object that survives scene loads. Returns null without a
// Runtime or while it shuts down, so callers need to check the result.
Advertisements* Advertisements::Instance() {
    if (Advertisements* existing = instance.Get()) return existing;
    engine::Runtime* runtime = engine::Runtime::CurrentOrNull();
    if (!runtime || runtime->isShuttingDown()) return nullptr;
    engine::GameObject* object = engine::GameObject::Create("ZiravAdsScripts");
    engine::Object::DontDestroyOnLoad(object);
    go = object;
    instance = object->AddComponent<Advertisements>();
    return instance.Get();
}

void Advertisements::SetAdapterFactory(AdapterFactory factory) {
    adapterFactory = std::move(factory);
}

void Advertisements::LogDebugGameProces(const std::string& logname, const std::string& msg) {
    if (!OrbCommonConst::DisableAllDebugLog) OrbDebugLog::LogDebugGameProces(logname, msg);
}

// ---- start-up ----------------------------------------------------------------------------------

void Advertisements::Initialize() {
    // Later calls do nothing, even when the first one stopped at a missing settings asset, because
    // the flag is set before the load.
    if (initialized) return;
    Debug::Log("======> Start Init Ads");
    if (OrbCommon* common = OrbCommon::Instance()) common->Initialize();
    initialized = true;

    LogDebugGameProces("Mobile Ads", "Import Ad Settings");
    adSettings = engine::Resources::Load<AdSettings>(kSettingsAsset);
    if (!adSettings) {
        Debug::LogError(
            "Sol Ads Plugin is not properly configured. Go to SolPlugins > Mobile Ads to set up the plugin. "
            "See "
            "the documentation");
        return;
    }
    ImportSettings(*adSettings);

    // The remote configuration is final by now (the game starts the manager after the fetch):
    // a network order there applies at the end of start-up, unless code set one already.
    if (_adOrderJson.empty())
        if (OrbRemoteConfig* config = OrbRemoteConfig::Instance(); config && config->IsFetchDone) {
            const std::string order = config->GetStringCustomConfig(AdName(OrbRemoteConfigKey::ads_order));
            if (!order.empty()) SetAdOrder(order);
        }

    // The networks must exist first: ConsentStep walks allAdvertisers to find one that can ask for
    // consent.
    CreateNetworks(*adSettings);
    ConsentStep();
}

void Advertisements::ImportSettings(const AdSettings& s) {
    intervalAppOpenFromStart = s.IntervalAppOpenFromStart;
    intervalBetweenAppOpen = s.IntervalBetweenAppOpen;
    intervalBetweenAppOpenInterstitial = s.IntervalBetweenAppOpenInterstitial;
    intervalBetweenAppOpenRewarded = s.IntervalBetweenAppOpenRewarded;
    intervalInterstitialFromStart = s.IntervalInterstitialFromStart;
    intervalBetweenInterstitial = s.IntervalBetweenInterstitial;
    intervalBetweenInterstitialRewarded = s.IntervalBetweenInterstitialRewarded;
    intervalBetweenInterstitialAppOpen = s.IntervalBetweenInterstitialAppOpen;
    maxRetryLoadAd = s.MaxRetryLoadAd;
    waitAdditionRetryLoadAd = s.WaitAdditionRetryLoadAd;
    enableTestAllDevices = s.enableTestAllDevices;
    enableLoadingShow = s.enableLoadingShow;
    timeLoadingShow = s.timeLoadingShow;
    disableAutoShowAppOpenWhenAppPause = s.disableAutoShowAppOpenWhenAppPause;
    adsBannerType = s.bannerType;
    adsBannerPosition = s.bannerPosition;
    hideBannerWhenShowAppOpen = s.hideBannerWhenShowAppOpen;
    hideBannerWhenShowInterstitial = s.hideBannerWhenShowInterstitial;
    hideBannerWhenShowRewarded = s.hideBannerWhenShowRewarded;
    useAdmobCollapsibleBanner = s.useAdmobCollapsibleBanner;
    intervalCollapsibleBannerFromStart = s.intervalCollapsibleBannerFromStart;
    showCollapsibleBannerOnRefresh = s.showCollapsibleBannerOnRefresh;
    intervalBetweenCollapsibleBanner = s.intervalBetweenCollapsibleBanner;
    adsMrecPosition = s.mrecPosition;
    loadAdsType = s.loadAdsType;
    appOpenLoadManual = s.appOpenLoadManual;
    rewardLoadManual = s.rewardLoadManual;
    interLoadManual = s.interLoadManual;
    mrecLoadManual = s.mrecLoadManual;
    nativeLoadManual = s.nativeLoadManual;
    debug = s.debugLog && !OrbCommonConst::DisableAllDebugLog;
    debugMode = s.debugMode && !OrbCommonConst::DisableAllDebugMode;
    // The command line's --ads-debug-mode asks for it whatever the settings say.
    if (AdsCommandLine::DebugModeRequested()) debugMode = true;
    // Filled by position, so the order must stay open, close, grace as Timing declares them.
    // Tickets already given a deadline keep it.
    shows_.timing = {s.showWatchdogOpenSeconds, s.showWatchdogCloseSeconds, s.rewardGraceSeconds};
}

void Advertisements::CreateNetworks(const AdSettings& settings) {
    // Admob comes first, and the order counts twice: ConsentStep asks through the first network
    // that qualifies, and ApplySettings leaves networks with equal order values in this sequence.
    for (SupportedAdvertisers network : {SupportedAdvertisers::Admob, SupportedAdvertisers::AppLovin}) {
        const AdvertiserSettings* switches = nullptr;
        // The first entry for a network wins; a duplicate further down is ignored.
        for (const AdvertiserSettings& candidate : settings.advertiserSettings)
            if (candidate.advertiser == network) {
                switches = &candidate;
                break;
            }
        if (!switches || !switches->useSDK) continue;
        ICustomAds* adapter =
            adapterFactory ? adapterFactory(network, *gameObject()) : DefaultAdapter(network, *gameObject());
        // A factory may return null to leave a network out, so no entry made here has a null
        // adapter.
        if (!adapter) continue;
        // A network without mediation settings serves no format (every order 0).
        const MediationSettings* mediation = settings.GetAdvertiserSettings(network);
        if (!mediation)
            Debug::LogWarning("Advertisements: AdSettingsData has no mediationSettings entry for " +
                              AdName(network) + "; it serves no ad format");
        const std::vector<PlatformSettings>* platforms = settings.GetPlaftormSettings(network);
        // The format lists share these entries, so a changed order value is visible through all of
        // them, but a list gains, drops or re-sorts entries only when ApplySettings runs.
        allAdvertisers.push_back(std::make_shared<Advertiser>(
            switches->useGDPR, adapter, mediation ? *mediation : MediationSettings(network),
            platforms ? *platforms : std::vector<PlatformSettings>{}));
    }
}

// Start-up goes on through WaitForConsent, either at once or from the callback of a consent
// window. At most one window is opened per call, for the first network that qualifies;
// ContinueInitialization then passes the same two consent values to every network.
void Advertisements::ConsentStep() {
    OrbCommon* common = OrbCommon::Instance();
    const bool online = !common || common->IsInternetAvailability();
    // An offline start skips the question without storing an answer, so GetUserConsent still gives
    // Unset and a later online start can ask.
    if (UserConsentWasSet() || !online) {
        LogDebugGameProces("Mobile Ads", "GDPR was consent and auto pass");
        StartCoroutine(WaitForConsent());
        return;
    }
    // The window can close after the manager is gone, so the callback checks a Ref instead of
    // capturing this.
    engine::Ref<Advertisements> self(this);
    auto continuation = [self] {
        if (Advertisements* ads = self.Get()) ads->StartCoroutine(ads->WaitForConsent());
    };
    for (const std::shared_ptr<Advertiser>& entry : allAdvertisers) {
        ICustomAds* adapter = entry->advertiserScript;
        const bool builtIn = adapter->HasBuiltInConsentWindow() && entry->useGDPR;
        // Admob takes this branch even when useGDPR is off or it reports no built-in window, so
        // start-up then depends on its adapter calling the continuation.
        if (builtIn || entry->advertiser == SupportedAdvertisers::Admob) {
            LogDebugGameProces("Mobile Ads", "Show GDPR");
            isGDPRAvailable = true;
            adapter->ShowBuiltInConsentWindow(continuation);
            return;
        }
        if (entry->useGDPR && adSettings && adSettings->consentCanvas && adSettings->consentPopup) {
            LogDebugGameProces("Mobile Ads", "Show GDPR");
            isGDPRAvailable = true;
            LoadPopup(adSettings->consentCanvas, adSettings->consentPopup, continuation);
            return;
        }
    }
    // No window was opened, so no callback will come and start-up has to be continued from here.
    if (!isGDPRAvailable) StartCoroutine(WaitForConsent());
}

engine::Coroutine Advertisements::WaitForConsent() {
    // A consent window may close more than once (a form shown again); start-up continues once.
    if (!consentStepDone_) {
        // Set before the work, so a callback that arrives during ContinueInitialization cannot
        // start it a second time.
        consentStepDone_ = true;
        ContinueInitialization();
    }
    // The work is done by this point; the await is what makes the function a coroutine.
    co_await engine::NextFrame{};
}

void Advertisements::ContinueInitialization() {
    initialized = true;
    LogDebugGameProces("Mobile Ads", "Init Ads");
    const UserConsent consent = GetUserConsent();
    const UserConsent ccpa = GetCCPAConsent();
    for (const std::shared_ptr<Advertiser>& entry : allAdvertisers)
        entry->advertiserScript->InitializeAds(consent, ccpa, entry->platformSettings);
    // Builds the lists from the asset's orders first, because the next call returns early when
    // there is no usable remote order.
    ApplySettings();
    LoadRemoteConfigAdOrder();
}

void Advertisements::LoadPopup(const engine::Prefab& canvas, const engine::Prefab& popup,
                               std::function<void()> closed) {
    int highest = 0;
    bool any = false;
    for (engine::Canvas* existing : engine::FindObjectsOfType<engine::Canvas>(true)) {
        // The first canvas sets the value outright, so negative orders work: a single canvas at -5
        // leads to -4, where a maximum started at 0 would lead to 1.
        highest = any ? std::max(highest, existing->sortingOrder) : existing->sortingOrder;
        any = true;
    }
    // One above the highest, so 0 and 10 give 11; with no canvas it is 2. The sum is done in 64
    // bits so it cannot overflow before the cap of 32767; a canvas already at the cap is equalled,
    // not passed. Worked out before the new canvas exists, so that one is not counted.
    const int order = any ? static_cast<int>(std::min<int64_t>(int64_t{highest} + 1, 32767)) : 2;
    engine::GameObject* canvasObject = engine::Instantiate(canvas);
    engine::GameObject* popupObject =
        canvasObject ? engine::Instantiate(popup, canvasObject->transform()) : nullptr;
    ConsentPopup* consentPopup = popupObject ? popupObject->GetComponent<ConsentPopup>() : nullptr;
    if (!consentPopup) {
        // Nothing can be asked: start-up must not wait for a popup that is not there.
        Debug::LogError("Advertisements: the consent popup '" + popup.name() + "' on canvas '" +
                        canvas.name() +
                        "' could not be created (no ConsentPopup on its root); continuing without asking");
        if (closed) closed();
        return;
    }
    if (engine::Canvas* c = canvasObject->GetComponent<engine::Canvas>()) c->sortingOrder = order;
    if (engine::CanvasScaler* scaler = canvasObject->GetComponent<engine::CanvasScaler>()) {
        const bool landscape = engine::Screen::width() > engine::Screen::height();
        scaler->referenceResolution = landscape ? engine::Vector2{1920, 1080} : engine::Vector2{1080, 1920};
    }
    consentPopup->Initialize(adSettings ? adSettings->nativePopupText : AdSettings{}.nativePopupText,
                             std::move(closed));
}

void Advertisements::LoadAdsManual() {
    ActionLoadAdManual.Raise();
}

void Advertisements::SetAdOrder(const std::string& adOrder) {
    // Only stored: the lists change when LoadRemoteConfigAdOrder next runs. An order set before
    // Initialize also keeps the remote one from being read, and an empty string counts as none.
    _adOrderJson = adOrder;
}

void Advertisements::LoadRemoteConfigAdOrder() {
    if (_adOrderJson.empty()) return;
    std::string error;
    // Parsing comes before any change, so an unusable text leaves the lists as they were.
    std::optional<AdOrder> order = AdOrder::FromJson(_adOrderJson, error);
    if (!order) {
        Debug::LogError("Advertisements: the remote ad order '" + engine::TextExcerpt(_adOrderJson) +
                        "' cannot be used (" + error + "); keeping the order of AdSettingsData");
        return;
    }
    UpdateSettings(*order);
}

void Advertisements::UpdateSettings(const AdOrder& order) {
    for (SupportedAdTypes format : kListedFormats) {
        const std::vector<std::string>& names = *order.ForType(format);
        for (const std::shared_ptr<Advertiser>& entry : allAdvertisers) {
            AdTypeSettings& settings = *entry->mediationSettings.ForType(format);
            const bool named =
                std::find(names.begin(), names.end(), AdName(entry->advertiser)) != names.end();
            // An empty name list takes the format away from every network, since order 0 keeps an
            // entry out of the format's list.
            if (names.empty()) {
                settings.adType = format;
                settings.order = 0;
            } else if (named) {
                settings.adType = format;
                settings.order = static_cast<int>(entry->advertiser) + 1;
            }
        }
    }
    if (debug) Debug::Log("File Config Loaded");
    ApplySettings();
}

// Rebuilds the six lists from scratch, so it can run again after a change to the order values.
// With Admob at 2 and AppLovin at 1 the list is AppLovin, Admob; with Admob at 0 it is AppLovin
// alone; with both at 1 the stable sort keeps Admob first.
void Advertisements::ApplySettings() {
    std::array<std::pair<SupportedAdTypes, AdvertiserList*>, 6> lists{{
        {SupportedAdTypes::Banner, &bannerAdvertisers},
        {SupportedAdTypes::Interstitial, &interstitialAdvertisers},
        {SupportedAdTypes::Rewarded, &rewardedAdvertisers},
        {SupportedAdTypes::AppOpen, &appOpenAdvertisers},
        {SupportedAdTypes::Native, &nativeAdvertisers},
        {SupportedAdTypes::MREC, &mrecAdvertisers},
    }};
    for (auto& [format, list] : lists) {
        *list = {};
        for (const std::shared_ptr<Advertiser>& entry : allAdvertisers)
            if (entry->mediationSettings.ForType(format)->order != 0) list->push_back(entry);
        std::stable_sort(list->begin(), list->end(), [format = format](const auto& a, const auto& b) {
            return a->mediationSettings.ForType(format)->order < b->mediationSettings.ForType(format)->order;
        });
    }
}

// Finds the Android block only. The result points into the entry's own settings, so it must not be
// kept beyond that entry; null means an unknown network or no Android block.
const PlatformSettings* Advertisements::GetPlatformSettings(SupportedAdvertisers supportedAdvertiser) const {
    for (const std::shared_ptr<Advertiser>& entry : allAdvertisers) {
        if (entry->advertiser != supportedAdvertiser) continue;
        for (const PlatformSettings& platform : entry->platformSettings)
            if (platform.platform == SupportedPlatforms::Android) return &platform;
        return nullptr;
    }
    return nullptr;
}

// Walks the list in its sorted order and returns the first adapter that passes, so a lower order
// value wins whenever its ad is ready. Null means that none passed, which includes an empty list
// and the format None.
ICustomAds* Advertisements::UseOrder(const AdvertiserList& advertisers, SupportedAdTypes adType) const {
    for (const std::shared_ptr<Advertiser>& entry : advertisers) {
        ICustomAds* adapter = entry->advertiserScript;
        bool passes = false;
        switch (adType) {
            case SupportedAdTypes::Banner:
                passes = adapter->IsBannerAvailable() && !adapter->BannerAlreadyUsed();
                break;
            case SupportedAdTypes::Interstitial:
                passes = adapter->IsInterstitialAvailable();
                break;
            case SupportedAdTypes::Rewarded:
                passes = adapter->IsRewardVideoAvailable();
                break;
            case SupportedAdTypes::AppOpen:
                passes = adapter->IsAppOpenAvailable();
                break;
            case SupportedAdTypes::Native:
                // Native and MREC are tied to one network each and no readiness is asked, so a
                // returned adapter does not mean that an ad is loaded.
                passes = entry->advertiser == SupportedAdvertisers::Admob;
                break;
            case SupportedAdTypes::MREC:
                passes = entry->advertiser == SupportedAdvertisers::AppLovin;
                break;
            case SupportedAdTypes::None:
                break;
        }
        if (passes) return adapter;
    }
    return nullptr;
}

std::shared_ptr<Advertiser> Advertisements::EntryOf(const ICustomAds* adapter) const {
    for (const std::shared_ptr<Advertiser>& entry : allAdvertisers)
        if (entry->advertiserScript == adapter) return entry;
    return nullptr;
}

std::string Advertisements::NetworkName(const ICustomAds* adapter) const {
    std::shared_ptr<Advertiser> entry = EntryOf(adapter);
    // A null or foreign pointer matches no entry and gives Unknown, the same word AdShowResult
    // starts with.
    return entry ? AdName(entry->advertiser) : std::string("Unknown");
}

void Advertisements::CheckInternetAvailability(std::function<void()> completeMethodSuccess,
                                               std::function<void()> completeMethodFail) {
    StartCoroutine(CheckInternetRoutine(std::move(completeMethodSuccess), std::move(completeMethodFail)));
}

engine::Coroutine Advertisements::CheckInternetRoutine(std::function<void()> success,
                                                       std::function<void()> fail) {
    // The callback holds references to success and fail. They are by-value parameters, so they
    // live in the coroutine's frame, which lasts through the await; passed by reference they could
    // dangle.
    co_await CheckFirstInternetAddress(kInternetCheckTimeoutSeconds, [&](bool ok) {
        if (ok && success) success();
        if (!ok && fail) fail();
    });
}

void Advertisements::HandlePaidEvent(SupportedAdvertisers advertiser, SupportedAdTypes adType,
                                     const AdPaidData& paidData) {
    OnPaid.Raise(AdName(advertiser), AdName(adType), paidData);
}

// ---- consent -----------------------------------------------------------------------------------

UserConsent Advertisements::GetConsent(const std::string& fileName) {
    if (!engine::PlayerPrefs::HasKey(fileName)) return UserConsent::Unset;
    const int stored = engine::PlayerPrefs::GetInt(fileName, 0);
    // 1 and 2 must match the values of UserConsent::Accept and UserConsent::Deny, since
    // SetUserConsent and SetCCPAConsent store the casts. Anything else, such as 0, reads as Unset.
    return stored == 1 ? UserConsent::Accept : stored == 2 ? UserConsent::Deny : UserConsent::Unset;
}

bool Advertisements::ConsentWasSet(const std::string& fileName) {
    // Tests the key alone: a stored 0 counts as set here although GetConsent gives Unset for it,
    // and ConsentStep would then not ask.
    return engine::PlayerPrefs::HasKey(fileName);
}

UserConsent Advertisements::GetUserConsent() const {
    return GetConsent(ConsentKey(MobileAdsConstants::UserConsent));
}
UserConsent Advertisements::GetCCPAConsent() const {
    return GetConsent(ConsentKey(MobileAdsConstants::CcpaConsent));
}
bool Advertisements::UserConsentWasSet() const {
    return ConsentWasSet(ConsentKey(MobileAdsConstants::UserConsent));
}
bool Advertisements::CCPAConsentWasSet() const {
    return ConsentWasSet(ConsentKey(MobileAdsConstants::CcpaConsent));
}

void Advertisements::SetUserConsent(bool accept) {
    engine::PlayerPrefs::SetInt(ConsentKey(MobileAdsConstants::UserConsent),
                                static_cast<int>(accept ? UserConsent::Accept : UserConsent::Deny));
    // The value is saved first because UpdateUserConsent reads it back from PlayerPrefs. Before
    // Initialize there are no adapters to tell; they get the saved value from
    // ContinueInitialization.
    if (initialized) UpdateUserConsent();
}

void Advertisements::SetCCPAConsent(bool accept) {
    engine::PlayerPrefs::SetInt(ConsentKey(MobileAdsConstants::CcpaConsent),
                                static_cast<int>(accept ? UserConsent::Accept : UserConsent::Deny));
    if (initialized) UpdateUserConsent();
}

void Advertisements::UpdateUserConsent() {
    const UserConsent consent = GetUserConsent();
    const UserConsent ccpa = GetCCPAConsent();
    // Each adapter gets both values even if only one changed. This can reach an adapter before its
    // InitializeAds, because initialized is already true while a consent window is open.
    for (const std::shared_ptr<Advertiser>& entry : allAdvertisers)
        entry->advertiserScript->UpdateConsent(consent, ccpa);
}

}  // namespace OrbToolKit
