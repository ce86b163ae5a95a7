#pragma once

// Registers the start scene ("Starting_Scene") and "Loading_Scene".
void RegisterStartupScenes();

inline constexpr const char* kStartingSceneName = "Starting_Scene";
