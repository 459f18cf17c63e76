#pragma once
// One value of the player's save data, read and written under its key on every access: there is
// no cache, no load step and no save step (the preference store writes each set through at once).
// The objects themselves hold only the key and the default, so they are constants; making one
// registers its key and type with engine/platform/PrefsKeyCatalog.h (for the prefs command):
//     static inline const StoredInt level{"keyLevel", 1};
//     int l = UserData::level;   UserData::level = l + 1;
//
// Booleans are kept as integers: a set writes 1 or 0, and only a stored 1 reads as true (0, 2 or
// -1 read false). A key never written reads as the default.

#include <string>
#include <string_view>
#include <type_traits>

namespace game {

template <class T>
class StoredValue {
public:
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, std::string>);
    // Defaults of text values are views of string literals, so that the objects are constants.
    using Default = std::conditional_t<std::is_same_v<T, std::string>, std::string_view, T>;

    StoredValue(std::string_view key, Default defaultValue);

    T Get() const;
    void Set(const T& value) const;
    operator T() const { return Get(); }
    const StoredValue& operator=(const T& value) const {
        Set(value);
        return *this;
    }

    constexpr std::string_view key() const { return key_; }
    constexpr Default defaultValue() const { return default_; }

private:
    std::string_view key_;
    Default default_;
};

// Defined for these three types only (StoredValue.cpp).
extern template class StoredValue<int>;
extern template class StoredValue<float>;
extern template class StoredValue<std::string>;

using StoredInt = StoredValue<int>;
using StoredFloat = StoredValue<float>;
using StoredString = StoredValue<std::string>;

class StoredBool {
public:
    // Runs before the value is written (the switches that take effect at once).
    using BeforeSet = void (*)(bool value);

    StoredBool(std::string_view key, bool defaultValue, BeforeSet beforeSet = nullptr);

    bool Get() const;
    void Set(bool value) const;
    operator bool() const { return Get(); }
    const StoredBool& operator=(bool value) const {
        Set(value);
        return *this;
    }

    constexpr std::string_view key() const { return key_; }
    constexpr bool defaultValue() const { return default_; }

private:
    std::string_view key_;
    bool default_;
    BeforeSet beforeSet_;
};

}  // namespace game
