/*
 * Routes typed save values to the matching integer, float or string calls of the preference store,
 * picked at compile time from T. Each constructor registers its key under the same type that Get
 * and Set use later, so the three branch chains must stay in step.
 */
#include "game/startup/StoredValue.h"

#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PrefsKeyCatalog.h"

namespace game {

template <class T>
StoredValue<T>::StoredValue(std::string_view key, Default defaultValue) : key_(key), default_(defaultValue) {
    if constexpr (std::is_same_v<T, int>) {
        engine::RegisterPrefsKey(key, engine::PrefType::Int);
    } else if constexpr (std::is_same_v<T, float>) {
        engine::RegisterPrefsKey(key, engine::PrefType::Float);
    } else {
        engine::RegisterPrefsKey(key, engine::PrefType::String);
    }
}

template <class T>
T StoredValue<T>::Get() const {
    if constexpr (std::is_same_v<T, int>) {
        return engine::PlayerPrefs::GetInt(key_, default_);
    } else if constexpr (std::is_same_v<T, float>) {
        return engine::PlayerPrefs::GetFloat(key_, default_);
    } else {
        return engine::PlayerPrefs::GetString(key_, default_);
    }
}

template <class T>
void StoredValue<T>::Set(const T& value) const {
    if constexpr (std::is_same_v<T, int>) {
        engine::PlayerPrefs::SetInt(key_, value);
    } else if constexpr (std::is_same_v<T, float>) {
        engine::PlayerPrefs::SetFloat(key_, value);
    } else {
        engine::PlayerPrefs::SetString(key_, value);
    }
}

// The member templates are defined only here, so a further T needs its own instantiation as well
// as fitting branches above.
template class StoredValue<int>;
template class StoredValue<float>;
template class StoredValue<std::string>;

StoredBool::StoredBool(std::string_view key, bool defaultValue, BeforeSet beforeSet)
    : key_(key), default_(defaultValue), beforeSet_(beforeSet) {
    // Kept as the integers 1 and 0.
    engine::RegisterPrefsKey(key, engine::PrefType::Int);
}

bool StoredBool::Get() const {
    // The default goes through the same test as a stored number: true is passed as 1, and 1 == 1
    // reads true.
    return engine::PlayerPrefs::GetInt(key_, default_ ? 1 : 0) == 1;
}

void StoredBool::Set(bool value) const {
    // While the hook runs, Get still returns the previous value, so a hook has to work from its
    // argument.
    if (beforeSet_) beforeSet_(value);
    engine::PlayerPrefs::SetInt(key_, value ? 1 : 0);
}

}  // namespace game
