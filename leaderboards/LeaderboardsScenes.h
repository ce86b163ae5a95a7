#pragma once
// The leaderboards scene: three boards with their countdowns, previous winners, the profile
// viewer and reporting, and the prize tables. Its name is the one the main menu's data gives
// its leaderboards buttons ("leaderboardsScene" of data/menu/main_menu.json).

inline constexpr const char* kLeaderboardsSceneName = "LeaderboardsScene";

// Registers the scene; its objects come from data/leaderboards/leaderboards.json.
void RegisterLeaderboardsScenes();
