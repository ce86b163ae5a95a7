/*
 * Converts between the formation string and its fixed array. The reader walks from comma to comma
 * and gives up at the first piece that breaks the form, so a caller never gets a half-filled
 * array.
 */
#include "core/TeamFormation.h"

#include <charconv>
#include <limits>

namespace team {

std::optional<FormationValues> ParseFormation(std::string_view text) {
  FormationValues out{};
  size_t at = 0;
  for (int k = 0; k < kFormationValues; ++k) {
    const size_t comma = text.find(',', at);
    const bool last = k == kFormationValues - 1;
    // The last piece must have no comma after it and the others must have one, which rejects both
    // 44 and 46 values.
    if (last ? comma != std::string_view::npos : comma == std::string_view::npos)
      return std::nullopt;
    const std::string_view piece = text.substr(at, last ? std::string_view::npos : comma - at);
    if (piece.empty()) return std::nullopt;
    const size_t digits = piece[0] == '-' ? 1 : 0;
    if (digits == piece.size()) return std::nullopt;
    for (size_t i = digits; i < piece.size(); ++i)
      if (piece[i] < '0' || piece[i] > '9') return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // Digits alone can still overflow: 2147483648 is refused here.
    if (ec != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
    out[k] = value;
    at = comma + 1;
  }
  return out;
}

std::string WriteFormation(const FormationValues& values) {
  std::string s;
  for (int k = 0; k < kFormationValues; ++k) {
    if (k) s += ',';
    s += std::to_string(values[k]);
  }
  return s;
}

}  // namespace team
