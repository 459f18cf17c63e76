/*
 * Converts between calendar fields with a UTC offset, Unix milliseconds and ISO 8601 text.
 * Arithmetic goes through one count, the local milliseconds since 1970: fields are flattened to
 * it, shifted, then split again by FromLocalMilliseconds, which also holds results within years 1
 * to 9999. Comparisons remove the offset first, so they work on instants. The parser fills the
 * fields directly and relies on isValid to reject impossible ones.
 */
#include "engine/platform/DateTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {

constexpr int64_t kMsPerMinute = 60'000;
constexpr int64_t kMsPerDay = 86'400'000;
constexpr int kMaxOffsetMinutes = 14 * 60;  // the widest offset any zone uses

// Days from 1970-01-01 to the given civil date (negative before it).
int64_t DaysFromCivil(int year, int month, int day) {
    using namespace std::chrono;
    const sys_days days{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                        std::chrono::day{static_cast<unsigned>(day)}};
    return days.time_since_epoch().count();
}

// The local time as milliseconds since 1970-01-01T00:00:00 of the same zone (the offset ignored).
int64_t LocalMilliseconds(const DateTime& t) {
    // 01:02:03.004 adds ((1 * 60 + 2) * 60 + 3) * 1000 + 4 = 3,723,004 to the milliseconds of its
    // day.
    return DaysFromCivil(t.year, t.month, t.day) * kMsPerDay +
           ((t.hour * 60 + t.minute) * 60 + t.second) * int64_t{1000} + t.millisecond;
}

const int64_t kMinLocalMs = DaysFromCivil(1, 1, 1) * kMsPerDay;
const int64_t kMaxLocalMs = DaysFromCivil(9999, 12, 31) * kMsPerDay + kMsPerDay - 1;

DateTime FromLocalMilliseconds(int64_t localMs, int utcOffsetMinutes) {
    using namespace std::chrono;
    // The clamp applies to the local time and leaves the offset alone, so a value outside the
    // range comes back as a different instant, not as an error.
    localMs = std::clamp(localMs, kMinLocalMs, kMaxLocalMs);
    int64_t days = localMs / kMsPerDay;
    int64_t rest = localMs % kMsPerDay;
    // Division truncates toward zero, so times before 1970 need a borrow. For -1 ms, days is 0 and
    // rest is -1; this makes them -1 and 86,399,999, which is 1969-12-31 23:59:59.999.
    if (rest < 0) {
        rest += kMsPerDay;
        days -= 1;
    }
    const year_month_day date{sys_days{std::chrono::days{days}}};
    DateTime t;
    t.year = static_cast<int>(date.year());
    t.month = static_cast<int>(static_cast<unsigned>(date.month()));
    t.day = static_cast<int>(static_cast<unsigned>(date.day()));
    t.hour = static_cast<int>(rest / 3'600'000);
    t.minute = static_cast<int>(rest / kMsPerMinute % 60);
    t.second = static_cast<int>(rest / 1000 % 60);
    t.millisecond = static_cast<int>(rest % 1000);
    t.utcOffsetMinutes = utcOffsetMinutes;
    return t;
}

// Reads exactly `count` decimal digits at `pos`.
bool ReadDigits(std::string_view text, size_t& pos, size_t count, int& value) {
    // On failure pos stays where it was, but value may already hold some of the digits, so callers
    // must not use it then.
    if (pos + count > text.size()) return false;
    value = 0;
    for (size_t i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    pos += count;
    return true;
}

bool Expect(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

DateTime DateTime::MinValue() {
    return DateTime{};
}

DateTime DateTime::MaxValue() {
    return FromLocalMilliseconds(kMaxLocalMs, 0);
}

DateTime DateTime::FromUnixMilliseconds(int64_t unixMilliseconds, int utcOffsetMinutes) {
    // The offset is added to reach local time: instant 0 with an offset of 120 becomes 7,200,000,
    // shown as 02:00 at +02:00. ToUnixMilliseconds subtracts it again.
    return FromLocalMilliseconds(unixMilliseconds + utcOffsetMinutes * kMsPerMinute, utcOffsetMinutes);
}

int64_t DateTime::ToUnixMilliseconds() const {
    return LocalMilliseconds(*this) - utcOffsetMinutes * kMsPerMinute;
}

// Midnight of the local day, with the offset kept, so it is generally not midnight UTC.
DateTime DateTime::Date() const {
    DateTime t = *this;
    t.hour = t.minute = t.second = t.millisecond = 0;
    return t;
}

DateTime DateTime::AddSeconds(double seconds) const {
    // Not a number of seconds: no move at all (clamping a NaN would still give a NaN to convert).
    if (std::isnan(seconds)) return *this;
    // Rounds to the nearest millisecond: 1.2346 seconds moves the time by 1235 ms.
    const double deltaMs = std::round(seconds * 1000.0);
    // Anything beyond the representable span lands on the clamp anyway; keep the cast defined.
    const double span = static_cast<double>(kMaxLocalMs - kMinLocalMs);
    // Infinities pass through here too and end at the first or last representable local time.
    const int64_t delta = static_cast<int64_t>(std::clamp(deltaMs, -span, span));
    return FromLocalMilliseconds(LocalMilliseconds(*this) + delta, utcOffsetMinutes);
}

DateTime DateTime::AddDays(double days) const {
    // A day is always 86,400 seconds. The offset is fixed, so whole days keep the clock time, with
    // no daylight saving shift.
    return AddSeconds(days * 86'400.0);
}

DateTime DateTime::ToOffset(int offsetMinutes) const {
    return FromUnixMilliseconds(ToUnixMilliseconds(), offsetMinutes);
}

double DateTime::SecondsSince(const DateTime& earlier) const {
    // Both sides are reduced to instants, so 12:00 at +02:00 and 10:00 at +00:00 on the same date
    // are 0 apart. The result is negative when the argument is the later one.
    return static_cast<double>(ToUnixMilliseconds() - earlier.ToUnixMilliseconds()) / 1000.0;
}

double DateTime::DaysSince(const DateTime& earlier) const {
    return SecondsSince(earlier) / 86'400.0;
}

bool DateTime::isValid() const {
    using namespace std::chrono;
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return false;
    if (millisecond < 0 || millisecond > 999) return false;
    if (utcOffsetMinutes < -kMaxOffsetMinutes || utcOffsetMinutes > kMaxOffsetMinutes) return false;
    // The checks above allow day 31 in every month; ok() knows month lengths and leap years, so 29
    // February passes in 2024 but not in 2023.
    const year_month_day date = std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                                std::chrono::day{static_cast<unsigned>(day)};
    return date.ok();
}

std::string DateTime::ToIso8601() const {
    char buffer[48];
    int length = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour,
                               minute, second);
    if (millisecond != 0) {
        // Seven fraction digits (100 ns units) with the trailing zeros dropped, as .NET writers do.
        int fraction = millisecond * 10'000;
        int digits = 7;
        // Ends only because the fraction is not zero. For 120 ms, 1,200,000 loses five zeros and
        // prints as .12; for 5 ms, 50,000 becomes 5 with three digits left, and the padding gives
        // .005.
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        length += std::snprintf(buffer + length, sizeof buffer - length, ".%0*d", digits, fraction);
    }
    // The sign is printed separately because dividing a negative offset would lose it below one
    // hour: -30 must give -00:30.
    const int offset = utcOffsetMinutes < 0 ? -utcOffsetMinutes : utcOffsetMinutes;
    std::snprintf(buffer + length, sizeof buffer - length, "%c%02d:%02d", utcOffsetMinutes < 0 ? '-' : '+',
                  offset / 60, offset % 60);
    return buffer;
}

std::optional<DateTime> DateTime::ParseIso8601(std::string_view text) {
    DateTime t;
    size_t pos = 0;
    if (!ReadDigits(text, pos, 4, t.year) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, t.month) ||
        !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, t.day) || !Expect(text, pos, 'T') ||
        !ReadDigits(text, pos, 2, t.hour) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, t.minute) ||
        !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, t.second)) {
        return std::nullopt;
    }
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        const size_t first = pos;
        // The scale runs 100, 10, 1, then 0, so digits past the third are consumed but add
        // nothing: .1239 gives 123 ms, cut and not rounded.
        int scale = 100;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            t.millisecond += (text[pos] - '0') * scale;
            scale /= 10;
            ++pos;
        }
        // A dot must be followed by at least one digit.
        if (pos == first) return std::nullopt;
    }
    if (pos >= text.size()) return std::nullopt;  // the offset is required
    if (text[pos] == 'Z') {
        ++pos;
        t.utcOffsetMinutes = 0;
    } else if (text[pos] == '+' || text[pos] == '-') {
        const int sign = text[pos] == '-' ? -1 : 1;
        ++pos;
        int hours = 0;
        int minutes = 0;
        if (!ReadDigits(text, pos, 2, hours) || !Expect(text, pos, ':') ||
            !ReadDigits(text, pos, 2, minutes) || minutes > 59) {
            return std::nullopt;
        }
        // The sign covers hours and minutes together: -01:30 gives -90.
        t.utcOffsetMinutes = sign * (hours * 60 + minutes);
    } else {
        return std::nullopt;
    }
    // Trailing text is refused, and isValid catches what the digit reading lets through, such as
    // hour 24, second 60 or an offset beyond 14 hours.
    if (pos != text.size() || !t.isValid()) return std::nullopt;
    return t;
}

}  // namespace engine
