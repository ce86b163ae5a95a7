/*
 * Turns the JSON descriptions of lane objects into prefabs and places copies of them on the track.
 * The file is read on first use; Find wraps a description in a function that calls Build, and
 * Spawn runs that function and then sets the lane. Build hangs sprites, hit boxes and detectors on
 * one root and records them in its LayerOrder_Script, which is how they are reached later. Hit
 * boxes and detectors start switched off.
 */
#include "run/RunTemplates.h"

#include <algorithm>
#include <memory>

#include "engine/physics/Collider2D.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "run/GameLogic.h"
#include "run/LayerOrder_Script.h"
#include "run/RunData.h"

using namespace engine;
using namespace rundata;

namespace {
std::unique_ptr<RunTemplates>& Slot() {
  static std::unique_ptr<RunTemplates> t;
  return t;
}
}  // namespace

const RunTemplates& RunTemplates::Get() {
  // The slot is filled before the file is read, so a file that yields no entries leaves an empty
  // set and is not read again until Reload.
  if (!Slot()) {
    Slot() = std::make_unique<RunTemplates>();
    Json doc = Load("run/templates.json");
    // Entries that are not objects are skipped and so never become templates.
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.value().is_object()) Slot()->docs_[it.key()] = it.value();
  }
  return *Slot();
}

// References obtained from Get() die here. Prefabs already handed out keep working, since they
// carry their own description.
void RunTemplates::Reload() { Slot().reset(); }

std::vector<std::string> RunTemplates::Names() const {
  std::vector<std::string> out;
  for (auto& [k, v] : docs_) out.push_back(k);
  return out;
}

Prefab RunTemplates::Find(const std::string& name) const {
  auto it = docs_.find(name);
  if (it == docs_.end()) {
    Log::Error("No run template named \"" + name + "\"");
    return {};
  }
  // The prefab holds its own copy of the description, so it does not depend on docs_ staying
  // alive.
  Json desc = it->second;
  return [name, desc] { return Build(name, desc); };
}

GameObject* RunTemplates::Build(const std::string& name, const Json& desc) {
  GameObject* root = GameObject::Create(name);
  root->tag = Str(desc, "tag", "Untagged");
  auto* lo = root->AddComponent<LayerOrder_Script>();
  lo->allLanesInvolved = Bool(desc, "allLanesInvolved", false);
  lo->splitItem = Bool(desc, "splitItem", false);
  lo->autoMove = Bool(desc, "autoMove", true);
  lo->independentSpeed = Bool(desc, "independentSpeed", false);
  lo->speed = Positive(Float(desc, "speed", 1), 1, name + ".speed");
  lo->activeLaneSensitive = Bool(desc, "activeLaneSensitive", true);
  lo->loopRemoveSensetive = Bool(desc, "loopRemoveSensetive", true);
  lo->isLoop = Bool(desc, "isLoop", false);
  // Lane sets past the first name their lanes outright (an object across lanes); -1: none.
  lo->secondLandeID = Int(desc, "secondLandeID", -1);
  lo->thirdLaneID = Int(desc, "thirdLaneID", -1);
  lo->startPoint = Float(desc, "startPoint", 30);
  lo->endPoint = Float(desc, "endPoint", -20);
  // A split item gets no sorting group; its sprites are listed in spRenderer instead, so that each
  // can be ordered separately.
  if (!lo->splitItem) lo->sortingG = root->AddComponent<SortingGroup>(Int(desc, "sortingOrder", 10));

  for (const Json& part : Child(desc, "parts")) {
    GameObject* g = GameObject::Create(Str(part, "name", name + "Sprite"), root);
    g->transform().localPosition = V3(part, "pos", {});
    auto* r = g->AddComponent<SpriteRenderer>(Str(part, "sprite", name), V2(part, "size", {1, 1}),
                                              Int(part, "order", 1));
    r->color = ColorAt(part, "color", Color::white());
    if (lo->splitItem) lo->spRenderer.push_back(r);
  }
  // Hit boxes by lane set (0 first, 1 second, 2 third); a named one sits on its own child object.
  int boxesInSet[3] = {0, 0, 0};
  for (const Json& c : Child(desc, "colliders")) {
    // The set indexes the three-row tables below, so it has to end up between 0 and 2.
    const int set = Within(Int(c, "set", 0), 0, 2, "a collider's lane set");
    GameObject* holder = root;
    if (std::string child = Str(c, "object", ""); !child.empty()) {
      holder = GameObject::Create(child, root);
      // A named hit box can carry its own tag, so that a collision with it reads differently from
      // one with the root; without one it takes the root's.
      holder->tag = Str(c, "tag", root->tag);
    }
    Collider2D* col = nullptr;
    const bool circle = Str(c, "shape", "box") == "circle";
    if (circle)
      col = holder->AddComponent<CircleCollider2D>(Float(c, "radius", 0.5f), V2(c, "offset", {}));
    else
      col = holder->AddComponent<BoxCollider2D>(V2(c, "size", {0.8f, 0.8f}), V2(c, "offset", {}));
    col->SetEnabled(false);  // switched on while the player is in its lane
    // Rows are lane sets; columns are circle, first box and second box. Only the first set has
    // room for a second box.
    Handle<Collider2D>* slots[3][3] = {{&lo->circleCol, &lo->boxCol, &lo->boxColB},
                                       {&lo->secondCircleCol, &lo->secondBoxCol, nullptr},
                                       {&lo->thirdCircleCol, &lo->thirdBoxCol, nullptr}};
    Handle<Collider2D>* slot = nullptr;
    if (circle)
      slot = slots[set][0];
    else
      slot = slots[set][1 + std::min(boxesInSet[set]++, 1)];
    if (slot)
      *slot = col;
    else
      Log::Warning("Run template " + name + ": too many hit boxes in lane set " + std::to_string(set));
  }
  for (const Json& d : Child(desc, "detectors")) {
    const int set = Within(Int(d, "set", 0), 0, 2, "a detector's lane set");
    GameObject* g = GameObject::Create(Str(d, "name", "JumpSlideDetector"), root);
    g->tag = Str(d, "tag", "Untagged");
    auto* col = g->AddComponent<BoxCollider2D>(V2(d, "size", {0.8f, 1}), V2(d, "offset", {}));
    col->SetEnabled(false);
    (set == 0 ? lo->jsDectectorA : set == 1 ? lo->jsDectectorB : lo->jsDectectorC).push_back(g);
  }
  return root;
}

GameObject* RunTemplates::Spawn(const Prefab& prefab, int lane, float x) {
  if (!prefab) return nullptr;
  // The clamp keeps the lanesPos lookup in range: lane 5 becomes 2, lane -1 becomes 0.
  lane = std::clamp(lane, 0, 2);
  GameLogic* gl = GameLogic::instance;
  const float y = gl ? gl->lanesPos[lane].y : 0.0f;
  GameObject* g = Instantiate(prefab, {x, y, 0});
  if (!g) return nullptr;
  if (auto* lo = g->GetComponent<LayerOrder_Script>()) {
    lo->laneID = lane;
  }
  return g;
}

GameObject* RunTemplates::Spawn(const std::string& name, int lane, float x) {
  return Spawn(Get().Find(name), lane, x);
}
