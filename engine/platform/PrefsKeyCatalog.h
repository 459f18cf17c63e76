#pragma once
// Which type the game reads each of its save-data keys as, for the tools that write save data:
// `catgetaway prefs set keyLevel float 2.5` warns that the game reads keyLevel as an int, so a
// float stored there is never seen. Code that reads a key registers it once, from a static
// initialiser (UserData's properties do it as they are made); the catalog lives as long as the
// process.

#include <optional>
#include <string_view>

#include "engine/platform/PrefsDatabase.h"

namespace engine {

// Returns true, so that it can initialise a namespace-scope constant.
bool RegisterPrefsKey(std::string_view key, PrefType type);

// The type the game reads `key` as, or nullopt for a key no code has registered.
std::optional<PrefType> PrefsKeyReadType(std::string_view key);

}  // namespace engine
