#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class DateTimeKind { Unspecified, Utc, Local };

// A calendar time in the style of .NET's DateTime: 100 ns ticks since 0001-01-01T00:00:00 in the
// time's own wall clock. Local times carry their UTC offset so they can be compared as instants.
struct DateTime {
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr int64_t TicksPerDay = TicksPerHour * 24;
    // 9999-12-31T23:59:59.9999999
    static constexpr int64_t MaxTicks = 3'652'059 * TicksPerDay - 1;

    int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;
    int offsetMinutes = 0;  // UTC offset of a Local time

    // Out-of-range parts roll over (month 13 is January of the next year, and so on); the result
    // is kept within years 1..9999.
    static DateTime FromParts(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0,
                              DateTimeKind k = DateTimeKind::Unspecified, int offsetMinutes = 0);
    static DateTime FromTicks(int64_t ticks, DateTimeKind k = DateTimeKind::Unspecified,
                              int offsetMinutes = 0);
    // Seconds since 1970-01-01T00:00:00Z as a Utc time.
    static DateTime FromUnixSeconds(double seconds);
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    int DayOfWeek() const;  // 0 = Sunday
    int DayOfYear() const;  // 1..366
    DateTime Date() const;  // midnight of the same day, same kind and offset

    DateTime AddTicks(int64_t t) const;
    DateTime AddSeconds(double s) const;
    DateTime AddMinutes(double m) const;
    DateTime AddHours(double h) const;
    DateTime AddDays(double d) const;

    // The instant as UTC ticks: Local subtracts its offset; Utc and Unspecified are taken as they are.
    int64_t UtcTicks() const;
    double ToUnixSeconds() const;
    // this - other in seconds; as UTC instants when either side is Utc/Local, raw ticks otherwise.
    double TotalSecondsSince(const DateTime& other) const;

    // Unspecified times are taken as already being UTC.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime(int offsetMinutes) const;

    // Round-trip form: "2026-12-26T06:24:19.0000000", "...Z" for Utc, "...+03:30" for Local.
    std::string ToIso8601() const;
    // Reads what ToIso8601 writes, with 0..7 fraction digits, "Z" or "+hh:mm"/"-hh:mm"/"+hhmm".
    // A time with an offset comes back Local with that offset. nullopt on anything malformed.
    static std::optional<DateTime> ParseIso8601(std::string_view text);

    friend bool operator==(const DateTime& a, const DateTime& b) { return Compare(a, b) == 0; }
    friend bool operator!=(const DateTime& a, const DateTime& b) { return Compare(a, b) != 0; }
    friend bool operator<(const DateTime& a, const DateTime& b) { return Compare(a, b) < 0; }
    friend bool operator<=(const DateTime& a, const DateTime& b) { return Compare(a, b) <= 0; }
    friend bool operator>(const DateTime& a, const DateTime& b) { return Compare(a, b) > 0; }
    friend bool operator>=(const DateTime& a, const DateTime& b) { return Compare(a, b) >= 0; }

    static int Compare(const DateTime& a, const DateTime& b);
};

}  // namespace engine
