/*
 * Turns the scene's JSON into a filled spawner: tuning values, chance tables and templates, which
 * are callables that build a new piece at every call. LoadSpawnerData reads the file and hands the
 * document to ApplySpawnerData, which copies the values and has TemplateList check each
 * description and wrap it through MakeTemplate. The builders run later, when a template is called,
 * and go from base object to collider to scroller, because the scroller links what the earlier
 * steps added. Values out of range are logged and replaced, while a document without a "spawner"
 * section is refused before the spawner is touched.
 */
#include "run/ObstacleSpawner_ScriptData.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "engine/platform/Json.h"
#include "engine/scene/DataValues.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "run/CoinBatchScript.h"
#include "run/Coin_Script.h"
#include "run/JumpSlideDetector_Script.h"
#include "run/LayerOrder_Script.h"
#include "run/ObstacleSpawner_Script.h"
#include "run/Obstacle_Script.h"
#include "run/Powerup_Script.h"

using engine::BoxCollider2D;
using engine::CircleCollider2D;
using engine::Collider2D;
using engine::GameObject;
using engine::Handle;
using engine::Json;
using engine::Prefab;
using engine::Vec2;

namespace spawnerdata {
namespace {

// Both limits count accepted entries: with 64 templates in a list, the next entry is logged once
// and ends the reading.
constexpr int kMaxTemplatesPerList = 64;
constexpr int kMaxCoinsPerGroup = 32;

// The values of a piece's description, through the data accessors: an absent value is logged
// once and takes the default, one of the wrong kind keeps the scene from starting.
Vec2 ReadVec2(const Json& j, const char* key, Vec2 fallback) {
  return engine::data::V2(j, key, fallback);
}

// The type of the fallback selects the accessor at compile time, so 1.0f reads a float and 10 an
// int. The bool test has to come first because bool also counts as integral. Strings need an
// explicit Get<std::string>, since a literal fallback would be deduced as const char*.
template <class T>
T Get(const Json& j, const char* key, T fallback) {
  if constexpr (std::is_same_v<T, bool>) {
    return engine::data::Bool(j, key, fallback);
  } else if constexpr (std::is_integral_v<T>) {
    return engine::data::Int(j, key, fallback);
  } else if constexpr (std::is_arithmetic_v<T>) {
    return engine::data::Float(j, key, fallback);
  } else {
    return engine::data::Str(j, key, fallback);
  }
}

// An absent key returns the fallback without a log entry, unlike an empty list. Numbers arrive as
// floats and are cast to T, so 2.7 in a list of int becomes 2.
template <class T>
std::vector<T> GetList(const Json& j, const char* key, std::vector<T> fallback) {
  if (!j.is_object() || !j.contains(key)) return fallback;
  std::vector<T> out;
  for (float v : engine::data::Floats(j, key)) out.push_back(static_cast<T>(v));
  if (out.empty()) {
    engine::data::LogFallback(std::string("Spawner data: \"") + key +
                              "\" is an empty list, using the default list");
    return fallback;
  }
  return out;
}

void Fallback(const std::string& text) { engine::data::LogFallback("Spawner data: " + text); }

// A description with both shapes gets the box only. With neither the result is null, which
// AddScroller and BuildPickup test before they use it.
Collider2D* AddCollider(GameObject* go, const Json& def) {
  if (def.contains("box")) {
    const Json& b = def["box"];
    return go->AddComponent<BoxCollider2D>(ReadVec2(b, "size", {1, 1}),
                                           ReadVec2(b, "offset", {0, 0}));
  }
  if (def.contains("circle")) {
    const Json& c = def["circle"];
    return go->AddComponent<CircleCollider2D>(Get(c, "radius", 0.5f),
                                              ReadVec2(c, "offset", {0, 0}));
  }
  return nullptr;
}

// `at` is relative to the parent, so the coin travels with its piece or batch. Sorting order 12
// draws it above a piece of the default order 10, and the glow at 13 lies above the coin.
Coin_Script* AddCoin(GameObject* parent, Vec2 at) {
  GameObject* go = GameObject::Create("Coin", parent);
  go->transform().localPosition = {at.x, at.y, 0};
  auto* sr = go->AddComponent<engine::SpriteRenderer>("Coin_0", Vec2{0.6f, 0.6f}, 12);
  auto* col = go->AddComponent<BoxCollider2D>(Vec2{0.7f, 0.7f});
  auto* coin = go->AddComponent<Coin_Script>();
  coin->coinSprites = {"Coin_0", "Coin_1", "Coin_2", "Coin_3",
                       "Coin_4", "Coin_5", "Coin_6", "Coin_x2"};
  coin->spriteRenderer = sr;
  coin->boxCol = col;
  // The glow is a separate object without a parent, so it does not go away with the coin. It
  // schedules its own removal after 0.3 seconds, the length of its particle effect. The function
  // captures nothing and so does not depend on the coin still existing.
  coin->glowFX = [] {
    GameObject* fx = GameObject::Create("CoinGlow");
    fx->AddComponent<engine::SpriteRenderer>("CoinGlow", Vec2{0.9f, 0.9f}, 13);
    auto* p = fx->AddComponent<engine::ParticleEffect>();
    p->duration = 0.3f;
    p->playOnAwake = true;
    engine::Destroy(fx, 0.3f);
    return fx;
  };
  return coin;
}

// Coin positions of a group: [[x, y], ...], at most kMaxCoinsPerGroup.
std::vector<Vec2> CoinPositions(const Json& group) {
  std::vector<Vec2> out;
  // A null or other non-array value gives no coins, which lets callers pass an absent list
  // straight in.
  if (!group.is_array()) return out;
  for (const Json& p : group) {
    if (static_cast<int>(out.size()) >= kMaxCoinsPerGroup) {
      Fallback("a coin group holds more than " + std::to_string(kMaxCoinsPerGroup) +
               " coins; the rest are left out");
      break;
    }
    // Only x and y are kept; AddCoin sets the depth to 0 itself.
    const engine::Vec3 at = engine::data::V3(p, {0, 0, 0});
    out.push_back({at.x, at.y});
  }
  return out;
}

// The scroller of a lane piece, with its first collider set.
LayerOrder_Script* AddScroller(GameObject* go, const Json& def, Collider2D* col) {
  auto* layer = go->AddComponent<LayerOrder_Script>();
  layer->speed = Get(def, "speed", 1.0f);
  // The scroll speed must stay above 0, so both 0 and -2 are logged and become 1.
  if (layer->speed <= 0) {
    Fallback("piece \"" + Get<std::string>(def, "name", "Piece") + "\" speed " +
             std::to_string(layer->speed) + " is not above 0, using 1");
    layer->speed = 1;
  }
  layer->endPoint = Get(def, "endPoint", -25.0f);
  layer->activeLaneSensitive = Get(def, "laneSensitive", true);
  if (col) {
    // The collider goes into the field for its shape and the other field stays unset.
    if (col->shape == Collider2D::Shape::Box)
      layer->boxCol = col;
    else
      layer->circleCol = col;
  }
  // The sorting group is found only because BuildBase adds it before this function runs.
  if (auto* g = go->GetComponent<engine::SortingGroup>()) layer->sortingG = g;
  return layer;
}

// The sorting group and the sprite share one order value. With an empty sprite name the piece gets
// no renderer but still has its group.
GameObject* BuildBase(const Json& def) {
  GameObject* go = GameObject::Create(Get<std::string>(def, "name", "Piece"));
  go->tag = Get<std::string>(def, "tag", "Untagged");
  int order = Get(def, "sortingOrder", 10);
  go->AddComponent<engine::SortingGroup>(order);
  std::string sprite = Get<std::string>(def, "sprite", "");
  if (!sprite.empty())
    go->AddComponent<engine::SpriteRenderer>(sprite, ReadVec2(def, "size", {1, 1}), order);
  return go;
}

// Detectors and reward groups are created as children of the piece, so they move with it. The
// obstacle script also keeps direct handles to them, which it uses to hand out the lane and to
// reveal a reward.
GameObject* BuildObstacle(const Json& def) {
  GameObject* go = BuildBase(def);
  Collider2D* col = AddCollider(go, def);
  auto* layer = AddScroller(go, def, col);
  auto* obs = go->AddComponent<Obstacle_Script>();
  obs->layerScript = layer;
  obs->centered = Get(def, "centered", false);
  obs->animCount = Get(def, "animCount", 0);
  // With a count of 0 or 1 there is nothing to choose from, so no animator is added and
  // Obstacle_Script::Start skips the variation.
  if (obs->animCount > 1) {
    obs->animVariation = true;
    obs->anim = go->AddComponent<engine::Animator>();
  }
  if (const Json& list = engine::data::List(def, "detectors"); list.is_array()) {
    for (const Json& d : list) {
      bool above = Get(d, "above", true);
      GameObject* det = GameObject::Create(above ? "JumpDetector" : "SlideDetector", go);
      auto* box = det->AddComponent<BoxCollider2D>(ReadVec2(d, "size", {1, 1}),
                                                   ReadVec2(d, "offset", {0, 0}));
      auto* js = det->AddComponent<JumpSlideDetector_Script>();
      js->above = above;
      js->boxCol = box;
      // Each detector is registered twice: its object with the scroller, its script with the
      // obstacle, which sets the lane through it.
      layer->jsDectectorA.emplace_back(det);
      obs->jumpSlideDetect.emplace_back(js);
    }
  }
  if (const Json& list = engine::data::List(def, "rewards"); list.is_array()) {
    int i = 0;
    for (const Json& group : list) {
      // Each group gets its own parent object, so a whole group can be shown at once, while the
      // coins of all groups share one flat list. Groups of 3 and 2 coins give two rewards and five
      // coins, and the lane reaches the hidden ones too.
      GameObject* reward = GameObject::Create("Reward" + std::to_string(i++), go);
      for (Vec2 at : CoinPositions(group)) obs->coins.emplace_back(AddCoin(reward, at));
      // Groups start hidden; Obstacle_Script::Start reveals at most one of them.
      reward->SetActive(false);
      obs->rewards.emplace_back(reward);
    }
  }
  return go;
}

// Boosters, key items, ground pieces and the rival share this builder; only a booster gets the
// power-up script.
GameObject* BuildPickup(const Json& def, bool booster) {
  GameObject* go = BuildBase(def);
  Collider2D* col = AddCollider(go, def);
  AddScroller(go, def, col);
  if (booster)
    go->AddComponent<Powerup_Script>()->powerupType =
        Get<std::string>(def, "powerupType", "Shield");
  // Flame holes and other hazards of a ground piece.
  if (const Json& list = engine::data::List(def, "children"); list.is_array())
    for (const Json& c : list) {
      GameObject* child = GameObject::Create(Get<std::string>(c, "name", "Part"), go);
      child->tag = Get<std::string>(c, "tag", "Untagged");
      Vec2 at = ReadVec2(c, "position", {0, 0});
      child->transform().localPosition = {at.x, at.y, 0};
      std::string sprite = Get<std::string>(c, "sprite", "");
      // A part is drawn one step above its piece: with the default order 10 it gets 11.
      if (!sprite.empty())
        child->AddComponent<engine::SpriteRenderer>(
            sprite, ReadVec2(c, "size", {1, 1}), Get(def, "sortingOrder", 10) + 1);
      // The first part with a collider, box or circle, becomes the scroller's second collider.
      // Later parts keep their colliders but are not linked to the scroller.
      if (Collider2D* cc = AddCollider(child, c)) {
        auto* layer = go->GetComponent<LayerOrder_Script>();
        if (layer && !layer->boxColB) layer->boxColB = cc;
      }
    }
  return go;
}

// A batch has no sorting group or lane scroller; its speed and end point sit on the batch script
// itself. The speed follows the same rule as for lane pieces.
GameObject* BuildCoinBatch(const Json& def) {
  GameObject* go = GameObject::Create(Get<std::string>(def, "name", "CoinBatch"));
  auto* batch = go->AddComponent<CoinBatchScript>();
  batch->speed = Get(def, "speed", 1.0f);
  if (batch->speed <= 0) {
    Fallback("coin batch speed " + std::to_string(batch->speed) + " is not above 0, using 1");
    batch->speed = 1;
  }
  batch->endPoint = Get(def, "endPoint", -25.0f);
  // Without a "coins" member a null value is passed on, and the batch is built empty.
  for (Vec2 at : CoinPositions(def.value("coins", Json())))
    batch->coinScript.emplace_back(AddCoin(go, at));
  return go;
}

// Reads every value a piece's description may hold, as the builders above read them, while the
// scene is built: a value of the wrong kind then stops the scene at once instead of surfacing at
// the first spawn of that piece.
void CheckPiece(const Json& def) {
  namespace d = engine::data;
  // The results are thrown away because only the type check matters. A key that a builder starts
  // to read has to be added here as well, or a wrong value would show up only when the piece is
  // first spawned.
  for (const char* key : {"kind", "name", "tag", "sprite", "powerupType"}) (void)d::Str(def, key, "");
  for (const char* key : {"speed", "endPoint"}) (void)d::Float(def, key, 0);
  for (const char* key : {"sortingOrder", "animCount"}) (void)d::Int(def, key, 0);
  for (const char* key : {"centered", "laneSensitive"}) (void)d::Bool(def, key, false);
  (void)d::V2(def, "size", {});
  const Json& box = d::Child(def, "box");
  (void)d::V2(box, "size", {});
  (void)d::V2(box, "offset", {});
  const Json& circle = d::Child(def, "circle");
  (void)d::Float(circle, "radius", 0);
  (void)d::V2(circle, "offset", {});
  for (const Json& det : d::Child(def, "detectors")) {
    (void)d::Bool(det, "above", true);
    (void)d::V2(det, "size", {});
    (void)d::V2(det, "offset", {});
  }
  for (const Json& c : d::Child(def, "children")) {
    for (const char* key : {"name", "tag", "sprite"}) (void)d::Str(c, key, "");
    (void)d::V2(c, "position", {});
    (void)d::V2(c, "size", {});
  }
  // Rewards are nested one level deeper than coins: a list of groups, each a list of positions.
  // Entries past the coin limit are read here too, although CoinPositions leaves them out.
  for (const Json& group : d::Child(def, "rewards"))
    for (const Json& at : group) (void)d::V3(at, {});
  for (const Json& at : d::Child(def, "coins")) (void)d::V3(at, {});
}

// A key that is absent or not an array gives an empty list without a log entry. The caller assigns
// the result, so the list held before is replaced, not kept.
std::vector<Prefab> TemplateList(const Json& doc, const char* key) {
  std::vector<Prefab> out;
  if (!doc.contains(key) || !doc[key].is_array()) return out;
  for (const Json& def : doc[key]) {
    if (static_cast<int>(out.size()) >= kMaxTemplatesPerList) {
      Fallback(std::string("\"") + key + "\" holds more than " +
               std::to_string(kMaxTemplatesPerList) + " pieces; the rest are left out");
      break;
    }
    if (def.is_object()) {
      // The check comes before wrapping because MakeTemplate does no checking of its own.
      CheckPiece(def);
      out.push_back(MakeTemplate(def));
    } else
      Fallback(std::string("an entry of \"") + key + "\" is not a piece description; left out");
  }
  return out;
}

}  // namespace

// The description is copied into shared storage because the template outlives the document, which
// in LoadSpawnerData is a local variable. Copies of the returned callable share that one
// description.
Prefab MakeTemplate(const Json& def) {
  auto shared = std::make_shared<Json>(def);
  return [shared]() -> GameObject* {
    const Json& d = *shared;
    // The kind is looked up at each call. Without one the piece is an obstacle, while a kind not
    // listed here ends up as a plain pickup.
    std::string kind = Get<std::string>(d, "kind", "obstacle");
    if (kind == "obstacle") return BuildObstacle(d);
    if (kind == "booster") return BuildPickup(d, true);
    if (kind == "coinBatch") return BuildCoinBatch(d);
    return BuildPickup(d, false);  // key items, ground pieces, the rival
  };
}

bool ApplySpawnerData(ObstacleSpawner_Script& sp, const Json& doc, std::string* error,
                      GameObject* signParent) {
  // This test comes before any assignment, so a false result leaves the spawner as it was. `error`
  // may be null.
  if (!doc.is_object() || !doc.contains("spawner") || !doc["spawner"].is_object()) {
    if (error) *error = "no \"spawner\" section";
    return false;
  }
  const Json& s = doc["spawner"];
  // Each field is passed as its own fallback, so an absent value keeps what the spawner already
  // holds.
  sp.flameHolesChance = Get(s, "flameHolesChance", sp.flameHolesChance);
  sp.snowyCredit = Get(s, "snowyCredit", sp.snowyCredit);
  sp.snowballChance = Get(s, "snowballChance", sp.snowballChance);
  sp.coldSurfChance = Get(s, "coldSurfChance", sp.coldSurfChance);
  sp.warmSurfChance = Get(s, "warmSurfChance", sp.warmSurfChance);
  // From here on the cold chance is never above the warm one: 80 and 65 become 65 and 65.
  if (sp.coldSurfChance > sp.warmSurfChance) {
    Fallback("coldSurfChance " + std::to_string(sp.coldSurfChance) + " above warmSurfChance " +
             std::to_string(sp.warmSurfChance) + ", using the warm one");
    sp.coldSurfChance = sp.warmSurfChance;
  }
  sp.dangerSignsRepeats = GetList<int>(s, "dangerSignsRepeats", sp.dangerSignsRepeats);
  sp.dangerSignsDuration = GetList<float>(s, "dangerSignsDuration", sp.dangerSignsDuration);
  // Durations are corrected in place, through the reference, whether they came from the document
  // or from the spawner's defaults.
  for (float& d : sp.dangerSignsDuration)
    if (d <= 0) {
      Fallback("a danger sign duration " + std::to_string(d) + " is not above 0, using 0.1");
      d = 0.1f;
    }
  sp.threeObsDelay = Get(s, "threeObsDelay", sp.threeObsDelay);
  sp.rivalChance = GetList<int>(s, "rivalChance", sp.rivalChance);
  sp.slidingRivalChance = GetList<int>(s, "slidingRivalChance", sp.slidingRivalChance);
  sp.matchEventRivalChance = GetList<int>(s, "matchEventRivalChance", sp.matchEventRivalChance);
  sp.matchEventSlidingRivalChance =
      GetList<int>(s, "matchEventSlidingRivalChance", sp.matchEventSlidingRivalChance);
  sp.obstacleSpawnMethod = Get(s, "obstacleSpawnMethod", sp.obstacleSpawnMethod);
  sp.obstacleIndexMin = Get(s, "obstacleIndexMin", sp.obstacleIndexMin);
  sp.obstacleIndexMax = Get(s, "obstacleIndexMax", sp.obstacleIndexMax);
  // The fallback is 22 and not the spawner's current x, so a document without "spawnX" still moves
  // all spawn points to 22. Their heights are left alone.
  float x = Get(s, "spawnX", 22.0f), z = Get(s, "spawnZ", 0.0f);
  for (auto& p : sp.spawnPoints) p = {x, p.y, z};

  sp.obstacles = TemplateList(doc, "obstacles");
  sp.snowyFieldObstacles = TemplateList(doc, "snowyFieldObstacles");
  sp.coldSurfaces = TemplateList(doc, "coldSurfaces");
  sp.warmSurfaces = TemplateList(doc, "warmSurfaces");
  sp.keyItems = TemplateList(doc, "keyItems");
  sp.boosters = TemplateList(doc, "boosters");
  sp.coinBatches = TemplateList(doc, "coinBatches");
  // Unlike the lists, an absent rival leaves the current template in place.
  if (doc.contains("rival") && doc["rival"].is_object()) {
    CheckPiece(doc["rival"]);
    sp.rivalPrefab = MakeTemplate(doc["rival"]);
  }
  // This must follow the loading of the obstacles, whose count is the upper limit. The maximum is
  // clamped first and the minimum against that result, which gives 0 <= min <= max <= count. With
  // 5 obstacles, 2/9 becomes 2/5.
  const int indexMax =
      std::clamp(sp.obstacleIndexMax, 0, static_cast<int>(sp.obstacles.size()));
  const int indexMin = std::clamp(sp.obstacleIndexMin, 0, indexMax);
  // The message needs the requested values, so it is written before they are overwritten below.
  if (indexMax != sp.obstacleIndexMax || indexMin != sp.obstacleIndexMin)
    Fallback("obstacleIndexMin/Max " + std::to_string(sp.obstacleIndexMin) + "/" +
             std::to_string(sp.obstacleIndexMax) + " outside the " +
             std::to_string(sp.obstacles.size()) + " obstacles, using " +
             std::to_string(indexMin) + "/" + std::to_string(indexMax));
  sp.obstacleIndexMax = indexMax;
  sp.obstacleIndexMin = indexMin;

  // The position in this list is the lane, so the signs are added in lane order. They are created
  // inactive, all at the same x and at height 0.
  sp.dangerSigns.clear();
  float signX = Get(s, "dangerSignX", 11.0f);
  for (int i = 0; i < 3; ++i) {
    GameObject* sign = GameObject::Create("DangerSign" + std::to_string(i), signParent);
    sign->transform().localPosition = {signX, 0, 0};
    sign->AddComponent<engine::SpriteRenderer>("DangerSign", Vec2{0.9f, 0.9f}, 40);
    sign->SetActive(false);
    sp.dangerSigns.emplace_back(sign);
  }
  return true;
}

bool LoadSpawnerData(ObstacleSpawner_Script& sp, const std::filesystem::path& file,
                     std::string* error, GameObject* signParent) {
  engine::data::Fault fault;
  auto doc = engine::data::LoadFile(file, &fault);
  if (!doc) {
    if (error) *error = fault.Sentence();
    return false;
  }
  // ApplySpawnerData has already filled `error` by now; the extra report adds the file path, which
  // that function does not know.
  if (!ApplySpawnerData(sp, *doc, error, signParent)) {
    engine::data::Fail({file.string(), "spawner", "must be an object with the spawner's values"});
    return false;
  }
  return true;
}

}  // namespace spawnerdata
