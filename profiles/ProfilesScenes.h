#pragma once
// The profile-picture editor of the main menu: fills MenuSocialParts::addProfilePicManager
// (core/MenuSocialLink.h), which the menu's builder calls; the screen, the item grids and the
// price tables come from data/profiles/profile_editor.json.
void RegisterProfilesScenes();
