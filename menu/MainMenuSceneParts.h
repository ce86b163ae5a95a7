#pragma once
// Pieces of the main menu's scene builder, shared between its files.
#include <functional>

#include "engine/ui/UiKit.h"

class MainMenu_Script;
class CurrenciesAddup_Script;

// A click handler that calls the controller (or its companion) while it still exists.
std::function<void()> OnMenu(MainMenu_Script& m, std::function<void(MainMenu_Script&)> fn);
std::function<void()> OnCompanion(CurrenciesAddup_Script& c,
                                  std::function<void(CurrenciesAddup_Script&)> fn);

// Binds the prompt box (data/menu/screens/prompt.json) and the update, what's-new, ban,
// board-prize, poll, save-file and cloud-saving screens (data/menu/screens/dialogs.json).
void BindMenuScreens(MainMenu_Script& menu, CurrenciesAddup_Script& companion,
                     const engine::ui::Screen& prompt, const engine::ui::Screen& dialogs);
// Binds the profile panel with its two pages and the name-change screen
// (data/menu/screens/profile.json).
void BindProfileScreens(MainMenu_Script& menu, const engine::ui::Screen& profile);
