/*
 * Turns numbers and bools into text and back without consulting the locale; to_chars and
 * from_chars do the digit work for floating point. The shortest forms take digits and an exponent
 * from to_chars and pass them to LayOutGeneral, which picks plain or scientific layout. The fixed
 * and grouped forms get exact digits from FixedDigits, which rounds them as text. The parsers trim
 * first and then have to account for the whole remaining text, so a stray character gives nullopt
 * rather than a partial number. No mutable state is shared between calls.
 */
#include "engine/core/StringFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace engine {

namespace {

constexpr std::string_view kNaN = "NaN";
constexpr std::string_view kPositiveInfinity = "Infinity";
constexpr std::string_view kNegativeInfinity = "-Infinity";

// ---------------------------------------------------------------------------------------------
// Shortest round-trip formatting ("G" without precision).

// Lays out `digits` (significant digits, no leading or trailing zeros) times 10^exponent the way
// .NET's general format does. `precision` is 7 for float and 15 for double: values whose exponent
// reaches max(digit count, precision) switch to scientific notation, so 1e15 prints "1E+15" while
// 123456789012345 stays as it is.
std::string LayOutGeneral(bool negative, std::string_view digits, int exponent, int precision) {
    std::string out;
    if (negative) out += '-';
    int digitCount = static_cast<int>(digits.size());
    // `exponent` is the power of ten of the first digit, not of the last: digits "12" with
    // exponent 20 give "1.2E+20". The lower bound does not depend on `precision`; -4 is the
    // smallest exponent still written out plainly.
    if (exponent < -4 || exponent >= std::max(digitCount, precision)) {
        out += digits[0];
        if (digitCount > 1) {
            out += '.';
            out.append(digits.substr(1));
        }
        out += 'E';
        out += exponent < 0 ? '-' : '+';
        int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) out += '0';  // at least two exponent digits: "1E-05"
        out += std::to_string(magnitude);
    } else if (exponent >= 0) {
        // The decimal point belongs after exponent + 1 digits. Digits "15" with exponent 3 are two
        // short and are padded to "1500"; with exponent 0 they are split into "1.5".
        int integerDigits = exponent + 1;
        if (digitCount <= integerDigits) {
            out.append(digits);
            out.append(integerDigits - digitCount, '0');
        } else {
            out.append(digits.substr(0, integerDigits));
            out += '.';
            out.append(digits.substr(integerDigits));
        }
    } else {
        out += "0.";
        // Digits "25" with exponent -2 need 2 - 1 = 1 zero after the point, which gives "0.025".
        out.append(-exponent - 1, '0');
        out.append(digits);
    }
    return out;
}

// Has to_chars write scientific text, then takes it apart into bare digits and a numeric exponent
// for LayOutGeneral. NaN, infinity and zero leave early, so the code below sees finite nonzero
// values only.
template <typename T>
std::string FormatShortest(T value, int precision) {
    if (std::isnan(value)) return std::string(kNaN);
    if (std::isinf(value)) return std::string(value < 0 ? kNegativeInfinity : kPositiveInfinity);
    // Negative zero compares equal to 0 and is not < 0, so the sign has to come from the sign bit.
    bool negative = std::signbit(value);
    if (value == 0) return negative ? "-0" : "0";

    // to_chars without a precision gives the shortest round-trip digits: "d.ddde+XX".
    char buffer[64];
    // The value stays of type T here. Widening a float to double first would make to_chars print
    // the digits needed to identify the double, so 0.1f would no longer come out as "0.1".
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    std::string_view text(buffer, result.ptr - buffer);
    size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e))
        if (c != '.') digits += c;
    int exponent = 0;
    std::string_view exponentText = text.substr(e + 1);
    // from_chars accepts a leading '-' but not a leading '+', so the plus that to_chars writes has
    // to go.
    if (exponentText.front() == '+') exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    return LayOutGeneral(negative, digits, exponent, precision);
}

// ---------------------------------------------------------------------------------------------
// Fixed-point formatting ("F<d>", "N<d>").

// The integer and fraction digits of |value| with exactly `decimals` fraction digits, rounded on
// the exact binary value with midpoints away from zero.
void FixedDigits(double value, int decimals, std::string& integerPart, std::string& fractionPart) {
    // Prints the value with enough digits to be exact, cuts the text at `decimals` and, if needed,
    // adds one to the last kept digit by hand. `decimals` must not be negative, since it is used
    // as an index and a length below.
    double magnitude = std::fabs(value);
    // A double is m * 2^(e - 53) with an integer m, so 53 - e fraction digits show it exactly.
    int binaryExponent = 0;
    std::frexp(magnitude, &binaryExponent);
    // For 0.125 frexp gives 0.5 * 2^-2, so 55 decimals are printed, more than enough for the exact
    // value. Large values, whose binary exponent is 53 or more, are integers and need none.
    int exactDecimals = magnitude == 0.0 ? 0 : std::max(0, 53 - binaryExponent);
    int printed = std::max(decimals, exactDecimals);

    // The largest double has 309 integer digits, so 330 characters beyond the decimals leave room
    // for those and the point.
    std::string buffer(static_cast<size_t>(printed) + 330, '\0');
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                std::chars_format::fixed, printed);
    buffer.resize(result.ptr - buffer.data());
    size_t point = buffer.find('.');
    integerPart = buffer.substr(0, point);
    fractionPart = point == std::string::npos ? std::string() : buffer.substr(point + 1);

    if (static_cast<int>(fractionPart.size()) > decimals) {
        // The digits are exact, so "first dropped digit >= 5" is "at or above the midpoint".
        bool roundUp = fractionPart[decimals] >= '5';
        fractionPart.resize(decimals);
        if (roundUp) {
            // Integer and fraction digits are joined so that a carry can cross the point. 99.5
            // with 0 decimals keeps "99", both nines turn to '0', i ends at -1 and a '1' goes in
            // front: "100".
            std::string digits = integerPart + fractionPart;
            int i = static_cast<int>(digits.size()) - 1;
            while (i >= 0 && digits[i] == '9')
                digits[i--] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                digits.insert(digits.begin(), '1');
            }
            // Split from the right, because a carry may have made the integer part one digit
            // longer while the fraction keeps its length.
            integerPart = digits.substr(0, digits.size() - decimals);
            fractionPart = digits.substr(digits.size() - decimals);
        }
    }
}

std::string FormatFixedPoint(double value, int decimals, bool grouped) {
    if (std::isnan(value)) return std::string(kNaN);
    if (std::isinf(value)) return std::string(value < 0 ? kNegativeInfinity : kPositiveInfinity);
    // Has to come before FixedDigits, which relies on a count of at least 0.
    decimals = std::max(decimals, 0);
    std::string integerPart, fractionPart;
    FixedDigits(value, decimals, integerPart, fractionPart);

    std::string out;
    // The sign is taken from the value, not from the rounded digits, so -0.4 with 0 decimals
    // prints "-0".
    if (std::signbit(value)) out += '-';
    if (grouped) {
        size_t count = integerPart.size();
        for (size_t i = 0; i < count; ++i) {
            // A comma goes in wherever the number of digits still to come is a multiple of three:
            // "1234567" gets them before the 2 and the 5. Testing i > 0 keeps "123456" from
            // starting with one.
            if (i > 0 && (count - i) % 3 == 0) out += ',';
            out += integerPart[i];
        }
    } else {
        out += integerPart;
    }
    if (decimals > 0) {
        out += '.';
        out += fractionPart;
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Parsing.

bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Strips leading white space, then trailing NULs, then trailing white space: a number may be
// followed by white space and then NULs, in that order.
std::string_view TrimNumberText(std::string_view text) {
    // The order of the three loops matters: "12 \0" is reduced to "12", but "12\0 " keeps its NUL
    // and later fails to parse as a number.
    while (!text.empty() && IsWhite(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && text.back() == '\0')
        text.remove_suffix(1);
    while (!text.empty() && IsWhite(text.back()))
        text.remove_suffix(1);
    return text;
}

// Folds only the ASCII letters A to Z; other bytes have to match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Signed decimal integer within [-(maxPositive + 1), maxPositive].
std::optional<int64_t> ParseInteger(std::string_view text, uint64_t maxPositive) {
    text = TrimNumberText(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    // The negative side reaches one further than the positive one. The sum is unsigned, so even
    // the int64_t maximum plus 1 fits.
    uint64_t limit = negative ? maxPositive + 1 : maxPositive;
    uint64_t magnitude = 0;
    for (char c : text) {
        if (!IsDigit(c)) return std::nullopt;
        uint64_t digit = static_cast<uint64_t>(c - '0');
        // Tests before multiplying, so magnitude never passes the limit or wraps. With limit
        // 2147483647 and 214748364 read so far, a 7 is accepted since (limit - 7) / 10 =
        // 214748364, while an 8 gives 214748363 and is refused.
        if (magnitude > (limit - digit) / 10) return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    // 2^63 does not fit in int64_t, so the code negates magnitude - 1 and subtracts the last 1
    // afterwards, which reaches the minimum without overflow. Zero is handled apart because
    // magnitude - 1 would wrap.
    if (negative) return magnitude == 0 ? 0 : -static_cast<int64_t>(magnitude - 1) - 1;
    return static_cast<int64_t>(magnitude);
}

// The non-numeric texts a floating-point parse accepts.
template <typename T>
std::optional<T> ParseFloatSymbol(std::string_view text) {
    constexpr T inf = std::numeric_limits<T>::infinity();
    constexpr T nan = std::numeric_limits<T>::quiet_NaN();
    if (EqualsIgnoreCase(text, kPositiveInfinity)) return inf;
    if (EqualsIgnoreCase(text, kNegativeInfinity)) return -inf;
    if (EqualsIgnoreCase(text, kNaN)) return nan;
    // After a plus only the unsigned names are tried, so "+-Infinity" is refused.
    if (!text.empty() && text.front() == '+') {
        std::string_view rest = text.substr(1);
        if (EqualsIgnoreCase(rest, kPositiveInfinity)) return inf;
        if (EqualsIgnoreCase(rest, kNaN)) return nan;
    }
    if (!text.empty() && text.front() == '-' && EqualsIgnoreCase(text.substr(1), kNaN)) return nan;
    return std::nullopt;
}

// Scans the text itself to enforce the accepted grammar, then builds a plain normalized string for
// from_chars, which would accept neither a leading plus nor group commas.
template <typename T>
std::optional<T> ParseFloatingPoint(std::string_view raw) {
    std::string_view text = TrimNumberText(raw);
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::string integerDigits, fractionDigits;
    // Commas are dropped without checking group sizes: "1,2,3" reads as 123. A comma before the
    // first digit stops the scan, so ",1" fails.
    while (i < text.size() && (IsDigit(text[i]) || (text[i] == ',' && !integerDigits.empty()))) {
        if (text[i] != ',') integerDigits += text[i];
        ++i;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i]))
            fractionDigits += text[i++];
    }
    bool hasDigits = !integerDigits.empty() || !fractionDigits.empty();
    // Exponent, kept as text for from_chars and as a saturated number for the range check below.
    std::string exponentText;
    long long exponent = 0;
    if (hasDigits && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        bool exponentNegative = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponentNegative = text[j++] == '-';
        // `i` moves past the 'e' only when at least one exponent digit follows. For "1e+" it stays
        // on the 'e', and the check for leftover text rejects the input.
        if (j < text.size() && IsDigit(text[j])) {
            exponentText = exponentNegative ? "-" : "";
            while (j < text.size() && IsDigit(text[j])) {
                exponentText += text[j];
                // Capping at 1000000000 keeps an endless run of exponent digits from overflowing;
                // exponent * 10 + 9 still fits easily.
                exponent = std::min(exponent * 10 + (text[j] - '0'), 1000000000LL);
                ++j;
            }
            if (exponentNegative) exponent = -exponent;
            i = j;
        }
    }
    // Either no number was found or something follows it. The whole trimmed text, sign included,
    // gets one more chance as a symbol.
    if (!hasDigits || i != text.size()) return ParseFloatSymbol<T>(text);

    std::string normalized = negative ? "-" : "";
    // Both sides of the point are always filled in: ".5" becomes "0.5" and "5." becomes "5.0".
    normalized += integerDigits.empty() ? "0" : integerDigits;
    normalized += '.';
    normalized += fractionDigits.empty() ? "0" : fractionDigits;
    if (!exponentText.empty()) normalized += 'e' + exponentText;

    T value{};
    // Parses straight into T, so a float is rounded once from the decimal text and not a second
    // time by way of double.
    auto result = std::from_chars(normalized.data(), normalized.data() + normalized.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Out of range is either too small (it rounds to zero, which is the answer) or too large
        // (a failure). The first significant digit's power of ten tells which.
        std::string allDigits = integerDigits + fractionDigits;
        size_t first = allDigits.find_first_not_of('0');
        if (first == std::string::npos) return negative ? -T(0) : T(0);
        // For "0.001" the digits are "0001" and the first nonzero one is at index 3, so its power
        // is 1 - 1 - 3 = -3. Adding the written exponent gives the size of the value: "1e39" as
        // float yields 39, a failure, and "1e-50" yields -50, a zero.
        long long leadingPower =
            static_cast<long long>(integerDigits.size()) - 1 - static_cast<long long>(first);
        if (leadingPower + exponent < 0) return negative ? -T(0) : T(0);
        return std::nullopt;
    }
    if (result.ec != std::errc()) return std::nullopt;
    return value;
}

}  // namespace

std::string FormatFloat(float value) {
    return FormatShortest(value, 7);
}

std::string FormatDouble(double value) {
    return FormatShortest(value, 15);
}

std::string FormatFixed(double value, int decimals) {
    return FormatFixedPoint(value, decimals, false);
}

std::string FormatNumberGrouped(double value, int decimals) {
    return FormatFixedPoint(value, decimals, true);
}

std::string FormatInt(int64_t value) {
    return std::to_string(value);
}

std::string FormatBool(bool value) {
    return value ? "True" : "False";
}

std::optional<int> TryParseInt(std::string_view text) {
    auto value = ParseInteger(text, static_cast<uint64_t>(std::numeric_limits<int>::max()));
    if (!value) return std::nullopt;
    // The cast loses nothing, since ParseInteger has already kept the value within the range of
    // int.
    return static_cast<int>(*value);
}

std::optional<int64_t> TryParseInt64(std::string_view text) {
    return ParseInteger(text, static_cast<uint64_t>(std::numeric_limits<int64_t>::max()));
}

std::optional<float> TryParseFloat(std::string_view text) {
    return ParseFloatingPoint<float>(text);
}

std::optional<double> TryParseDouble(std::string_view text) {
    return ParseFloatingPoint<double>(text);
}

std::optional<bool> TryParseBool(std::string_view text) {
    // Unlike TrimNumberText, this strips white space and NULs in any mixture, and at both ends.
    while (!text.empty() && (IsWhite(text.front()) || text.front() == '\0'))
        text.remove_prefix(1);
    while (!text.empty() && (IsWhite(text.back()) || text.back() == '\0'))
        text.remove_suffix(1);
    if (EqualsIgnoreCase(text, "true")) return true;
    if (EqualsIgnoreCase(text, "false")) return false;
    return std::nullopt;
}

}  // namespace engine
