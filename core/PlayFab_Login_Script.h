#pragma once

#include "engine/scene/Component.h"

// The backend connection (login, server configuration, server time, uploads): a persistent
// object, the first copy survives. Only the members that the start scene and the clock keeper
// use are declared so far; callers reach it through `instance`, which is null while no
// connection exists, and test it before use.
class PlayFab_Login_Script : public engine::Component {
 public:
  static inline PlayFab_Login_Script* instance = nullptr;

  int currentVersion = 0;  // this build's version number, given by the start scene

  // Asks the backend for the server time; the answer fills GameTimer_Script::serverTime and sets
  // serverTimeUpdated.
  void UpdateServerTime();
};
