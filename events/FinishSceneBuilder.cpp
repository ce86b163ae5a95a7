// The results scene "FinishScene": its values from data/events/finish_scene.json and its objects
// from data/events/finish_screen.json.
#include <array>
#include <string>
#include <vector>

#include "core/AudioManager_Script.h"
#include "core/ChangeOutfit_Script.h"
#include "core/GameTimer_Script.h"
#include "core/MissionManager_Script.h"
#include "core/RosterDefaults.h"
#include "engine/scene/DataValues.h"
#include "engine/runtime/Engine.h"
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
#include "services/ads/AdsConfig.h"

using engine::GameObject;
using engine::Handle;
using engine::Vec3;
namespace ui = engine::ui;

namespace {

struct FinishSceneConfig {
  bool canSave = true;
  bool missionsAvailable = true;
  bool giftSecondMethod = false;
  std::array<int, 5> chestReqScore{1000, 2500, 5000, 8000, 12000};
  int maxReqScore = 12500;
  std::vector<std::string> chestSprites;
  std::vector<std::string> chestRankSprites;
  std::string chestParticle = "GiftSparkle";
  std::string adZone = "FinishScene_A";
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
  auto doc = engine::data::LoadFile(path);  // a damaged file keeps the scene from starting
  if (!doc || !doc->is_object()) {
    engine::Log::Warning("Results scene values not readable, using defaults: " + path.string());
    return c;
  }
  const engine::Json& j = *doc;
  namespace data = engine::data;
  // Through the data accessors: a value of the wrong kind keeps the scene from starting.
  c.canSave = data::Bool(j, "canSave", c.canSave);
  c.missionsAvailable = data::Bool(j, "missionsAvailable", c.missionsAvailable);
  c.giftSecondMethod = data::Bool(j, "giftSecondMethod", c.giftSecondMethod);
  c.coinTickSound = data::Str(j, "coinTickSound", c.coinTickSound);
  c.coinTickStartPitch = data::Float(j, "coinTickStartPitch", c.coinTickStartPitch);
  c.scoreTickSound = data::Str(j, "scoreTickSound", c.scoreTickSound);
  c.scoreTickStartPitch = data::Float(j, "scoreTickStartPitch", c.scoreTickStartPitch);
  c.cameraSize = data::Float(j, "cameraSize", c.cameraSize);
  if (data::Has(j, "chestReqScore")) {
    const std::vector<float> req = data::Floats(j, "chestReqScore");
    if (req.size() == 5) {
      for (size_t i = 0; i < 5; ++i) c.chestReqScore[i] = static_cast<int>(req[i]);
      for (size_t i = 1; i < 5; ++i)
        if (c.chestReqScore[i] <= c.chestReqScore[i - 1])
          engine::Log::Warning("Results scene: chest thresholds are not strictly ascending");
    } else {
      engine::Log::Warning("Results scene: chestReqScore needs five whole numbers; defaults kept");
    }
  }
  c.maxReqScore = data::Int(j, "maxReqScore", c.maxReqScore);
  c.chestSprites = data::Strings(j, "chestSprites");
  c.chestRankSprites = data::Strings(j, "chestRankSprites");
  c.chestParticle = data::Str(j, "chestParticle", c.chestParticle);
  c.adZone = data::Str(j, "adZone", c.adZone);
  c.cameraPosition = data::V3(j, "cameraPosition", c.cameraPosition);
  return c;
}

// A character model of the results scene: the figure in its skin, idling, dressed in the saved
// outfit, drawn on the scene's interface like the menu's (a figure in the world would stand
// behind the scene's background and never show).
engine::Prefab CharacterModel(int id, int skin) {
  return [id, skin]() -> GameObject* {
    return MakeUiCharacterFigure("ResultsCharacter_" + std::to_string(id) + "_" + std::to_string(skin), id, skin,
                                 {170, 284});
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

// A button that calls a handler of the scene's controller while it lives.
void OnClick(const ui::Screen& s, const std::string& button, FinishScene_Script* f,
             void (FinishScene_Script::*handler)()) {
  s.OnClick(button, [h = Handle<FinishScene_Script>(f), handler] {
    if (auto* scene = h.get()) (scene->*handler)();
  });
}

// A short-lived sparkle copied where a chest is reached.
engine::Prefab Sparkle(const std::string& sprite) {
  return [sprite]() -> GameObject* {
    GameObject* g = GameObject::Create("ChestSparkle");
    auto* img = g->AddComponent<engine::Image>();
    img->sprite = sprite;
    img->size = {1, 1};
    img->raycastTarget = false;
    return g;
  };
}

// The gift page as a straight bar: score, chest picture, the bar, then the unlock options.
void BindOffersPage(FinishScene_Script* f, const ui::Screen& s) {
  for (const char* e : {"OffersPage", "OffersScorePanel", "ChestPanel", "BarPanel"})
    if (GameObject* g = s.Need(e)) f->offersPageElements.push_back(g);
  s.Bind(f->chestGlow, "ChestGlow");
  s.Bind(f->chestRewardBar, "ChestRewardBar");
  s.Bind(f->barScoreCounter, "BarScoreCounter");
  s.Bind(f->barText, "BarText");
  s.Bind(f->chestBarIcon, "ChestBarIcon");
  s.Bind(f->chestIcon, "ChestIcon");
  s.Bind(f->ballIcon, "BallIcon");
  s.Bind(f->numberOnBall, "NumberOnBall");
  s.Bind(f->chestRankImage, "ChestRankImage");
  for (const char* e : {"ReceiveOptions", "AdButton", "AdTokenButton"})
    if (GameObject* g = s.Need(e)) f->receiveOptionsElements.push_back(g);
  OnClick(s, "AdButton", f, &FinishScene_Script::AdButton);
  OnClick(s, "AdTokenButton", f, &FinishScene_Script::AdTokenButton);
}

// The gift page as a dial: score, the dial with a gift icon per chest, then the chest reached
// with its contents and the unlock buttons.
void BindOffersPageB(FinishScene_Script* f, const ui::Screen& s) {
  for (const char* e : {"OffersPageB", "ScorePanelB", "RadialBar"})
    if (GameObject* g = s.Need(e)) f->offerPageElementsB.push_back(g);
  s.Bind(f->offerPageScoreCounter, "OfferPageScoreCounter");
  s.Bind(f->radialBarJuice, "RadialBarJuice");
  s.Bind(f->theRadialBar, "RadialBar");
  for (int k = 0; k < 5; ++k) {
    f->giftIcons.emplace_back(s.Need("GiftIcon" + std::to_string(k)));
    f->chestsShines.emplace_back(s.Need("ChestShine" + std::to_string(k)));
  }
  s.Bind(f->unlockedChestIcon, "UnlockedChest");
  s.Bind(f->theBall, "TheBall");
  s.Bind(f->numberOnTheBall, "NumberOnTheBall");
  s.Bind(f->chestStars, "ChestStars");
  for (const char* e :
       {"ReceiveSection", "UnlockedChest", "RewardsRibbon", "AdButtonB", "AdTokenButtonB"})
    f->receiveSectionElements.emplace_back(s.Need(e));
  for (int i = 0; i < 4; ++i) {
    s.Bind(f->rewardsIcons[i], "RewardIcon" + std::to_string(i));
    s.Bind(f->rewardsAmnts[i], "RewardAmount" + std::to_string(i));
    s.Bind(f->iconsDestination[i], "IconDestination" + std::to_string(i));
  }
  OnClick(s, "AdButtonB", f, &FinishScene_Script::AdButton);
  OnClick(s, "AdTokenButtonB", f, &FinishScene_Script::AdTokenButton);
}

// The gift chest's screens above the pages: the reward screen, the advert overlay and error,
// and the refusal prompt.
void BindChestScreens(FinishScene_Script* f, const ui::Screen& s) {
  s.Bind(f->rewardScreenBG, "RewardScreenBG");
  for (int i = 0; i < 4; ++i) {
    s.Bind(f->chestItems[i], "ChestItem" + std::to_string(i));
    s.Bind(f->chestItemsAmounts[i], "ChestItemAmount" + std::to_string(i));
  }
  s.Bind(f->rewardScreenCloseBTN, "RewardScreenCloseBTN");
  OnClick(s, "RewardScreenCloseBTN", f, &FinishScene_Script::RewardScreenCloseButton);
  s.Bind(f->adScreen, "AdScreen");
  s.Bind(f->requestErrorScreen, "RequestErrorScreen");
  s.Bind(f->adScreenMessage[0], "AdScreenMessage");
  s.Bind(f->adScreenMessage[1], "AdScreenMessageShadow");
  OnClick(s, "RequestErrorClose", f, &FinishScene_Script::RequestErrorCloseButton);
  s.Bind(f->promptBox, "PromptBox");
  s.Bind(f->promptMessageText[0], "PromptMessage");
  s.Bind(f->promptMessageText[1], "PromptMessageShadow");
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
  f->chestReqScore = config.chestReqScore;
  f->maxReqScore = config.maxReqScore;
  f->chestSprites = config.chestSprites;
  f->chestRankSprites = config.chestRankSprites;
  f->particleFX = Sparkle(config.chestParticle);
  f->chestTable = GiftChestTable::LoadShipped();
  f->adZoneName = config.adZone;
  f->adZoneID_A = ads::AdsConfig::Shipped().ZoneId(config.adZone);
  if (f->adZoneID_A.empty())
    engine::Log::Warning("Results scene: no advert zone \"" + config.adZone + "\" configured");
  f->coinSFX = TickSound(config.coinTickSound, config.coinTickStartPitch);
  f->scoreSFX = TickSound(config.scoreTickSound, config.scoreTickStartPitch);
  for (int id = 0; id < RosterDefaults::entryCount; ++id) {
    f->charactersA.push_back(CharacterModel(id, 0));
    f->charactersB.push_back(CharacterModel(id, 1));
    f->charactersC.push_back(CharacterModel(id, 2));
  }

  screen.Bind(f->characterSpot, "CharacterSpot");
  // Totals in the top bar.
  screen.Bind(f->currencies[0], "CoinTotal");
  screen.Bind(f->currencies[1], "GemTotal");
  screen.Bind(f->adTokenCounter, "AdTokenCounter");

  BindScoresPage(f, screen);
  BindMissionsPage(f, screen);
  BindOffersPage(f, screen);
  BindOffersPageB(f, screen);
  BindChestScreens(f, screen);

  screen.OnClick("NextPageButton", [h = Handle<FinishScene_Script>(f)] {
    if (auto* s = h.get()) s->NextPageButton();
  });
  screen.Bind(f->nextPageBTN, "NextPageButton");
}

}  // namespace

void RegisterFinishScene() {
  engine::SceneManager::Register("FinishScene", BuildFinishScene);
}
