// Remote configuration values: the texts the typed getters parse (ints, longs, floats, doubles,
// bools), and a number that prints and parses back to itself.
#include <cmath>
#include <cstdlib>

#include "FuzzSupport.h"
#include "engine/core/StringFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    engine::TryParseInt(text);
    engine::TryParseInt64(text);
    engine::TryParseBool(text);
    if (const auto value = engine::TryParseFloat(text); value && std::isfinite(*value)) {
        const auto back = engine::TryParseFloat(engine::FormatFloat(*value));
        if (!back || *back != *value) std::abort();
    }
    if (const auto value = engine::TryParseDouble(text); value && std::isfinite(*value)) {
        const auto back = engine::TryParseDouble(engine::FormatDouble(*value));
        if (!back || *back != *value) std::abort();
        engine::FormatNumberGrouped(*value, 2);
        engine::FormatFixed(*value, 3);
    }
    return 0;
}
