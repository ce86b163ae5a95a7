// The notice of a failed save, drawn over every scene a player reaches: it covers no button and
// no text of the scene under it.
#include "StartupTestSupport.h"
#include "core/SaveNotice.h"
#include "engine/ui/UIElement.h"
#include "tests/support/LookChecks.h"

namespace {

bool InNotice(engine::UIElement* e) {
  for (engine::Transform* t = &e->transform(); t; t = t->parent())
    if (t->gameObject()->name == "SaveNotice") return true;
  return false;
}

// The notice just shown over the scene, on the one frame drawn for it (the frames around it need
// no pictures): no text or button of the scene under it.
void CheckTheNoticeCoversNothing(const std::string& name) {
  test_support::LookSurface look;
  engine::Engine::RunFrames(1);
  engine::GameObject* back = engine::World::Get().Find("SaveNoticeBack");
  ASSERT_NE(back, nullptr);
  const auto notice = back->GetComponent<engine::UIElement>()->CanvasRect();
  std::vector<engine::UIElement*> order;
  engine::CollectUIInDrawOrder(order);
  for (engine::UIElement* e : order) {
    if (InNotice(e) || !e->isActiveAndEnabled()) continue;
    const auto* label = dynamic_cast<engine::Label*>(e);
    const bool readable = label && !label->text().empty();
    const bool pressable = e->gameObject()->GetComponent<engine::Button>() != nullptr;
    if (!readable && !pressable) continue;
    const auto box = e->CanvasRect();
    if (box.w <= 0 || box.h <= 0) continue;
    EXPECT_FALSE(test_support::Overlap(box, notice)) << "OVER " << name << " " << e->gameObject()->name << " at " << notice.x << "," << notice.y;
  }
  look.Keep("save-notice-" + name);
}

}  // namespace

TEST_F(StartupTest, TheSaveNoticeCoversNothingOnAnyScene) {
  RunStartScene(700);  // a player's records, as the start leaves them
  int scenes = 0;
  for (const std::string& name : engine::SceneManager::Names()) {
    // The developer panel, with developer tools off as a player has them, shows only its cover;
    // the panel under it is no screen of the player's.
    if (name == "Empty" || name == "ControlPanelScene") continue;
    SCOPED_TRACE(name);
    engine::SceneManager::LoadSceneNow(name);
    engine::Engine::RunFrames(150);  // past the transition's fade
    if (engine::SceneManager::activeSceneName() != name) continue;  // it moved on by itself
    save_notice::Show();
    CheckTheNoticeCoversNothing(name);
    ++scenes;
    engine::Engine::RunFrames(300);  // the notice goes before the next scene (drawn by nothing)
  }
  EXPECT_GT(scenes, 12);
}
