#pragma once
// The snowy zone's part of the run scene: the snowball with its values, effects and display
// (data/run/snowy.json, screens in data/run/snowy_zone.json), the snowy goal gate, the polar bear,
// its ice cube and bomb, and the cold and warm ground behaviour added to the spawner's pieces.
#include <string>
#include <vector>

#include "engine/platform/JsonFwd.h"

class GameLogic;
class Snowball_Script;

namespace snowyscene {

// Builds the zone into the current scene and registers it as gl.snowballScript. Call after the
// player, the spawner and the ball phase exist.
Snowball_Script* BuildSnowyZone(GameLogic& gl);

// Reads the zone's values into the snowball; a value outside its range keeps the default and
// is reported in `problems` (also logged by the builder).
void ApplySnowyValues(Snowball_Script& s, const engine::Json& doc, std::vector<std::string>* problems);

}  // namespace snowyscene
