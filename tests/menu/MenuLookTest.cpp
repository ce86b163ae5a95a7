// A drawn frame of the menu as a player sees it: no sprite's note, only Persian or numbers, no two
// buttons over each other, and a prompt that leaves the name being typed in clear.
#include <memory>

#include "MenuTestSupport.h"
#include "engine/backends/SoftwareSurface.h"
#include "tests/support/LookChecks.h"

namespace {

class MenuLookTest : public MenuTest {
 public:
  void SetUp() override {
    MenuTest::SetUp();
    surface_ = std::make_unique<engine::SoftwareSurface>(1280, 592);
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

  std::unique_ptr<engine::SoftwareSurface> surface_;
};

TEST_F(MenuLookTest, TheHubAndItsPanelsAsDrawn) {
  EditStored([](GameData& d, StableGameData& s) {
    ReturningPlayer(d, s);
    d.playerName = "سارا";
  });
  OpenMenu(60);
  ASSERT_NE(Menu(), nullptr);
  {
    SCOPED_TRACE("the hub");
    ExpectThePlayersLook();
  }
  Click("ProfileButton");
  Frames(30);
  {
    SCOPED_TRACE("the profile panel");
    ExpectThePlayersLook();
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
