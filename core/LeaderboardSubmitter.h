#pragma once

#include "engine/scene/Component.h"

// A scene marker of the board submissions; PlayFab_Login_Script sends them.
class LeaderboardSubmitter : public engine::Component {};
