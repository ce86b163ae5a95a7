#pragma once

inline constexpr const char* kControlPanelSceneName = "ControlPanelScene";

// Registers the developer control panel "ControlPanelScene".
void RegisterControlPanelScenes();
