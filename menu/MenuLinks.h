#pragma once
// What the main menu needs of the profile-picture views and the profile-picture editor. Their components derive from these as well as from engine::Component;
// the menu's scene builder hands them to MainMenu_Script::playerProfilepics and ::profileManager.
// While none is set the menu logs the redraw and plays the editor's pop series itself.
#include "core/MenuSocialLink.h"
#include "engine/loop/Routine.h"

// A view that draws a profile picture; index is a board row (a view of the player's own picture
// ignores it and draws from the save record).
class ProfilePicView {
 public:
  virtual ~ProfilePicView() = default;
  virtual void UpdateProfilePic(int index) = 0;
};
