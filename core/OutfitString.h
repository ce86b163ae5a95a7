#pragma once
// The outfit string: eleven part ids, decimal, joined by "," in this order: right arm, chest,
// left arm, waist, right thigh, hip, left thigh, right sock, left sock, right shoe, left shoe.
// Character c's own kit is c at every position. Kept free of the engine so the fuzz harness of
// the reader builds on its own.
#include <array>
#include <optional>
#include <string>

namespace outfit {

constexpr int kParts = 11;
using PartIds = std::array<int, kParts>;

// Positions of each editor group in the outfit string.
constexpr std::array<int, 4> kShirtPositions{0, 1, 2, 3};
constexpr std::array<int, 3> kPantsPositions{4, 5, 6};
constexpr std::array<int, 2> kSocksPositions{7, 8};
constexpr std::array<int, 2> kShoesPositions{9, 10};

// Eleven non-negative decimal integers joined by ","; nullopt for anything else (null, short,
// long, a blank or sign, a piece that is not a number or does not fit an int).
std::optional<PartIds> Parse(const std::optional<std::string>& text);
std::string Write(const PartIds& ids);
std::string DefaultString(int characterID);

}  // namespace outfit
