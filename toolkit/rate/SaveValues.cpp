/*
 * Maps the rate prompt's state onto integer preferences: the counters go straight to the store,
 * the two switches through a shared pair of helpers. A missing key reads as 0, so before anything
 * is written there are no sessions, level 0 and both switches off.
 */
#include "toolkit/rate/SaveValues.h"

#include "engine/math/Mathf.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PrefsKeyCatalog.h"

namespace OrbToolKit {

namespace {
// The types these keys are read as, for the prefs command's warnings.
[[maybe_unused]] const bool kKeysRegistered = [] {
    // Runs during static initialization for its side effect; a new integer key has to join this
    // list as well as the header.
    for (const std::string_view key :
         {SaveValues::nrOfSessionsFile, SaveValues::isOrbRated, SaveValues::nativeRatedKey,
          SaveValues::lastLevelShowRateKey, SaveValues::levelRatedKey})
        engine::RegisterPrefsKey(key, engine::PrefType::Int);
    return true;
}();

bool GetFlag(std::string_view key) {
    return engine::PlayerPrefs::GetInt(key, 0) == 1;
}
void SetFlag(std::string_view key, bool value) {
    engine::PlayerPrefs::SetInt(key, value ? 1 : 0);
}
}  // namespace

int SaveValues::GetNumberOfSessions() {
    return engine::PlayerPrefs::GetInt(nrOfSessionsFile, 0);
}

// The saturating add holds the count at the int limit instead of overflowing; a missing counter
// goes from 0 to 1.
void SaveValues::IncreaseNumberOfSessions() {
    engine::PlayerPrefs::SetInt(nrOfSessionsFile, engine::Mathf::SaturatingAdd(GetNumberOfSessions(), 1));
}

bool SaveValues::isRated() {
    return GetFlag(isOrbRated);
}

void SaveValues::SetIsRated(bool rated) {
    SetFlag(isOrbRated, rated);
}

bool SaveValues::nativeRated() {
    return GetFlag(nativeRatedKey);
}

void SaveValues::SetNativeRated(bool rated) {
    SetFlag(nativeRatedKey, rated);
}

int SaveValues::GetLastLevelShowRate() {
    return engine::PlayerPrefs::GetInt(lastLevelShowRateKey, 0);
}

void SaveValues::SetLastLevelShowRate(int level) {
    engine::PlayerPrefs::SetInt(lastLevelShowRateKey, level);
}

int SaveValues::levelRated() {
    return engine::PlayerPrefs::GetInt(levelRatedKey, 0);
}

void SaveValues::SetLevelRated(int level) {
    engine::PlayerPrefs::SetInt(levelRatedKey, level);
}

}  // namespace OrbToolKit
