/*
 * Turns ad steps into per-format counters, level statistics and analytics events. Report takes a
 * step and reads its action string, while Shown and Hidden cover the formats that are not
 * full-screen. All three update counts_, which WriteRunReport copies into the run report when the
 * collecting event fires. Level statistics are skipped when there is no OrbLevelTracking, and the
 * analytics event when there is no OrbAnalytics; the counters are kept either way.
 */
#include "toolkit/ads/AdStepReporter.h"

#include "engine/app/RunReport.h"
#include "engine/core/Core.h"
#include "toolkit/firebase/AnalyticsVocabulary.h"
#include "toolkit/firebase/OrbAnalytics.h"
#include "toolkit/firebase/OrbLevelTracking.h"

namespace OrbToolKit {

namespace {

constexpr SupportedAdTypes kAllFormats[] = {SupportedAdTypes::Interstitial, SupportedAdTypes::Rewarded,
                                            SupportedAdTypes::AppOpen,      SupportedAdTypes::Banner,
                                            SupportedAdTypes::MREC,         SupportedAdTypes::Native};

bool FullScreen(SupportedAdTypes format) {
    return format == SupportedAdTypes::Interstitial || format == SupportedAdTypes::Rewarded ||
           format == SupportedAdTypes::AppOpen;
}

// The analytics kind of a full-screen format.
AdsTrackingEvent KindOf(SupportedAdTypes format) {
    switch (format) {
        case SupportedAdTypes::Interstitial:
            return AdsTrackingEvent::ad_inter;
        case SupportedAdTypes::Rewarded:
            return AdsTrackingEvent::ad_reward;
        case SupportedAdTypes::AppOpen:
            return AdsTrackingEvent::ad_open;
        case SupportedAdTypes::Banner:
            return AdsTrackingEvent::ad_banner;
        case SupportedAdTypes::Native:
            return AdsTrackingEvent::ad_native;
        case SupportedAdTypes::MREC:
            return AdsTrackingEvent::ad_mrec;
        // None has no kind of its own and ends up as ad_inter below.
        case SupportedAdTypes::None:
            break;
    }
    return AdsTrackingEvent::ad_inter;
}

void CountInLevel(SupportedAdTypes format, const AdEventData& data) {
    OrbLevelTracking* tracking = OrbLevelTracking::Instance();
    if (!tracking) return;
    if (data.AdAction == "open") {
        if (format == SupportedAdTypes::Interstitial) tracking->SetInterShow(tracking->interShow() + 1);
        if (format == SupportedAdTypes::Rewarded) tracking->SetVideoReward(tracking->videoReward() + 1);
        if (format == SupportedAdTypes::AppOpen) tracking->SetAoaShow(tracking->aoaShow() + 1);
    } else if (data.AdAction == "paid") {
        tracking->SetRevenueInLevel(tracking->revenueInLevel() + data.AdPaidValue);
    }
}

}  // namespace

AdStepReporter::AdStepReporter() {
    // The callback captures this, so the token is kept for the destructor to unsubscribe with.
    reportToken_ = engine::Runtime::Current().Get<engine::RunReport>().collecting.Subscribe(
        [this] { WriteRunReport(); });
}

AdStepReporter::~AdStepReporter() {
    // The Runtime or its RunReport may be gone by now, so both are looked up in the forms that can
    // return null.
    if (engine::Runtime* runtime = engine::Runtime::CurrentOrNull())
        if (engine::RunReport* report = runtime->Find<engine::RunReport>())
            report->collecting.Unsubscribe(reportToken_);
}

void AdStepReporter::Report(SupportedAdTypes format, const AdEventData& data) {
    // The map's operator[] starts a format at zero on its first step.
    Counts& counts = counts_[format];
    // A banner's load request is its view's "create".
    if (data.AdAction == "request" || (format == SupportedAdTypes::Banner && data.AdAction == "create"))
        ++counts.requests;
    if (data.AdAction == "loaded") ++counts.loads;
    // Open steps of banners, MREC and native ads are not counted as shows, because Shown counts
    // those; counting both would double them.
    if (FullScreen(format)) {
        if (data.AdAction == "open") ++counts.shows;
        if (data.AdAction == "closed") ++counts.closes;
        if (data.AdAction == "receive") ++counts.rewards;
    }
    CountInLevel(format, data);
    if (OrbAnalytics* analytics = OrbAnalytics::Instance()) analytics->ADSEvent(KindOf(format), data);
}

void AdStepReporter::Shown(SupportedAdTypes format) {
    ++counts_[format].shows;
    OrbLevelTracking* tracking = OrbLevelTracking::Instance();
    if (!tracking) return;
    if (format == SupportedAdTypes::Banner) tracking->SetBannerShow(tracking->bannerShow() + 1);
    if (format == SupportedAdTypes::Native) tracking->SetNativeShow(tracking->nativeShow() + 1);
    if (format == SupportedAdTypes::MREC) tracking->SetMrecShow(tracking->mrecShow() + 1);
}

void AdStepReporter::Hidden(SupportedAdTypes format) {
    ++counts_[format].hides;
}

AdStepReporter::Counts AdStepReporter::CountsOf(SupportedAdTypes format) const {
    // Looks up without inserting, so a format with no steps yet reads as zeros and the method can
    // stay const.
    auto it = counts_.find(format);
    return it == counts_.end() ? Counts{} : it->second;
}

void AdStepReporter::WriteRunReport() const {
    // Every format gets its keys even when nothing happened to it, with values of 0.
    for (SupportedAdTypes format : kAllFormats) {
        const Counts counts = CountsOf(format);
        const std::string prefix = "ads." + AdName(format) + ".";
        engine::RunReport::Set(prefix + "requests", counts.requests);
        engine::RunReport::Set(prefix + "loads", counts.loads);
        engine::RunReport::Set(prefix + "shows", counts.shows);
        // Full-screen ads close (and reward); banners, MREC and native ads are hidden.
        if (FullScreen(format)) {
            engine::RunReport::Set(prefix + "closes", counts.closes);
            engine::RunReport::Set(prefix + "rewards", counts.rewards);
        } else {
            engine::RunReport::Set(prefix + "hides", counts.hides);
        }
    }
}

}  // namespace OrbToolKit
