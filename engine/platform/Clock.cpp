/*
 * Supplies the current local and UTC time from one process-wide state behind a mutex. Reads come
 * either from the system clock plus an accumulated jump, or from a stored time that moves only
 * when told to. SetFixed and UseSystemClock switch between the two modes.
 */
#include "engine/platform/Clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>

namespace engine {

namespace {

struct ClockState {
    std::mutex mutex;
    std::atomic<bool> fixed{false};  // set under the mutex; read every frame without it
    DateTime fixedNow;
    // Sub-tick remainder of Advance, so 60 steps of 1/60 s make exactly one second.
    double fractionTicks = 0;
    // Added to system time only; SetFixed leaves it in place and UseSystemClock clears it.
    int64_t jumpTicks = 0;
};

ClockState& TheClock() {
    static ClockState state;
    return state;
}

int SystemOffsetMinutes(std::time_t t) {
    std::tm local {};
    localtime_r(&t, &local);
    return static_cast<int>(local.tm_gmtoff / 60);
}

// Works in whole ticks (nanoseconds / 100). The UTC offset is looked up for the instant after the
// jump, so a jump across a daylight saving change gets the offset in force there.
DateTime SystemNow(int64_t jumpTicks) {
    const auto now = std::chrono::system_clock::now();
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
    const DateTime utc = DateTime::FromUnixSeconds(0).AddTicks(sinceEpoch / 100 + jumpTicks);
    return utc.ToLocalTime(SystemOffsetMinutes(static_cast<std::time_t>(utc.ToUnixSeconds())));
}

}  // namespace

DateTime DeviceClock::Now() {
    ClockState& s = TheClock();
    std::lock_guard lock(s.mutex);
    if (s.fixed) return s.fixedNow;
    return SystemNow(s.jumpTicks);
}

// Derived from Now, so it follows the same fixed time and jumps.
DateTime DeviceClock::UtcNow() { return Now().ToUniversalTime(); }

void DeviceClock::UseSystemClock() {
    ClockState& s = TheClock();
    std::lock_guard lock(s.mutex);
    s.fixed = false;
    s.jumpTicks = 0;
}

void DeviceClock::SetFixed(DateTime start) {
    ClockState& s = TheClock();
    std::lock_guard lock(s.mutex);
    // Keeps the wall-clock reading and only relabels it: 12:00 Utc becomes 12:00 Local at offset
    // 0.
    if (start.kind != DateTimeKind::Local) start = DateTime::FromTicks(start.ticks, DateTimeKind::Local, 0);
    s.fixed = true;
    s.fixedNow = start;
    s.fractionTicks = 0;
}

// A step of 1/60 s is 166666.67 ticks: the first call moves 166666 and carries about 0.67 into the
// next. Floor keeps the carry within 0..1 for negative steps too.
void DeviceClock::Advance(double seconds) {
    ClockState& s = TheClock();
    std::lock_guard lock(s.mutex);
    if (!s.fixed || !std::isfinite(seconds)) return;
    const double total = seconds * static_cast<double>(DateTime::TicksPerSecond) + s.fractionTicks;
    const double whole = std::floor(total);
    s.fractionTicks = total - whole;
    // Clamped before the cast, because converting a double outside the int64_t range is undefined.
    s.fixedNow = s.fixedNow.AddTicks(static_cast<int64_t>(std::clamp(whole, -9e18, 9e18)));
}

void DeviceClock::Jump(double seconds) {
    ClockState& s = TheClock();
    std::lock_guard lock(s.mutex);
    if (s.fixed) {
        s.fixedNow = s.fixedNow.AddSeconds(seconds);
    } else {
        // Kept within the calendar's span so the sum cannot overflow.
        const double limit = static_cast<double>(DateTime::MaxTicks) / DateTime::TicksPerSecond;
        // NaN counts as no jump, since clamp would let it through to llround.
        const double clamped = std::isnan(seconds) ? 0.0 : std::clamp(seconds, -limit, limit);
        s.jumpTicks = std::clamp<int64_t>(s.jumpTicks + std::llround(clamped * DateTime::TicksPerSecond),
                                          -DateTime::MaxTicks, DateTime::MaxTicks);
    }
}

// Takes no lock, so the mode may have changed by the time the caller acts on the answer.
bool DeviceClock::IsFixed() { return TheClock().fixed.load(std::memory_order_acquire); }

int DeviceClock::OffsetMinutes() {
    ClockState& s = TheClock();
    std::lock_guard lock(s.mutex);
    if (s.fixed) return s.fixedNow.offsetMinutes;
    return SystemOffsetMinutes(std::time(nullptr));
}

}  // namespace engine
