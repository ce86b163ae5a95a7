// A drawn frame of the menu as a player sees it: no sprite's note, only Persian or numbers, no two
// buttons over each other, and a prompt that leaves the name being typed in clear.
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "MenuTestSupport.h"
#include "core/MissionManager_Script.h"
#include "engine/backends/Backends.h"
#include "engine/backends/Raster.h"
#include "engine/backends/SoftwareSurface.h"
#include "tests/support/LookChecks.h"
#include "tests/support/LookedAtSurface.h"

namespace {

class MenuLookTest : public MenuTest {
 public:
  void SetUp() override {
    MenuTest::SetUp();
    surface_ = std::make_unique<test_support::LookedAtSurface>(1280, 592);
    engine::Engine::SetRenderer(surface_.get());
  }
  void TearDown() override {
    engine::Engine::SetRenderer(nullptr);
    surface_.reset();
    MenuTest::TearDown();
  }

  void ExpectThePlayersLook() {
    EXPECT_GT(test_support::ExpectThePlayersLook(surface_->drawer()), 0u);
  }
  static constexpr const char* kHubButtons[] = {
      "ShopButton",      "UpgradeMenuButton",   "CharacterButton",   "LeaderboardButton",
      "DailyEventButton", "MatchEventButton",   "GoalFestEventButton", "PlantedKickButton",
      "TeamButton",      "PlayButton",          "MissionsButton"};
  // The brightness (r + g + b) of the drawn pixel at the centre of each hub button.
  std::vector<int> HubButtonsBrightness() const {
    std::vector<int> out;
    const engine::Raster& frame = surface_->frame();
    for (const char* name : kHubButtons) {
      const engine::GameObject* g = Find(name);
      const auto* e = g ? g->GetComponent<engine::UIElement>() : nullptr;
      if (!e) {
        ADD_FAILURE() << name;
        out.push_back(0);
        continue;
      }
      const engine::Vec2 c = e->ScreenCentre();
      const engine::Rgba8 p =
          frame.At(static_cast<int>(c.x), frame.height() - 1 - static_cast<int>(c.y));
      out.push_back(p.r + p.g + p.b);
    }
    return out;
  }
  // The events' announcements come first; the player closes them.
  static void CloseTheAnnouncements() {
    for (const char* close : {"MatchEventIntroClose", "DailyEventIntroClose",
                              "GoalFestWelcomeButton", "PlantedKickIntroButton"})
      if (Shown(close)) Click(close);
    Frames(30);
  }
  // Writes the last frame into the folder VELKARA_LOOK_DIR names, when it names one.
  void Keep(const std::string& name) {
    const char* dir = std::getenv("VELKARA_LOOK_DIR");
    if (!dir || !*dir) return;
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(engine::SaveScreenshot(surface_.get(),
                                       (std::filesystem::path(dir) / (name + ".png")).string()));
  }

  std::unique_ptr<engine::SoftwareSurface> surface_;
};

TEST_F(MenuLookTest, TheHubAndItsPanelsAsDrawn) {
  EditStored([](GameData& d, StableGameData& s) {
    ReturningPlayer(d, s);
    d.playerName = "سارا";
    d.matchEventIntroduced = true;  // answered: the announcement does not come back each second
  });
  OpenMenu(60);
  ASSERT_NE(Menu(), nullptr);
  CloseTheAnnouncements();
  {
    SCOPED_TRACE("the hub");
    ExpectThePlayersLook();
    Keep("menu-hub");
  }
  Click("ProfileButton");
  Frames(30);
  {
    SCOPED_TRACE("the profile panel");
    ExpectThePlayersLook();
    Keep("menu-profile");
  }
  Click("ProfileCloseButton");
  Frames(30);
  const std::vector<int> before = HubButtonsBrightness();
  Click("MissionsButton");
  Frames(60);
  {
    SCOPED_TRACE("the missions table");
    ExpectThePlayersLook();
    Keep("menu-missions");
    // The hub behind the table is dimmed: its buttons look as blocked as they are.
    const std::vector<int> after = HubButtonsBrightness();
    for (size_t i = 0; i < before.size(); ++i)
      EXPECT_LT(after[i] * 2, before[i]) << kHubButtons[i];
  }
}

// Every mission of the catalogue reads at its caption's size in the table: the line with its
// big number (a size tag of its own) fits the row's text box, so the caption around it is never
// drawn small to make room for the number.
TEST_F(MenuLookTest, EveryMissionTextReadsAtItsSizeInTheTable) {
  EditStored([](GameData& d, StableGameData& s) {
    ReturningPlayer(d, s);
    d.matchEventIntroduced = true;
  });
  OpenMenu(60);
  CloseTheAnnouncements();
  MissionManager_Script* missions = MissionManager_Script::instance;
  ASSERT_NE(missions, nullptr);
  constexpr int kinds = MissionManager_Script::kMissionKinds;
  for (int first = 0; first < kinds; first += 3) {
    for (int s = 0; s < 3; ++s) missions->SetUpMission(std::min(first + s, kinds - 1), s);
    Menu()->OpenMissionsTable();
    Frames(60);
    for (int s = 0; s < 3; ++s) {
      const auto* label = Find("MissionText" + std::to_string(s))->GetComponent<engine::Label>();
      ASSERT_NE(label, nullptr);
      SCOPED_TRACE(label->text());
      EXPECT_TRUE(test_support::DrawnInsideItsBox(surface_->drawer(), *label));
      EXPECT_GE(label->fit.size, 0.9f * label->fontSize) << "the caption is drawn small";
    }
    if (first == 0) Keep("menu-missions-captions");
    Menu()->CloseMissionsTable();
    Frames(5);
  }
}

TEST_F(MenuLookTest, ANewPlayersFirstMenuWithItsNewsDialog) {
  OpenMenu(60);
  ASSERT_NE(Menu(), nullptr);
  test_support::ExpectOnlyPersianLabelTexts(surface_->drawer());
}

TEST_F(MenuLookTest, APromptLeavesTheNameBeingTypedInClear) {
  EditStored([](GameData& d, StableGameData& s) {
    ReturningPlayer(d, s);
    d.playerName = "قدیمی";
    d.totalGem = 500;
    d.matchEventIntroduced = true;  // answered: the announcement does not come back each second
  });
  OpenMenu(60);
  // The events' announcements come first; the player closes them before opening the profile.
  for (const char* close : {"MatchEventIntroClose", "DailyEventIntroClose", "GoalFestWelcomeButton",
                            "PlantedKickIntroButton"})
    if (Shown(close)) Click(close);
  Frames(5);
  Click("ProfileButton");
  Click("ChangeNameButton");
  engine::InputField* field = Menu()->nameInputfield.get();
  ASSERT_NE(field, nullptr);
  // A name too short: the prompt says so while the player goes back to typing.
  field->Focus();
  field->text = "ab";
  Click("ConfirmNameButton");
  ASSERT_EQ(Prompt(), "نام طولانی تری انخاب کن");
  field->Focus();
  Frames(5);
  ASSERT_TRUE(field->isFocused());
  EXPECT_EQ(test_support::ExpectFocusedFieldsUncovered(), 1);
  ExpectThePlayersLook();
}

}  // namespace
