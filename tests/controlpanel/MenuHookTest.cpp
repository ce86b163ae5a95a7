// The main menu's way into the panel: a button shown only while the developer tools are on.
#include "PanelTestSupport.h"

namespace {

bool Active(const std::string& name) {
  engine::GameObject* g = engine::World::Get().Find(name);
  return g && g->activeInHierarchy();
}

}  // namespace

TEST_F(PanelTest, TheMenuShowsThePanelButtonOnlyWithTheDeveloperTools) {
  EditStored([](GameData& d, StableGameData& s) {
    d.onboarding = false;
    d.tutorialPassed = true;
    d.playingTime = 600;
    d.gameSessions = 12;
    s.updateNo2Introduced = true;
  });
  engine::SceneManager::LoadSceneNow("MainMenu_Scene");
  Frames(60);
  EXPECT_FALSE(Active("ControlPanelButton"));

  EditStored([](GameData&, StableGameData& s) { s.developerTools = true; });
  engine::SceneManager::LoadSceneNow("MainMenu_Scene");
  Frames(60);
  ASSERT_TRUE(Active("ControlPanelButton"));
  // A returning player closes the season announcements over the menu first.
  for (const char* close : {"PlantedKickIntroButton", "GoalFestWelcomeButton", "MatchEventIntroClose",
                            "DailyEventIntroClose"})
    if (Shown(close)) Press(close, 60);
  Click("ControlPanelButton");
  Frames(2);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "ControlPanelScene");
  ASSERT_NE(Panel(), nullptr);
  EXPECT_FALSE(Panel()->blocker.get()->activeSelf());
}
