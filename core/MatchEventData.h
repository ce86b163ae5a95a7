#pragma once
// The match event's scene content shared by the run's events component and the events scene:
// the 30 rival countries and the player's team (index 30) with their flags, names and kits, the
// match lengths and goal distances, the rival default kit palette, the place-reward tables, the
// match descriptions and the trophy pictures (data/events/match_event.json). Also the rules both
// sides apply: the final place by points, its Persian text, the result words.
#include <array>
#include <string>
#include <vector>

#include "engine/scene/Math.h"

struct MatchCountry {
  std::string name;  // Persian
  std::string flag;  // sprite
  engine::Color shirt, pants, socks;
};

struct MatchEventData {
  static constexpr int kPlayerTeam = 30;
  static constexpr int kCountryCount = 31;

  std::vector<MatchCountry> countries;                  // 31: rivals 0-29, the player's team 30
  std::array<int, 3> matchTimes{180, 180, 180};         // seconds of each match
  std::vector<int> distanceToGate{200, 240, 280, 320};  // by the player's goals 0, 1, 2, 3+
  std::vector<engine::Color> rivalDefaultColors;        // at least 5 (indices 0-4 are drawn)
  std::array<std::array<int, 4>, 3> placeRewards{};     // first, second, third: coins, gems,
                                                        // tickets, character tokens
  std::array<std::string, 4> matchDescription;          // by matches played 0-3
  std::array<std::string, 3> finalTrophySprites{"MatchTrophyGold", "MatchTrophySilver",
                                                "MatchTrophyBronze"};

  // The shipped table, read once from data/events/match_event.json (missing entries are logged
  // and filled so that every index 0-30 exists).
  static const MatchEventData& Shipped();
  static MatchEventData FromJson(const std::string& relative);

  // The country at `id`, or null when a record holds an id outside the table.
  const MatchCountry* Country(int id) const;
  const std::string& FlagOf(int id) const;  // "" when out of range
  const std::string& NameOf(int id) const;

  // Final place by points: below 3 is 4th, below 6 3rd, below 9 2nd, 9 first.
  static int PlaceForPoints(int points);
  // "مقام اول" ... "مقام آخر" for places 1-4, "" otherwise.
  static const char* PlaceText(int place);
  // The results table's word and colour of a match result 0-3 (false outside).
  static bool ResultWord(int result, std::string& word, engine::Color& colour);
};

// Entry `i` of a record array, which an old save or a cloud copy may hold shorter, or an index
// a record holds: false (logged, naming `what`) when `i` is outside 0..size-1.
bool RecordIndexOk(size_t size, int i, const char* what);
// The entry, or `fallback` when out of range.
int RecordInt(const std::vector<int>& values, int i, int fallback, const char* what);
