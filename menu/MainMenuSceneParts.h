#pragma once
// Pieces of the main menu's scene builder, shared between its files.
#include "engine/scene/GameObject.h"

class MainMenu_Script;
class CurrenciesAddup_Script;

// The prompt box (on `promptCanvas`), the update, what's-new, ban, board-prize, poll, save-file
// and cloud-saving screens (on `canvas`).
void BuildMenuScreens(MainMenu_Script& menu, CurrenciesAddup_Script& companion,
                      engine::GameObject* canvas, engine::GameObject* promptCanvas);
// The profile panel with its two pages and the name-change screen.
void BuildProfileScreens(MainMenu_Script& menu, CurrenciesAddup_Script& companion,
                         engine::GameObject* canvas);
