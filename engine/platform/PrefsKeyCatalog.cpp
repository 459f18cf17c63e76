#include "engine/platform/PrefsKeyCatalog.h"

#include <map>
#include <string>

namespace engine {

namespace {
// Made on first use: registrations run from static initialisers of other files.
std::map<std::string, PrefType, std::less<>>& Catalog() {
    static std::map<std::string, PrefType, std::less<>> catalog;
    return catalog;
}
}  // namespace

bool RegisterPrefsKey(std::string_view key, PrefType type) {
    Catalog().insert_or_assign(std::string(key), type);
    return true;
}

std::optional<PrefType> PrefsKeyReadType(std::string_view key) {
    auto it = Catalog().find(key);
    if (it == Catalog().end()) return std::nullopt;
    return it->second;
}

}  // namespace engine
