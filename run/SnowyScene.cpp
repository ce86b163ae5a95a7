/*
 * Builds the zone's live objects from its JSON and gathers them in one snowball component. Checked
 * numbers go in first, then the ball with its pivots and effects, the warning signs, the spawner
 * changes and the screen. The bear, gate, cube and bomb are not created at once: they are stored
 * as Prefab closures that make new objects whenever they are called, so whatever they need is
 * captured by value. Ground pieces are reached through the spawner, by chaining its cold-surface
 * callback and wrapping its warm templates.
 */
#include "run/SnowyScene.h"

#include <memory>

#include "engine/physics/Collider2D.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiKit.h"
#include "run/ColdSurface_Script.h"
#include "run/GameLogic.h"
#include "run/Gate_Script.h"
#include "run/IceCube_Script.h"
#include "run/LayerOrder_Script.h"
#include "run/ObstacleSpawner_Script.h"
#include "run/ObstacleSpawner_ScriptData.h"
#include "run/Penalty_ScriptScene.h"
#include "run/Player_Script.h"
#include "run/PolarBear_Script.h"
#include "run/RunData.h"
#include "run/Snowball_Script.h"
#include "run/WarmSurface_Script.h"

using namespace engine;
using namespace rundata;

namespace snowyscene {

namespace {

// Hands the snowball's ground contacts (its collider sits on the ball, not on the component's
// object) to the snowball.
class SnowballContact : public Component {
 public:
  // Resolved again on each contact; when it yields null the contact is dropped.
  Handle<Snowball_Script> owner;
  void OnTriggerEnter2D(Collider2D& other) override {
    if (Snowball_Script* s = owner.get()) s->OnTriggerEnter2D(other);
  }
  void OnTriggerExit2D(Collider2D& other) override {
    if (Snowball_Script* s = owner.get()) s->OnTriggerExit2D(other);
  }
};

// `problems` may be null; a rejected value then goes unreported, and the caller's handling of it
// stays the same.
void Problem(std::vector<std::string>* problems, const std::string& what) {
  if (problems) problems->push_back(what);
}

// A table of three entries, each above `floor`; otherwise the default stays.
void Table3(const Json& j, const char* key, float floor, std::vector<float>& out,
            std::vector<std::string>* problems) {
  // An absent key is not a problem: the table keeps its values without a report. Only a key that
  // is present with unfit contents is reported.
  if (!j.is_object() || !j.contains(key)) return;
  const std::vector<float> v = Floats(j, key);
  bool ok = v.size() == 3;
  // The bound is strict and the table is taken whole or not at all: with a floor of 10, the values
  // 12, 15, 10 fail on the last entry and none of them is used.
  for (float f : v) ok = ok && f > floor;
  if (ok)
    out = v;
  else
    Problem(problems, std::string(key) + " needs three values above " + std::to_string(floor));
}

// Zero is refused as well as negatives. Callers pass the field's current value as `def`, so a
// refused 0 or -2 leaves the field as it was.
float Positive(const Json& j, const char* key, float def, std::vector<std::string>* problems) {
  const float v = Float(j, key, def);
  if (v > 0) return v;
  Problem(problems, std::string(key) + " must be above 0");
  return def;
}

// Both ends are allowed. A value of 101 is reported and replaced by `def`, not clamped to 100.
int Percent(const Json& j, const char* key, int def, std::vector<std::string>* problems) {
  const int v = Int(j, key, def);
  if (v >= 0 && v <= 100) return v;
  Problem(problems, std::string(key) + " must be a percent 0..100");
  return def;
}

// Makes a child object with a sprite and an effect on it and returns the effect for the caller to
// keep. Play is not called here.
ParticleEffect* Particles(const std::string& name, GameObject* parent, const std::string& sprite,
                          Vec2 size, bool loop, int order) {
  GameObject* g = GameObject::Create(name, parent);
  auto* r = g->AddComponent<SpriteRenderer>(sprite, size, order);
  // A burst (the cold and heat waves) shows as its flying dots in the sprite's colour; its ring
  // is not drawn standing around the ball between bursts.
  if (!loop) r->SetEnabled(false);
  auto* p = g->AddComponent<ParticleEffect>();
  p->loop = loop;
  p->duration = loop ? 1 : 0.6f;
  return p;
}

// Extends the generic template made from the same JSON: each call makes the base object, then adds
// the ice cube behaviour. The two distances are read once, so the closure carries plain numbers
// and not the document.
Prefab IceCubeTemplate(const Json& def) {
  Prefab base = spawnerdata::MakeTemplate(def);
  const float start = Float(def, "distanceStart", -2), end = Float(def, "distanceEnd", -10);
  return [base, start, end]() -> GameObject* {
    GameObject* g = base();
    // A null from the base template is handed on before any component is added to it.
    if (!g) return g;
    auto* cube = g->AddComponent<IceCube_Script>();
    cube->distanceStart = start;
    cube->distanceEnd = end;
    cube->layerScript = g->GetComponent<LayerOrder_Script>();
    // The effect captures nothing of the cube and is created without a parent, so it does not
    // depend on the cube that broke.
    cube->breakPfx = [] {
      GameObject* fx = GameObject::Create("IceBreak");
      fx->AddComponent<SpriteRenderer>("IceBreak", Vec2{1.4f, 1.4f}, 30);
      fx->AddComponent<ParticleEffect>()->Play();
      return fx;
    };
    return g;
  };
}

// The arguments are captured by value, so the prefab stays usable after this call returns and
// gives a new object each time.
Prefab SimpleSprite(const std::string& name, const std::string& sprite, Vec2 size, int order) {
  return [name, sprite, size, order]() -> GameObject* {
    GameObject* g = GameObject::Create(name);
    g->AddComponent<SpriteRenderer>(sprite, size, order);
    return g;
  };
}

// Works in two stages: the spawner's lists and the lane heights are copied now, while sizes,
// chances and times are read each time a bear is made. Changes to the spawner's lists after this
// call do not reach the bear.
Prefab BearTemplate(const Json& b, GameLogic& gl, const ObstacleSpawner_Script* sp,
                    const Prefab& iceCube) {
  // The prefab outlives the document that the builder loads, so it needs a JSON copy of its own.
  // The shared pointer lets copies of the closure use that one copy.
  auto desc = std::make_shared<Json>(b);
  // The ice cube takes index 0 and the field obstacles follow, so two of them give a list of
  // three. Without a spawner the cube is the only entry and the other lists stay empty.
  std::vector<Prefab> obstacles{iceCube};
  std::vector<Prefab> cold, warm, powerups;
  if (sp) {
    for (const Prefab& p : sp->snowyFieldObstacles) obstacles.push_back(p);
    cold = sp->coldSurfaces;
    if (!sp->warmSurfaces.empty()) warm.push_back(sp->warmSurfaces[0]);  // plain warm ground
    powerups = sp->boosters;
  }
  // Copied so that the closure does not hold a reference to GameLogic.
  std::array<float, 3> laneY{gl.lanesPos[0].y, gl.lanesPos[1].y, gl.lanesPos[2].y};
  return [desc, obstacles, cold, warm, powerups, laneY]() -> GameObject* {
    const Json& d = *desc;
    GameObject* root = GameObject::Create("PolarBear");
    root->AddComponent<SpriteRenderer>("PolarBearVehicle", V2(d, "vehicleSize", {3.2f, 1.6f}), 30);
    auto* vehicle = root->AddComponent<Animator>();
    GameObject* body = GameObject::Create("Bear", root);
    body->transform().localPosition = V3(d, "bearOffset", {0.3f, 1.4f, 0});
    body->AddComponent<SpriteRenderer>("PolarBearBody", V2(d, "bearSize", {1.8f, 2.0f}), 31);
    auto* bearAnim = body->AddComponent<Animator>();
    auto* bs = root->AddComponent<PolarBear_Script>();
    bs->vehicleAnim = vehicle;
    bs->bearAnim = bearAnim;
    // Each read passes the component's own member as the fallback, so the starting values live in
    // PolarBear_Script and not here.
    bs->spawnTime = Float(d, "spawnTime", bs->spawnTime);
    bs->spawnTimer = Float(d, "firstSpawnTimer", bs->spawnTimer);
    bs->powerupChance = Int(d, "powerupChance", bs->powerupChance);
    bs->obsChance = Int(d, "obsChance", bs->obsChance);
    bs->coldSurfChance = Int(d, "coldSurfChance", bs->coldSurfChance);
    bs->warmSurfChance = Int(d, "warmSurfChance", bs->warmSurfChance);
    bs->thrdLnRwrdChnc = Int(d, "thrdLnRwrdChnc", bs->thrdLnRwrdChnc);
    bs->spawnPointX = Float(d, "spawnPointX", bs->spawnPointX);
    bs->iceCubeSpeed = Float(d, "iceCubeSpeed", bs->iceCubeSpeed);
    bs->thrwTimeMin = Float(d, "thrwTimeMin", bs->thrwTimeMin);
    bs->thrwTimeMax = Float(d, "thrwTimeMax", bs->thrwTimeMax);
    bs->flamesTimeMin = Float(d, "flamesTimeMin", bs->flamesTimeMin);
    bs->flamesTimeMax = Float(d, "flamesTimeMax", bs->flamesTimeMax);
    bs->customIceEffect = Float(d, "customIceEffect", bs->customIceEffect);
    bs->customFireEffect = Float(d, "customFireEffect", bs->customFireEffect);
    bs->obsPrefabs = obstacles;
    bs->coldSurfaces = cold;
    bs->warmSurfaces = warm;
    bs->powerupPefabs = powerups;
    const float throwerX = Float(d, "throwerX", -7);
    const Vec2 flameSize = V2(d, "flameSize", {12, 0.9f});
    const float restY = -0.8f;  // the height the bear fights at
    for (int i = 0; i < 3; ++i) {
      GameObject* th = GameObject::Create("FlameThrower" + std::to_string(i), root);
      // The position is local to the bear, so the height it rests at is taken off: a lane at y
      // -1.8 gives -1.8 + 0.8 = -1.0, which lands on the lane once the root stands at -0.8.
      // Changing restY alone would shift all three flames off their lanes.
      th->transform().localPosition = {throwerX, laneY[i] - restY, 0};
      // The orders are 28, 33 and 38. The first lane's flame lies behind the vehicle (30) and the
      // bear (31), the other two in front of them.
      th->AddComponent<SpriteRenderer>("FlameThrower", flameSize, 28 + i * 5);
      auto* p = th->AddComponent<ParticleEffect>();
      p->loop = true;
      th->SetActive(false);
      // The object and its effect are added together, so index i means lane i in both lists. Keep
      // the two in step.
      bs->flameThrowers.emplace_back(th);
      bs->flmThrwParticles.emplace_back(p);
    }
    GameObject* sfx = GameObject::Create("FlamesSFX", root);
    sfx->SetActive(false);
    bs->flamesSFX = sfx;
    bs->explosion = SimpleSprite("BombExplosion", "BombExplosion", {2.2f, 2.2f}, 40);
    return root;
  };
}

// Decorates the ball phase's gate instead of building a separate one, so changes to that template
// show up here too.
Prefab SnowyGateTemplate(const Json& g) {
  Prefab base = ballscene::GateTemplate(g);
  return [base]() -> GameObject* {
    GameObject* gate = base();
    if (!gate) return gate;
    gate->name = "SnowyGate";
    // The ball hangs under a pivot of its own, so it can be resized by scaling the pivot without
    // touching the gate.
    GameObject* pivot = GameObject::Create("BallSizePivot", gate);
    pivot->transform().localPosition = {-0.9f, -1.0f, 0};
    GameObject* ball = GameObject::Create("GateSnowball", pivot);
    ball->AddComponent<SpriteRenderer>("Snowball", Vec2{0.9f, 0.9f}, 12);
    GameObject* ice = GameObject::Create("PileOfIce", gate);
    ice->transform().localPosition = {0, -1.4f, 0};
    ice->AddComponent<SpriteRenderer>("PileOfIce", Vec2{1.6f, 0.6f}, 11);
    // The pivot and the ice pile are made in either case; only the links, and the pile's animator,
    // depend on the base having a Gate_Script.
    if (auto* gs = gate->GetComponent<Gate_Script>()) {
      gs->ballSizePivot = pivot;
      gs->pileOfIce = ice->AddComponent<Animator>();
    }
    return gate;
  };
}

// Cold ground: its obstacle settings by template name.
void WireColdGround(ObstacleSpawner_Script& sp, const Json& grounds) {
  // Shared with the callback, which outlives this function. The tuple holds hasObstacle,
  // fixedObstacle and the obstacle templates, in the same order as the std::tie below unpacks
  // them.
  auto table = std::make_shared<std::map<std::string, std::tuple<bool, bool, std::vector<Prefab>>>>();
  if (grounds.is_object())
    for (auto it = grounds.begin(); it != grounds.end(); ++it) {
      std::vector<Prefab> obs;
      const Json& list = List(it.value(), "obstacles");
      if (list.is_array())
        for (const Json& o : list) obs.push_back(spawnerdata::MakeTemplate(o));
      (*table)[it.key()] = {Bool(it.value(), "hasObstacle", false),
                            Bool(it.value(), "fixedObstacle", false), obs};
    }
  // The hook already in place is kept and runs first, so this adds to it. An unset one is skipped,
  // since calling an empty std::function throws.
  auto previous = sp.onColdSurfacePlaced;
  sp.onColdSurfacePlaced = [table, previous](GameObject* piece, int lane) {
    if (previous) previous(piece, lane);
    auto* cs = piece->AddComponent<ColdSurface_Script>();
    cs->selectedLane = lane;
    // The match is by object name, so a piece must still carry its template's name when it is
    // placed. An unmatched piece gets the component and its lane but no spawn point.
    auto it = table->find(piece->name);
    if (it != table->end()) {
      std::tie(cs->hasObstacle, cs->fixedObstacle, cs->obstacles) = it->second;
      GameObject* at = GameObject::Create("ObstacleSpawnPoint", piece);
      at->transform().localPosition = {0, 0, 0};
      cs->spawnPoint = at;
    }
    // Keeps the rule that hasObstacle implies at least one template to choose from. It catches
    // both a table entry with an empty list and a piece that has no entry.
    if (cs->obstacles.empty()) cs->hasObstacle = false;
  };
}

// Warm ground: an animator driven by the run speed, on every warm template the spawner places.
void WireWarmGround(ObstacleSpawner_Script& sp, const Json& warm) {
  const bool variation = Bool(warm, "hasAnimVariation", true);
  const int count = Within(Int(warm, "animationCount", 3), 1, 1000, "warm ground animationCount");
  const bool speedControl = Bool(warm, "animSpeedControl", true);
  // Replaces each template in place by a closure around the old one. Run it once per spawner: a
  // second pass would wrap the wrappers and put two WarmSurface_Script components on each piece.
  for (Prefab& p : sp.warmSurfaces) {
    // The copy is essential: `p` is about to become the new closure, and capturing it by reference
    // would make the closure call itself.
    Prefab base = p;
    p = [base, variation, count, speedControl]() -> GameObject* {
      GameObject* g = base();
      if (!g) return g;
      auto* ws = g->AddComponent<WarmSurface_Script>();
      ws->hasAnimVariation = variation;
      ws->animationCount = count;
      ws->animSpeedControl = speedControl;
      // An animator that came with the base template is reused; one is added only where there is
      // none.
      ws->anim = g->GetComponent<Animator>() ? g->GetComponent<Animator>() : g->AddComponent<Animator>();
      return g;
    };
  }
}

}  // namespace

// Each field's current value is its own fallback, so "default" means whatever the snowball holds
// on entry. Advantages, rotation speed, rewards and positions are read without a range, so zero
// and negative numbers are accepted there.
void ApplySnowyValues(Snowball_Script& s, const Json& doc, std::vector<std::string>* problems) {
  const Json& z = Child(doc, "zone");
  // Short zones would let the time tip open over the snowball tip: keep each above 10 s.
  Table3(z, "difficutlyTimes", 10, s.difficutlyTimes, problems);
  Table3(z, "targetSize", 1, s.targetSize, problems);
  s.highDiffChance = Percent(z, "highDiffChance", s.highDiffChance, problems);
  s.growRate = Positive(z, "growRate", s.growRate, problems);
  s.shrinkRate = Positive(z, "shrinkRate", s.shrinkRate, problems);
  s.iceEffect = Positive(z, "iceEffect", s.iceEffect, problems);
  s.fireEffect = Positive(z, "fireEffect", s.fireEffect, problems);
  s.generalSpeedLimit = Positive(z, "generalSpeedLimit", s.generalSpeedLimit, problems);
  s.chasingDangerAdvantage = Float(z, "chasingDangerAdvantage", s.chasingDangerAdvantage);
  s.coinChanceAdvantage = Percent(z, "coinChanceAdvantage", s.coinChanceAdvantage, problems);
  s.obsSpawnTimeAdvantage = Float(z, "obsSpawnTimeAdvantage", s.obsSpawnTimeAdvantage);
  s.moveSpeed = Positive(z, "moveSpeed", s.moveSpeed, problems);
  s.rotSpeed = Float(z, "rotSpeed", s.rotSpeed);

  const Json& m = Child(doc, "minigame");
  s.finLineAdvantage = Float(m, "finLineAdvantage", s.finLineAdvantage);
  Table3(m, "barsTargetAmount", 0, s.barsTargetAmount, problems);
  s.tapPower = Positive(m, "tapPower", s.tapPower, problems);
  s.barDrainRate = Positive(m, "barDrainRate", s.barDrainRate, problems);

  const Json& b = Child(doc, "bear");
  s.bearMoveSpeed = Positive(b, "bearMoveSpeed", s.bearMoveSpeed, problems);
  s.destinationA = V3(b, "destinationA", s.destinationA);
  s.destinationB = V3(b, "destinationB", s.destinationB);
  s.destinationC = V3(b, "destinationC", s.destinationC);
  s.polarBearChaseAdv = Float(b, "polarBearChaseAdv", s.polarBearChaseAdv);
  s.bearCoinReward = Int(b, "bearCoinReward", s.bearCoinReward);
  s.bearGemReward = Int(b, "bearGemReward", s.bearGemReward);
  s.bearTokenReward = Int(b, "bearTokenReward", s.bearTokenReward);
  s.bearTicketReward = Int(b, "bearTicketReward", s.bearTicketReward);
  // The four numbers are rising bounds on one scale, not separate chances. The fallbacks 8, 45,
  // 70, 95 pass and equal neighbours pass too, but an obsChance of 5 under a powerupChance of 8 is
  // reported.
  const int pc = Int(b, "powerupChance", 8), oc = Int(b, "obsChance", 45),
            cc = Int(b, "coldSurfChance", 70), wc = Int(b, "warmSurfChance", 95);
  if (!(pc <= oc && oc <= cc && cc <= wc)) Problem(problems, "bear placement bounds must not fall");
  // The flames' warning takes 1.5 s: a shorter period would end before it lights.
  if (Float(b, "flamesTimeMin", 4) <= 1.5f) Problem(problems, "bear flamesTimeMin must exceed 1.5 s");
  // A range is checked with fallbacks for absent keys: a thrwTimeMin of 6 given alone is compared
  // with 5 and reported. Equal ends pass.
  if (Float(b, "thrwTimeMin", 3) > Float(b, "thrwTimeMax", 5) ||
      Float(b, "flamesTimeMin", 4) > Float(b, "flamesTimeMax", 6))
    Problem(problems, "bear time ranges must run from min to max");
}

// The component is created first and its fields are filled as the parts appear, so it is not ready
// for use until this returns. Without a player the following spot is skipped, and without a
// spawner the ground wiring.
Snowball_Script* BuildSnowyZone(GameLogic& gl) {
  const Json doc = Load("run/snowy.json");
  GameObject* root = GameObject::Create("Snowball");
  auto* s = root->AddComponent<Snowball_Script>();
  std::vector<std::string> problems;
  ApplySnowyValues(*s, doc, &problems);
  for (const std::string& p : problems) Log::Error("Snowy zone data: " + p + "; the default stays");
  gl.snowballScript = s;

  // The ball: its collider meets the ground of the player's lane.
  const Json& ballDoc = Child(doc, "ball");
  GameObject* ball = GameObject::Create("TheSnowball", root);
  ball->transform().SetPosition(V3(ballDoc, "startPosition", {-9.5f, -0.8f, 0}));
  s->sortGroup = ball->AddComponent<SortingGroup>(12);
  ball->AddComponent<Rigidbody2D>();
  auto* col = ball->AddComponent<CircleCollider2D>(Float(ballDoc, "colliderRadius", 0.35f));
  // Off from the start, like the ball object at the end of this block, so the ground under the
  // start position gives no contact until both are switched on.
  col->SetEnabled(false);
  s->circleCol = col;
  ball->AddComponent<SnowballContact>()->owner = s;
  // Two nested pivots keep size and spin apart. The outer one sits at the ball's lowest point and
  // the inner one a radius above it. At scale 2 with radius 0.35 the centre rises to 0.7 and the
  // radius is 0.7, so the bottom stays on the ground while the ball grows.
  GameObject* pivot = GameObject::Create("BallSizePivot", ball);
  GameObject* rot = GameObject::Create("RotPivot", pivot);
  rot->transform().localPosition = {0, Float(ballDoc, "radius", 0.35f), 0};
  const float d = 2 * Float(ballDoc, "radius", 0.35f);
  rot->AddComponent<SpriteRenderer>("Snowball", Vec2{d, d}, 12);
  // A child of the size pivot and not of the rotation pivot, so the glow grows with the ball but
  // does not turn with it.
  GameObject* glowGo = GameObject::Create("Glow", pivot);
  glowGo->transform().localPosition = {0, Float(ballDoc, "radius", 0.35f), 0};
  auto* glow = glowGo->AddComponent<SpriteRenderer>("SnowballGlow", Vec2{d * 1.4f, d * 1.4f}, 13);
  // Alpha 0 keeps the glow invisible until something raises it.
  glow->color = {0, 1, 1, 0};
  s->glow = glow;
  s->theSnowball = ball;
  s->ballSizePivot = pivot;
  s->rotPivot = rot;
  // The three effects hang on the ball itself, outside the size pivot, so they follow it without
  // being scaled with it.
  s->snowTrail = Particles("SnowTrail", ball, "SnowTrail", {0.8f, 0.3f}, true, 11);
  s->coldWave = Particles("ColdWave", ball, "ColdWave", {1.2f, 1.2f}, false, 14);
  s->heatWave = Particles("HeatWave", ball, "HeatWave", {1.2f, 1.2f}, false, 14);
  ball->SetActive(false);
  if (Player_Script* p = gl.player_Script.get()) {
    // A child of the player, so the spot moves along with the player at a fixed offset.
    GameObject* spot = GameObject::Create("SnowballFollowingSpot", p->gameObject());
    spot->transform().localPosition = V3(ballDoc, "followingSpot", {1.3f, -0.1f, 0});
    s->followingSpot = spot;
  }

  // The bear's warning signs, bomb and the bomb's curve.
  const Json& bearDoc = Child(doc, "bear");
  const float signX = Float(bearDoc, "dangerSignX", 9);
  for (int i = 0; i < 3; ++i) {
    GameObject* sign = GameObject::Create("FlameDangerSign" + std::to_string(i), root);
    // Set in world space, one unit above the lane, and stored so that index i is lane i.
    sign->transform().SetPosition({signX, gl.lanesPos[i].y + 1.0f, 0});
    sign->AddComponent<SpriteRenderer>("FlameDangerSign", Vec2{0.9f, 0.9f}, 45);
    sign->SetActive(false);
    s->dangerSigns.emplace_back(sign);
  }
  // Plain positions, one per lane, 0.4 above it: a lane at y -1.0 gives -0.6.
  for (int i = 0; i < 3; ++i)
    s->bomSpwnPnts[i] = {Float(bearDoc, "bombStartX", -7.5f), gl.lanesPos[i].y + 0.4f, 0};
  GameObject* cp = GameObject::Create("BombControlPoint", root);
  cp->transform().SetPosition(V3(bearDoc, "controlPoint", {2, 5, 0}));
  s->controlPoint = cp;
  s->bombPrefab = SimpleSprite("SnowBomb", "SnowBomb", {0.6f, 0.6f}, 40);

  ObstacleSpawner_Script* sp = gl.obsSpawnerScript.get();
  if (sp) {
    WireColdGround(*sp, Child(doc, "coldGround"));
    WireWarmGround(*sp, Child(doc, "warmGround"));
    sp->snowScript = s;
  }
  // Has to follow WireWarmGround: the bear copies the spawner's first warm template here, and an
  // earlier copy would lack the WarmSurface_Script wrapper.
  s->polarBearPrefab = BearTemplate(bearDoc, gl, sp, IceCubeTemplate(Child(doc, "iceCube")));
  s->theGate = SnowyGateTemplate(Child(doc, "gate"));

  // The zone's display.
  GameObject* canvas = ui::MakeCanvas("SnowyCanvas", 14);
  const ui::Screen screen = ui::Screen::Load("run/snowy_zone.json", canvas);
  screen.Bind(s->timerDisplay, "TimerDisplay");
  screen.Bind(s->timerDisplayNum, "TimerDisplayNum");
  screen.Bind(s->snowballBar, "SnowballBar");
  screen.Bind(s->freezBar, "FreezBar");
  screen.Bind(s->sizeRes, "SizeRes");
  screen.Bind(s->greenMark, "GreenMark");
  screen.Bind(s->redMark, "RedMark");
  screen.Bind(s->spinningGlow, "SpinningGlow");
  // The text and its shade share one list so that a result can be written to both. A label that is
  // not found is left out, so the list can be shorter than two.
  for (const char* n : {"BallSizeResultText", "BallSizeResultShade"})
    if (Label* l = screen.Need<Label>(n)) s->ballSizeResultText.emplace_back(l);
  screen.Bind(s->minigameObject, "MinigameObject");
  screen.Bind(s->minigamePanel, "MinigamePanel");
  screen.Bind(s->leftButtonBar, "LeftButtonBar");
  screen.Bind(s->rightButtonBar, "RightButtonBar");
  screen.Bind(s->snowballIcon, "SnowballIcon");
  // Pointers to the fields let one loop serve all three. The effect component is added to the
  // screen's object here; a name that is not found leaves its field untouched.
  for (auto [name, field] : {std::pair{"LeftPfx", &s->leftPfx}, std::pair{"RightPfx", &s->rightPfx},
                             std::pair{"SnowballUiExplo", &s->snowballUiExplo}})
    if (GameObject* g = screen.Need(name)) *field = g->AddComponent<ParticleEffect>();
  screen.Bind(s->tutorialScreen, "TutorialScreen");
  screen.Bind(s->snowballTip, "SnowballTip");
  screen.Bind(s->bombTip, "BombTip");
  screen.Bind(s->timeTip, "TimeTip");
  screen.Bind(s->tutorialSkipBTN, "TutorialSkipBTN");
  // These handlers hold the raw pointer, so the buttons may only be live as long as the snowball
  // is.
  screen.OnClick("LeftButton", [s] { s->LeftButtonMethod(); });
  screen.OnClick("RightButton", [s] { s->RightButtonMethod(); });
  screen.OnClick("TutorialSkipBTN", [s] { s->SkipTutorialButton(); });
  return s;
}

}  // namespace snowyscene
