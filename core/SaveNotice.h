#pragma once

// The notice the player sees when the game could not be saved: one short line on top of every
// screen for a few seconds (data/core/save_notice.json), shown again at each save that fails.
namespace save_notice {

void Show();
// True while the notice is on screen.
bool Showing();

}  // namespace save_notice
