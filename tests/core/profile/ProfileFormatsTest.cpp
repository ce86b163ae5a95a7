// The profile-picture, achievements and winners formats, and the renderer's drawing rules.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/GameData.h"
#include "core/ProfileFormats.h"
#include "core/ProfilePic_Script.h"
#include "core/SaveSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TestEnvironment.h"

// Tests the text parsers and the string builder on plain values, then draws pictures through
// ProfilePic_Script in a small scene. The parsers return an empty optional for input they reject,
// so nothing is half read. The renderer tests fill a row of the daily goal record or the player's
// own data, choose the source with flags on pic and call UpdateProfilePic. The picture keeps what
// earlier calls drew, so the steps within a renderer test depend on their order.
TEST(ProfileFormats, ParsesOnlyWholeIntegerLists) {
  struct Case {
    const char* text;
    int min;
    bool ok;
  } cases[] = {
      {"0,0,1,1,1,1,0,0,0", 9, true},
      {"3,12,2,5,1,0,7,1,1", 9, true},
      {"3,12,2,5,1,0,7,1", 9, false},
      {"3,12,2,5,1,0,7,1,1,4", 9, true},
      {"3,12,2,,1,0,7,1,1", 9, false},
      {"3,12,2,x,1,0,7,1,1", 9, false},
      {"3, 12,2,5,1,0,7,1,1", 9, false},
      {"-4,0,0,0", 4, true},
      {"+4,0,0,0", 4, false},
      {"-,0,0,0", 4, false},
      {"99999999999,0,0,0", 4, false},
      {"", 4, false},
      {"1,2,3,4,", 4, false},
      {"10,2,1,0", 4, true},
  };
  // min is a lower bound: with 9, ten values pass and eight fail. A single bad field, such as an
  // empty one, a space, a plus sign, a lone minus or a number too large for int, rejects the whole
  // list.
  for (const Case& c : cases) EXPECT_EQ(ParseIntList(c.text, c.min).has_value(), c.ok) << c.text;
  auto p = ParseProfileString("3,12,2,5,1,0,7,1,1");
  ASSERT_TRUE(p);
  EXPECT_EQ(*p, (std::array<int, 9>{3, 12, 2, 5, 1, 0, 7, 1, 1}));
  auto a = ParseAchievementsString("10,2,1,0");
  ASSERT_TRUE(a);
  EXPECT_EQ(*a, (std::array<int, 4>{10, 2, 1, 0}));
}

// The order is frame, center sign, number of colors, the three colors, pattern, vertical flag and
// pattern flag.
TEST(ProfileFormats, BuildsTheOwnStringInItsOrder) {
  GameData d;
  d.ppFrame = 3;
  d.ppCenterSign = 12;
  d.numberOfColors = 2;
  d.ppColors = {5, 1, 0};
  d.patternID = 7;
  d.verticalPp = 1;
  d.hasPattern = 1;
  EXPECT_EQ(BuildProfilePicString(d), "3,12,2,5,1,0,7,1,1");
  // The builder's output must be readable by the parser even for a default record, whose color
  // count at index 2 is 0.
  EXPECT_EQ(ParseProfileString(BuildProfilePicString(GameData{})).value()[2], 0);
}

TEST(ProfileFormats, WinnersListIsStrictAndCappedAtThree) {
  std::string error;
  // Rank 3 stands before rank 1 and the result keeps that order, so entries are not sorted. The
  // unknown member Extra is ignored.
  auto two = ParseWinnersList(
      R"([{"PlayerId":"A","DisplayName":"x","Score":9,"Rank":3},{"PlayerId":"B","Rank":1,"Extra":true}])",
      &error);
  ASSERT_TRUE(two) << error;
  ASSERT_EQ(two->size(), 2u);
  EXPECT_EQ(two->at(0).PlayerId, "A");
  EXPECT_EQ(two->at(0).Score, 9);
  EXPECT_EQ(two->at(1).Score, 0);  // missing member: its default
  EXPECT_FALSE(two->at(1).DisplayName.has_value());

  auto five = ParseWinnersList(
      R"([{"PlayerId":"1"},{"PlayerId":"2"},{"PlayerId":"3"},{"PlayerId":"4"},{"PlayerId":"5"}])");
  // Entries past the third are dropped without an error, and the first three keep their places.
  ASSERT_TRUE(five);
  EXPECT_EQ(five->size(), 3u);
  EXPECT_EQ(five->at(2).PlayerId, "3");

  EXPECT_TRUE(ParseWinnersList("[]").value().empty());
  // These cover text that is no array, a wrong element or member type, a list cut short and scores
  // that do not fit an int. Each makes the whole list fail.
  for (const char* bad : {"", "{}", "[1]", R"([{"Score":"9"}])", R"([{"PlayerId":5}])", "[{",
                          R"([{"Score":1e40}])", R"([{"Score":99999999999}])"})
    EXPECT_FALSE(ParseWinnersList(bad, &error)) << bad;
}

TEST(ProfileFormats, RemoteNamesArePlainAndBounded) {
  EXPECT_FALSE(PlainRemoteName(std::nullopt).has_value());
  EXPECT_EQ(*PlainRemoteName(std::string("علی")), "علی");
  // Markup stays text (labels of other players' names never parse it); hidden characters go.
  EXPECT_EQ(*PlainRemoteName(std::string("<size=500>a")), "<size=500>a");
  // The direction marks and the line break vanish and the visible letters close up.
  EXPECT_EQ(*PlainRemoteName(std::string("a\u200Fb\u202Ec\n")), "abc");
  // Bytes that are not valid UTF-8 are left out one by one; the name around them survives.
  EXPECT_EQ(*PlainRemoteName(std::string("a\xFF\xC0z")), "az");
  EXPECT_EQ(*PlainRemoteName(std::string(80, 'n')), std::string(kMaxShownNameLength, 'n'));
  // The Persian half-space stays between letters, as the name change and the backend allow it.
  const struct {
    const char* sent;
    const char* shown;
  } halfSpaces[] = {
      {"علی\u200Cرضا", "علی\u200Cرضا"},
      {"\u200Cعلی", "علی"},
      {"علی\u200C", "علی"},
      {"علی \u200Cرضا", "علی رضا"},
      {"علی\u200C رضا", "علی رضا"},
      {"علی\u200C\u200Cرضا", "علی\u200Cرضا"},
      {"a\u200C\u200Bb", "a\u200Cb"},
  };
  // A half-space stays only with a letter on both sides. At either end or beside a space it goes,
  // and two in a row become one. The zero-width space in the last row is dropped, while the
  // half-space before it stays.
  for (const auto& h : halfSpaces) EXPECT_EQ(*PlainRemoteName(std::string(h.sent)), h.shown) << h.sent;
}

// ---------------------------------------------------------------- renderer

class RendererTest : public test_support::FreshEngineTest {
 protected:
  RendererTest() : FreshEngineTest({.area = "pic"}) {}
  void SetUp() override {
    FreshEngineTest::SetUp();
    // The function captures this and fills pic, so pic stays null until the scene is loaded below.
    engine::SceneManager::Register("PicScene", [this] {
      GameObject* root = engine::GameObject::Create("Root");
      pic = ProfilePic_Script::Build(root, {100, 100}, false);
    });
    engine::SceneManager::LoadSceneNow("PicScene");
    engine::Engine::RunFrames(1);
  }
  using GameObject = engine::GameObject;

  std::array<engine::Color, 4> Stripes() const {
    return {pic->color[0]->color, pic->color[1]->color, pic->color[2]->color, pic->color[3]->color};
  }
  engine::Color C(int id) const { return pic->colors[id]; }
  // The values stand in the same order as in the profile string, but go into separate per-field
  // arrays that share the row index.
  void SetRow(int row, std::array<int, 9> v) {
    auto& r = *SaveSystem::dailyGoalBoardList;
    r.dlyGlPpFrm[row] = v[0];
    r.dlyGlCntrSgn[row] = v[1];
    r.nmbOfClrs[row] = v[2];
    r.dlyGlClrA[row] = v[3];
    r.dlyGlClrB[row] = v[4];
    r.dlyGlClrC[row] = v[5];
    r.dlyGlPtrn[row] = v[6];
    r.isVertical[row] = v[7];
    r.hasPattern[row] = v[8];
  }
  ProfilePic_Script* pic = nullptr;
};

// The number of colors decides how A, B and C fill the four stripes: 1 gives A A A A, 2 gives A A
// B B and 3 gives A B B C.
TEST_F(RendererTest, StripeRuleAndFlags) {
  ASSERT_GE(pic->colors.size(), 8u);
  pic->dailyGoal = true;
  SetRow(0, {0, 0, 1, 1, 1, 1, 0, 0, 0});
  pic->UpdateProfilePic(0);
  EXPECT_EQ(pic->frame->sprite, pic->frameSprites[0]);
  EXPECT_EQ(Stripes(), (std::array<engine::Color, 4>{C(1), C(1), C(1), C(1)}));
  EXPECT_FALSE(pic->pattern->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(pic->colorsPivot->transform().rotationZ(), 0);

  // Two colors, 4 and 6, give stripes 4 4 6 6. The vertical flag turns the stripes by -90 degrees
  // and the last flag shows pattern 7.
  SetRow(1, {3, 12, 2, 4, 6, 0, 7, 1, 1});
  pic->UpdateProfilePic(1);
  EXPECT_EQ(pic->frame->sprite, pic->frameSprites[3]);
  EXPECT_EQ(pic->centerSign->sprite, pic->centerSignSprites[12]);
  EXPECT_EQ(pic->pattern->sprite, pic->bgPatternSprites[7]);
  EXPECT_EQ(Stripes(), (std::array<engine::Color, 4>{C(4), C(4), C(6), C(6)}));
  EXPECT_TRUE(pic->pattern->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(pic->colorsPivot->transform().rotationZ(), -90);

  // Row 1 left the stripes turned and the pattern visible, so this call must undo both and not
  // just skip them.
  SetRow(2, {1, 1, 3, 4, 6, 2, 0, 2, 2});  // flags 2 count as not set
  pic->UpdateProfilePic(2);
  EXPECT_EQ(Stripes(), (std::array<engine::Color, 4>{C(4), C(6), C(6), C(2)}));
  EXPECT_FALSE(pic->pattern->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(pic->colorsPivot->transform().rotationZ(), 0);

  // An empty row: count 0 keeps the stripes; frame, sign and pattern 0 are loaded.
  pic->UpdateProfilePic(5);
  EXPECT_EQ(Stripes(), (std::array<engine::Color, 4>{C(4), C(6), C(6), C(2)}));
  EXPECT_EQ(pic->frame->sprite, pic->frameSprites[0]);
}

TEST_F(RendererTest, PriorityAndOutOfRangeIds) {
  GameData& d = *SaveSystem::saveData;
  d.ppFrame = 2;
  d.numberOfColors = 1;
  d.ppColors = {3, 3, 3};
  SetRow(0, {5, 5, 1, 5, 5, 5, 0, 0, 0});
  pic->manual = true;
  pic->dailyGoal = true;
  // Both sources are switched on: frame 2 comes from the player's data and frame 5 from row 0, so
  // the sprite tells which one was used.
  pic->UpdateProfilePic(0);
  EXPECT_EQ(pic->frame->sprite, pic->frameSprites[2]);  // manual wins
  pic->manual = false;
  pic->dailyGoal = false;
  pic->weeklyGoals = true;
  pic->dailyBreaks = true;
  pic->UpdateProfilePic(0);  // weekly goals: nothing loaded, even with daily breaks set
  EXPECT_EQ(pic->frame->sprite, pic->frameSprites[2]);

  // Ids past the sprite lists and the palette leave those images as they were.
  pic->weeklyGoals = pic->dailyBreaks = false;
  pic->dailyGoal = true;
  // With two colors, 999 would fill stripes 0 and 1 and color 1 fills stripes 2 and 3. The first
  // pair keeps its old color while the second changes, so one bad id does not stop the rest of the
  // row.
  SetRow(3, {100000, -1, 2, 999, 1, 0, 5000, 0, 1});
  const auto before = Stripes();
  pic->UpdateProfilePic(3);
  EXPECT_EQ(pic->frame->sprite, pic->frameSprites[2]);
  EXPECT_EQ(pic->centerSign->sprite, pic->centerSignSprites[0]);
  EXPECT_EQ(Stripes()[0], before[0]);
  EXPECT_EQ(Stripes()[2], C(1));
  // Rows outside the record read as empty.
  pic->UpdateProfilePic(500);
  // A negative row gets the same treatment as one past the end; for both, the call just has to
  // return.
  pic->UpdateProfilePic(-3);
}
