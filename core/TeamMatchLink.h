#pragma once
// What matchmaking hands to the team match, and what the team match hands back to the team
// screen. Both travel with the scene load (SceneManager::LoadScene(name, value) and
// TakeHandOver<T>()), so neither scene folder needs the other.
#include <optional>
#include <string>

inline const std::string kTeamMatchSceneName = "TeamMatchScene";

// The two squads as their team formation strings (either may be missing or unreadable: the
// match then draws pictures for that side) and the rival as matchmaking found him.
struct TeamMatchSquads {
  std::optional<std::string> playersString;
  std::optional<std::string> rivalsString;
  std::string playersName;
  std::string rivalsName;
  int rivalRow = -1;  // the daily-goal board row the rival came from
};

// A finished team match, already counted in the records; the team screen runs its after-match
// update for it.
struct TeamMatchPlayed {
  int goalsFor = 0;
  int goalsAgainst = 0;
};
