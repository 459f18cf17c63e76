#pragma once
// A switch that forces a value locally: Handle(value) gives newValue while enabled, else value.

#include <cstdint>
#include <string>

namespace OrbToolKit {

template <class T>
struct ToggleType {
    bool enabled = false;
    T newValue{};

    T Handle(T value) const { return enabled ? newValue : value; }
};

struct BoolToggle : ToggleType<bool> {};
struct FloatToggle : ToggleType<float> {};
struct IntToggle : ToggleType<int32_t> {};
struct LongToggle : ToggleType<int64_t> {};
struct StringToggle : ToggleType<std::string> {};
struct DoubleToggle : ToggleType<double> {};

}  // namespace OrbToolKit
