#pragma once
// What the source files of the backend connection share: the client and the records current
// when a reply runs. Included by those files only.
#include <memory>

#include "core/SaveSystem.h"
#include "services/backend/BackendClient.h"

namespace {

backend::BackendClient* Client() {
  return backend::CurrentClient();
}

bool LoggedIn() {
  backend::BackendClient* client = Client();
  return client && client->IsClientLoggedIn();
}

// The records current when a reply runs: a scene start may have replaced them since the request.
GameData& Player() {
  if (!SaveSystem::saveData) SaveSystem::saveData = std::make_shared<GameData>();
  return *SaveSystem::saveData;
}

}  // namespace
