/*
 * Implements calendar arithmetic, comparison and ISO 8601 text on a single count of 100 ns ticks.
 * Dates pass through a pair of inverse conversions between day numbers and year, month and day;
 * the time of day is plain division of the ticks. Factories, Add methods and conversions end in
 * FromTicks, which clamps to the calendar's span, while the arithmetic before it saturates where a
 * sum could overflow. Ticks hold wall-clock time, so comparisons and differences first go through
 * UtcTicks to become instants.
 */
#include "engine/platform/DateTime.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

// Days between 0001-01-01 and 1970-01-01.
constexpr int64_t kUnixEpochDays = 719'162;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the very end.
    y -= m <= 2;
    // An era is 400 years, always 146097 days. Subtracting 399 makes the division round down for
    // negative years: -1 gives -400 / 400 = -1.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day of the March-based year. Months from March on repeat a pattern of 153 days per five
    // months: April is month 1, (153 + 2) / 5 = 31 days in.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day count from 0000-03-01 to 1970-01-01. For 1970-01-01 itself era is 4 and
    // doe 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, undoing its steps in reverse order; the constants of the two must
// stay in step.
void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. Day 1460, the leap day ending year 3, gives
    // 1459 / 365 = 3; undivided by this correction it would land in year 4.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = yoe + era * 400;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February go back to the calendar year they were taken from.
    year = static_cast<int>(y + (month <= 2));
}

int64_t ClampTicks(int64_t t) {
    if (t < 0) return 0;
    if (t > DateTime::MaxTicks) return DateTime::MaxTicks;
    return t;
}

// Caps at 9e18, which fits int64_t yet lies far beyond MaxTicks (about 3.16e18), so a huge amount
// still reaches the calendar's end and llround never sees a value it cannot represent. NaN counts
// as zero.
int64_t DoubleToTicks(double v, double ticksPerUnit) {
    if (std::isnan(v)) return 0;
    const double t = v * ticksPerUnit;
    if (t >= 9.0e18) return INT64_C(9'000'000'000'000'000'000);
    if (t <= -9.0e18) return -INT64_C(9'000'000'000'000'000'000);
    return static_cast<int64_t>(std::llround(t));
}

int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t r;
    // A sum overflows only when both sides have the same sign, so the sign of b tells which end
    // was passed.
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
    return r;
}

}  // namespace

bool DateTime::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Zero days for an invalid month also keeps the table index in range.
    if (month < 1 || month > 12) return 0;
    if (month == 2 && IsLeapYear(year)) return 29;
    return kDays[month - 1];
}

DateTime DateTime::FromParts(int y, int mo, int d, int h, int mi, int s, int ms, DateTimeKind k,
                             int offset) {
    // Roll the month into the year first so DaysFromCivil sees 1..12.
    int64_t year = y;
    int64_t month = static_cast<int64_t>(mo) - 1;
    // Rounds down for months before January: month 0 is -1 here, (-1 - 11) / 12 = -1, so it
    // becomes December of the year before.
    year += month >= 0 ? month / 12 : (month - 11) / 12;
    month = ((month % 12) + 12) % 12 + 1;
    // Days are counted on from the first of the month, so an excess rolls over: 30 February 2026
    // comes out as 2 March.
    const int64_t days = DaysFromCivil(year, month, 1) + kUnixEpochDays + (static_cast<int64_t>(d) - 1);
    const int64_t t = days * TicksPerDay + static_cast<int64_t>(h) * TicksPerHour +
                      static_cast<int64_t>(mi) * TicksPerMinute + static_cast<int64_t>(s) * TicksPerSecond +
                      static_cast<int64_t>(ms) * TicksPerMillisecond;
    return FromTicks(t, k, offset);
}

// Drops the offset for kinds other than Local and clamps the ticks, so the accessors can divide
// without meeting a negative count.
DateTime DateTime::FromTicks(int64_t t, DateTimeKind k, int offset) {
    DateTime r;
    r.ticks = ClampTicks(t);
    r.kind = k;
    r.offsetMinutes = k == DateTimeKind::Local ? offset : 0;
    return r;
}

DateTime DateTime::FromUnixSeconds(double seconds) {
    return FromTicks(SaturatingAdd(kUnixEpochDays * TicksPerDay, DoubleToTicks(seconds, TicksPerSecond)),
                     DateTimeKind::Utc);
}

int DateTime::Year() const {
    int y, m, d;
    CivilFromDays(ticks / TicksPerDay - kUnixEpochDays, y, m, d);
    return y;
}

int DateTime::Month() const {
    int y, m, d;
    CivilFromDays(ticks / TicksPerDay - kUnixEpochDays, y, m, d);
    return m;
}

int DateTime::Day() const {
    int y, m, d;
    CivilFromDays(ticks / TicksPerDay - kUnixEpochDays, y, m, d);
    return d;
}

int DateTime::Hour() const { return static_cast<int>((ticks / TicksPerHour) % 24); }
int DateTime::Minute() const { return static_cast<int>((ticks / TicksPerMinute) % 60); }
int DateTime::Second() const { return static_cast<int>((ticks / TicksPerSecond) % 60); }
int DateTime::Millisecond() const { return static_cast<int>((ticks / TicksPerMillisecond) % 1000); }

// Day 0 gives (0 + 1) % 7 = 1, which is Monday when Sunday is 0.
int DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<int>((ticks / TicksPerDay + 1) % 7);
}

int DateTime::DayOfYear() const {
    const int64_t days = ticks / TicksPerDay;
    const int64_t jan1 = DaysFromCivil(Year(), 1, 1) + kUnixEpochDays;
    return static_cast<int>(days - jan1 + 1);
}

DateTime DateTime::Date() const {
    DateTime r = *this;
    r.ticks = ticks - ticks % TicksPerDay;
    return r;
}

// The other Add methods convert to ticks and come here. Kind and offset are carried over
// unchanged, so adding across a daylight saving change does not adjust the offset.
DateTime DateTime::AddTicks(int64_t t) const { return FromTicks(SaturatingAdd(ticks, t), kind, offsetMinutes); }
DateTime DateTime::AddSeconds(double s) const { return AddTicks(DoubleToTicks(s, TicksPerSecond)); }
DateTime DateTime::AddMinutes(double m) const { return AddTicks(DoubleToTicks(m, TicksPerMinute)); }
DateTime DateTime::AddHours(double h) const { return AddTicks(DoubleToTicks(h, TicksPerHour)); }
DateTime DateTime::AddDays(double d) const { return AddTicks(DoubleToTicks(d, TicksPerDay)); }

// 09:30 at +03:30 gives 06:00. The result is not clamped, so times near the calendar's ends still
// compare as exact instants.
int64_t DateTime::UtcTicks() const {
    if (kind == DateTimeKind::Local) return ticks - static_cast<int64_t>(offsetMinutes) * TicksPerMinute;
    return ticks;
}

double DateTime::ToUnixSeconds() const {
    return static_cast<double>(UtcTicks() - kUnixEpochDays * TicksPerDay) / static_cast<double>(TicksPerSecond);
}

double DateTime::TotalSecondsSince(const DateTime& other) const {
    // Subtracts as integers first: present-day tick counts are too large for a double to hold
    // exactly, while their difference is usually small.
    return static_cast<double>(UtcTicks() - other.UtcTicks()) / static_cast<double>(TicksPerSecond);
}

DateTime DateTime::ToUniversalTime() const { return FromTicks(UtcTicks(), DateTimeKind::Utc); }

// Keeps the instant and changes the wall clock, except where FromTicks has to clamp at the
// calendar's ends.
DateTime DateTime::ToLocalTime(int offset) const {
    return FromTicks(UtcTicks() + static_cast<int64_t>(offset) * TicksPerMinute, DateTimeKind::Local, offset);
}

// Compares instants only, so 09:30 at +03:30 equals 06:00 Utc although kind and ticks differ.
int DateTime::Compare(const DateTime& a, const DateTime& b) {
    const int64_t x = a.UtcTicks();
    const int64_t y = b.UtcTicks();
    return x < y ? -1 : (x > y ? 1 : 0);
}

namespace {
// `count` decimal digits of `value` (0 <= value < 10^count) at `p`.
char* PutDigits(char* p, int64_t value, int count) {
    // Fills from the last digit backwards, so short values get their leading zeros without a
    // separate step.
    for (int i = count - 1; i >= 0; --i) {
        p[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return p + count;
}
}  // namespace

std::string DateTime::ToIso8601() const {
    int y, mo, d;
    CivilFromDays(ticks / TicksPerDay - kUnixEpochDays, y, mo, d);
    const int64_t fraction = ticks % TicksPerSecond;
    const int h = Hour(), mi = Minute(), sec = Second();
    const bool local = kind == DateTimeKind::Local;
    // Widened before abs, because the smallest int has no positive counterpart in int.
    const int64_t offAbs = local ? std::abs(static_cast<int64_t>(offsetMinutes)) : 0;
    char buf[48];
    // Saves write a dozen of these per record: the usual ones digit by digit, the rest (outside
    // the years 0-9999, before the epoch of ticks, offsets of a hundred hours) as printf has them.
    if (y >= 0 && y <= 9999 && fraction >= 0 && h >= 0 && mi >= 0 && sec >= 0 && offAbs / 60 < 100) {
        const int off = static_cast<int>(offAbs);
        char* p = PutDigits(buf, y, 4);
        *p++ = '-';
        p = PutDigits(p, mo, 2);
        *p++ = '-';
        p = PutDigits(p, d, 2);
        *p++ = 'T';
        p = PutDigits(p, h, 2);
        *p++ = ':';
        p = PutDigits(p, mi, 2);
        *p++ = ':';
        p = PutDigits(p, sec, 2);
        *p++ = '.';
        p = PutDigits(p, fraction, 7);
        if (kind == DateTimeKind::Utc) {
            *p++ = 'Z';
        } else if (local) {
            *p++ = offsetMinutes < 0 ? '-' : '+';
            p = PutDigits(p, off / 60, 2);
            *p++ = ':';
            p = PutDigits(p, off % 60, 2);
        }
        return std::string(buf, p);
    }
    int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld", y, mo, d, h, mi, sec,
                          static_cast<long long>(fraction));
    std::string out(buf, static_cast<size_t>(n));
    if (kind == DateTimeKind::Utc) {
        out += 'Z';
    } else if (local) {
        const int off = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
        n = std::snprintf(buf, sizeof buf, "%c%02d:%02d", offsetMinutes < 0 ? '-' : '+', off / 60, off % 60);
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

// Reads left to right with pos as the only cursor. The two helpers move it only on success, and
// any failure ends the parse with nullopt.
std::optional<DateTime> DateTime::ParseIso8601(std::string_view s) {
    size_t pos = 0;
    auto digits = [&](int count, int& value) {
        if (pos + static_cast<size_t>(count) > s.size()) return false;
        value = 0;
        for (int i = 0; i < count; ++i) {
            const char c = s[pos + static_cast<size_t>(i)];
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        pos += static_cast<size_t>(count);
        return true;
    };
    auto expect = [&](char c) {
        if (pos >= s.size() || s[pos] != c) return false;
        ++pos;
        return true;
    };

    int y, mo, d, h, mi, sec;
    if (!digits(4, y) || !expect('-') || !digits(2, mo) || !expect('-') || !digits(2, d)) return std::nullopt;
    if (!expect('T')) return std::nullopt;
    if (!digits(2, h) || !expect(':') || !digits(2, mi) || !expect(':') || !digits(2, sec)) return std::nullopt;
    // FromParts would silently roll 31 February into March, so ranges are checked here first. The
    // month is tested before DaysInMonth uses it, and a leap second (60) is refused.
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 || mi > 59 || sec > 59)
        return std::nullopt;

    int64_t fraction = 0;
    if (pos < s.size() && s[pos] == '.') {
        ++pos;
        int count = 0;
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
            // More digits than a tick can hold are refused, not rounded.
            if (++count > 7) return std::nullopt;
            fraction = fraction * 10 + (s[pos] - '0');
            ++pos;
        }
        if (count == 0) return std::nullopt;
        // Scales to ticks: ".5" reads as 5 and is multiplied by ten six times, giving 5000000,
        // half a second.
        for (int i = count; i < 7; ++i) fraction *= 10;
    }

    // Stays Unspecified when the text ends without a suffix.
    DateTimeKind kind = DateTimeKind::Unspecified;
    int offset = 0;
    if (pos < s.size()) {
        const char c = s[pos];
        if (c == 'Z') {
            ++pos;
            kind = DateTimeKind::Utc;
        } else if (c == '+' || c == '-') {
            ++pos;
            int oh, om;
            if (!digits(2, oh)) return std::nullopt;
            if (pos < s.size() && s[pos] == ':') ++pos;
            if (!digits(2, om)) return std::nullopt;
            // Offsets go up to 14 hours either way: "+14:00" passes, "+14:30" does not.
            if (oh > 14 || om > 59 || oh * 60 + om > 14 * 60) return std::nullopt;
            offset = (oh * 60 + om) * (c == '-' ? -1 : 1);
            kind = DateTimeKind::Local;
        } else {
            return std::nullopt;
        }
    }
    // Anything left after the suffix makes the whole text malformed.
    if (pos != s.size()) return std::nullopt;

    DateTime r = FromParts(y, mo, d, h, mi, sec, 0, kind, offset);
    // Added afterwards because FromParts takes only whole milliseconds. It is less than a second,
    // so even 9999-12-31T23:59:59 ends at MaxTicks at most.
    r.ticks += fraction;
    return r;
}

}  // namespace engine
