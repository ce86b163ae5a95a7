#pragma once
// One input through every reader of other players' strings: the profile-picture and
// achievements strings, the winners list and the shown name. Used by the libFuzzer harness and
// by the short run in the test suite.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/ProfileFormats.h"

inline void FuzzProfileFormats(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto p = ParseProfileString(text)) {
    // A string that parses is nine integers that read back the same way.
    std::string again;
    for (int i = 0; i < kProfileFieldCount; ++i) again += (i ? "," : "") + std::to_string((*p)[i]);
    if (!ParseProfileString(again) || *ParseProfileString(again) != *p) std::abort();
  }
  (void)ParseAchievementsString(text);
  (void)ParseIntList(text, 1);
  std::string error;
  if (auto w = ParseWinnersList(text, &error)) {
    if (w->size() > static_cast<size_t>(kMaxWinners)) std::abort();
  }
  auto name = PlainRemoteName(std::string(text));
  if (!name || name->size() > static_cast<size_t>(kMaxShownNameLength) * 4) std::abort();
}
