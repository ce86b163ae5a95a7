// The loading scene: its wait towards each destination, the dots, and the tip rules over visits.
#include "StartupTestSupport.h"
#include "core/AudioManager_Script.h"
#include "core/LoadingScreen_Script.h"
#include "core/LoadingTips.h"

namespace {

// Null whenever the loading scene is not open, so callers that dereference it must run before the
// scene is left.
LoadingScreen_Script* Loading() {
  return engine::World::Get().FindObjectOfType<LoadingScreen_Script>();
}

// Returns an empty string when the scene, the card or its label is absent, so a comparison with a
// real tip fails instead of crashing.
std::string ShownTip() {
  auto* loading = Loading();
  if (!loading || !loading->spawnedTip.get()) return {};
  auto* label = loading->spawnedTip.get()->GetComponentInChildren<engine::Label>();
  return label ? label->text() : std::string();
}

// Tests hand state to the loading scene through the save file, as the game does: Visit stores the
// records and opens the scene, and LoadTheGame afterwards shows what the scene itself stored.
class LoadingSceneTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    engine::SceneManager::Register("MainScene", [] {});  // stands in for the run scene
    // The destination test plays the menu's music through this object's instance.
    AudioManager_Script::CreateObject();
  }

  // One visit: writes the records as a caller would, saves, opens the loading scene and runs
  // its first frame. The records are read back from the save afterwards.
  void Visit(const std::function<void(GameData&, StableGameData&)>& before = {},
             const std::function<void(LoadingScreen_Script&)>& scene = {}) {
    if (before) before(*SaveSystem::saveData, *SaveSystem::saveData2);
    // Saving has to come before the scene opens, because the records are read back from the file
    // and unsaved edits would be lost.
    SaveSystem::SaveTheGame();
    engine::SceneManager::LoadSceneNow("Loading_Scene");
    // Runs after the scene's objects exist but before their first frame, the moment to change
    // fields such as waitingTime or randomTip that belong to the scene and not to the save.
    if (scene) scene(*Loading());
    // This is the start frame, so FramesToLeave counts from the one after it.
    engine::Engine::Step();
  }

  // Frames until the scene is no longer the loading scene.
  int FramesToLeave() {
    // Gives up after 1200 frames, 20 seconds at 60 a second, and returns -1 so that a scene that
    // never leaves fails the test instead of hanging it.
    for (int i = 1; i <= 1200; ++i) {
      engine::Engine::Step();
      if (engine::SceneManager::activeSceneName() != "Loading_Scene") return i;
    }
    return -1;
  }
};

}  // namespace

TEST_F(LoadingSceneTest, WaitsItsTimeAndGoesToTheDestination) {
  struct Case {
    std::optional<std::string> destination;
    std::string opened;
    int frames;  // after the start frame; waitingTime 3 s, a second less towards the main menu
  };
  // At 60 frames a second, 3 s gives 180 frames towards the run and 2 s gives 120 towards the
  // menu. An empty, null or unregistered destination falls back to the main menu and takes its
  // shorter wait.
  const Case cases[] = {
      {"MainScene", "MainScene", 180},
      {"MainMenu_Scene", "MainMenu_Scene", 120},
      {"", "MainMenu_Scene", 120},
      {std::nullopt, "MainMenu_Scene", 120},
      {"NoSuchScene", "MainMenu_Scene", 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.destination.value_or("<null>"));
    AudioManager_Script::instance->Play("Music1", 1, 1);  // the menu's music
    // Drops the sound of starting the music, so the search below sees only what the visit caused.
    engine::Audio::ClearRecorded();
    Visit([&](GameData&, StableGameData& s) {
      s.destinationScene = c.destination;
      s.mainMenuMusic = true;
    });
    EXPECT_EQ(Loading()->destination(), c.opened);
    EXPECT_EQ(FramesToLeave(), c.frames);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), c.opened);
    // The music is stopped only on the way to the run; towards the menu it plays on and its flag
    // stays set.
    const bool toRun = c.opened == "MainScene";
    bool stopped = false;
    for (const auto& e : engine::Audio::Recorded())
      stopped |= e.kind == engine::SoundEvent::Kind::Stop && e.name == "Music1";
    EXPECT_EQ(stopped, toRun);
    SaveSystem::LoadTheGame();
    EXPECT_EQ(SaveSystem::saveData2->mainMenuMusic, !toRun);  // cleared and stored towards the run
  }
}

TEST_F(LoadingSceneTest, DotsCycleForEightSecondsThenStayAtThree) {
  // The wait is lengthened to 20 s because the normal 3 s would end the scene long before the
  // eleven samples are taken.
  Visit([](GameData&, StableGameData& s) { s.destinationScene = "MainScene"; },
        [](LoadingScreen_Script& l) { l.waitingTime = 20; });
  std::vector<std::string> seen;
  for (int second = 0; second < 11; ++second) {
    auto* label = Loading()->loadingText[1].get();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(Loading()->loadingText[0].get()->text(), label->text());
    seen.push_back(label->text());
    engine::Engine::RunFrames(60);
    // Loading() would be null after the scene has left. Stopping early leaves the list short, so
    // the comparison below still fails.
    if (engine::SceneManager::activeSceneName() != "Loading_Scene") break;
  }
  const std::string base = "در حال بارگزاری";
  // Samples 0 to 8 repeat one, two and three dots. Sample 8 shows three, and samples 9 and 10 keep
  // them where the cycle would have gone back to one and two.
  const std::vector<std::string> expected = {base + ".",   base + "..",  base + "...", base + ".",
                                             base + "..",  base + "...", base + ".",   base + "..",
                                             base + "...", base + "...", base + "..."};
  EXPECT_EQ(seen, expected);
}

TEST_F(LoadingSceneTest, OrderedTipsFollowTipIdAndWrapAtTheEnd) {
  const int last = static_cast<int>(LoadingTips::general.size()) - 1;
  struct Case {
    int tipID;
    int shown;
    int next;
  };
  // An id past the end, such as last + 20, shows the last tip and then starts again at 0, just as
  // last itself does.
  for (const Case c :
       {Case{0, 0, 1}, Case{3, 3, 4}, Case{last, last, 0}, Case{last + 20, last, 0}}) {
    SCOPED_TRACE(c.tipID);
    Visit([&](GameData&, StableGameData& s) {
      s.destinationScene = "MainScene";
      s.tipID = c.tipID;
    });
    EXPECT_EQ(ShownTip(), LoadingTips::general[c.shown]);
    SaveSystem::LoadTheGame();  // the choice is stored at once
    EXPECT_EQ(SaveSystem::saveData2->tipID, c.next);
  }
}

TEST_F(LoadingSceneTest, DashReminderShowsTenTimesThenTenOrderedTipsCountItBack) {
  // Set again before every visit, because the loading scene clears the flag once it has used it.
  auto caught = [](GameData&, StableGameData& s) {
    s.destinationScene = "MainScene";
    s.dashReminderTip = true;  // the chasing danger caught the player in the last run
  };
  for (int visit = 1; visit <= 10; ++visit) {
    SCOPED_TRACE(visit);
    Visit(caught);
    EXPECT_EQ(ShownTip(), LoadingTips::general[LoadingScreen_Script::dashTipIndex]);
    SaveSystem::LoadTheGame();
    EXPECT_FALSE(SaveSystem::saveData2->dashReminderTip);
    EXPECT_EQ(SaveSystem::saveData2->dashTipCount, visit);
    // The flag turns on with the tenth reminder, and that switches the following visits to ordered
    // tips.
    EXPECT_EQ(SaveSystem::saveData2->dashTipMaxed, visit == 10);
  }
  for (int visit = 1; visit <= 10; ++visit) {
    SCOPED_TRACE(10 + visit);
    // Read before the visit, which shows this id and then moves it on.
    const int tipID = SaveSystem::saveData2->tipID;
    Visit(caught);
    EXPECT_EQ(ShownTip(), LoadingTips::general[tipID]);
    SaveSystem::LoadTheGame();
    // The count runs back from 9 after the first of these visits to 0 after the tenth, which also
    // clears the maxed flag.
    EXPECT_EQ(SaveSystem::saveData2->dashTipCount, 10 - visit);
    EXPECT_EQ(SaveSystem::saveData2->dashTipMaxed, visit < 10);
  }
  Visit(caught);  // the cycle starts over
  EXPECT_EQ(ShownTip(), LoadingTips::general[LoadingScreen_Script::dashTipIndex]);
  // Without a new catch the ordered tips show and the count stays.
  SaveSystem::LoadTheGame();
  const int tipID = SaveSystem::saveData2->tipID;
  Visit([](GameData&, StableGameData& s) { s.destinationScene = "MainScene"; });
  EXPECT_EQ(ShownTip(), LoadingTips::general[tipID]);
  SaveSystem::LoadTheGame();
  // The single reminder from the restarted cycle is still counted; a visit without a catch neither
  // adds to it nor takes from it.
  EXPECT_EQ(SaveSystem::saveData2->dashTipCount, 1);
}

TEST_F(LoadingSceneTest, SnowyTipsShowEightTimesInOrderThenTheGeneralTipsReturn) {
  const int snowyCount = static_cast<int>(LoadingTips::snowy.size());
  // Ten visits cover the ordered snowy ones and the first visits after them.
  for (int visit = 0; visit < 10; ++visit) {
    SCOPED_TRACE(visit);
    SaveSystem::LoadTheGame();
    // The snowy and general lists share this one id, so it is read afresh before each visit and
    // checked against whichever list is due.
    const int tipID = SaveSystem::saveData2->tipID;
    Visit([](GameData& d, StableGameData& s) {
      s.destinationScene = "MainScene";
      d.snowyIntroduced = true;
    });
    SaveSystem::LoadTheGame();
    if (visit < LoadingScreen_Script::orderedSnowyVisits) {
      EXPECT_EQ(ShownTip(), LoadingTips::snowy[tipID]);
      EXPECT_EQ(SaveSystem::saveData->snowyTipsRepeat, visit + 1);
      // Wraps at the length of the snowy list, not of the general one.
      EXPECT_EQ(SaveSystem::saveData2->tipID, (tipID + 1) % snowyCount);
    } else {
      EXPECT_EQ(ShownTip(), LoadingTips::general[tipID]);
      // The counter stops at the limit, so the snowy tips do not come back.
      EXPECT_EQ(SaveSystem::saveData->snowyTipsRepeat, LoadingScreen_Script::orderedSnowyVisits);
    }
  }
}

TEST_F(LoadingSceneTest, SharedTipIdPastTheSnowyListIsClampedWithALogLine) {
  Visit([](GameData& d, StableGameData& s) {
    s.destinationScene = "MainScene";
    d.snowyIntroduced = true;
    s.tipID = 6;  // valid for the general list, past the end of the snowy one
  });
  EXPECT_TRUE(engine::Log::Contains("tip ID exceeds arrays length"));
  EXPECT_EQ(ShownTip(), LoadingTips::snowy.back());
  SaveSystem::LoadTheGame();
  // The clamped id counts as the last snowy tip, so the next one wraps to 0.
  EXPECT_EQ(SaveSystem::saveData2->tipID, 0);
}

TEST_F(LoadingSceneTest, RandomTipsUseTheFirstElevenForThirtyVisitsAfterTheSnowyZone) {
  // Finds a tip by its text and gives -1 for one that is not in the list, so a GE 0 check proves
  // membership.
  auto indexIn = [](const std::vector<const char*>& list, const std::string& text) {
    for (size_t i = 0; i < list.size(); ++i)
      if (text == list[i]) return static_cast<int>(i);
    return -1;
  };
  // randomTip belongs to the scene object, which is new on each visit, so it has to be passed
  // every time.
  auto random = [](LoadingScreen_Script& l) { l.randomTip = true; };
  // Before the snowy zone: the general list.
  for (int visit = 0; visit < 20; ++visit) {
    Visit([](GameData&, StableGameData& s) { s.destinationScene = "MainScene"; }, random);
    EXPECT_GE(indexIn(LoadingTips::general, ShownTip()), 0);
  }
  int highest = -1;
  for (int visit = 0; visit < 30; ++visit) {
    Visit(
        [](GameData& d, StableGameData& s) {
          s.destinationScene = "MainScene";
          d.snowyIntroduced = true;
        },
        random);
    int index = indexIn(LoadingTips::onceSnowyKnown, ShownTip());
    EXPECT_GE(index, 0);
    // For these thirty visits the draw is limited to the front of the list.
    EXPECT_LT(index, LoadingScreen_Script::randomSnowyTipCount);
    SaveSystem::LoadTheGame();
    EXPECT_EQ(SaveSystem::saveData->snowyTipsRepeat, visit + 1);
  }
  // The draws are random, so sixty of them make it very likely that at least one lands beyond the
  // front part; highest keeps the furthest index seen.
  for (int visit = 0; visit < 60; ++visit) {
    Visit(
        [](GameData& d, StableGameData& s) {
          s.destinationScene = "MainScene";
          d.snowyIntroduced = true;
        },
        random);
    highest = std::max(highest, indexIn(LoadingTips::onceSnowyKnown, ShownTip()));
    SaveSystem::LoadTheGame();
    // The counter stays at 30 once the restricted visits are used up.
    EXPECT_EQ(SaveSystem::saveData->snowyTipsRepeat, 30);
  }
  EXPECT_GE(highest, LoadingScreen_Script::randomSnowyTipCount);  // the whole list from then on
}

TEST_F(LoadingSceneTest, TheCardSitsUnderTheCentredObjectAtScaleOne) {
  Visit([](GameData&, StableGameData& s) { s.destinationScene = "MainMenu_Scene"; });
  engine::GameObject* card = Loading()->spawnedTip.get();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->name, "TipCard(Clone)");
  EXPECT_EQ(card->transform().parent()->gameObject(), Loading()->centeredObject.get());
  // Position and scale are relative to the parent, so zero and one place the card exactly on the
  // centred object at its own size.
  EXPECT_EQ(card->transform().localPosition, engine::Vec3(0, 0, 0));
  EXPECT_EQ(card->transform().localScale, engine::Vec3(1, 1, 1));
  // Matched as exact text, including the run of spaces and the capitalised False.
  EXPECT_TRUE(engine::Log::Contains("dash tip:False   tip count: 0  Maxed: False"));
}
