#pragma once
#include <string>

// Registers every scene of the game with the scene manager.
void RegisterGameScenes();
// The scene the program starts in.
std::string FirstSceneName();
