// The gift page of both presentations as a player sees it, drawn at the moments the run's goals
// are shown: the goals badge on the ball reads as its number, and the rank badge under the chest
// shows the goals as stars that can be counted. Kept for a person to look at (VELKARA_LOOK_DIR).
#include "EventsTestSupport.h"
#include "core/FinishedRun.h"
#include "engine/render/SpriteCatalog.h"
#include "events/FinishScene_Script.h"
#include "tests/support/LookChecks.h"
#include "tests/support/Frames.h"

using test_support::InScene;
using test_support::Until;

namespace {

class GiftPagesLookTest : public EventsTest {
 protected:
  static FinishScene_Script* Scene() {
    return engine::World::Get().FindObjectOfType<FinishScene_Script>();
  }
  // The results scene of a run of `goals` goals, on its gift page in the given presentation.
  FinishScene_Script* ToTheGiftPage(int goals, bool second) {
    EditStored([goals](GameData& d, StableGameData& s) {
      d.currentRunScore = 9000;
      d.gameSessions = 5;
      s.collectedCoin = 40;
      s.currentRunGoals = goals;
    });
    engine::SceneManager::SetNextHandOver(FinishedRun::FromRecords());
    engine::SceneManager::LoadSceneNow("FinishScene");
    Frames(1);
    FinishScene_Script* f = Scene();
    f->giftSecondMethod = second;
    f->missionsAvailable = false;
    for (int page = 0; page < 3 && !Find(second ? "OffersPageB" : "OffersPage"); ++page) {
      Until([f] { return f->canPressButton; }, 2000);
      Frames(10);
      f->NextPageButton();
      Frames(2);
    }
    return f;
  }
  test_support::LookSurface look_;
};

TEST_F(GiftPagesLookTest, TheGoalsBadgeAndTheRankBadgeRead) {
  struct Case {
    bool second;
    int goals;
    const char* name;
  };
  for (const Case c : {Case{false, 3, "gift-first"}, Case{true, 7, "gift-second"}}) {
    SCOPED_TRACE(c.name);
    FinishScene_Script* f = ToTheGiftPage(c.goals, c.second);
    ASSERT_NE(f, nullptr);
    engine::Handle<engine::GameObject> ball = c.second ? f->theBall : f->ballIcon;
    engine::Label* number = c.second ? f->numberOnTheBall.get() : f->numberOnBall.get();
    ASSERT_TRUE(Until([&] { return ball.get() && ball->activeInHierarchy() &&
                                      ball->transform().localScale.x > 0.95f; },
                         3000));
    Frames(1);
    ASSERT_NE(number, nullptr);
    EXPECT_NE(number->text().find(c.second ? "7" : "+3"), std::string::npos) << number->text();
    // Light on its own dark badge, not dark on the ball's dark patches.
    EXPECT_GT(number->color.r + number->color.g + number->color.b, 2.5f);
    EXPECT_EQ(number->transform().parent()->gameObject()->GetComponent<engine::Image>()->sprite,
              "GoalsBadge");
    look_.Keep(std::string("finish-") + c.name + "-ball");

    engine::Image* rank = c.second ? f->chestStars.get() : f->chestRankImage.get();
    ASSERT_TRUE(Until([&] { return rank && rank->gameObject()->activeInHierarchy(); }, 3000));
    Frames(40);
    const std::string expected = "ChestRank" + std::to_string(std::min(c.goals, 5));
    EXPECT_EQ(rank->sprite, expected);
    // A star for each goal, up to five, on a badge wide enough to count them.
    EXPECT_GE(rank->size.x, 34.0f * std::min(c.goals, 5));
    test_support::ExpectOnlyPersianLabelTexts(look_.drawer());
    look_.Keep(std::string("finish-") + c.name + "-rank");
  }
}

}  // namespace
