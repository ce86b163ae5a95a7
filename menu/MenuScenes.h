#pragma once

inline constexpr const char* kMainMenuSceneName = "MainMenu_Scene";

// Registers "MainMenu_Scene".
void RegisterMenuScenes();

// Builds the main menu's objects in the current scene (the scene's builder).
void BuildMainMenuScene();
