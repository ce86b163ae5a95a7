#pragma once
// Scene pieces of the events subsystem: the events component of the main menu and of the run,
// and the results scene "FinishScene".

#include "engine/scene/GameObject.h"
#include "events/EventsManager_Script.h"

// The main menu's events component with its daily screens (the unclaimed-rewards message box and
// the round's announcement) under `canvas`. The menu's scene builder calls it, keeps the result
// as MainMenu_Script::eventManager and fills `link` with its currency count-up and scene button.
// On opening the menu calls MainMenuOpened(), and MainMenuFrame() once a frame.
EventsManager_Script* AddMenuEventsManager(engine::GameObject* canvas,
                                           MenuEventsLink::MenuLink link = {});

// The run's events component: the play-time counter with its developer label, and the
// unclaimed-rewards message box for a round wrapped up from the run's pre-run menu, on `canvas`
// or, without one, on a canvas of its own above the run's display. The run's scene builder keeps
// the result as GameLogic::eventManager.
EventsManager_Script* AddRunEventsManager(engine::GameObject* canvas = nullptr);

// Registers "FinishScene" and fills the scene builders' hooks (EventsSceneParts).
void RegisterEventsScenes();
