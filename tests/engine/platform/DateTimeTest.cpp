/*
 * Pins down the ISO 8601 text, calendar arithmetic and comparisons of DateTime, a date and time
 * that carries its own offset from UTC. Values are built from fields by At, changed by the Add
 * methods and mostly checked through ToIso8601, because equality looks at the instant alone and
 * would not notice a wrong zone.
 */
#include "engine/platform/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::DateTime;

// The fields are local time and offset is in minutes east of UTC: 7 * 60 is written +07:00, and
// -(5 * 60 + 30) is written -05:30.
DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0,
            int offset = 0) {
    return DateTime{year, month, day, hour, minute, second, ms, offset};
}

TEST(DateTimeTest, Iso8601TextMatchesTheSavedRecordFormAndReadsBack) {
    struct Case {
        DateTime value;
        const char* text;
    };
    const Case cases[] = {
        // Local midnight of 2 May 2024 seven hours east of UTC, as the user-activity record stores it.
        {At(2024, 5, 2, 0, 0, 0, 0, 7 * 60), "2024-05-02T00:00:00+07:00"},
        {At(2024, 5, 2, 13, 4, 5, 0, 0), "2024-05-02T13:04:05+00:00"},
        {At(1999, 12, 31, 23, 59, 59, 0, -(5 * 60 + 30)), "1999-12-31T23:59:59-05:30"},
        // Fractions only when present, seven digits with the trailing zeros dropped.
        {At(2024, 5, 2, 0, 0, 1, 5, 0), "2024-05-02T00:00:01.005+00:00"},
        {At(2024, 5, 2, 0, 0, 1, 250, 60), "2024-05-02T00:00:01.25+01:00"},
        {At(2024, 5, 2, 0, 0, 1, 123, 0), "2024-05-02T00:00:01.123+00:00"},
        {DateTime::MinValue(), "0001-01-01T00:00:00+00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.value.ToIso8601(), c.text);
        const auto parsed = DateTime::ParseIso8601(c.text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->ToIso8601(), c.text);  // same fields and zone, not only the same instant
    }
}

TEST(DateTimeTest, ParsingAcceptsUtcAndLongFractionsAndRejectsAnythingElse) {
    const auto utc = DateTime::ParseIso8601("2024-05-02T10:20:30Z");
    ASSERT_TRUE(utc.has_value());
    EXPECT_EQ(utc->utcOffsetMinutes, 0);
    EXPECT_EQ(utc->hour, 10);
    const auto ticks = DateTime::ParseIso8601("2024-05-02T10:20:30.1239999+02:00");
    ASSERT_TRUE(ticks.has_value());
    // Digits after the third are cut off, not rounded: .1239999 gives 123, where rounding would
    // give 124.
    EXPECT_EQ(ticks->millisecond, 123);
    EXPECT_EQ(ticks->utcOffsetMinutes, 120);

    // Refused are a missing time or zone, days the calendar lacks, hour 24 and second 60, offsets
    // such as +7:00, +07:60 and +15:00, an empty fraction, trailing text, year 0, a leading sign
    // and fields without their padding zeros.
    for (const char* bad :
         {"", "garbage", "2024-05-02", "2024-05-02T00:00:00", "2024-05-02 00:00:00Z", "2024-02-30T00:00:00Z",
          "2023-02-29T00:00:00Z", "2024-13-01T00:00:00Z", "2024-05-02T24:00:00Z", "2024-05-02T00:60:00Z",
          "2024-05-02T00:00:60Z", "2024-05-02T00:00:00+7:00", "2024-05-02T00:00:00+07:60",
          "2024-05-02T00:00:00+15:00", "2024-05-02T00:00:00.Z", "2024-05-02T00:00:00Zjunk",
          "0000-01-01T00:00:00Z", "+2024-05-02T00:00:00Z", "2024-5-2T00:00:00Z"}) {
        EXPECT_FALSE(DateTime::ParseIso8601(bad).has_value()) << bad;
    }
    EXPECT_TRUE(DateTime::ParseIso8601("2024-02-29T00:00:00Z").has_value());
}

TEST(DateTimeTest, CalendarArithmeticKeepsTheZone) {
    EXPECT_EQ(At(2024, 2, 28, 12, 0, 0, 0, 420).AddDays(1).ToIso8601(), "2024-02-29T12:00:00+07:00");
    EXPECT_EQ(At(2023, 2, 28, 12).AddDays(1).ToIso8601(), "2023-03-01T12:00:00+00:00");
    EXPECT_EQ(At(2024, 1, 1).AddSeconds(-1).ToIso8601(), "2023-12-31T23:59:59+00:00");
    EXPECT_EQ(At(2024, 1, 1).AddSeconds(0.0015).millisecond, 2);  // rounded to the millisecond
    EXPECT_EQ(At(2024, 5, 2, 23, 59, 59, 999, 420).Date().ToIso8601(), "2024-05-02T00:00:00+07:00");
    // Midnight at +07:00 is 17:00 of the day before in UTC. ToOffset rewrites the fields and keeps
    // the instant.
    EXPECT_EQ(At(2024, 5, 2, 0, 0, 0, 0, 420).ToOffset(0).ToIso8601(), "2024-05-01T17:00:00+00:00");
    // Out of range clamps to the ends instead of wrapping.
    EXPECT_EQ(DateTime::MinValue().AddSeconds(-1), DateTime::MinValue());
    EXPECT_EQ(DateTime::MaxValue().AddDays(1e9).ToIso8601(), "9999-12-31T23:59:59.999+00:00");
    EXPECT_EQ(At(2024, 1, 1).AddSeconds(INFINITY), DateTime::MaxValue());
    EXPECT_EQ(At(2024, 1, 1).AddSeconds(-INFINITY), DateTime::MinValue());
    // NaN has no direction to clamp towards, so the value stays as it was.
    EXPECT_EQ(At(2024, 1, 1).AddSeconds(NAN), At(2024, 1, 1));
}

TEST(DateTimeTest, ComparisonAndDifferenceAreBetweenInstants) {
    // 09:00 at +02:00 and 07:00 UTC are the same instant, hence equal. At +03:00 the same clock
    // time is 06:00 UTC and therefore earlier.
    EXPECT_EQ(At(2024, 5, 2, 9, 0, 0, 0, 120), At(2024, 5, 2, 7));
    EXPECT_LT(At(2024, 5, 2, 9, 0, 0, 0, 180), At(2024, 5, 2, 7));
    EXPECT_GT(At(2024, 5, 2), DateTime::MinValue());
    const DateTime lastActive = At(2024, 5, 2, 0, 0, 0, 0, 420);
    const DateTime weekLater = lastActive.AddDays(7);
    EXPECT_DOUBLE_EQ(weekLater.SecondsSince(lastActive), 7 * 86400.0);
    EXPECT_DOUBLE_EQ(weekLater.DaysSince(lastActive), 7.0);
    EXPECT_DOUBLE_EQ(lastActive.DaysSince(weekLater), -7.0);
    // The user-activity rule: a later calendar day starts when today's midnight passes the last one.
    EXPECT_FALSE(lastActive.AddSeconds(86399).Date() > lastActive);
    // 86400 s is a whole day, so Date() gives the next midnight. One second less is still 23:59:59
    // of the same day, whose Date() equals lastActive and is not later.
    EXPECT_TRUE(lastActive.AddSeconds(86400).Date() > lastActive);
}

TEST(DateTimeTest, UnixMillisecondsRoundTripInAnyZone) {
    const int64_t instant = 1714582800123;  // 2024-05-01T17:00:00.123Z
    const DateTime east = DateTime::FromUnixMilliseconds(instant, 420);
    EXPECT_EQ(east.ToIso8601(), "2024-05-02T00:00:00.123+07:00");
    // The offset shapes only the fields; converting back has to take the 420 minutes out again to
    // arrive at the same count.
    EXPECT_EQ(east.ToUnixMilliseconds(), instant);
    // A negative count must be split towards the past: -1 ms is the last millisecond of 1969,
    // whereas division that truncates towards zero would land in 1970.
    EXPECT_EQ(DateTime::FromUnixMilliseconds(-1, 0).ToIso8601(), "1969-12-31T23:59:59.999+00:00");
}

}  // namespace
