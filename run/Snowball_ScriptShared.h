#pragma once
// What the snowball's source files share. Included by those files only.
#include "run/ChasingDanger_Script.h"
#include "run/GameLogic.h"

namespace {

ChasingDanger_Script* Meter() {
  GameLogic* gl = GameLogic::instance;
  return gl ? gl->chasingDanger_Script.get() : nullptr;
}

}  // namespace
