#include "shop/ShopPrices.h"

#include <charconv>
#include <optional>

namespace shop_prices {

namespace {

// Digits with an optional sign and blanks around; nothing else.
std::optional<int> WholeNumber(std::string_view piece) {
  while (!piece.empty() && (piece.front() == ' ' || piece.front() == '\t')) piece.remove_prefix(1);
  while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\t' || piece.back() == '\r'))
    piece.remove_suffix(1);
  if (piece.empty()) return std::nullopt;
  if (piece.front() == '+') piece.remove_prefix(1);
  if (piece.empty()) return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
  if (ec != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
  return value;
}

}  // namespace

std::vector<int> PricesFrom(std::string_view text, const std::vector<int>& defaults) {
  std::vector<int> out = defaults;
  size_t start = 0;
  for (size_t i = 0; i < out.size() && start <= text.size(); ++i) {
    size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) comma = text.size();
    // A price below 0 is as bad a piece as junk: no store charges a negative amount.
    if (auto v = WholeNumber(text.substr(start, comma - start)); v && *v >= 0) out[i] = *v;
    start = comma + 1;
  }
  return out;
}

}  // namespace shop_prices
