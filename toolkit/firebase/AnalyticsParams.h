#pragma once
// The payload of one analytics event: parameter names with typed values, kept in the order they
// were added (the order a backend receives them and the debug line shows them).

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace OrbToolKit {

// A parameter value: a 32-bit integer, a 64-bit integer, a double or a text.
using ParamValue = std::variant<int32_t, int64_t, double, std::string>;

// The value's default text: decimal for integers, the shortest round-trip text for a double
// ("42.5", "1E+20"), the text itself.
std::string ParamValueText(const ParamValue& value);

// The parameters the game's own callers pass: names with text values, in order.
using TextParams = std::vector<std::pair<std::string, std::string>>;

// Parameter name to value, in insertion order. Setting a name that is already present replaces
// its value and keeps its place, so a name appears at most once.
class ParamMap {
public:
    using Entry = std::pair<std::string, ParamValue>;

    ParamMap() = default;
    ParamMap(std::initializer_list<Entry> entries);

    void Set(std::string name, ParamValue value);
    // The value under `name`, or null. The pointer lives until the map is next changed.
    const ParamValue* Find(std::string_view name) const;

    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }
    const std::vector<Entry>& entries() const { return entries_; }

    friend bool operator==(const ParamMap&, const ParamMap&) = default;

private:
    std::vector<Entry> entries_;
};

}  // namespace OrbToolKit
