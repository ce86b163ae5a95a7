#pragma once
// Small helpers shared by the planted-kick scene's files.
#include <string>

#include "core/AudioManager_Script.h"
#include "core/Records.h"
#include "core/Sfx.h"
#include "core/GameData.h"
#include "core/SaveSystem.h"
#include "core/StableGameData.h"
#include "engine/platform/DateTime.h"

namespace pk {

// The records are replaced by every load: read them through these, never keep a reference.
using records::D;
using records::S;

// The season's remaining time as seconds, minutes and hours (seconds first, no leading zeros,
// whole days left out); "00:00:00" once the end has passed.
std::string RemainingText(const engine::DateTime& now, const engine::DateTime& end);

// What the camera adds to its size for a screen of this width / height.
float AspectAddition(float aspect);

}  // namespace pk
