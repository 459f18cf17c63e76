#pragma once
// Number and bool texts exactly as the original C# code produced and accepted them with the
// invariant culture (modern .NET, Core 3.0 and later). These texts end up in logs and analytics
// parameters, which are compared character for character, so every rule below is deliberate.
//
// Formatting
//  - FormatFloat / FormatDouble: `float.ToString()` / `double.ToString()`. The shortest digits that
//    read back as the same value: 1 -> "1", 0.1f -> "0.1", 1.5 -> "1.5", 1/3f -> "0.33333334".
//    With the value written d.ddd x 10^e, scientific notation is used when e <= -5 or when
//    e >= max(number of digits, 7 for float / 15 for double): 1e-5f -> "1E-05", 0.0001f ->
//    "0.0001", 1e7f -> "1E+07", 1234567f -> "1234567", 12345678f -> "12345678", 1e15 -> "1E+15".
//    The exponent has a sign and at least two digits. Negative zero prints "-0". NaN -> "NaN",
//    infinities -> "Infinity" and "-Infinity" (the invariant culture's symbols; see below).
//  - FormatFixed(v, d): "F<d>", FormatNumberGrouped(v, d): "N<d>" ("{0:n0}"): exactly d decimals,
//    "," between groups of three integer digits for N, "." as decimal point. Rounding uses the
//    exact binary value and sends exact midpoints away from zero: 99.5 -> "100", 0.125 (n2) ->
//    "0.13", but 2.675 (n2) -> "2.67" because the double 2.675 lies just below the midpoint.
//    A negative value that rounds to zero keeps its sign ("-0"), as .NET Core 3.0+ does.
//    A negative `decimals` counts as 0.
//  - FormatInt: plain decimal, "-" for negatives. FormatBool: "True" / "False".
//
// Parsing (`int.TryParse`, `long.TryParse`, `float.TryParse`, `double.TryParse`, `bool.TryParse`)
//  - White space (space, tab, CR, LF, VT, FF) is allowed before and after; trailing NUL
//    characters are ignored. An optional leading "+" or "-", directly before the digits.
//  - Integers: ASCII digits only; a value outside the type's range is a failure.
//  - Floating point: digits with an optional "." and fraction, an optional exponent "e"/"E" with
//    optional sign; "," group separators are accepted in the integer part after the first digit
//    ("1,000.5" -> 1000.5), as the invariant culture does. "Infinity", "-Infinity", "+Infinity",
//    "NaN", "+NaN", "-NaN" in any case. The result is the correctly rounded nearest value; a tiny
//    value becomes (signed) zero.
//  - Bool: "true" / "false" in any letter case.
//
// Where we differ from .NET on purpose or could not match it
//  - A finite text too large for the type ("1e39" as float) is a parse failure here; .NET Core
//    3.0+ returns infinity. A config value that large is a mistake worth reporting, not a number.
//  - White space is ASCII only: .NET's bool parsing also trims Unicode spaces (U+00A0 and
//    others), which we reject.
//  - Infinity prints "Infinity" (NumberFormatInfo.InvariantInfo). On .NET 5+ a culture-specific
//    ToString() using ICU data prints "∞" instead; the invariant culture does not.
//  - When two different shortest digit strings are equally close to a value, the choice may differ
//    from .NET's in the last digit; this needs a value that sits exactly between them and has not
//    been seen in practice.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::string FormatFloat(float value);
std::string FormatDouble(double value);
std::string FormatFixed(double value, int decimals);
std::string FormatNumberGrouped(double value, int decimals);
std::string FormatInt(int64_t value);
std::string FormatBool(bool value);

std::optional<int> TryParseInt(std::string_view text);
std::optional<int64_t> TryParseInt64(std::string_view text);
std::optional<float> TryParseFloat(std::string_view text);
std::optional<double> TryParseDouble(std::string_view text);
std::optional<bool> TryParseBool(std::string_view text);

}  // namespace engine
