#pragma once

#include <cstdint>
#include <optional>

#include "engine/platform/DateTime.h"

namespace backend {

// The service's own clock, in UTC. Real time by default; tests fix it or move it, which is how
// board periods are rolled over without waiting for midnight.
class BackendClock {
 public:
  int64_t NowTicks() const;  // engine::DateTime ticks of the UTC wall clock
  engine::DateTime Now() const;

  void UseRealTime();                      // also drops any offset given by Advance
  void Set(const engine::DateTime& time);  // fixed from now on; a Local time is converted
  void Advance(double seconds);            // moves a fixed clock, or shifts the real one
  bool IsFixed() const { return fixedTicks_.has_value(); }

  static int64_t RealUtcTicks();

 private:
  std::optional<int64_t> fixedTicks_;
  int64_t offsetTicks_ = 0;
};

}  // namespace backend
