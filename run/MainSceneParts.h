#pragma once
// The pieces the run scene's builder puts together (MainScene*.cpp). Internal to the builder.
#include <map>
#include <string>

#include "engine/platform/JsonFwd.h"
#include "engine/scene/GameObject.h"

class GameLogic;

namespace mainscene {

using Named = std::map<std::string, engine::GameObject*>;

// The world: camera, ground tiles, background layers, grass and rain, gate, giant balls.
void BuildWorld(GameLogic& gl, const engine::Json& doc);
// The footballer with its body, character roster, ball and emoji bubble.
void BuildPlayer(GameLogic& gl, const engine::Json& doc);
// The screen interface: the canvas and every element of the "ui" list, wired to the run.
Named BuildDisplay(GameLogic& gl, const engine::Json& doc);
// Hands the display's jump and slide buttons to the player's body (built after the display).
void WireDisplayToPlayer(GameLogic& gl, const Named& named);
// The in-run display's elements: UI_Manager, the mission banner and the goal feedback.
void WireInRunDisplay(GameLogic& gl, const Named& named, const engine::Json& doc);

}  // namespace mainscene
