#pragma once
// The server's list of store prices (title data "Prices"): whole numbers joined by ",", one per
// price label in label order. Outside input: a piece that is not a whole number, a negative one,
// or a missing piece, shows the label's default.
#include <string_view>
#include <vector>

namespace shop_prices {

std::vector<int> PricesFrom(std::string_view text, const std::vector<int>& defaults);

}  // namespace shop_prices
