#pragma once
// The player's key-value store of the current Runtime (dataDir/prefs.sqlite, opened on first use).
// Every set is on disk when it returns; see PrefsDatabase for types, durability and damage.

#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/PrefsDatabase.h"

namespace engine {

class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Nothing to do: every set is already durable.
    static void Save();
    // Every entry sorted by key (the `prefs list` command).
    static std::vector<PrefEntry> Entries();
};

}  // namespace engine
