#pragma once
// The menu's views of the player's own profile picture: the renderer of core/ drawn inside a
// menu circle, seen by the menu as a ProfilePicView.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

// Draws the player's picture inside `circle` at `size` and returns the view the menu keeps in
// MainMenu_Script::playerProfilepics.
engine::Component* AddMenuProfilePic(engine::GameObject* circle, engine::Vec2 size);
