#pragma once
// The toolkit's small persisted values (analytics side), each read from or written to the player
// prefs on every access under its OrbFirebaseDataKey name, and the first-time flags under names
// that the events compose. Booleans are stored as 1 or 0 and read as true only for 1.

#include <optional>
#include <string>

namespace OrbToolKit {

class OrbFirebaseData {
public:
    // Whether the notification permission request has been attempted (default false).
    static bool requestPermissionAndroid13();
    static void SetRequestPermissionAndroid13(bool value);
    // The last active day / session handed to the analytics backend as user property (default -1).
    static int propertyDay();
    static void SetPropertyDay(int value);
    static int propertySession();
    static void SetPropertySession(int value);
    static int propertyLevel();
    static void SetPropertyLevel(int value);
    static std::string propertyMode();
    static void SetPropertyMode(const std::string& value);
    // The user-activity record's JSON text; nullopt when none was saved.
    static std::optional<std::string> OrbFirebaseUserActive();
    static void SetOrbFirebaseUserActive(const std::string& json);

    // A first-time flag ("shopcheckpoint", "level_12FirstTimeStart", ...): true when `key` was not
    // set yet, and sets it, so it answers true once per install.
    static bool TakeFirstTime(const std::string& key);
};

}  // namespace OrbToolKit
