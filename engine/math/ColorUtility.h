#pragma once
// Colour texts as written in assets, settings and rich-text tags: "#RRGGBB" and "#RRGGBBAA"
// (and the short forms "#RGB" and "#RGBA"), hexadecimal digits in either case, and the rich-text
// colour names (red, cyan, blue, darkblue, lightblue, purple, yellow, lime, fuchsia, white,
// silver, grey, black, orange, brown, maroon, green, olive, navy, teal, aqua, magenta) in any case.

#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Color.h"

namespace engine {

class ColorUtility {
public:
    // The colour a text names, or nullopt when it is not one of the forms above. Alpha is 1 when
    // the text has none. Surrounding white space is not accepted.
    static std::optional<Color> TryParseHtmlString(std::string_view text);
    // "RRGGBB" and "RRGGBBAA", upper case, without the '#'; channels rounded as by Color32.
    static std::string ToHtmlStringRGB(const Color& color);
    static std::string ToHtmlStringRGBA(const Color& color);
};

}  // namespace engine
