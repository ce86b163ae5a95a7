#pragma once
// The short strings that carry a player's picture, achievements and a board's previous winners
// between players: the profile-picture string (nine integers), the achievements string (four
// integers) and the winners list (a JSON array of PlayerSnapshot). Other players write these,
// so every reader here is strict: a value is taken only from a whole valid text.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct GameData;

// Positions of the profile-picture string.
namespace profile_pos {
constexpr int frame = 0, centerSign = 1, colorCount = 2, colorA = 3, colorB = 4, colorC = 5,
              pattern = 6, vertical = 7, hasPattern = 8;
}  // namespace profile_pos

constexpr int kProfileFieldCount = 9;
constexpr int kAchievementFieldCount = 4;
constexpr const char* kDefaultProfilePicString = "0,0,1,1,1,1,0,0,0";

// Splits at every "," (empty pieces kept) and reads each piece as a decimal integer (an optional
// "-" then digits, within int). nullopt when any piece is not such an integer or there are
// fewer than `minCount` pieces; the first `minCount` are what the formats use.
std::optional<std::vector<int>> ParseIntList(std::string_view text, int minCount);
std::optional<std::array<int, kProfileFieldCount>> ParseProfileString(std::string_view text);
std::optional<std::array<int, kAchievementFieldCount>> ParseAchievementsString(
    std::string_view text);

// The player's own string from ppFrame, ppCenterSign, numberOfColors, ppColors[0..2], patternID,
// verticalPp and hasPattern.
std::string BuildProfilePicString(const GameData& data);

// One previous-period winner as the server publishes it.
struct PlayerSnapshot {
  std::optional<std::string> PlayerId;
  std::optional<std::string> DisplayName;
  int Score = 0;
  int Rank = 0;
};

// The winners records take this many entries (rows 20 to 22 of a board).
constexpr int kMaxWinners = 3;

// Reads a winners list: a JSON array of objects; members matched by name, a missing member (or
// null) keeps its default, other members are ignored. Only the first kMaxWinners entries are
// kept. nullopt, with the reason in `error`, for text that is not such an array (a member of the
// wrong type included).
std::optional<std::vector<PlayerSnapshot>> ParseWinnersList(std::string_view json,
                                                            std::string* error = nullptr);

// A name another player chose, as this game shows it: control, zero-width and direction
// characters and broken UTF-8 removed (the Persian half-space kept between two letters), cut to
// kMaxShownNameLength code points. Null stays null.
constexpr int kMaxShownNameLength = 25;
std::optional<std::string> PlainRemoteName(const std::optional<std::string>& name);
