#pragma once
// Scenes of the characters folder: the character scene with its outfit editor
// ("CharacterScene") and the power-up upgrade screen ("UpgradeScene").

inline constexpr const char* kCharacterSceneName = "CharacterScene";
inline constexpr const char* kUpgradeSceneName = "UpgradeScene";

void RegisterCharactersScenes();
