#pragma once
// SEAM (rival and tackle issue): a rival on the track. The body starts StoleTheBall when a rival
// touches a player who has the ball.
#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"

class Rival_Script : public engine::Component {
 public:
  engine::Routine StoleTheBall();
};
