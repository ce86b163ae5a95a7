// SEAM: the companion's missions clock, prize stash and new-mission badges belong to the
// missions-roll issue, which replaces these bodies. Until then no roll happens in the menu.
#include "menu/CurrenciesAddup_Script.h"

void CurrenciesAddup_Script::CheckMissionsTimer() {}

void CurrenciesAddup_Script::ShowUnclaimedMissionsReward() {}

void CurrenciesAddup_Script::PulsatingStars() {}
