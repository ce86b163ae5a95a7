// The results scene "FinishScene": its values from data/events/finish_scene.json and its objects.
#include <string>

#include "core/AudioManager_Script.h"
#include "core/GameTimer_Script.h"
#include "core/RosterDefaults.h"
#include "engine/loop/Engine.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "events/EventsScenes.h"
#include "events/EventsUi.h"
#include "events/FinishMissions_Script.h"
#include "events/FinishScene_Script.h"
#include "core/MissionManager_Script.h"

using engine::GameObject;
using engine::Handle;
using engine::Vec3;
using namespace events_ui;

namespace {

struct FinishSceneConfig {
  bool canSave = true;
  bool missionsAvailable = true;
  bool giftSecondMethod = false;
  std::string coinTickSound = "CoinTick";
  float coinTickStartPitch = 1;
  std::string scoreTickSound = "ScoreTick";
  float scoreTickStartPitch = 1;
  Vec3 cameraPosition{4, 0.6f, -10};
  float cameraSize = 5;
};

FinishSceneConfig LoadConfig() {
  FinishSceneConfig c;
  const auto path = engine::Engine::DataPath("events/finish_scene.json");
  auto text = engine::ReadWholeFile(path, 1 << 16);
  auto doc = text ? engine::ParseJson(*text) : std::nullopt;
  if (!doc || !doc->is_object()) {
    engine::Log::Warning("Results scene values not readable, using defaults: " + path.string());
    return c;
  }
  const engine::Json& j = *doc;
  auto flag = [&](const char* key, bool& out) {
    if (auto it = j.find(key); it != j.end() && it->is_boolean()) out = it->get<bool>();
  };
  auto number = [&](const char* key, float& out) {
    if (auto it = j.find(key); it != j.end() && it->is_number()) out = it->get<float>();
  };
  auto word = [&](const char* key, std::string& out) {
    if (auto it = j.find(key); it != j.end() && it->is_string()) out = it->get<std::string>();
  };
  flag("canSave", c.canSave);
  flag("missionsAvailable", c.missionsAvailable);
  flag("giftSecondMethod", c.giftSecondMethod);
  word("coinTickSound", c.coinTickSound);
  number("coinTickStartPitch", c.coinTickStartPitch);
  word("scoreTickSound", c.scoreTickSound);
  number("scoreTickStartPitch", c.scoreTickStartPitch);
  number("cameraSize", c.cameraSize);
  if (auto it = j.find("cameraPosition"); it != j.end() && it->is_array() && it->size() == 3 &&
                                          (*it)[0].is_number() && (*it)[1].is_number() &&
                                          (*it)[2].is_number())
    c.cameraPosition = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
  return c;
}

// A character model of the results scene: the figure in its skin, idling.
engine::Prefab CharacterModel(int id, int skin) {
  return [id, skin]() -> GameObject* {
    GameObject* g = GameObject::Create("ResultsCharacter_" + std::to_string(id) + "_" +
                                       std::to_string(skin));
    g->AddComponent<engine::SpriteRenderer>("ResultsCharacterSkin" + std::to_string(skin),
                                            engine::Vec2{2.2f, 3.6f}, 5);
    g->AddComponent<engine::Animator>();
    return g;
  };
}

AudioSource TickSound(const std::string& clip, float pitch) {
  AudioSource s;
  s.clip = clip;
  s.pitch = pitch;
  s.loop = true;
  return s;
}

GameObject* Empty(const std::string& name, GameObject* parent, Vec3 pos) {
  GameObject* g = GameObject::Create(name, parent);
  g->transform().localPosition = pos;
  return g;
}

void BuildScoresPage(FinishScene_Script* f, GameObject* canvas) {
  GameObject* root = Empty("ScoresPage", canvas, {160, 0, 0});
  f->scoresPageElements.push_back(root);
  f->scoresPageTexts.resize(6);

  GameObject* coins = MakePanel("CoinsPanel", root, {0, 170, 0}, {420, 80}, "ResultsRow");
  MakeImage("CoinsIcon", coins, {-160, 0, 0}, {56, 56}, "RewardIconCoin");
  f->scoresPageTexts[0] = MakeLabel("CoinsText", coins, {40, 0, 0}, {300, 60}, "0", 40);
  f->scoresPageElements.push_back(coins);

  GameObject* goals = MakePanel("GoalsPanel", root, {0, 80, 0}, {420, 80}, "ResultsRow");
  MakeImage("GoalsIcon", goals, {-160, 0, 0}, {56, 56}, "ResultsGoalIcon");
  f->scoresPageTexts[1] = MakeLabel("GoalsText", goals, {40, 0, 0}, {300, 60}, "0", 40);
  f->scoresPageElements.push_back(goals);

  GameObject* score = MakePanel("ScorePanel", root, {0, -10, 0}, {420, 80}, "ResultsRow");
  MakeImage("ScoreIcon", score, {-160, 0, 0}, {56, 56}, "ResultsScoreIcon");
  f->scoresPageTexts[4] = MakeLabel("ScoreText", score, {40, 0, 0}, {300, 60}, "0", 40);
  f->scoresPageElements.push_back(score);

  GameObject* meterPanel = Empty("TargetPanel", root, {0, -120, 0});
  GameObject* meter = MakePanel("ScoreMeter", meterPanel, {0, 0, 0}, {420, 40}, "ResultsMeterFrame");
  engine::Image* juice = MakeImage("ScoreMeterJuice", meter, {0, 0, 0}, {404, 28}, "ResultsMeterJuice");
  juice->fillMethod = engine::Image::FillMethod::Horizontal;
  juice->fillAmount = 0;
  MakeImage("TargetIcon", meter, {-240, 0, 0}, {48, 48}, "ResultsTargetIcon");
  f->scoresPageTexts[5] = MakeLabel("TargetText", meter, {0, -42, 0}, {300, 40}, "", 30);
  f->scoreMeter = meter;
  f->scoreMeterImage = juice;
  f->scoresPageElements.push_back(meterPanel);

  GameObject* reward = MakePanel("ScoreRewardMessage", root, {0, -120, 0}, {360, 90},
                                 "DailyTargetReached");
  reward->SetActive(false);
  f->scoreRewardMessage = reward;

  GameObject* glitter = MakePanel("Glitter", root, {-200, -120, 0}, {40, 40}, "ResultsGlitter");
  f->glitterElements = {glitter, Empty("GlitterStart", root, {-200, -120, 0}),
                        Empty("GlitterEnd", root, {200, -120, 0})};
  root->SetActive(false);
}

void BuildMissionsPage(FinishScene_Script* f, GameObject* canvas) {
  GameObject* root = Empty("MissionsPage", canvas, {160, 0, 0});
  root->SetActive(false);
  auto* content = root->AddComponent<FinishMissions_Script>();
  f->missionsPageElements.push_back(root);
  for (int s = 0; s < FinishMissions_Script::kSlots; ++s) {
    const float y = 150.0f - 120.0f * static_cast<float>(s);
    GameObject* row = MakePanel("MissionRow" + std::to_string(s), root, {0, y, 0}, {560, 100},
                                "ResultsMissionRow");
    content->missionTexts[s] = MakeLabel("MissionText", row, {30, 18, 0}, {470, 50}, "", 24);
    engine::Image* bar = MakeImage("MissionBar", row, {30, -26, 0}, {360, 18}, "ResultsMeterJuice");
    bar->fillMethod = engine::Image::FillMethod::Horizontal;
    bar->fillAmount = 0;
    content->progressBars[s] = bar;
    content->progressTexts[s] = MakeLabel("MissionProgress", row, {-240, -26, 0}, {90, 30}, "", 22);
    GameObject* mark = MakePanel("MissionCheck", row, {-240, 18, 0}, {44, 44}, "ResultsCheckMark");
    mark->SetActive(false);
    content->checkMarks[s] = mark;
    f->missionsPageElements.push_back(row);
  }
}

void BuildOffersPage(FinishScene_Script* f, GameObject* canvas) {
  GameObject* root = Empty("OffersPage", canvas, {160, 0, 0});
  f->offersPageElements.push_back(root);
  GameObject* glow = MakePanel("ChestGlow", root, {0, 20, 0}, {300, 300}, "ChestGlow");
  f->chestGlow = glow;
  MakeImage("GiftChest", root, {0, 20, 0}, {180, 150}, "GiftChest");
  root->SetActive(false);
}

void BuildFinishScene() {
  const FinishSceneConfig config = LoadConfig();
  AudioManager_Script::CreateObject();
  GameTimer_Script::CreateObject();
  MissionManager_Script::CreateTrackerObject();

  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->transform().localPosition = config.cameraPosition;
  cameraObject->AddComponent<engine::Camera>()->orthographicSize = config.cameraSize;

  GameObject* canvas = MakeCanvas("FinishCanvas");
  MakeImage("FinishBackground", canvas, {0, 0, 0}, {4000, 4000}, "FinishBackground");

  GameObject* controller = GameObject::Create("FinishScene");
  auto* f = controller->AddComponent<FinishScene_Script>();
  f->canSave = config.canSave;
  f->missionsAvailable = config.missionsAvailable;
  f->giftSecondMethod = config.giftSecondMethod;
  f->coinSFX = TickSound(config.coinTickSound, config.coinTickStartPitch);
  f->scoreSFX = TickSound(config.scoreTickSound, config.scoreTickStartPitch);
  for (int id = 0; id < RosterDefaults::entryCount; ++id) {
    f->charactersA.push_back(CharacterModel(id, 0));
    f->charactersB.push_back(CharacterModel(id, 1));
    f->charactersC.push_back(CharacterModel(id, 2));
  }

  // Totals in the top bar.
  MakeImage("CoinTotalIcon", canvas, {-560, 260, 0}, {40, 40}, "RewardIconCoin");
  f->currencies[0] = MakeLabel("CoinTotal", canvas, {-470, 260, 0}, {140, 40}, "0", 28);
  MakeImage("GemTotalIcon", canvas, {-370, 260, 0}, {40, 40}, "RewardIconGem");
  f->currencies[1] = MakeLabel("GemTotal", canvas, {-290, 260, 0}, {120, 40}, "0", 28);
  MakeImage("AdTokenIcon", canvas, {-200, 260, 0}, {40, 40}, "AdTokenIcon");
  f->adTokenCounter = MakeLabel("AdTokenCounter", canvas, {-130, 260, 0}, {100, 40}, "0", 28);

  BuildScoresPage(f, canvas);
  BuildMissionsPage(f, canvas);
  BuildOffersPage(f, canvas);

  engine::Button* next = MakeButton("NextPageButton", canvas, {520, -240, 0}, {180, 70},
                                    "NextPageButton");
  next->gameObject()->transform().localScale = {0, 0, 0};
  next->AddListener([h = Handle<FinishScene_Script>(f)] {
    if (auto* s = h.get()) s->NextPageButton();
  });
  f->nextPageBTN = next->gameObject();
}

}  // namespace

void RegisterFinishScene() { engine::SceneManager::Register("FinishScene", BuildFinishScene); }
