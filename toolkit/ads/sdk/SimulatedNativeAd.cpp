// The simulated network's native ads: loaders, the ads' contents from the settings, registered
// objects and taps on them.
#include "engine/assets/Registration.h"
#include "engine/core/Core.h"
#include "engine/core/StringFormat.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/EventHandlers.h"
#include "toolkit/ads/sdk/SimulatedAdNetwork.h"

namespace OrbToolKit::MobileAds {

namespace {

// The pixel sizes of the shipped native images (icons are square, main images 1.91:1).
struct ImageSize {
    int width;
    int height;
};
// Tests run in order and the first match wins, so a name used for both the main image and the
// ad-choices mark gets 382x200. 382 / 200 = 1.91, the main image's ratio. A name that matches
// neither, the icon's included, falls through to the 128x128 square.
ImageSize SizeOf(const std::string& name, const SimulatedNativeContent& content) {
    if (name == content.image) return {382, 200};
    if (name == content.adChoices) return {40, 40};
    return {128, 128};
}

class SimulatedNativeAdLoader final : public NativeAdLoader {
public:
    SimulatedNativeAdLoader(SimulatedAdNetwork& network, std::string adUnitId, NativeAdLoaderEvents events)
        : network_(network.weak()),
          adUnitId_(std::move(adUnitId)),
          events_(std::make_shared<const NativeAdLoaderEvents>(std::move(events))) {}

    // The network is held weakly, so a loader may outlive it; a load asked after that returns
    // without raising either the loaded or the failed event.
    void LoadAd(const AdRequest& request) override {
        auto network = network_.lock();
        if (!network) return;
        (*network)->LoadNative(adUnitId_, request, events_);
    }

private:
    std::weak_ptr<SimulatedAdNetwork*> network_;
    std::string adUnitId_;
    // Shared rather than copied: each load passes this same set on to its ad, so the handlers stay
    // alive for ads that outlive their loader.
    std::shared_ptr<const NativeAdLoaderEvents> events_;
};

}  // namespace

// A tap on an object registered with a native ad opens the ad.
class SimulatedNativeClickArea : public engine::Component, public engine::IPointerClickHandler {
public:
    // Weak, so an object left in the scene does not keep its ad alive; once the ad is gone a tap
    // does nothing.
    std::weak_ptr<SimulatedNativeAd> ad;
    void OnPointerClick(engine::PointerEventData&) override {
        if (auto shown = ad.lock()) shown->Click();
    }
};

// Textures come from the network's cache, so ads with the same content share them. An empty name
// yields null: icon_ and adChoices_ then stay null, while images_ stays empty instead of holding a
// null entry.
SimulatedNativeAd::SimulatedNativeAd(SimulatedAdNetwork& network,
                                     std::shared_ptr<const NativeAdLoaderEvents> events,
                                     const SimulatedNativeContent& content, uint64_t serial)
    : network_(network.weak()), events_(std::move(events)), content_(content), serial_(serial) {
    icon_ = network.NativeTexture(content.icon);
    adChoices_ = network.NativeTexture(content.adChoices);
    if (NativeImage image = network.NativeTexture(content.image)) images_.push_back(image);
}

ResponseInfo SimulatedNativeAd::GetResponseInfo() const {
    ResponseInfo info;
    info.responseId = "sim-native-" + engine::FormatInt(static_cast<int64_t>(serial_));
    // The source name is left at its default when the network is gone; the id needs only the
    // serial, so serial 3 gives "sim-native-3" either way.
    if (auto network = network_.lock()) info.loadedAdSourceName = (*network)->settings().adSourceName;
    return info;
}

// Replaces whatever was registered for this asset before, and an empty list clears it. Null
// objects are skipped and still count as success; only a destroyed ad answers false.
bool SimulatedNativeAd::Register(NativeAsset asset, const std::vector<engine::GameObject*>& objects) {
    if (destroyed_) return false;
    std::vector<engine::Ref<engine::GameObject>>& slot = registered_[asset];
    slot.clear();
    for (engine::GameObject* object : objects) {
        if (!object) continue;
        slot.emplace_back(object);
        // An object keeps a single click area however often it is registered, so one tap gives one
        // Click even when the object serves several assets. Registered with another ad, it opens
        // the latest one.
        auto* area = object->GetComponent<SimulatedNativeClickArea>();
        if (!area) area = object->AddComponent<SimulatedNativeClickArea>();
        // Needs the ad to be owned by a shared_ptr, as LoadNative creates it; otherwise the link
        // would be empty and taps would be ignored.
        area->ad = weak_from_this();
    }
    return true;
}

// Objects destroyed since Register are left out, so the result can be shorter than the list that
// was passed in. An asset never registered gives an empty list.
std::vector<engine::GameObject*> SimulatedNativeAd::Registered(NativeAsset asset) const {
    std::vector<engine::GameObject*> out;
    auto it = registered_.find(asset);
    if (it == registered_.end()) return out;
    for (const auto& ref : it->second)
        if (engine::GameObject* object = ref.Get()) out.push_back(object);
    return out;
}

void SimulatedNativeAd::Click() {
    auto network = network_.lock();
    if (!network || destroyed_) return;
    // The order of this list is the order of delivery: opening, clicked, closed. Handlers the
    // owner left empty are skipped.
    for (const auto* event : {&events_->OnAdOpening, &events_->OnAdClicked, &events_->OnAdClosed})
        if (*event) (*network)->Deliver(AdFormat::Native, *event);
}

// ---- the network's side -----------------------------------------------------------------------

std::shared_ptr<NativeAdLoader> SimulatedAdNetwork::CreateNativeAdLoader(const std::string& adUnitId,
                                                                         NativeAdLoaderEvents events) {
    return std::make_shared<SimulatedNativeAdLoader>(*this, adUnitId, std::move(events));
}

void SimulatedAdNetwork::LoadNative(const std::string& adUnitId, const AdRequest& request,
                                    std::shared_ptr<const NativeAdLoaderEvents> events) {
    // The answer captures the events by value, so the loader may be gone by the time it runs. Code
    // 0 means the load succeeded; any other code is turned into an error by LoadError.
    QueueLoad(AdFormat::Native, adUnitId, request, [this, events](int code) {
        if (code == 0) {
            auto ad = std::make_shared<SimulatedNativeAd>(*this, events, settings_.native, ++nextSerial_);
            // The network's list holds ads weakly. The delivery below holds the ad strongly until
            // the handler has run, and from then on it lives only as long as someone keeps it;
            // with no loaded handler it dies at the end of this block.
            nativeAds_.push_back(ad);
            if (events->OnNativeAdLoaded) {
                auto loaded = events->OnNativeAdLoaded;
                Deliver(AdFormat::Native, [loaded, ad] { loaded(ad); });
            }
        } else if (events->OnAdFailedToLoad) {
            const AdError error = LoadError(code);
            auto failed = events->OnAdFailedToLoad;
            Deliver(AdFormat::Native, [failed, error] { failed(error); });
        }
    });
}

// Entries whose ad has expired or been destroyed are filtered out of the result but stay in
// nativeAds_.
std::vector<std::shared_ptr<SimulatedNativeAd>> SimulatedAdNetwork::NativeAds() const {
    std::vector<std::shared_ptr<SimulatedNativeAd>> out;
    for (const auto& weak : nativeAds_)
        if (auto ad = weak.lock(); ad && !ad->destroyed()) out.push_back(ad);
    return out;
}

NativeImage SimulatedAdNetwork::NativeTexture(const std::string& name) {
    if (name.empty()) return nullptr;
    // A reference into the map, so assigning it below fills the cache. The size is chosen on the
    // first request for a name and kept, even if the settings later give that name another role.
    NativeImage& slot = nativeTextures_[name];
    if (!slot) {
        const ImageSize size = SizeOf(name, settings_.native);
        auto texture = std::make_shared<engine::Texture2D>(size.width, size.height);
        texture->name = name;
        slot = texture;
    }
    return slot;
}

ENGINE_REGISTER_COMPONENT(SimulatedNativeClickArea) {}

}  // namespace OrbToolKit::MobileAds
