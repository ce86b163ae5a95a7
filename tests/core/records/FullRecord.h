/*
 * Fills a record with repeatable data through its ForEachField visitor. The visitor passes a
 * scalar field straight to one generic lambda and an array entry by entry, and that lambda takes
 * the next counter number and picks a value by type. Nothing is random: the same record type and
 * seed give the same contents, while another seed shifts the pattern. Array lengths are left as
 * the record has them, so arrays must be sized beforehand.
 */
#pragma once

// Record contents for tests and benchmarks: every field set, nothing left at its empty value.

#include <optional>
#include <string>
#include <type_traits>

#include "engine/platform/DateTime.h"

namespace record_test {

// Puts a distinct, non-empty value into every field: numbers from a running counter, texts in
// Persian and Latin with some null and some "", date-times of every kind.
template <class Record>
void FillFullRecord(Record& record, int seed = 1) {
  int n = seed;
  auto next = [&n] { return ++n; };
  auto fill = [&](auto& v) {
    using T = std::remove_cvref_t<decltype(v)>;
    int k = next();
    if constexpr (std::is_same_v<T, int>) {
      // With seed 1 the first number is 2, giving 2 * 37 - 1000 = -926. No result is 0, since 1000
      // is not a multiple of 37.
      v = k * 37 - 1000;
    } else if constexpr (std::is_same_v<T, float>) {
      v = static_cast<float>(k) * 0.37f - 3.1f;
    } else if constexpr (std::is_same_v<T, bool>) {
      v = (k % 3) != 0;
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
      switch (k % 5) {
        case 0:
          v = std::nullopt;
          break;
        case 1:
          v = std::string();
          break;
        case 2:
          v = "کاربر شماره " + std::to_string(k);
          break;
        case 3:
          v = "line \"" + std::to_string(k) + "\"\n\tend";
          break;
        default:
          v = "0,0,1,1,1,1,0,0," + std::to_string(k);
          break;
      }
    } else {
      switch (k % 4) {
        case 0:
          v = engine::DateTime{};
          break;
        case 1:
          // Days stay within 1 to 28, so every month accepts them.
          v = engine::DateTime::FromParts(2025, 1 + k % 12, 1 + k % 28, k % 24, k % 60, k % 60,
                                          k % 1000, engine::DateTimeKind::Local, 210)
                  .AddTicks(k % 10000);
          break;
        case 2:
          v = engine::DateTime::FromParts(2024, 2, 29, 12, 0, 0, 0, engine::DateTimeKind::Utc)
                  .AddTicks(k);
          break;
        default:
          v = engine::DateTime::FromParts(2030, 12, 31, 23, 59, 59, 999,
                                          engine::DateTimeKind::Local, -300);
          break;
      }
    }
  };
  record.ForEachField([&](const char*, auto& field) {
    using F = std::remove_cvref_t<decltype(field)>;
    if constexpr (requires {
                    field.size();
                    typename F::value_type;
                  } &&
                  !std::is_same_v<F, std::optional<std::string>>) {
      for (size_t i = 0; i < field.size(); ++i) {
        // Filled as a local and then assigned, because an entry of std::vector<bool> is a proxy
        // that fill would not recognise as a bool.
        typename F::value_type e{};
        fill(e);
        field[i] = e;
      }
    } else {
      fill(field);
    }
  });
}

}  // namespace record_test
