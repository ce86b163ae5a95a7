#pragma once
// Templates of the objects that travel along the lanes (obstacles, pickups, coins), described in
// data/run/templates.json: their sprites, tag, hit boxes per lane set and scroller values. The
// spawner places copies with Spawn(); tests and the benchmark fill a track the same way.
#include <map>
#include <string>
#include <vector>

#include "engine/platform/Json.h"
#include "engine/scene/World.h"

class RunTemplates {
 public:
  static const RunTemplates& Get();  // loaded on first use
  static void Reload();              // after the data changed (tests)

  // The template of that name; an empty prefab (logged) when there is none.
  engine::Prefab Find(const std::string& name) const;
  bool Has(const std::string& name) const { return docs_.count(name) != 0; }
  std::vector<std::string> Names() const;

  // A copy in `lane` (0 far .. 2 near) at world x: on the lane's row, with its lane set.
  static engine::GameObject* Spawn(const engine::Prefab& prefab, int lane, float x);
  static engine::GameObject* Spawn(const std::string& name, int lane, float x);

  // Builds one object from a template description (exposed for the scene's own objects).
  static engine::GameObject* Build(const std::string& name, const engine::Json& desc);

 private:
  std::map<std::string, engine::Json> docs_;
};
