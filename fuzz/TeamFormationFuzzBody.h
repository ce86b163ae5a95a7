#pragma once
// One input through the team formation reader: rival squads arrive in other players' board rows,
// so any bytes must give nothing, or 45 values whose written form reads back the same. Used by
// the libFuzzer harness and by the short run in the test suite.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/TeamFormation.h"

inline void FuzzTeamFormation(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto values = team::ParseFormation(text);
  if (!values) return;
  const std::string written = team::WriteFormation(*values);
  if (team::ParseFormation(written) != values) std::abort();
  size_t commas = 0;
  for (char c : written) commas += c == ',';
  if (commas != team::kFormationValues - 1) std::abort();
}
