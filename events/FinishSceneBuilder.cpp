// The results scene "FinishScene": its values from data/events/finish_scene.json and its objects
// from data/events/finish_screen.json.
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
#include "engine/ui/UiKit.h"
#include "events/EventsScenes.h"
#include "events/FinishMissions_Script.h"
#include "events/FinishScene_Script.h"
#include "core/MissionManager_Script.h"

using engine::GameObject;
using engine::Handle;
using engine::Vec3;
namespace ui = engine::ui;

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

// The scores page: the run's coins, goals and score rows, the daily target's meter with its
// reward message, and the glitter that runs along the meter.
void BindScoresPage(FinishScene_Script* f, const ui::Screen& s) {
  f->scoresPageElements.push_back(s.Need("ScoresPage"));
  f->scoresPageTexts.resize(6);
  s.Bind(f->scoresPageTexts[0], "CoinsText");
  s.Bind(f->scoresPageTexts[1], "GoalsText");
  s.Bind(f->scoresPageTexts[4], "ScoreText");
  s.Bind(f->scoresPageTexts[5], "TargetText");
  for (const char* row : {"CoinsPanel", "GoalsPanel", "ScorePanel", "TargetPanel"})
    f->scoresPageElements.push_back(s.Need(row));
  s.Bind(f->scoreMeter, "ScoreMeter");
  s.Bind(f->scoreMeterImage, "ScoreMeterJuice");
  s.Bind(f->scoreRewardMessage, "ScoreRewardMessage");
  f->glitterElements = {s.Need("Glitter"), s.Need("GlitterStart"), s.Need("GlitterEnd")};
}

// The missions page: one row per mission slot, each with its text, bar, progress and check mark
// (the rows' parts share their names, so each is reached by its path "MissionRowN/Part").
void BindMissionsPage(FinishScene_Script* f, const ui::Screen& s) {
  GameObject* root = s.Need("MissionsPage");
  if (!root) return;
  auto* content = root->AddComponent<FinishMissions_Script>();
  f->missionsPageElements.push_back(root);
  for (int i = 0; i < FinishMissions_Script::kSlots; ++i) {
    const std::string row = "MissionRow" + std::to_string(i);
    s.Bind(content->missionTexts[i], row + "/MissionText");
    s.Bind(content->progressBars[i], row + "/MissionBar");
    s.Bind(content->progressTexts[i], row + "/MissionProgress");
    s.Bind(content->checkMarks[i], row + "/MissionCheck");
    if (GameObject* r = s.Need(row)) f->missionsPageElements.push_back(r);
  }
}

void BindOffersPage(FinishScene_Script* f, const ui::Screen& s) {
  if (GameObject* root = s.Need("OffersPage")) f->offersPageElements.push_back(root);
  s.Bind(f->chestGlow, "ChestGlow");
}

void BuildFinishScene() {
  const FinishSceneConfig config = LoadConfig();
  AudioManager_Script::CreateObject();
  GameTimer_Script::CreateObject();
  MissionManager_Script::CreateTrackerObject();

  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->transform().localPosition = config.cameraPosition;
  cameraObject->AddComponent<engine::Camera>()->orthographicSize = config.cameraSize;

  GameObject* canvas = ui::MakeCanvas("FinishCanvas");
  GameObject* controller = GameObject::Create("FinishScene");
  auto* f = controller->AddComponent<FinishScene_Script>();
  const ui::Screen screen = ui::Screen::Load("events/finish_screen.json", canvas);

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
  screen.Bind(f->currencies[0], "CoinTotal");
  screen.Bind(f->currencies[1], "GemTotal");
  screen.Bind(f->adTokenCounter, "AdTokenCounter");

  BindScoresPage(f, screen);
  BindMissionsPage(f, screen);
  BindOffersPage(f, screen);

  screen.OnClick("NextPageButton", [h = Handle<FinishScene_Script>(f)] {
    if (auto* s = h.get()) s->NextPageButton();
  });
  screen.Bind(f->nextPageBTN, "NextPageButton");
}

}  // namespace

void RegisterFinishScene() { engine::SceneManager::Register("FinishScene", BuildFinishScene); }
