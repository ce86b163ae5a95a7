#pragma once

// The notice the player sees when the game could not be saved: one short line on top of every
// screen for a few seconds (data/core/save_notice.json), shown again at each save that fails.
namespace save_notice {

void Show();
// Reads the notice's values as Show does, showing nothing: the program's start reads them, so a
// damaged file refuses the start rather than the first failed save.
void ReadData();
// True while the notice is on screen.
bool Showing();

}  // namespace save_notice
