#pragma once
// A local date and time with its UTC offset, to the millisecond: the value the game and the toolkit
// use for calendar days (user activity) and for the ISO 8601 text they persist. A plain value; it
// never reads a clock (WallClock does).

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct DateTime {
    int year = 1;  // 1..9999
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int utcOffsetMinutes = 0;  // minutes east of UTC (+07:00 is 420)

    // 0001-01-01T00:00:00+00:00, the value that means "never".
    static DateTime MinValue();
    // 9999-12-31T23:59:59.999+00:00.
    static DateTime MaxValue();
    // The instant `unixMilliseconds` after 1970-01-01T00:00:00Z, written in the zone `utcOffsetMinutes`
    // east of UTC. Clamped to the MinValue..MaxValue range of local times.
    static DateTime FromUnixMilliseconds(int64_t unixMilliseconds, int utcOffsetMinutes);
    int64_t ToUnixMilliseconds() const;

    // Midnight at the start of the same local day, same offset.
    DateTime Date() const;
    // Local time moved by an amount, same offset (like adding to a local time: no zone rules),
    // clamped to the MinValue..MaxValue range of local times. Fractions below a millisecond are
    // rounded.
    DateTime AddSeconds(double seconds) const;
    DateTime AddDays(double days) const;
    // The same instant written in another zone.
    DateTime ToOffset(int utcOffsetMinutes) const;

    // Elapsed time from `earlier` to this instant (negative when `earlier` is later).
    double SecondsSince(const DateTime& earlier) const;
    double DaysSince(const DateTime& earlier) const;

    // Every field in range and the day exists in its month.
    bool isValid() const;

    // "2024-05-02T00:00:00+07:00": fractional seconds only when non-zero, with trailing zeros
    // dropped ("…:05.25+00:00"), the offset always written ("+00:00" for UTC). This is the form the
    // saved user-activity record uses.
    std::string ToIso8601() const;
    // Accepts "YYYY-MM-DDTHH:MM:SS", optional fractional seconds (any number of digits; kept to the
    // millisecond, the rest truncated) and an offset "Z" or "±HH:MM". Anything else, including a day
    // that does not exist, gives nullopt.
    static std::optional<DateTime> ParseIso8601(std::string_view text);

    // Comparisons are between instants: 09:00+02:00 equals 07:00+00:00.
    friend bool operator==(const DateTime& a, const DateTime& b) {
        return a.ToUnixMilliseconds() == b.ToUnixMilliseconds();
    }
    friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) {
        return a.ToUnixMilliseconds() <=> b.ToUnixMilliseconds();
    }
};

}  // namespace engine
