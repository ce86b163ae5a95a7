/*
 * Gives the team-management scene's name and the call that registers its builder.
 */
#pragma once
#include <string>

inline const std::string kTeamManagementSceneName = "TeamManagementScene";

void RegisterTeamScenes();
