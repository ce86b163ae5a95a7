// Builds "PlantedKick_Scene": the screen from data/plantedkick/plantedkick.json, the field (camera,
// ground, aim, ball, character figures, shadow, clouds) from the same file's "world", and the
// mission templates from data/plantedkick/missions.json, each a recipe for the objective object
// with its landing zone, cans, hoops, platforms and movers.
#include <algorithm>
#include <functional>
#include <string>

#include "core/AudioManager_Script.h"
#include "core/GameTimer_Script.h"
#include "core/InfoPopup_Script.h"
#include "core/MissionManager_Script.h"
#include "core/RosterDefaults.h"
#include "engine/platform/Json.h"
#include "engine/scene/DataValues.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiKit.h"
#include "plantedkick/PlantedKick_Script.h"
#include "plantedkick/PlantedkickScenes.h"

using engine::GameObject;
using engine::Handle;
using engine::Json;
using engine::PhysicsBody2D;
using engine::Vec2;
using engine::Vec3;
using engine::ui::Screen;
namespace data = engine::data;
using Log = engine::Log;

namespace {

constexpr const char* kFile = "plantedkick/plantedkick.json";
constexpr const char* kMissionsFile = "plantedkick/missions.json";
using Pk = PlantedKick_Script;

// Wraps an action on the script as a UI callback. It keeps a handle instead of the raw pointer, so
// a press that arrives after the script is gone finds an empty handle and does nothing.
template <class F>
std::function<void()> On(Pk* pk, F f) {
  Handle<Pk> h(pk);
  return [h, f] {
    if (Pk* s = h.get()) f(*s);
  };
}

// The orders passed in this scene run from clouds 1, ground 5 and ball shadow 6 through landing
// zone 11, platforms and obstacles 12, cans 14, characters 15, hoops 16 and followers 17 to ball
// 20 and aim arrow 25. A new sprite needs an order that fits among these.
engine::SpriteRenderer* Sprite(GameObject* g, const std::string& sprite, Vec2 size, int order,
                               engine::Color color = {1, 1, 1, 1}) {
  auto* r = g->AddComponent<engine::SpriteRenderer>(sprite, size, order);
  r->color = color;
  return r;
}

// The position is a world position, set after parenting. A caller that wants an offset from the
// parent, such as the aim tip, passes {} and then writes localPosition.
GameObject* Thing(const std::string& name, GameObject* parent, Vec3 pos) {
  GameObject* g = GameObject::Create(name, parent);
  g->transform().SetPosition(pos);
  return g;
}

PhysicsBody2D* Body(GameObject* g, PhysicsBody2D::Type type) {
  auto* b = g->AddComponent<PhysicsBody2D>();
  b->type = type;
  return b;
}

// A burst of particles of `colour` that plays once where it is placed and then goes.
engine::Prefab Burst(engine::Color colour, float seconds) {
  // Colour and time are copied into the recipe, so it can be stored and run later. Each run
  // schedules its own removal 0.1 s after the effect ends: a 0.5 s burst is destroyed at 0.6 s.
  return [colour, seconds]() -> GameObject* {
    GameObject* g = GameObject::Create("Burst");
    auto* fx = g->AddComponent<engine::ParticleEffect>();
    fx->duration = seconds;
    fx->startColor = colour;
    fx->Play();
    engine::Destroy(g, seconds + 0.1f);
    return g;
  };
}

// Reads the numbers once, when the recipe is made, and copies them into it, so the recipe may
// outlive the loaded document.
engine::Prefab BallPrefab(const Json& w) {
  const float radius = data::Float(w, "ballRadius", 0.25f);
  const float restitution = data::Float(w, "ballRestitution", 0.35f);
  const float angularDamping = data::Float(w, "ballAngularDamping", 0.8f);
  return [=]() -> GameObject* {
    GameObject* g = GameObject::Create("Ball");
    g->tag = "TheBall";
    Sprite(g, "PkBall", {2 * radius, 2 * radius}, 20);
    auto* b = Body(g, PhysicsBody2D::Type::Dynamic);
    b->AddCircle(radius);
    b->shapes.back().restitution = restitution;
    b->shapes.back().friction = 0.5f;
    b->angularDamping = angularDamping;
    // Asks for continuous collision, so that a fast ball meets something thin, such as the landing
    // strip with its default height of 0.1, instead of skipping past it between two physics steps.
    b->bullet = true;
    auto* ball = g->AddComponent<PlantedBall_Script>();
    ball->dustFx = Burst({0.72f, 0.62f, 0.45f, 1}, 0.5f);
    return g;
  };
}

// Makes a recipe only; no figure exists until it is run. skin picks a letter from "ABC" and a
// tint, so it must be 0 to 2: id 3 with skin 1 gives the object name CharacterB_3.
engine::Prefab CharacterPrefab(int id, int skin) {
  return [id, skin]() -> GameObject* {
    static const char* skins = "ABC";
    GameObject* g =
        GameObject::Create(std::string("Character") + skins[skin] + "_" + std::to_string(id));
    // Sprite names use at least two digits: id 3 becomes Character03, id 12 stays Character12. The
    // skin is not part of the sprite name; only the tint tells the skins apart.
    std::string sprite = std::to_string(id);
    if (sprite.size() < 2) sprite = "0" + sprite;
    engine::Color tint{1, 1, 1, 1};
    if (skin == 1) tint = {0.75f, 0.85f, 1, 1};
    if (skin == 2) tint = {1, 0.85f, 0.6f, 1};
    auto* r = Sprite(g, "Character" + sprite, {1.2f, 2.0f}, 15, tint);
    r->gameObject()->transform().localPosition = {0, 0, 0};
    auto* anim = g->AddComponent<engine::Animator>();
    anim->AddState("Idle", 1.0f, true);
    anim->AddState("Shoot", 0.4f, false);
    anim->AddTriggerTransition("Shoot", "Shoot");
    anim->Play("Idle");
    return g;
  };
}

// ---- Mission templates --------------------------------------------------------------------------

GameObject* Solid(const std::string& name, GameObject* parent, const Json& j, const std::string& tag,
                  PhysicsBody2D::Type type, const std::string& sprite) {
  // One size serves both the picture and the collision box, so the ball hits what the player sees.
  // The data may name its own sprite in place of the one passed in.
  const Vec2 size = data::V2(j, "size", {1, 1});
  GameObject* g = Thing(name, parent, data::V3(data::Child(j, "pos"), {0, 0, 0}));
  g->tag = tag;
  g->transform().localRotationZ = data::Float(j, "angle", 0);
  Sprite(g, data::Str(j, "sprite", sprite), size, 12);
  Body(g, type)->AddBox(size);
  return g;
}

Vec3 P3(const Json& j, const char* key, Vec3 fallback = {}) {
  return data::V3(data::Child(j, key), fallback);
}

// Fills the objective component and creates its parts under root. Platforms, movers and turners
// come first because cans and followers look them up by name. Cans and hoops are not entered in
// that table, so they can't be targets.
void BuildObjective(GameObject* root, const Json& m) {
  auto* o = root->AddComponent<PlantedBallObjective_Script>();
  o->objective = data::Str(m, "objective", "");
  o->reduceTries = data::Int(m, "reduceTries", 0);
  o->cameraZoom = data::Float(m, "cameraZoom", 0);
  o->canScoreMax = std::max(1, data::Int(m, "canScoreMax", 3));
  o->hoopScoreMax = std::max(1, data::Int(m, "hoopScoreMax", 3));
  o->landingZoneScoreMax = std::max(1, data::Int(m, "landingZoneScoreMax", 3));
  o->viewFinder = Thing("ViewFinder", root, P3(m, "viewFinder", {30, 0, 0}));

  std::map<std::string, GameObject*> named;
  const Json& platforms = data::List(m, "platforms");
  for (size_t i = 0; platforms.is_array() && i < platforms.size(); ++i)
    named["Platform" + std::to_string(i)] =
        Solid("Platform" + std::to_string(i), root, platforms[i], "Untagged",
              PhysicsBody2D::Type::Static, "PkPlatform");

  // Pointers to the three mover and turner fields let one loop fill them by letter. A letter
  // absent from the data leaves its field without an object, and the objective's Update skips it.
  PlantedBallObjective_Script::Mover* movers[3] = {&o->movingObstacleA, &o->movingObstacleB,
                                                   &o->movingObstacleC};
  PlantedBallObjective_Script::Turner* turners[3] = {&o->rotObjectA, &o->rotObjectB,
                                                     &o->rotObjectC};
  const char* letters[3] = {"A", "B", "C"};
  for (int k = 0; k < 3; ++k) {
    const Json& mv = data::Section(data::Section(m, "movers"), letters[k]);
    if (mv.is_object()) {
      // Solid reads the place from "pos", but a mover gives "start" and "end". The copy gets its
      // start as "pos", so the obstacle is built at the first end of its path and the mission data
      // stays unchanged.
      Json at = mv;
      at["pos"] = data::Child(mv, "start");
      // Kinematic because the objective sets the obstacle's position itself each frame; gravity
      // and the ball's hits must not push it off its path.
      GameObject* g = Solid(std::string("Mover") + letters[k], root, at, "Obstacle",
                            PhysicsBody2D::Type::Kinematic, "PkObstacle");
      movers[k]->obstacle = g;
      movers[k]->startAndEnd = {P3(mv, "start"), P3(mv, "end")};
      movers[k]->speed = data::Float(mv, "speed", 1);
      named[std::string("Mover") + letters[k]] = g;
    }
    const Json& tr = data::Section(data::Section(m, "turners"), letters[k]);
    if (tr.is_object()) {
      GameObject* g = Solid(std::string("Turner") + letters[k], root, tr, "Obstacle",
                            PhysicsBody2D::Type::Kinematic, "PkObstacle");
      turners[k]->object = g;
      turners[k]->speed = data::Float(tr, "speed", 45);
      named[std::string("Turner") + letters[k]] = g;
    }
  }

  if (o->objective == "LandingZone") {
    const Json& lz = data::Child(m, "landingZone");
    const Vec2 size = data::V2(lz, "size", {4, 0.1f});
    GameObject* g = Thing("LandingZone", root, P3(lz, "pos", {30, -0.17f, 0}));
    g->tag = "LandingZone";
    auto* b = Body(g, PhysicsBody2D::Type::Static);
    b->AddBox(size);
    // A sensor one unit high that stands on the solid strip. With the default height 0.1 its
    // centre is at 0.5 + 0.05 = 0.55, so it reaches from 0.05, the strip's top, to 1.05. The strip
    // stops the ball; the sensor only reports it.
    b->AddBox({size.x, 1.0f}, {0, 0.5f + size.y / 2}, true);
    o->landingZoneSprite = Sprite(g, "PkLandingZone", {size.x, 0.5f}, 11,
                                  {1, 0.92156863f, 0.015686275f, 1});
    GameObject* fx = Thing("LandingZoneParticle", g, g->transform().position() + Vec3{0, 0.4f, 0});
    auto* burst = fx->AddComponent<engine::ParticleEffect>();
    burst->duration = 0.8f;
    burst->startColor = {1, 0.92156863f, 0.015686275f, 1};
    o->landingZoneParticle = burst;
  }

  const Json& cans = data::List(m, "cans");
  for (size_t i = 0; cans.is_array() && i < cans.size() && i < 3; ++i) {
    const Json& c = cans[i];
    const Vec2 size = data::V2(c, "size", {0.35f, 0.6f});
    GameObject* g = Thing("Can" + std::to_string(i), root, P3(c, "pos"));
    g->tag = "Can";
    Sprite(g, "PkCan", size, 14);
    auto* b = Body(g, PhysicsBody2D::Type::Dynamic);
    b->AddBox(size);
    b->shapes.back().density = data::Float(c, "density", 0.4f);
    auto* can = g->AddComponent<Can_Script>();
    can->wheightless = data::Bool(c, "wheightless", false);
    // The ball's hit ends the following only on a can that is also wheightless; any other moving
    // can goes on following its target.
    can->moving = data::Bool(c, "moving", false);
    if (auto it = named.find(data::Str(c, "target", "")); it != named.end())
      can->targetToFollow = it->second;
    can->particleFX = Burst({1, 0.85f, 0.3f, 1}, 0.8f);
  }

  const Json& hoops = data::List(m, "hoops");
  for (size_t i = 0; hoops.is_array() && i < hoops.size() && i < 3; ++i) {
    const float h = data::Float(hoops[i], "height", 1.6f);
    GameObject* g = Thing("Hoop" + std::to_string(i), root, P3(hoops[i], "pos"));
    g->tag = "Hoop";
    auto* b = Body(g, PhysicsBody2D::Type::Static);
    // For the default height 1.6 the sensor is 1.4 high and covers -0.7 to 0.7 around the centre,
    // while the solid rims sit at 0.8 and -0.8 with a radius of 0.08. The ball can bounce off a
    // rim or fly through the middle, and only the middle scores.
    b->AddBox({0.3f, h - 0.2f}, {}, true);
    b->AddCircle(0.08f, {0, h / 2});
    b->AddCircle(0.08f, {0, -h / 2});
    auto* hoop = g->AddComponent<Hoop_Script>();
    // Hoop and objective need each other: the hoop adds to the objective's score, and the ball
    // walks the objective's list to turn missed hoops red.
    hoop->objective_Script = o;
    hoop->sprites.push_back(Sprite(g, "PkHoop", {0.5f, h}, 16, {1, 0.92156863f, 0.015686275f, 1}));
    o->hoops.push_back(hoop);
  }

  const Json& followers = data::List(m, "followers");
  for (size_t i = 0; followers.is_array() && i < followers.size(); ++i) {
    const Json& f = followers[i];
    auto it = named.find(data::Str(f, "target", ""));
    // Skipping before anything is created keeps followers and folTargets the same length. The
    // objective pairs them by index, so an entry in only one list would tie later followers to the
    // wrong target.
    if (it == named.end()) continue;
    GameObject* g = Thing("Follower" + std::to_string(i), root, it->second->transform().position());
    Sprite(g, data::Str(f, "sprite", "PkFlag"), data::V2(f, "size", {0.6f, 0.6f}), 17);
    o->followers.push_back(g);
    o->folTargets.push_back(it->second);
  }
}

std::vector<engine::Prefab> LoadMissions() {
  const Json doc = data::Load(kMissionsFile);
  const Json& list = data::List(doc, "missions");
  std::vector<engine::Prefab> out;
  for (size_t i = 0; list.is_array() && i < list.size(); ++i) {
    if (static_cast<int>(out.size()) >= Pk::kMissionSlots) {
      Log::Warning("Planted kick: missions past " + std::to_string(Pk::kMissionSlots) +
                   " are left out (the record has no entries for them)");
      break;
    }
    // A copy, so the correction below changes only this recipe's data. The recipe captures it by
    // value and stays usable after doc is gone.
    Json m = list[i];
    // The fewest tries a game has is 3: a mission that takes them all would leave no kick.
    if (data::Int(m, "reduceTries", 0) >= 3 || data::Int(m, "reduceTries", 0) < 0) {
      Log::Warning("Planted kick: mission " + std::to_string(i) +
                   " takes every try away; it is played without taking any");
      // A value of 1 or 2 is kept; 3, 5 or -1 becomes 0 here.
      m["reduceTries"] = 0;
    }
    out.push_back([m, i]() -> GameObject* {
      GameObject* root = GameObject::Create("Mission" + std::to_string(i));
      BuildObjective(root, m);
      return root;
    });
  }
  // Each recipe is built once now, under a holder that is never switched on (nothing of it wakes
  // or takes part in play), so that a value of the wrong kind in any mission keeps the scene from
  // starting instead of surfacing on the day that mission comes up.
  GameObject* check = GameObject::Create("MissionCheck");
  // Has to come before the loop: an objective's Start writes itself into the running
  // PlantedKick_Script, and a mission built only for this test must not become the current one.
  check->SetActive(false);
  for (const engine::Prefab& p : out) engine::Instantiate(p, {}, &check->transform());
  engine::Destroy(check);
  return out;
}

// ---- The scene ----------------------------------------------------------------------------------

void BuildWorld(Pk& pk, const Json& w) {
  GameObject* cam = Thing("MainCamera", nullptr, P3(w, "cameraStart", {0, 1.2f, -10}));
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->orthographicSize = data::Float(w, "cameraSize", 5);
  camera->backgroundColor = {0.45f, 0.72f, 0.95f, 1};
  pk.mainCam = camera;
  pk.camTransform = cam;
  // A starting value only: the objective's SetTheCamera puts it to 2 before it starts the zoom
  // out.
  pk.cameraSpeed = data::Float(w, "cameraSpeed", 2);

  const float groundTop = data::Float(w, "groundTop", -0.22f);
  // The block is 2 high, so its centre lies 1 below the wanted surface: a groundTop of -0.22 gives
  // -1.22. With a width of 200 around x = 65 it covers -35 to 165.
  GameObject* ground = Thing("Ground", nullptr, {65, groundTop - 1, 0});
  ground->tag = "Ground";
  Sprite(ground, "PkGround", {200, 2}, 5);
  Body(ground, PhysicsBody2D::Type::Static)->AddBox({200, 2});

  GameObject* pivot = Thing("AimPivot", nullptr, P3(w, "aimPivot", {4, 0.06f, 0}));
  // The tip hangs 1.5 below the pivot and turns with it. At 135 degrees that offset points to
  // about (1.06, 1.06), up and to the right at 45 degrees, which is the way into the field.
  pivot->transform().localRotationZ = data::Float(w, "aimStartAngle", 135);
  GameObject* tip = Thing("AimTip", pivot, {});
  tip->transform().localPosition = {0, -1.5f, 0};
  GameObject* arrow = Thing("DirectionArrow", pivot, {});
  arrow->transform().localPosition = {0, -0.9f, 0};
  Sprite(arrow, "PkArrow", {0.1f, 1.5f}, 25);
  pk.startAndEndPoints = {pivot, tip};
  pk.directionArrow = arrow;

  pk.balls = {BallPrefab(w)};
  pk.ballSpawn = P3(w, "ballSpawn", {4, 0.06f, 0});
  pk.ballScript = engine::Instantiate(pk.balls[0], pk.ballSpawn)->GetComponent<PlantedBall_Script>();
  for (int skin = 0; skin < Pk::kSkins; ++skin)
    for (int id = 0; id < RosterDefaults::entryCount; ++id)
      pk.characters[skin].push_back(CharacterPrefab(id, skin));

  GameObject* shadow = Thing("BallShadow", nullptr, {4, groundTop + 0.02f, 0});
  Sprite(shadow, "BallShadow", {0.6f, 0.15f}, 6);
  pk.ballShadow = shadow;
  const Json& clouds = data::List(w, "clouds");
  for (size_t i = 0; clouds.is_array() && i < clouds.size(); ++i) {
    GameObject* c = Thing("Cloud" + std::to_string(i), nullptr, data::V3(clouds[i], {}));
    Sprite(c, "PkCloud", {3, 1.2f}, 1);
    pk.clouds.push_back(c);
  }
  pk.cloudsSpeed = data::Float(w, "cloudsSpeed", -0.6f);
  pk.middlePoint = Thing("MiddlePoint", nullptr, {});
  // Depends on the ball created above. Any other firstTarget, or no ball script, leaves the camera
  // without a target at the start.
  pk.cameraTarget = data::Str(w, "firstTarget", "ball") == "ball" && pk.ballScript.get()
                        ? pk.ballScript->gameObject()
                        : nullptr;

  pk.kickPowerMax = data::Float(w, "kickPowerMax", 260);
  pk.kickPowerIncreaseSpeed = data::Float(w, "kickPowerIncreaseSpeed", 200);
  pk.kickPowerDecreaseSpeed = data::Float(w, "kickPowerDecreaseSpeed", -200);
  pk.rotateSpeed = data::Float(w, "rotateSpeed", 40);
  pk.characterSpeed = data::Float(w, "characterSpeed", 4);
  pk.animationDelay = data::Float(w, "animationDelay", 0.6f);
}

// Ties the script's fields and actions to screen elements by name, so the names here and those in
// the file's "elements" have to change together.
void BindScreen(Pk& pk, const Json& doc, const Screen& s) {
  s.Bind(pk.startMenu, "StartMenu");
  s.Bind(pk.startButton, "StartButton");
  s.Bind(pk.timerBG, "TimerBG");
  s.Bind(pk.timerTxt, "TimerText");
  s.Bind(pk.ticketAmountTxt, "TicketAmount");
  s.Bind(pk.missionTitle, "MissionTitle");
  s.Bind(pk.missionDescription[0], "MissionDescription");
  s.Bind(pk.missionDescription[1], "MissionDescriptionShade");
  s.Bind(pk.objectiveIcon, "ObjectiveIcon");
  s.Bind(pk.objectiveIconObj, "ObjectiveIcon");
  s.Bind(pk.startMenuBlocker, "StartMenuBlocker");
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i);
    s.Bind(pk.levelCheckMarks[i], "LevelCheckMark" + n);
    s.Bind(pk.chests[i], "Chest" + n);
    s.Bind(pk.rewardsGlow[i], "RewardGlow" + n);
    s.Bind(pk.rewards[i], "LevelMarker" + n);
    s.OnClick("LevelMarker" + n, On(&pk, [i](Pk& k) { k.ShowRewardsList(i); }));
  }
  for (int i = 0; i < 5; ++i) s.Bind(pk.ballIcons[i], "BallIcon" + std::to_string(i));
  for (int i = 0; i < 6; ++i) {
    pk.xOnTries.push_back(s.Need("TryCross" + std::to_string(i)));
    s.Bind(pk.rewardIconInStartMenu[i], "MenuReward" + std::to_string(i));
    s.Bind(pk.startMenuRewardsAmnt[i], "MenuRewardAmount" + std::to_string(i));
  }
  // These three fields reach elements that rewardIconInStartMenu already refers to at indexes 2, 4
  // and 5, so hiding one through either field hides it for both.
  s.Bind(pk.secondLevelReward, "MenuReward2");
  s.Bind(pk.thirdLevelRewards[0], "MenuReward4");
  s.Bind(pk.thirdLevelRewards[1], "MenuReward5");
  s.Bind(pk.shootButton, "ShootButton");
  s.Bind(pk.zoomInButton, "ZoomInButton");
  s.Bind(pk.zoomOutButton, "ZoomOutButton");
  pk.directionButtons.push_back(s.Need("DirectionButtons"));
  s.Bind(pk.powerMeterBar, "PowerMeterFill");
  s.Bind(pk.rewardBar, "RewardBarFill");
  s.Bind(pk.heightIndicator, "HeightIndicator");
  s.Bind(pk.promptMessage, "PromptBox");
  s.Bind(pk.promptMessageTxt[0], "PromptText");
  s.Bind(pk.promptMessageTxt[1], "PromptTextShade");
  s.Bind(pk.missionMessage, "MissionBanner");
  s.Bind(pk.missionText[0], "MissionBannerText");
  s.Bind(pk.missionText[1], "MissionBannerTextShade");
  s.Bind(pk.missionCheckmark, "MissionBannerCheck");
  // Index 0 is the hidden place and index 1 the shown one; by default they lie 150 apart, at y =
  // 380 and y = 230.
  pk.missionTxtPos = {data::V3(data::Child(doc, "bannerHidden"), {0, 380, 0}),
                      data::V3(data::Child(doc, "bannerShown"), {0, 230, 0})};
  s.Bind(pk.finishScreen, "FinishScreen");
  s.Bind(pk.boxBG, "BoxBG");
  s.Bind(pk.winBox, "WinBox");
  s.Bind(pk.loseBox, "LoseBox");
  s.Bind(pk.noRewardScreen, "NoRewardScreen");
  s.Bind(pk.chestGlow, "ChestGlow");
  for (const std::string& n : data::Strings(doc, "winBoxElements")) pk.winBoxElements.push_back(s.Need(n));
  for (const std::string& n : data::Strings(doc, "loseBoxElements")) pk.loseBoxElements.push_back(s.Need(n));
  s.Bind(pk.rewardList, "RewardList");
  for (int k = 0; k < 7; ++k) {
    const std::string n = std::to_string(k);
    pk.rewardsOnPaper.push_back(s.Need("PaperItem" + n));
    pk.rewardsOnPaperAmnt.push_back(s.Need<engine::Label>("PaperAmount" + n));
    pk.rewardItems.push_back(s.Need("WinItem" + n));
    pk.rewardsAmount.push_back(s.Need<engine::Label>("WinAmount" + n));
  }
  s.Bind(pk.bypassButton, "BypassButton");
  s.Bind(pk.ticketButtonObj, "FreeTicketButton");
  s.Bind(pk.fastForwardButton, "FastForwardButton");
  s.Bind(pk.saveButtonObj, "SaveButton");
  s.Bind(pk.developerPanel, "DevTools");

  // Copied into both handlers, since this local is gone by the time a button is pressed. Back and
  // Leave lead to the same scene.
  const std::string leave = data::Str(doc, "leaveScene", "MainMenu_Scene");
  s.OnClick("StartButton", On(&pk, [](Pk& k) { k.StartButton(); }));
  s.OnClick("BackButton", On(&pk, [leave](Pk& k) { k.GoToSceneButton(leave); }));
  s.OnClick("LeaveButton", On(&pk, [leave](Pk& k) { k.GoToSceneButton(leave); }));
  s.OnClick("RetryButton", On(&pk, [](Pk& k) { k.RetryButton(); }));
  // The button hides itself before Zoom runs, so a second press can't start another zoom from it.
  s.OnClick("ZoomInButton", On(&pk, [](Pk& k) {
    Show(k.zoomInButton, false);
    k.Zoom();
  }));
  s.OnClick("ZoomOutButton", On(&pk, [](Pk& k) {
    Show(k.zoomOutButton, false);
    k.Zoom();
  }));
  s.OnClick("FreeTicketButton", On(&pk, [](Pk& k) { k.FreeTicket(); }));
  s.OnClick("FastForwardButton", On(&pk, [](Pk& k) { k.FastForwardEventTimer(); }));
  s.OnClick("SaveButton", On(&pk, [](Pk& k) { k.SaveButton(); }));
  s.OnClick("TestMessageButton", On(&pk, [](Pk& k) { k.TestMissionMessage(); }));
  // The bypass skips the wait of the start menu's animations: the start menu is usable at once.
  s.OnClick("BypassButton", On(&pk, [](Pk& k) { Show(k.startMenuBlocker, false); }));
  // Press and release handlers of the hold controls.
  auto hold = [&](const std::string& name, std::function<void(Pk&)> down,
                  std::function<void(Pk&)> up) {
    if (auto* b = s.Get<engine::Button>(name)) {
      b->onPointerDown = On(&pk, down);
      b->onPointerUp = On(&pk, up);
    }
  };
  hold("ShootButton", [](Pk& k) { k.ShootButtonPressed(); }, [](Pk& k) { k.PowerButtonRelease(); });
  hold("AimUpButton", [](Pk& k) { k.HoldDirButton(0); }, [](Pk& k) { k.ReleaseDirButton(0); });
  hold("AimDownButton", [](Pk& k) { k.HoldDirButton(1); }, [](Pk& k) { k.ReleaseDirButton(1); });

  // Copies at most three texts and no more than the file lists; with two in the file the third
  // field keeps the value it had. The sprite lists below follow the same rule, with limits of
  // three and seven.
  const auto descriptions = data::Strings(doc, "missionsDescriptions");
  for (int i = 0; i < 3 && i < static_cast<int>(descriptions.size()); ++i)
    pk.missionsDescriptions[i] = descriptions[i];
  const auto icons = data::Strings(doc, "objectiveIconSprites");
  for (int i = 0; i < 3 && i < static_cast<int>(icons.size()); ++i) pk.objectiveIconSprites[i] = icons[i];
  const auto kinds = data::Strings(doc, "rewardTypesSprite");
  for (int i = 0; i < 7 && i < static_cast<int>(kinds.size()); ++i) pk.rewardTypesSprite[i] = kinds[i];
  pk.testMessage = data::Str(doc, "testMessage", "");
  pk.popupIcon = [] {
    GameObject* g = GameObject::Create("InfoPopup");
    auto* info = g->AddComponent<InfoPopup_Script>();
    info->rewardIcon = engine::ui::MakeImage("Icon", g, {-22, 0, 0}, {40, 40}, "");
    info->rewardAmount = engine::ui::MakeLabel("Amount", g, {26, 0, 0}, {70, 40}, "", 28);
    return g;
  };
  pk.particleFX = [] {
    GameObject* g = GameObject::Create("RewardBurst");
    engine::ui::MakeImage("Burst", g, {}, {2, 2}, "PkSpark");
    return g;
  };
}

// Order matters: the physics world is installed before any body is created, the script exists
// before its fields are filled, and the elements are built before BindScreen looks them up.
// Missions are tried out before the world is built, so bad mission data stops the build early.
void BuildPlantedKickScene() {
  engine::PhysicsWorld2D::Install("PlantedKickPhysics");
  const Json doc = data::Load(kFile);
  AudioManager_Script::CreateObject();
  GameTimer_Script::CreateObject();
  MissionManager_Script::CreateTrackerObject();
  auto* pk = GameObject::Create("PlantedKickManager")->AddComponent<Pk>();
  pk->missions = LoadMissions();
  BuildWorld(*pk, data::Child(doc, "world"));
  GameObject* canvas = engine::ui::MakeCanvas("PlantedKickCanvas");
  const Screen screen = Screen::Build(data::Child(doc, "elements"), canvas, kFile);
  BindScreen(*pk, doc, screen);
}

}  // namespace

// Only stores the builder under the scene's name; the scene's objects are created when the scene
// manager runs it.
void RegisterPlantedkickScenes() {
  engine::SceneManager::Register(kPlantedKickSceneName, BuildPlantedKickScene);
}
