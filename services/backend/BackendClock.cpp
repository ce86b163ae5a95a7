/*
 * Supplies the service's time in ticks of a tenth of a microsecond. A fixed time, once set, takes
 * precedence; otherwise the system clock plus a stored offset is used.
 */
#include "services/backend/BackendClock.h"

#include <chrono>
#include <cmath>

namespace backend {

namespace {
// Ticks from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000LL;
}  // namespace

int64_t BackendClock::RealUtcTicks() {
  auto since = std::chrono::system_clock::now().time_since_epoch();
  auto micros = std::chrono::duration_cast<std::chrono::microseconds>(since).count();
  return kUnixEpochTicks + static_cast<int64_t>(micros) * 10;
}

int64_t BackendClock::NowTicks() const {
  return fixedTicks_ ? *fixedTicks_ : RealUtcTicks() + offsetTicks_;
}

engine::DateTime BackendClock::Now() const {
  return engine::DateTime::FromTicks(NowTicks(), engine::DateTimeKind::Utc);
}

void BackendClock::UseRealTime() {
  fixedTicks_.reset();
  offsetTicks_ = 0;
}

// The offset is kept but has no effect while the time is fixed.
void BackendClock::Set(const engine::DateTime& time) {
  fixedTicks_ = time.UtcTicks();
}

void BackendClock::Advance(double seconds) {
  // Rounded to whole ticks; negative seconds move the clock back.
  auto ticks = static_cast<int64_t>(std::llround(seconds * engine::DateTime::TicksPerSecond));
  if (fixedTicks_)
    *fixedTicks_ += ticks;
  else
    offsetTicks_ += ticks;
}

}  // namespace backend
