/*
 * Keeps one level record in memory between a level's start and its end, and reports both moments
 * to analytics. The reports receive this object itself instead of a copy of the record, so the
 * fields must be filled before the call and the record may be cleared only after it. Reading a
 * first-time flag also writes the prefs, which makes those getters different from the plain ones.
 */
#include "toolkit/firebase/OrbLevelTracking.h"

#include <cmath>
#include <exception>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/StringFormat.h"
#include "engine/core/Time.h"
#include "toolkit/firebase/OrbAnalytics.h"
#include "toolkit/firebase/OrbFirebase.h"
#include "toolkit/firebase/OrbFirebaseData.h"

namespace OrbToolKit {

engine::Ref<OrbLevelTracking> OrbLevelTracking::instance;
ENGINE_RESET_STATIC(OrbLevelTracking::instance, nullptr);

namespace {

// Runs one analytics report; a failure inside it is logged and never reaches the game.
template <class Report>
void ReportSafely(const char* eventName, Report report) {
    try {
        report();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("OrbLevelTracking: reporting ") + eventName +
                                " failed: " + e.what());
    } catch (...) {
        // Reached by thrown objects that do not derive from std::exception and so have no message
        // to quote.
        engine::Debug::LogError(std::string("OrbLevelTracking: reporting ") + eventName + " failed");
    }
}

// Drops the fraction towards zero, so 75.9 gives 75, and clamps large values, because converting a
// double outside the target's range to an integer is undefined behaviour.
int32_t WholeSeconds(double seconds) {
    const double whole = std::trunc(seconds);
    if (whole >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (whole <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(whole);
}

}  // namespace

OrbLevelTracking* OrbLevelTracking::Instance() {
    // An unset reference is looked up again on the next call, so asking before the bootstrap has
    // added the component does not fix null in place.
    if (!instance) instance = OrbFirebase::LevelTracking();
    return instance.Get();
}

void OrbLevelTracking::LogLevelStart(int32_t _levelName, LevelTrackingMode _levelMode,
                                     int32_t _resourceAmount, int32_t _resourceAmountType2) {
    isLoged = true;
    // Discards counters left by a level that never reached LogLevelEnd, and anything set between
    // levels.
    RefreshLevelEvent();
    timeStartLevel = engine::Time::timeAsDouble();
    LevelEvent& record = Record();
    record.levelName = "level_" + engine::FormatInt(_levelName);
    record.levelMode = std::string(engine::EnumName(_levelMode));
    record.resourceAmount = _resourceAmount;
    record.resourceAmountType2 = _resourceAmountType2;
    // Without an analytics component the level is still tracked; only the report is skipped.
    if (OrbAnalytics* analytics = OrbAnalytics::Instance())
        ReportSafely("level_start", [&] { analytics->LevelStartEvent(*this); });
}

void OrbLevelTracking::LogLevelEnd(LevelTrackingResult _result) {
    if (!isLoged) {
        engine::Debug::LogWarning("OrbLevelTracking: LogLevelEnd(" + std::string(engine::EnumName(_result)) +
                                  ") before any LogLevelStart; there is no level to report");
        return;
    }
    RereshLogLevelEvent();
    LevelEvent& record = Record();
    record.result = static_cast<int32_t>(_result);
    // A level started at 100.4 and ended at 175.9 on the game clock lasts 75.5 s and is recorded
    // as 75.
    record.playTime = WholeSeconds(engine::Time::timeAsDouble() - timeStartLevel);
    if (OrbAnalytics* analytics = OrbAnalytics::Instance())
        ReportSafely("level_end", [&] { analytics->LevelEndEvent(*this); });
    RefreshLevelEvent();
}

bool OrbLevelTracking::isFirstTimeStart() {
    // Each read asks the prefs again and overwrites the record's field. A caller that needs the
    // answer twice must keep it, since a second read for the same level name gives false.
    return Record().isFirstTimeStart = TakeFirstTime("FirstTimeStart");
}

bool OrbLevelTracking::isFirstTimeEnd() {
    return Record().isFirstTimeEnd = TakeFirstTime("FirstTimeEnd");
}

int32_t OrbLevelTracking::isWin() {
    LevelEvent& record = Record();
    // A loss leaves the flag untaken, so the first later win still counts.
    const bool firstWin =
        record.result != static_cast<int32_t>(LevelTrackingResult::lose) && TakeFirstTime("result");
    // Read once per end, a level that is lost and then won twice gives 0, 1, 0.
    record.isWin = firstWin ? 1 : 0;
    return record.isWin;
}

bool OrbLevelTracking::TakeFirstTime(const char* suffix) {
    // The key follows the name in the record at this moment, so changing the level name first
    // moves the flag to another key.
    return OrbFirebaseData::TakeFirstTime(Record().levelName + suffix);
}

const LevelEvent& OrbLevelTracking::Current() const {
    // One shared blank record lets the const getters return string references without opening a
    // record.
    static const LevelEvent kEmpty;
    return eventLevelPlay ? *eventLevelPlay : kEmpty;
}

LevelEvent& OrbLevelTracking::Record() {
    if (!eventLevelPlay) eventLevelPlay.emplace();
    return *eventLevelPlay;
}

void OrbLevelTracking::RefreshLevelEvent() {
    eventLevelPlay = LevelEvent{};
}

void OrbLevelTracking::RereshLogLevelEvent() {
    // An existing record is left alone, so counters gathered during the level reach the end
    // report. The record is a public member and can have been reset from outside.
    if (!eventLevelPlay && isLoged) RefreshLevelEvent();
}

}  // namespace OrbToolKit
