#pragma once
// The team formation string: 45 decimal integers joined by "," with none trailing. Positions 0-6
// the character ids of the seven squad positions, 7-13 their levels, 14-20 their injuries, 21-27
// their penalties, 28-34 their energy (rounded up), 35-41 their readiness, then the gatekeeper's
// id, level and energy. The team screen writes the player's; other players' strings arrive with
// the cached daily-goal board, so the reader accepts nothing but exactly that form. Kept free of
// the engine so the fuzz harness of the reader builds on its own.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace team {

constexpr int kFormationValues = 45;
constexpr int kSquadPositions = 7;
using FormationValues = std::array<int, kFormationValues>;

// Offsets of each block of seven, and of the gatekeeper's three values.
constexpr int kIdsAt = 0, kLevelsAt = 7, kInjuriesAt = 14, kPenaltiesAt = 21, kEnergyAt = 28,
              kReadinessAt = 35, kKeeperIdAt = 42, kKeeperLevelAt = 43, kKeeperEnergyAt = 44;

// Exactly 45 decimal integers (a minus sign only in front of digits) separated by single commas;
// nullopt for anything else: too few or too many, blanks, empty pieces, a trailing comma, a
// value that does not fit an int.
std::optional<FormationValues> ParseFormation(std::string_view text);
std::string WriteFormation(const FormationValues& values);

}  // namespace team
