/*
 * Reads and writes the toolkit's saved values through the player prefs, with Key() turning an
 * enumerator into the preference name. Renaming an enumerator therefore abandons whatever was
 * saved under the old name. Absent integers come back as -1, while an absent user-activity record
 * is reported separately from its text. First-time flags use names built by callers, so they
 * bypass the enumeration and its type registration.
 */
#include "toolkit/firebase/OrbFirebaseData.h"

#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PrefsKeyCatalog.h"
#include "toolkit/firebase/OrbFirebaseDataKey.h"

namespace OrbToolKit {
namespace {

std::string_view Key(OrbFirebaseDataKey key) {
    return engine::EnumName(key);
}

// The types these keys are read as, for the prefs command's warnings.
[[maybe_unused]] const bool kKeysRegistered = [] {
    // Runs during static initialisation; the constant exists only to trigger these calls. A new
    // enumerator must be added by hand to the list that matches the type its accessors use.
    for (const OrbFirebaseDataKey key :
         {OrbFirebaseDataKey::requestPermissionAndroid13, OrbFirebaseDataKey::propertyDay,
          OrbFirebaseDataKey::propertySession, OrbFirebaseDataKey::propertyLevel})
        engine::RegisterPrefsKey(Key(key), engine::PrefType::Int);
    for (const OrbFirebaseDataKey key :
         {OrbFirebaseDataKey::propertyMode, OrbFirebaseDataKey::OrbFirebaseUserActive})
        engine::RegisterPrefsKey(Key(key), engine::PrefType::String);
    return true;
}();

}  // namespace

bool OrbFirebaseData::requestPermissionAndroid13() {
    return engine::PlayerPrefs::GetInt(Key(OrbFirebaseDataKey::requestPermissionAndroid13), 0) == 1;
}
void OrbFirebaseData::SetRequestPermissionAndroid13(bool value) {
    engine::PlayerPrefs::SetInt(Key(OrbFirebaseDataKey::requestPermissionAndroid13), value ? 1 : 0);
}

int OrbFirebaseData::propertyDay() {
    return engine::PlayerPrefs::GetInt(Key(OrbFirebaseDataKey::propertyDay), -1);
}
void OrbFirebaseData::SetPropertyDay(int value) {
    engine::PlayerPrefs::SetInt(Key(OrbFirebaseDataKey::propertyDay), value);
}

int OrbFirebaseData::propertySession() {
    return engine::PlayerPrefs::GetInt(Key(OrbFirebaseDataKey::propertySession), -1);
}
void OrbFirebaseData::SetPropertySession(int value) {
    engine::PlayerPrefs::SetInt(Key(OrbFirebaseDataKey::propertySession), value);
}

int OrbFirebaseData::propertyLevel() {
    return engine::PlayerPrefs::GetInt(Key(OrbFirebaseDataKey::propertyLevel), -1);
}
void OrbFirebaseData::SetPropertyLevel(int value) {
    engine::PlayerPrefs::SetInt(Key(OrbFirebaseDataKey::propertyLevel), value);
}

std::string OrbFirebaseData::propertyMode() {
    return engine::PlayerPrefs::GetString(Key(OrbFirebaseDataKey::propertyMode), "");
}
void OrbFirebaseData::SetPropertyMode(const std::string& value) {
    engine::PlayerPrefs::SetString(Key(OrbFirebaseDataKey::propertyMode), value);
}

std::optional<std::string> OrbFirebaseData::OrbFirebaseUserActive() {
    const std::string_view key = Key(OrbFirebaseDataKey::OrbFirebaseUserActive);
    // Asked first because the default of GetString would make a missing record look like a saved
    // empty text.
    if (!engine::PlayerPrefs::HasKey(key)) return std::nullopt;
    return engine::PlayerPrefs::GetString(key, "");
}
void OrbFirebaseData::SetOrbFirebaseUserActive(const std::string& json) {
    engine::PlayerPrefs::SetString(Key(OrbFirebaseDataKey::OrbFirebaseUserActive), json);
}

bool OrbFirebaseData::TakeFirstTime(const std::string& key) {
    if (engine::PlayerPrefs::GetInt(key, 0) == 1) return false;
    // Set before the caller acts on the answer, so work that fails afterwards is not offered the
    // flag again. For "level_12result" the first call reads 0, writes 1 and returns true; the next
    // reads 1 and returns false.
    engine::PlayerPrefs::SetInt(key, 1);
    return true;
}

}  // namespace OrbToolKit
