#pragma once
// Scene data of the track spawner and its pieces (data/run/spawner.json): the spawner's values,
// its chance tables and the templates it places (obstacles, ground pieces, coin batches,
// boosters, key items, the rival).

#include <filesystem>
#include <string>

#include "engine/platform/JsonFwd.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

class ObstacleSpawner_Script;

namespace spawnerdata {

// A template from its description: {"kind": "obstacle" | "booster" | "keyItem" | "rival" |
// "ground" | "coinBatch", "name", "tag", "sprite", "size", "box" / "circle", ...}.
engine::Prefab MakeTemplate(const engine::Json& def);

// Fills the spawner's scene values and templates from the document, and creates its three danger
// signs under `signParent` (null: at the root). Returns false, with the reason, on a document that
// does not describe a spawner; unknown or missing members keep their defaults.
bool ApplySpawnerData(ObstacleSpawner_Script& spawner, const engine::Json& doc, std::string* error,
                      engine::GameObject* signParent = nullptr);
bool LoadSpawnerData(ObstacleSpawner_Script& spawner, const std::filesystem::path& file,
                     std::string* error, engine::GameObject* signParent = nullptr);

}  // namespace spawnerdata
