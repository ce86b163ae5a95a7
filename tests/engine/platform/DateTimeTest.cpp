/*
 * Pins down DateTime as a count of 100-nanosecond ticks from 0001-01-01, with a kind and, for
 * local times, an offset in minutes. FromParts builds the values, the Add methods move them, and
 * ToIso8601 and ParseIso8601 carry them to text and back. Ticks hold the wall-clock time as
 * written, while comparisons and differences between local and UTC values work on the instant.
 * Round-trip tests therefore compare ticks, kind and offset one by one, since equality alone would
 * accept a different offset.
 */
#include "engine/platform/DateTime.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <random>
#include <sstream>

using engine::DateTime;
using engine::DateTimeKind;

TEST(DateTime, PartsRoundTripThroughTicks) {
    // dow counts from Sunday as 0 to Saturday as 6; doy starts at 1, so 29 February is 31 + 29 =
    // 60.
    struct Case { int y, mo, d, h, mi, s, ms, dow, doy; };
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0, 1, 1},             // Monday
        {1970, 1, 1, 0, 0, 0, 0, 4, 1},          // Thursday
        {2000, 2, 29, 12, 30, 45, 123, 2, 60},   // leap day, Tuesday
        {2026, 12, 26, 6, 24, 19, 0, 6, 360},    // Saturday
        {2024, 12, 31, 23, 59, 59, 999, 2, 366},
        {9999, 12, 31, 23, 59, 59, 999, 5, 365},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        const DateTime t = DateTime::FromParts(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms);
        EXPECT_EQ(t.Year(), c.y);
        EXPECT_EQ(t.Month(), c.mo);
        EXPECT_EQ(t.Day(), c.d);
        EXPECT_EQ(t.Hour(), c.h);
        EXPECT_EQ(t.Minute(), c.mi);
        EXPECT_EQ(t.Second(), c.s);
        EXPECT_EQ(t.Millisecond(), c.ms);
        EXPECT_EQ(t.DayOfWeek(), c.dow);
        EXPECT_EQ(t.DayOfYear(), c.doy);
    }
    // Known .NET tick values.
    EXPECT_EQ(DateTime::FromParts(1970, 1, 1).ticks, 621355968000000000LL);
    // Lies 10,957 days after the 1970 value, at 864,000,000,000 ticks a day.
    EXPECT_EQ(DateTime::FromParts(2000, 1, 1).ticks, 630822816000000000LL);
}

TEST(DateTime, ArithmeticRollsOverCalendar) {
    // 2024 is a leap year: two hours on is 01:00 on 29 February, and two days on is 1 March.
    const DateTime t = DateTime::FromParts(2024, 2, 28, 23, 0, 0);
    const DateTime next = t.AddHours(2);
    EXPECT_EQ(next.Month(), 2);
    EXPECT_EQ(next.Day(), 29);
    EXPECT_EQ(next.Hour(), 1);
    EXPECT_EQ(t.AddDays(2).Month(), 3);
    EXPECT_EQ(t.AddDays(2).Day(), 1);
    // 525,600 minutes are 365 days, which leads back to 28 February 2023.
    EXPECT_EQ(t.AddMinutes(-60 * 24 * 365).Year(), 2023);
    EXPECT_DOUBLE_EQ(t.AddSeconds(1.5).TotalSecondsSince(t), 1.5);
    // Five hours on is 04:00 on the 29th; Date drops the time of day.
    EXPECT_EQ(t.AddHours(5).Date(), DateTime::FromParts(2024, 2, 29));
    // Parts out of range roll into the next unit.
    EXPECT_EQ(DateTime::FromParts(2024, 13, 1), DateTime::FromParts(2025, 1, 1));
    // Day 0 is the day before the 1st, here the leap day.
    EXPECT_EQ(DateTime::FromParts(2024, 3, 0), DateTime::FromParts(2024, 2, 29));
    // Nothing runs past the representable years.
    EXPECT_EQ(DateTime::FromParts(9999, 12, 31).AddDays(10).ticks, DateTime::MaxTicks);
    // Going below the first instant stops at tick 0 and does not turn negative.
    EXPECT_EQ(DateTime::FromParts(1, 1, 1).AddDays(-1).ticks, 0);
}

TEST(DateTime, LocalAndUtcCompareAsInstants) {
    // 03:30 at 210 minutes ahead is midnight UTC, so this and the next value are the same instant
    // with different ticks.
    const DateTime local = DateTime::FromParts(2026, 3, 21, 3, 30, 0, 0, DateTimeKind::Local, 210);
    const DateTime utc = DateTime::FromParts(2026, 3, 21, 0, 0, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(local, utc);
    EXPECT_EQ(local.ToUniversalTime().Hour(), 0);
    EXPECT_EQ(local.ToUniversalTime().kind, DateTimeKind::Utc);
    // 300 minutes behind midnight is 19:00 on the day before.
    EXPECT_EQ(utc.ToLocalTime(-300).Day(), 20);
    EXPECT_EQ(utc.ToLocalTime(-300).Hour(), 19);
    EXPECT_DOUBLE_EQ(local.AddMinutes(1).TotalSecondsSince(utc), 60.0);
    // A single tick is enough to order two values of different kinds.
    EXPECT_LT(utc, local.AddTicks(1));
    EXPECT_GT(local, utc.AddTicks(-1));
}

TEST(DateTime, Iso8601RoundTrip) {
    // The text has seven fractional digits even when they are zero. Its ending carries the kind:
    // nothing for unspecified, Z for UTC, a signed hh:mm offset for local, so -330 minutes is
    // written -05:30.
    struct Case { DateTime t; const char* text; };
    const Case cases[] = {
        {DateTime::FromParts(2026, 12, 26, 6, 24, 19), "2026-12-26T06:24:19.0000000"},
        {DateTime::FromParts(2026, 12, 26, 6, 24, 19, 5, DateTimeKind::Utc), "2026-12-26T06:24:19.0050000Z"},
        {DateTime::FromParts(2026, 1, 2, 3, 4, 5, 0, DateTimeKind::Local, 210), "2026-01-02T03:04:05.0000000+03:30"},
        {DateTime::FromParts(1999, 7, 1, 0, 0, 0, 0, DateTimeKind::Local, -330), "1999-07-01T00:00:00.0000000-05:30"},
        {DateTime::FromParts(1, 1, 1).AddTicks(1), "0001-01-01T00:00:00.0000001"},
        {DateTime::FromParts(42, 3, 9, 10, 7, 8, 0, DateTimeKind::Local, 840), "0042-03-09T10:07:08.0000000+14:00"},
        {DateTime::FromParts(9999, 12, 31, 23, 59, 59, 999, DateTimeKind::Utc).AddTicks(9999),
         "9999-12-31T23:59:59.9999999Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.t.ToIso8601(), c.text);
        const auto back = DateTime::ParseIso8601(c.text);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->ticks, c.t.ticks);
        EXPECT_EQ(back->kind, c.t.kind);
        EXPECT_EQ(back->offsetMinutes, c.t.offsetMinutes);
    }
}

// Any instant of the calendar, of each kind, reads back from its text as it was.
TEST(DateTime, Iso8601RoundTripsAcrossTheCalendar) {
    // A fixed seed makes a failing draw come up again on the next run.
    std::mt19937_64 rng(5);
    const int64_t last = DateTime::FromParts(9999, 12, 31, 23, 59, 59, 999).ticks;
    std::uniform_int_distribution<int64_t> when(0, last);
    // Offsets reach 14 hours either way, both ends included; the parser refuses +15:00.
    std::uniform_int_distribution<int> offset(-14 * 60, 14 * 60);
    for (int i = 0; i < 3000; ++i) {
        // Cycles through the three kinds, 1,000 draws each.
        const auto kind = static_cast<DateTimeKind>(i % 3);
        // Only local values take an offset; the others are compared with 0 after parsing.
        const DateTime t = DateTime::FromTicks(when(rng), kind, kind == DateTimeKind::Local ? offset(rng) : 0);
        const std::string text = t.ToIso8601();
        const auto back = DateTime::ParseIso8601(text);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(back->ticks, t.ticks) << text;
        EXPECT_EQ(back->kind, t.kind) << text;
        EXPECT_EQ(back->offsetMinutes, t.offsetMinutes) << text;
        // Years below 1000 must be padded to four digits, as 42 to 0042, or the parser would not
        // accept them.
        EXPECT_EQ(text.substr(0, 4), (std::ostringstream() << std::setw(4) << std::setfill('0') << t.Year()).str());
    }
}

TEST(DateTime, ParseAcceptsShortFormsAndRejectsMalformed) {
    // extraTicks is the fraction of a second in ticks: .5 gives 5,000,000 and .123 gives
    // 1,230,000. The offset is in minutes, and +0330 without a colon counts as 210.
    struct Good { const char* text; int64_t extraTicks; DateTimeKind kind; int offset; };
    const Good good[] = {
        {"2026-05-04T10:11:12", 0, DateTimeKind::Unspecified, 0},
        {"2026-05-04T10:11:12.5", 5'000'000, DateTimeKind::Unspecified, 0},
        {"2026-05-04T10:11:12.123Z", 1'230'000, DateTimeKind::Utc, 0},
        {"2026-05-04T10:11:12+0330", 0, DateTimeKind::Local, 210},
        {"2026-05-04T10:11:12.1234567-08:00", 1'234'567, DateTimeKind::Local, -480},
    };
    const DateTime base = DateTime::FromParts(2026, 5, 4, 10, 11, 12);
    for (const Good& g : good) {
        SCOPED_TRACE(g.text);
        const auto t = DateTime::ParseIso8601(g.text);
        ASSERT_TRUE(t.has_value());
        // The offset does not shift the ticks: 10:11:12-08:00 keeps the ticks of 10:11:12.
        EXPECT_EQ(t->ticks, base.ticks + g.extraTicks);
        EXPECT_EQ(t->kind, g.kind);
        EXPECT_EQ(t->offsetMinutes, g.offset);
    }
    // Covers missing parts, a wrong separator, values beyond their range, days the month does not
    // have, an empty or eight-digit fraction, a broken offset and text left over after the end. 29
    // February is refused for 2025, which is no leap year.
    const char* bad[] = {
        "", "2026", "2026-05-04", "2026-05-04 10:11:12", "2026-13-01T00:00:00", "2026-02-30T00:00:00",
        "2025-02-29T00:00:00", "2026-05-04T24:00:00", "2026-05-04T10:60:00", "2026-05-04T10:11:61",
        "2026-05-04T10:11:12.", "2026-05-04T10:11:12.12345678", "2026-05-04T10:11:12Zjunk",
        "2026-05-04T10:11:12+15:00", "2026-05-04T10:11:12+03:3", "0000-01-01T00:00:00",
        "2026-5-04T10:11:12", "-026-05-04T10:11:12", "2026-05-04T10:11:12 ",
    };
    for (const char* b : bad) EXPECT_FALSE(DateTime::ParseIso8601(b).has_value()) << b;
}
