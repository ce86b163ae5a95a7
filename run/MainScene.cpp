// The run scene "MainScene": the controller first (its Start reads the records that the other
// components' Start then use), then the display, the player, the seam components and the world.
#include "engine/platform/Json.h"
#include "run/RunScenes.h"

#include "core/AudioManager_Script.h"
#include "engine/runtime/Engine.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "core/MenuEventsLink.h"
#include "core/MissionManager_Script.h"
#include "run/ChasingDanger_Script.h"
#include "run/GameLogic.h"
#include "run/MainSceneParts.h"
#include "run/ObstacleSpawner_Script.h"
#include "run/ObstacleSpawner_ScriptData.h"
#include "run/Penalty_ScriptScene.h"
#include "run/RunData.h"
#include "run/Snowball_Script.h"
#include "run/SnowyScene.h"
#include "run/TutorialManager_Script.h"

using namespace engine;
using namespace rundata;

namespace {

void ConfigureLogic(GameLogic& gl, const Json& d) {
  gl.useFinalizedData = Bool(d, "useFinalizedData", true);
  gl.canSave = Bool(d, "canSave", true);
  gl.coinValue = Int(d, "coinValue", 1);
  gl.speedDifficultyLevel = Int(d, "speedDifficultyLevel", 0);
  gl.canFillupDashMeter = Bool(d, "canFillupDashMeter", true);
  gl.movementControlLevel = Int(d, "movementControlLevel", 6);
  gl.obstacleControlLevel = Int(d, "obstacleControlLevel", 6);
  gl.obstacleSpawnTime = Float(d, "obstacleSpawnTime", 1.6f);
  gl.obstacleSpawnTimeMin = Float(d, "obstacleSpawnTimeMin", 0.9f);
  gl.speedBoostAmount = Float(d, "speedBoostAmount", 12);
  gl.destructingDash = Bool(d, "destructingDash", true);
  const Json& lanes = List(d, "lanesPos");
  for (int i = 0; i < 3; ++i)
    gl.lanesPos[i] = V3(lanes.is_array() && lanes.size() > static_cast<size_t>(i) ? lanes[i] : Json(),
                        {-8, -0.8f + 1.3f * (1 - i), 0});
  gl.musicNames = Strings(d, "musicNames");
  for (const std::string& hex : Strings(d, "flasherColors"))
    gl.flasherColors.push_back(ColorOf(hex, Color::white()));
  if (gl.flasherColors.size() < 5) {
    Log::Error("Run scene data: flasherColors needs 5 entries; the missing ones flash white");
    gl.flasherColors.resize(5, Color::white());
  }
  // The values that stand when the run tuning is not taken from the balancing record.
  const Json& t = Child(d, "tuning");
  gl.generalSpeedMin = Float(t, "generalSpeedMin", gl.generalSpeedMin);
  gl.generalSpeedMax = Float(t, "generalSpeedMax", gl.generalSpeedMax);
  gl.speedIncraseInterval = Float(t, "speedIncraseInterval", gl.speedIncraseInterval);
  gl.diffLevelSpeedIncrease = Float(t, "diffLevelSpeedIncrease", gl.diffLevelSpeedIncrease);
  gl.speedIncreaseAmount = Float(t, "speedIncreaseAmount", gl.speedIncreaseAmount);
  gl.yellowCardsLimit = Int(t, "yellowCardsLimit", gl.yellowCardsLimit);
  gl.keySpawnTime = Float(t, "keySpawnTime", gl.keySpawnTime);
  gl.keyItemAppearChance = Int(t, "keyItemAppearChance", gl.keyItemAppearChance);
  gl.rivalWithBallChance = Int(t, "rivalWithBallChance", gl.rivalWithBallChance);
  gl.boosterSpawnTime = Float(t, "boosterSpawnTime", gl.boosterSpawnTime);
  gl.boosterAppearChance = Int(t, "boosterAppearChance", gl.boosterAppearChance);
  gl.obstacleRewardChance = Int(t, "obstacleRewardChance", gl.obstacleRewardChance);
  gl.health = Int(t, "health", gl.health);
  gl.reviveChance = Int(t, "reviveChance", gl.reviveChance);
  gl.dashMeterMax = Int(t, "dashMeterMax", gl.dashMeterMax);
}

}  // namespace

void BuildMainScene() {
  const Json doc = Load("run/MainScene.json");
  // The sound player normally comes from the start scene and stays; a run opened on its own
  // brings one (a second copy would remove itself).
  if (!AudioManager_Script::instance) AudioManager_Script::CreateObject();

  GameObject* logic = GameObject::Create("GameLogic");
  auto* gl = logic->AddComponent<GameLogic>();
  ConfigureLogic(*gl, Child(doc, "gameLogic"));
  if (EventsSceneParts::addRunEventsManager)
    if (RunEventsLink* events = EventsSceneParts::addRunEventsManager(nullptr))
      gl->eventManager = events;

  const mainscene::Named display = mainscene::BuildDisplay(*gl, doc);
  mainscene::WireInRunDisplay(*gl, display, doc);
  mainscene::BuildPlayer(*gl, doc);
  mainscene::WireDisplayToPlayer(*gl, display);

  // The spawner, the ball phase, the snowball and the tutorial, each on its own object.
  {
    GameObject* spawnerObj = GameObject::Create("ObstacleSpawner");
    auto* spawner = spawnerObj->AddComponent<ObstacleSpawner_Script>();
    // A spawner file that cannot be read is logged and keeps the scene from starting.
    spawnerdata::LoadSpawnerData(*spawner, Engine::DataPath("run/spawner.json"), nullptr,
                                 spawnerObj);
    gl->obsSpawnerScript = spawner;
  }
  gl->tutorialManager = BuildTutorialManager(*gl);
  ballscene::BuildBallPhase(*gl);  // after the display and the spawner it wires into
  snowyscene::BuildSnowyZone(*gl);  // after the player and the spawner it wires into

  mainscene::BuildWorld(*gl, doc);
  // The chase meter's bar on the display shows the danger built with the world.
  if (auto* chase = gl->chasingDanger_Script.get()) {
    if (auto it = display.find("ChaseMeterFill"); it != display.end())
      chase->chaseMeterBar = it->second->GetComponent<Image>();
  }

  // The mission tracker lives for the whole process; a run opened on its own brings one.
  if (!MissionManager_Script::instance) MissionManager_Script::CreateTrackerObject();
}

void RegisterRunScenes() { SceneManager::Register("MainScene", BuildMainScene); }
