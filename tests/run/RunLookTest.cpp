// What the run's display shows of the run's state: as many hearts as lives, the chase meter's bar
// filled by the meter, the dash button only while a dash is ready; and that a drawn frame of the
// run shows no sprite's note, only Persian or numbers, with no two buttons overlapping.
#include <algorithm>

#include "RunSceneFixture.h"
#include "engine/backends/SoftwareSurface.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/Animator.h"
#include "engine/ui/UIElement.h"
#include "run/UI_Manager.h"
#include "tests/support/LookChecks.h"
#include "tests/support/UiTaps.h"
#include "tests/support/LookedAtSurface.h"

using test_support::Shown;

using engine::Engine;
using engine::GameObject;

namespace {

class RunLookTest : public RunSceneTest {
 protected:
  static int HeartsShown(GameLogic& gl) {
    int n = 0;
    for (auto& h : gl.uiManager.get()->hearts)
      if (h.get() && h->gameObject()->activeInHierarchy() && h->color != engine::Color{0, 0, 0, 1}) ++n;
    return n;
  }
};

TEST_F(RunLookTest, HeartsShownEqualTheLives) {
  GameLogic& gl = StartRun();
  ASSERT_EQ(gl.health, 2);
  EXPECT_EQ(HeartsShown(gl), 2) << "two lives, two hearts";
  // A life lost: one heart goes dark.
  gl.health = 1;
  gl.uiManager.get()->UpdateLives();
  Engine::RunFrames(40);
  EXPECT_EQ(HeartsShown(gl), 1);
}

TEST_F(RunLookTest, TheChaseMeterBarFollowsTheMeter) {
  GameLogic& gl = StartRun();
  ChasingDanger_Script* chase = gl.chasingDanger_Script.get();
  ASSERT_NE(chase, nullptr);
  engine::Image* bar = chase->chaseMeterBar.get();
  ASSERT_NE(bar, nullptr) << "the bar is on the display";
  EXPECT_TRUE(bar->gameObject()->activeInHierarchy());
  EXPECT_EQ(bar->fillMethod, engine::Image::FillMethod::Horizontal);
  chase->SetEnabled(true);
  for (float amount : {0.0f, 30.0f, 75.0f}) {
    chase->meterActive = false;
    chase->chaseMeterAmount = amount;
    Engine::RunFrames(1);
    EXPECT_NEAR(bar->fillAmount, amount / 100, 0.02f) << amount;
  }
}

TEST_F(RunLookTest, TheDashButtonShowsOnlyWithAFullMeterAndHidesOnTheDash) {
  GameLogic& gl = StartRun();
  EXPECT_FALSE(gl.canDash);
  EXPECT_FALSE(Shown(gl.dashButton)) << "an empty meter shows no dash button";
  gl.FillingDashMeter(std::max(1, gl.dashMeterMax / 2));
  EXPECT_FALSE(Shown(gl.dashButton));
  gl.FillingDashMeter(gl.dashMeterMax);
  EXPECT_TRUE(gl.canDash);
  EXPECT_TRUE(Shown(gl.dashButton));
  gl.Dash();
  EXPECT_FALSE(Shown(gl.dashButton));
}

TEST_F(RunLookTest, ADrawnRunFrameShowsNoSpriteNotesOnlyPersianAndNoOverlappingButtons) {
  test_support::LookedAtSurface surface(1280, 592);
  Engine::SetRenderer(&surface);
  GameLogic& gl = StartRun();
  gl.FillingDashMeter(gl.dashMeterMax);
  Engine::RunFrames(30);
  // Buttons that take touches and are on screen do not overlap; every label stands readable.
  EXPECT_GT(test_support::ExpectThePlayersLook(surface.drawer()), 0u);
  Engine::SetRenderer(nullptr);
}

// Before the start: the title, the counters and the player's name and picture over the stands,
// each on a backing of its own.
TEST_F(RunLookTest, TheStartScreenAsDrawn) {
  test_support::LookSurface look;
  OpenRun();
  Engine::RunFrames(60);
  ASSERT_NE(engine::World::Get().Find("PlayerNameText"), nullptr);
  EXPECT_FALSE(engine::World::Get().Find("PlayerNameText")->GetComponent<engine::Label>()->text().empty());
  EXPECT_GT(test_support::ExpectLabelsReadable(look.drawer()), 3);
  EXPECT_GT(test_support::ExpectThePlayersLook(look.drawer()), 0u);
  look.Keep("run-start");
}

// The corners of the display with everything up at once (three power-up meters, the bonus icons
// with their numbers, the exit button, the player's name and picture): nothing lies on anything
// else, and no effect of the world bursts over a label.
TEST_F(RunLookTest, TheDisplaysCornersKeepClearOfEachOther) {
  test_support::LookedAtSurface surface(1280, 592);
  Engine::SetRenderer(&surface);
  GameLogic& gl = StartRun();
  for (auto& m : gl.powerupsMeters)
    if (GameObject* g = m.get()) g->SetActive(true);
  for (auto& i : gl.consumablesUiIcons)
    if (GameObject* g = i.get()) g->SetActive(true);
  engine::SetText(gl.multiplierBonusAmount, "+50");
  for (auto& t : gl.powerupsBonusTimeText) engine::SetText(t, "+3");
  if (GameObject* g = gl.instantExitBTN.get()) g->SetActive(true);
  Engine::RunFrames(30);

  std::vector<std::pair<std::string, engine::UIElement::Rect>> parts;
  auto add = [&](GameObject* g) {
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(g->activeInHierarchy()) << g->name;
    auto* e = g->GetComponent<engine::UIElement>();
    if (!e) e = g->GetComponent<engine::Image>();
    ASSERT_NE(e, nullptr) << g->name;
    parts.push_back({g->name, e->CanvasRect()});
  };
  add(gl.instantExitBTN.get());
  for (auto& m : gl.powerupsMeters) add(m.get());
  for (auto& i : gl.consumablesUiIcons) add(i.get());
  add(gl.multiplierBonusAmount->gameObject());
  for (auto& t : gl.powerupsBonusTimeText) add(t->gameObject());
  for (const char* n : {"PlayerNameText", "PlayerProfilePic", "PauseButton", "CoinsPanel"})
    add(engine::World::Get().Find(n));
  for (size_t i = 0; i < parts.size(); ++i)
    for (size_t j = i + 1; j < parts.size(); ++j)
      EXPECT_FALSE(test_support::Overlap(parts[i].second, parts[j].second))
          << parts[i].first << " and " << parts[j].first;

  // A playing effect's burst of dots reaches 1.1 world units (and a dot) from its object.
  const engine::Affine view = engine::SceneDrawer::WorldToScreen(1280, 592);
  int effects = 0;
  for (engine::ParticleEffect* p : engine::World::Get().FindObjectsOfType<engine::ParticleEffect>()) {
    if (!p->isPlaying() || !p->isActiveAndEnabled()) continue;
    ++effects;
    const engine::Vec3 at = p->transform().position();
    const engine::Vec2 a = view.Apply({at.x - 1.2f, at.y + 1.2f});
    const engine::Vec2 b = view.Apply({at.x + 1.2f, at.y - 1.2f});
    // Raster pixels (y down) to canvas units (centre origin, y up) on a 592-high screen.
    const engine::UIElement::Rect burst{a.x - 640, 296 - b.y, b.x - a.x, b.y - a.y};
    for (engine::Label* l : engine::World::Get().FindObjectsOfType<engine::Label>()) {
      if (!l->isActiveAndEnabled() || l->text().empty() || l->color.a <= 0.01f) continue;
      EXPECT_FALSE(test_support::Overlap(burst, l->CanvasRect()))
          << p->gameObject()->name << " bursts over " << l->gameObject()->name;
    }
  }
  EXPECT_GT(effects, 0);
  Engine::SetRenderer(nullptr);
}

// The speed lines show a dash: not at the start of the run, from the dash until it ends.
TEST_F(RunLookTest, TheSpeedEffectPlaysOnlyWhileDashing) {
  GameLogic& gl = StartRun();
  engine::ParticleEffect* speed = gl.speedParticle.get();
  ASSERT_NE(speed, nullptr);
  EXPECT_FALSE(speed->isPlaying()) << "running is not dashing";
  ASSERT_NE(gl.windParticle.get(), nullptr);
  EXPECT_TRUE(gl.windParticle->isPlaying());
  gl.FillingDashMeter(gl.dashMeterMax);
  gl.Dash();
  ASSERT_GT(RunUntil([&] { return gl.dashing; }, 600), 0);
  EXPECT_TRUE(speed->isPlaying());
  ASSERT_GT(RunUntil([&] { return !gl.dashing; }, 3000), 0);
  EXPECT_FALSE(speed->isPlaying());
}

}  // namespace

// A match run: the match panel (flags, names, the rival's goals first, the clock) has its own place
// under the run's top row, clear of the score box, the coins, the goals, the hearts and the chase
// meter.
TEST_F(RunLookTest, TheMatchPanelAndTheRunsCountersEachHaveTheirOwnPlace) {
  test_support::LookSurface look;
  GameLogic& gl = OpenRun([](GameData& g, StableGameData&) {
    g.matchEventStarted = true;
    g.matchEventCredit = 1;
    g.matchEventMatchID = 0;
    g.matchEventMatchesFinished = 0;
  });
  Quiet(gl);
  ASSERT_GT(RunUntil([] {
              GameObject* m = engine::World::Get().Find("MatchInfo");
              return m && m->activeInHierarchy();
            },
            60 * 12),
            0);
  gl.score = 27;
  gl.coinsCollected = 120;
  Engine::RunFrames(60);
  auto rect = [](const char* name) {
    GameObject* g = engine::World::Get().Find(name);
    EXPECT_NE(g, nullptr) << name;
    EXPECT_TRUE(g && g->activeInHierarchy()) << name;
    auto* e = g ? g->GetComponent<engine::UIElement>() : nullptr;
    return e ? e->CanvasRect() : engine::UIElement::Rect{};
  };
  const engine::UIElement::Rect panel = rect("MatchInfo");
  for (const char* n : {"ScoreBacking", "ScoreText", "CoinsPanel", "GoalsBacking", "GoalsText",
                        "ChaseMeter", "Heart1", "Heart2", "PauseButton", "PlayerNameBacking",
                        "ScoreboardProfilePic"})
    EXPECT_FALSE(test_support::Overlap(panel, rect(n))) << "the match panel lies on " << n;
  EXPECT_GT(test_support::ExpectLabelsReadable(look.drawer()), 3);
  look.Keep("run-match");
}

// The footballer of a roster character wears his kit on his own drawing: the shirt, the shorts,
// the socks and the boots in their colours, as the menu and the results show him.
TEST_F(RunLookTest, TheFootballerWearsHisOutfitOnHisOwnDrawing) {
  test_support::LookSurface look;
  OpenRun([](GameData& g, StableGameData&) { g.characterID = 7; });
  Engine::RunFrames(30);
  look.Keep("run-outfit");
  // No kit box is drawn over the figure.
  for (engine::SpriteRenderer* r : engine::World::Get().FindObjectsOfType<engine::SpriteRenderer>())
    EXPECT_FALSE(r->isActiveAndEnabled() && r->sprite.rfind("Kit", 0) == 0) << r->sprite;
  // The figure itself shows the kit's four colours.
  const engine::SpriteCatalog& catalog = engine::SpriteCatalog::Get();
  GameObject* body = nullptr;
  for (engine::SpriteRenderer* r : engine::World::Get().FindObjectsOfType<engine::SpriteRenderer>())
    if (r->isActiveAndEnabled() && r->gameObject()->name == "Body") body = r->gameObject();
  ASSERT_NE(body, nullptr);
  const engine::SpriteInfo& drawn = catalog.Find(body->GetComponent<engine::SpriteRenderer>()->sprite);
  ASSERT_TRUE(drawn.art);
  auto shows = [&](const char* kitSprite) {
    const engine::Color want = catalog.Find(kitSprite).color;
    for (const auto& [state, frames] : drawn.art->states)
      for (const engine::ArtFrame& f : frames)
        for (const engine::ArtPart& p : f)
          if (p.color.kind == engine::ArtColor::Kind::Fixed &&
              std::abs(p.color.fixed.r - want.r) < 0.01f && std::abs(p.color.fixed.g - want.g) < 0.01f &&
              std::abs(p.color.fixed.b - want.b) < 0.01f)
            return true;
    return false;
  };
  for (const char* kit : {"KitShirt07", "KitPants07", "KitSocks07", "KitShoes07"})
    EXPECT_TRUE(shows(kit)) << kit;
}
