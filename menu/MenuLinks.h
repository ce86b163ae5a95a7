#pragma once
// What the main menu needs of the profile-picture views and the profile-picture editor. Their components derive from these as well as from engine::Component;
// the menu's scene builder hands them to MainMenu_Script::playerProfilepics and ::profileManager.
// While none is set the menu logs the redraw and plays the editor's pop series itself.
#include "engine/loop/Routine.h"

// A view that draws a profile picture; index is a board row (a view of the player's own picture
// ignores it and draws from the save record).
class ProfilePicView {
 public:
  virtual ~ProfilePicView() = default;
  virtual void UpdateProfilePic(int index) = 0;
};

// The profile-picture editor of the main menu.
class ProfilePicEditor {
 public:
  virtual ~ProfilePicEditor() = default;
  // "Pop1" `repeats` times (at most 10), `delay` seconds apart, the pitch starting at 1 and
  // rising by 0.05 after each pop while below 1.5. A routine of the editor.
  virtual engine::Routine RapidPopupSFX(int repeats, float delay) = 0;
};
