#pragma once
// OrbLevelTracking keeps the record of the level being played: LogLevelStart opens it and reports
// "level_start", callers may add counters while the level runs, LogLevelEnd reports "level_end"
// and replaces it with an empty record. It also decides the per-level first-time flags, kept in
// the player prefs (never cleared):
//     level_12FirstTimeStart, level_12FirstTimeEnd   first start / first end of that level name
//     level_12result                                 first end with a result other than lose
// The bootstrap (OrbFirebase::Initialize) adds it to the persistent "OrbFirebase" object.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "toolkit/firebase/LevelEvent.h"
#include "toolkit/firebase/LevelTrackingVocabulary.h"

namespace OrbToolKit {

class OrbLevelTracking : public engine::Component {
public:
    // The bootstrap's tracker (OrbFirebase::LevelTracking()), cached; null before
    // OrbFirebase::Initialize has created it. Valid for the current call.
    static OrbLevelTracking* Instance();

    // The game clock when the current level started.
    double timeStartLevel = 0;
    // A level has been started in this process.
    bool isLoged = false;
    // The current record; none until the first start.
    std::optional<LevelEvent> eventLevelPlay;

    // Opens a new record for level number `_levelName` and reports "level_start". Resource amounts
    // are -1 for a kind the level does not use.
    void LogLevelStart(int32_t _levelName, LevelTrackingMode _levelMode, int32_t _resourceAmount,
                       int32_t _resourceAmountType2);
    // Reports "level_end" with `_result` and the play time, then starts an empty record. Before any
    // start in this process there is nothing to close: a warning, nothing reported.
    void LogLevelEnd(LevelTrackingResult _result);

    // The current record's fields. Before the first start the getters read an empty record and a
    // setter opens one.
    const std::string& levelName() const { return Current().levelName; }
    void SetLevelName(std::string v) { Record().levelName = std::move(v); }
    const std::string& levelMode() const { return Current().levelMode; }
    void SetLevelMode(std::string v) { Record().levelMode = std::move(v); }
    int32_t resourceAmount() const { return Current().resourceAmount; }
    void SetResourceAmount(int32_t v) { Record().resourceAmount = v; }
    int32_t resourceAmountType2() const { return Current().resourceAmountType2; }
    void SetResourceAmountType2(int32_t v) { Record().resourceAmountType2 = v; }
    int32_t resourceIn() const { return Current().resourceIn; }
    void SetResourceIn(int32_t v) { Record().resourceIn = v; }
    int32_t resourceOut() const { return Current().resourceOut; }
    void SetResourceOut(int32_t v) { Record().resourceOut = v; }
    int32_t resourceInType2() const { return Current().resourceInType2; }
    void SetResourceInType2(int32_t v) { Record().resourceInType2 = v; }
    int32_t resourceOutType2() const { return Current().resourceOutType2; }
    void SetResourceOutType2(int32_t v) { Record().resourceOutType2 = v; }
    int32_t result() const { return Current().result; }
    void SetResult(int32_t v) { Record().result = v; }
    int32_t playTime() const { return Current().playTime; }
    void SetPlayTime(int32_t v) { Record().playTime = v; }
    int32_t interShow() const { return Current().interShow; }
    void SetInterShow(int32_t v) { Record().interShow = v; }
    int32_t videoReward() const { return Current().videoReward; }
    void SetVideoReward(int32_t v) { Record().videoReward = v; }
    int32_t bannerShow() const { return Current().bannerShow; }
    void SetBannerShow(int32_t v) { Record().bannerShow = v; }
    int32_t aoaShow() const { return Current().aoaShow; }
    void SetAoaShow(int32_t v) { Record().aoaShow = v; }
    int32_t nativeShow() const { return Current().nativeShow; }
    void SetNativeShow(int32_t v) { Record().nativeShow = v; }
    int32_t mrecShow() const { return Current().mrecShow; }
    void SetMrecShow(int32_t v) { Record().mrecShow = v; }
    double revenueInLevel() const { return Current().revenueInLevel; }
    void SetRevenueInLevel(double v) { Record().revenueInLevel = v; }

    // The first-time flags. Reading one decides it and remembers it in the prefs: true (1) the first
    // time for this level name, false (0) after; isWin is 1 only for the first end with a result
    // other than lose.
    bool isFirstTimeStart();
    void SetIsFirstTimeStart(bool v) { Record().isFirstTimeStart = v; }
    bool isFirstTimeEnd();
    void SetIsFirstTimeEnd(bool v) { Record().isFirstTimeEnd = v; }
    int32_t isWin();
    void SetIsWin(int32_t v) { Record().isWin = v; }

    static engine::Ref<OrbLevelTracking> instance;

private:
    const LevelEvent& Current() const;
    LevelEvent& Record();
    void RefreshLevelEvent();
    void RereshLogLevelEvent();
    // Reads the flag under levelName + `suffix` and sets it: true when it was not set before.
    bool TakeFirstTime(const char* suffix);
};

}  // namespace OrbToolKit
