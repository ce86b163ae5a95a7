// What the run's display shows of the run's state: as many hearts as lives, the chase meter's bar
// filled by the meter, the dash button only while a dash is ready; and that a drawn frame of the
// run shows no sprite's note, only Persian or numbers, with no two buttons overlapping.
#include <algorithm>

#include "RunSceneFixture.h"
#include "engine/backends/SoftwareSurface.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/ui/UIElement.h"
#include "run/UI_Manager.h"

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
  static bool Shown(const engine::Handle<GameObject>& g) { return g.get() && g->activeInHierarchy(); }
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

bool PersianOrNumber(const std::string& s) {
  bool persian = false, latin = false;
  for (size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) latin = true;
    if (c == 0xD8 || c == 0xD9 || c == 0xDA || c == 0xDB) persian = true;
  }
  return persian || !latin;
}

TEST_F(RunLookTest, ADrawnRunFrameShowsNoSpriteNotesOnlyPersianAndNoOverlappingButtons) {
  engine::SoftwareSurface surface(1280, 592);
  Engine::SetRenderer(&surface);
  GameLogic& gl = StartRun();
  gl.FillingDashMeter(gl.dashMeterMax);
  Engine::RunFrames(30);
  const auto& catalog = engine::SpriteCatalog::Get();
  EXPECT_FALSE(catalog.drawLabels());
  for (const engine::DrawnText& d : surface.drawer().drawnTexts()) {
    const std::string& text = d.image->text;
    const bool fromLabel = dynamic_cast<const engine::Label*>(d.source) ||
                           dynamic_cast<const engine::InputField*>(d.source);
    EXPECT_TRUE(fromLabel) << "a sprite drew \"" << text << "\"";
    if (fromLabel) {
      EXPECT_TRUE(PersianOrNumber(text)) << text;
    }
  }
  // Buttons that take touches and are on screen do not overlap.
  std::vector<std::pair<std::string, engine::UIElement::Rect>> buttons;
  for (engine::Button* b : engine::World::Get().FindObjectsOfType<engine::Button>()) {
    if (!b->isActiveAndEnabled() || !b->interactable) continue;
    auto* e = b->gameObject()->GetComponent<engine::Image>();
    if (!e || e->transform().lossyScale().x < 0.5f) continue;
    // Invisible touch zones (the swipe areas) are not buttons a player sees.
    if (e->color.a * catalog.Find(e->sprite).color.a <= 0.01f) continue;
    buttons.push_back({b->gameObject()->name, e->CanvasRect()});
  }
  ASSERT_FALSE(buttons.empty());
  for (size_t i = 0; i < buttons.size(); ++i)
    for (size_t j = i + 1; j < buttons.size(); ++j) {
      const auto& a = buttons[i].second;
      const auto& b = buttons[j].second;
      const bool overlap = a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
      EXPECT_FALSE(overlap) << buttons[i].first << " and " << buttons[j].first;
    }
  Engine::SetRenderer(nullptr);
}

}  // namespace
