#pragma once
// The ball phase's part of the run scene, built from data/run/ball.json: the Penalty_Script with
// its distance meter, shooting bar, marks and shoot button, the crowd ambience, the goal template
// placed at the finish line and the rival template that the track spawner places.
#include "engine/platform/JsonFwd.h"
#include "engine/scene/World.h"

class GameLogic;
class Penalty_Script;

namespace ballscene {

// Builds the phase into the current scene, registers it as gl.penalty_Script and, when the run
// has a spawner, hands it the rival template.
Penalty_Script* BuildBallPhase(GameLogic& gl);

// The goal with its gatekeeper and the "PenaltyArea" and "ShootPoint" triggers.
engine::Prefab GateTemplate(const engine::Json& gate);
// The rival (sliding or with the ball, as the spawner sets it before the rival starts).
engine::Prefab RivalTemplate(const engine::Json& rival);

}  // namespace ballscene
