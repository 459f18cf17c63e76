#include "game/startup/StoredValue.h"

#include "engine/platform/PlayerPrefs.h"

namespace game {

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

template class StoredValue<int>;
template class StoredValue<float>;
template class StoredValue<std::string>;

bool StoredBool::Get() const {
    return engine::PlayerPrefs::GetInt(key_, default_ ? 1 : 0) == 1;
}

void StoredBool::Set(bool value) const {
    if (beforeSet_) beforeSet_(value);
    engine::PlayerPrefs::SetInt(key_, value ? 1 : 0);
}

}  // namespace game
