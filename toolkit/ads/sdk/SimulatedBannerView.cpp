// The simulated network's banner views: loads, refreshes, collapsible answers, impressions and
// their overlay on the network's canvas.
#include <algorithm>
#include <cmath>

#include "engine/core/Core.h"
#include "engine/core/StringFormat.h"
#include "engine/platform/Screen.h"
#include "toolkit/ads/sdk/SimulatedAdNetwork.h"
#include "toolkit/ads/sdk/SimulatedBannerOverlay.h"

namespace OrbToolKit::MobileAds {

namespace {

constexpr const char* kBannerPrefab = "SimulatedBanner";

// A dp is one pixel at 160 dpi, so a 480 dpi screen has 3 pixels per dp.
float PixelsPerDp() {
    return engine::Screen::dpi() / 160.0f;
}

std::string SizeName(AdSize size) {
    switch (size) {
        case AdSize::SmartBanner:
            return "Smart banner";
        case AdSize::AnchoredAdaptive:
            return "Adaptive banner";
        default:
            return "Banner";
    }
}

}  // namespace

// Holds the network weakly: a view that outlives it finds the lock empty, and its loads and events
// then do nothing.
SimulatedBannerView::SimulatedBannerView(SimulatedAdNetwork& network, std::string adUnitId, AdSize size,
                                         AdPosition position, uint64_t serial)
    : network_(network.self_),
      adUnitId_(std::move(adUnitId)),
      size_(size),
      position_(position),
      serial_(serial) {}

// Only the plain banner has a fixed width, 320 dp, which is 960 pixels at 480 dpi. The other sizes
// span the screen.
float SimulatedBannerView::WidthInPixels(AdSize size) {
    if (size == AdSize::Banner) return std::round(320 * PixelsPerDp());
    return static_cast<float>(engine::Screen::width());
}

// Works in dp and rounds to whole pixels at the end. An adaptive banner on a screen 1080 pixels
// wide at 480 dpi has 360 dp of width; 360 / 6.4 rounds to 56 dp, which is 168 pixels.
float SimulatedBannerView::HeightInPixels(AdSize size) {
    const float perDp = PixelsPerDp();
    const float widthDp = static_cast<float>(engine::Screen::width()) / perDp;
    const float heightDp = static_cast<float>(engine::Screen::height()) / perDp;
    float dp = 50;
    if (size == AdSize::SmartBanner) {
        // The limits are inclusive: a screen exactly 400 dp high still gets 32, and one of 720 dp
        // gets 50.
        dp = heightDp <= 400 ? 32.0f : heightDp <= 720 ? 50.0f : 90.0f;
    } else if (size == AdSize::AnchoredAdaptive) {
        dp = std::clamp(std::round(widthDp / 6.4f), 50.0f, 90.0f);
    }
    return std::round(dp * perDp);
}

// Empty until a load has filled. The id joins the view's serial and its count of answered loads,
// so view 2 after its first answer gives "sim-banner-2-1".
ResponseInfo SimulatedBannerView::GetResponseInfo() const {
    ResponseInfo info;
    if (!hasAd_) return info;
    info.responseId =
        "sim-banner-" + engine::FormatInt(static_cast<int64_t>(serial_)) + "-" + engine::FormatInt(loads_);
    if (auto network = network_.lock()) info.loadedAdSourceName = (*network)->settings().adSourceName;
    return info;
}

// A load asked for by the owner is not a refresh, so a collapsible request opens expanded even if
// its request id was used before.
void SimulatedBannerView::LoadAd(const AdRequest& request) {
    if (destroyed_) return;
    StartLoad(request, false);
}

void SimulatedBannerView::Refresh() {
    if (destroyed_) return;
    StartLoad(lastRequest_, true);
}

// Queues a load with the network and remembers the request, which Refresh repeats and Answer reads
// for its collapsible extras.
void SimulatedBannerView::StartLoad(const AdRequest& request, bool refresh) {
    auto network = network_.lock();
    if (!network) return;
    SimulatedAdNetwork& net = **network;
    lastRequest_ = request;
    loading_ = true;
    // A newer load replaces one still waiting: the older answer finds a different serial and is
    // dropped, so the view answers only for its latest request.
    const uint64_t serial = ++loadSerial_;
    // A collapsible request opens expanded; a refresh of one opens expanded again only when it
    // names no request id (an id says "this slot has had its expanded ad").
    const std::string edge = request.Extra("collapsible");
    const std::string id = request.Extra("collapsible_request_id");
    // An id counts as used only after Answer has opened an ad expanded for it. If the first load
    // with an id fails, the refresh that follows can therefore still open expanded. The set
    // belongs to the network, so banner views share it.
    const bool expand = !edge.empty() && !(refresh && !id.empty() && net.expandedRequestIds_.count(id));
    std::weak_ptr<SimulatedBannerView> weak = weak_from_this();
    // The weak pointer keeps a queued load from prolonging the view's life, and the destroyed
    // check covers a view its owner still holds.
    net.QueueLoad(AdFormat::Banner, adUnitId_, request, [weak, serial, expand](int code) {
        auto view = weak.lock();
        if (!view || view->destroyed_ || serial != view->loadSerial_) return;
        view->Answer(code, expand);
    });
}

void SimulatedBannerView::Answer(int code, bool expand) {
    auto network = network_.lock();
    if (!network) return;
    SimulatedAdNetwork& net = **network;
    loading_ = false;
    ++loads_;
    // The countdown restarts on failure too, so a failed load is tried again after a full refresh
    // interval and not on the next tick.
    untilRefresh_ = net.settings(AdFormat::Banner).refresh;
    if (code != 0) {
        // The view keeps the ad it had, as a real one does; its owner decides what to do.
        const AdError error = SimulatedAdNetwork::LoadError(code);
        if (events_.OnBannerAdLoadFailed) {
            // The handler and error are captured by value, so the delivery does not depend on the
            // view still being there.
            auto failed = events_.OnBannerAdLoadFailed;
            net.Deliver(AdFormat::Banner, [failed, error] { failed(error); });
        }
        return;
    }
    hasAd_ = true;
    collapsible_ = !lastRequest_.Extra("collapsible").empty();
    expanded_ = collapsible_ && expand;
    expandedFor_ = 0;
    if (expanded_) {
        const std::string id = lastRequest_.Extra("collapsible_request_id");
        if (!id.empty()) net.expandedRequestIds_.insert(id);
    }
    // A new ad earns its own impression. The flag must be cleared before RecordImpression below,
    // or a refreshed ad would never count.
    impressionRecorded_ = false;
    UpdateOverlay();
    if (events_.OnBannerAdLoaded) net.Deliver(AdFormat::Banner, events_.OnBannerAdLoaded);
    // The loaded event is handed over before the impression and its revenue. A hidden view leaves
    // the impression to Show.
    if (visible_) RecordImpression();
}

// Records one impression per filled ad, followed by its paid event. Answer and Show both call it,
// so it counts whichever comes last: the ad arriving or the view becoming visible.
void SimulatedBannerView::RecordImpression() {
    if (impressionRecorded_ || !hasAd_) return;
    impressionRecorded_ = true;
    auto network = network_.lock();
    if (!network) return;
    if (events_.OnAdImpressionRecorded) (*network)->Deliver(AdFormat::Banner, events_.OnAdImpressionRecorded);
    Paid();
}

// May be called before an ad has loaded: the view is then only marked visible, and Answer records
// the impression once the ad arrives.
void SimulatedBannerView::Show() {
    if (destroyed_) return;
    visible_ = true;
    UpdateOverlay();
    RecordImpression();
}

void SimulatedBannerView::Hide() {
    if (destroyed_) return;
    visible_ = false;
    UpdateOverlay();
}

// Final: later loads, Show and Hide return early, and a load still queued is discarded when it
// answers.
void SimulatedBannerView::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    loading_ = false;
    if (engine::GameObject* overlay = overlay_.Get()) engine::Object::Destroy(overlay);
    overlay_ = nullptr;
}

// Reached from the overlay's button and, in a headless run, from Tick. The ad itself stays; only
// its expanded state ends.
void SimulatedBannerView::Collapse() {
    if (!expanded_) return;
    expanded_ = false;
    UpdateOverlay();
}

void SimulatedBannerView::Click() {
    auto network = network_.lock();
    if (!network || !events_.OnAdClicked) return;
    (*network)->Deliver(AdFormat::Banner, events_.OnAdClicked);
}

// The value is built now and captured, so a later change of settings does not alter an event
// already handed over. Revenue is in micros: 10000 with USD means 0.01 dollars.
void SimulatedBannerView::Paid() {
    auto network = network_.lock();
    if (!network || !events_.OnAdPaid) return;
    const SimulatedFormatSettings& settings = (*network)->settings(AdFormat::Banner);
    const AdValue value{settings.revenue, settings.currency, "Estimated"};
    auto paid = events_.OnAdPaid;
    (*network)->Deliver(AdFormat::Banner, [paid, value] { paid(value); });
}

// Time counts only while the banner is on screen, so a hidden one neither refreshes nor moves
// towards its collapse. The overlay is updated on each such tick, which lets it follow a change of
// screen size.
void SimulatedBannerView::Tick(double dt) {
    if (!onScreen()) return;
    UpdateOverlay();
    auto network = network_.lock();
    if (!network) return;
    const SimulatedFormatSettings& settings = (*network)->settings(AdFormat::Banner);
    if (expanded_ && (*network)->runtime_.options().headless) {
        // Headless, nobody taps the collapse button: the ad collapses itself.
        expandedFor_ += dt;
        if (expandedFor_ >= settings.collapseAfter) Collapse();
    }
    // While a load is waiting the countdown stands still; otherwise each tick past zero would
    // start another load and supersede the one before. Answer sets the next interval.
    if (settings.refresh > 0 && !loading_) {
        untilRefresh_ -= dt;
        if (untilRefresh_ <= 0) Refresh();
    }
}

// Brings the overlay in line with the view's state. It is made the first time the view is on
// screen and afterwards switched on and off, so Hide and Show reuse it. If it could not be made,
// the next call tries again.
void SimulatedBannerView::UpdateOverlay() {
    engine::GameObject* overlay = overlay_.Get();
    if (!overlay && onScreen()) {
        auto network = network_.lock();
        if (network) overlay = (*network)->CreateBannerOverlay(*this);
        overlay_ = overlay;
    }
    if (!overlay) return;
    if (overlay->activeSelf() != onScreen()) overlay->SetActive(onScreen());
    if (auto* view = overlay->GetComponent<SimulatedBannerAdView>()) {
        // Width 0 tells Place to stretch the bar across its parent, which suits the sizes that
        // span the screen.
        view->Place(position_ == AdPosition::Top, size_ == AdSize::Banner ? WidthInPixels(size_) : 0,
                    GetHeightInPixels());
        view->SetExpanded(expanded_);
    }
}

// ---- the network's side -----------------------------------------------------------------------

std::shared_ptr<BannerView> SimulatedAdNetwork::CreateBannerView(const std::string& adUnitId, AdSize size,
                                                                 AdPosition position) {
    // The view must be owned by a shared_ptr, since its loads and overlay callbacks use
    // weak_from_this. The network keeps only a weak entry, so the caller decides how long the view
    // lives.
    auto view = std::make_shared<SimulatedBannerView>(*this, adUnitId, size, position, ++nextSerial_);
    banners_.push_back(view);
    return view;
}

// Skips views their owners have released as well as destroyed ones that are still held.
std::vector<std::shared_ptr<SimulatedBannerView>> SimulatedAdNetwork::Banners() const {
    std::vector<std::shared_ptr<SimulatedBannerView>> out;
    for (const auto& weak : banners_)
        if (auto view = weak.lock(); view && !view->destroyed()) out.push_back(view);
    return out;
}

// With several banners on screen, the one created last wins, because the list keeps the order of
// creation.
std::shared_ptr<SimulatedBannerView> SimulatedAdNetwork::BannerOnScreen() const {
    std::shared_ptr<SimulatedBannerView> found;
    for (const auto& view : Banners())
        if (view->onScreen()) found = view;
    return found;
}

engine::GameObject* SimulatedAdNetwork::CreateBannerOverlay(SimulatedBannerView& view) {
    engine::GameObject* overlay = PlaceOverlay(kBannerPrefab);
    if (!overlay) return nullptr;
    // Below every full-screen ad and form of the network, whenever it was made.
    overlay->transform()->SetAsFirstSibling();
    if (auto* drawing = overlay->GetComponent<SimulatedBannerAdView>()) {
        // The label names the size in real pixels: a plain banner at 480 dpi reads "Banner  960 x
        // 150 px".
        const int widthPx = static_cast<int>(SimulatedBannerView::WidthInPixels(view.size()));
        const int heightPx = static_cast<int>(view.GetHeightInPixels());
        drawing->Show(SizeName(view.size()) + "  " + engine::FormatInt(widthPx) + " x " +
                          engine::FormatInt(heightPx) + " px",
                      view.adUnitId());
        // The overlay must not own the view, or its callbacks would keep a view alive after its
        // owner let go.
        std::weak_ptr<SimulatedBannerView> weak = view.weak_from_this();
        drawing->onCollapse = [weak] {
            if (auto shown = weak.lock()) shown->Collapse();
        };
        drawing->onClick = [weak] {
            if (auto shown = weak.lock()) shown->Click();
        };
    }
    return overlay;
}

}  // namespace OrbToolKit::MobileAds
