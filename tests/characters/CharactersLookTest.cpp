// The character scene, the outfit editor and the upgrade screen as a player sees them, drawn: no
// sprite's note, only Persian or numbers, no two buttons over each other, every label readable on
// what lies behind it.
#include "CharactersTestSupport.h"
#include "engine/backends/Raster.h"
#include "tests/support/LookChecks.h"

class CharactersLookTest : public CharactersTest {};

TEST_F(CharactersLookTest, TheCharactersAndTheOutfitEditorAsDrawn) {
  test_support::LookSurface look;
  EditStored([](GameData& d, StableGameData&) {
    d.character_AUnlocked[4] = true;
    d.characterID = 4;
    d.charactersGoals[4] = 20;
    d.shirtsUnlocked[2] = 1;
  });
  Open("CharacterScene", 60);
  {
    SCOPED_TRACE("the characters");
    EXPECT_GT(test_support::ExpectThePlayersLook(look.drawer()), 3u);
    look.Keep("characters");
  }
  Click("SkinEditorButton");
  Frames(60);
  {
    SCOPED_TRACE("the outfit editor");
    EXPECT_GT(test_support::ExpectThePlayersLook(look.drawer()), 3u);
    look.Keep("characters-outfit");
  }
  Editor()->OutfitItemButton(2);
  Frames(40);
  {
    SCOPED_TRACE("a shirt chosen");
    test_support::ExpectThePlayersLook(look.drawer());
    look.Keep("characters-shirt");
  }
  Scene()->PromptMessagePopup(true, "Coin", true);
  Frames(40);
  {
    SCOPED_TRACE("a prompt");
    test_support::ExpectThePlayersLook(look.drawer());
    look.Keep("characters-prompt");
  }
}

TEST_F(CharactersLookTest, TheUpgradesAsDrawn) {
  test_support::LookSurface look;
  Open("UpgradeScene", 60);
  {
    SCOPED_TRACE("the upgrades");
    EXPECT_GT(test_support::ExpectThePlayersLook(look.drawer()), 3u);
    look.Keep("upgrades");
  }
  Upgrade()->UpgradeButton();  // no coins
  Frames(40);
  {
    SCOPED_TRACE("a prompt");
    test_support::ExpectThePlayersLook(look.drawer());
    look.Keep("upgrades-prompt");
  }
}

namespace {

// The pixels of an element's box on the last drawn frame (1280 x 592: one pixel a canvas unit).
std::vector<engine::Rgba8> PixelsOf(const engine::Raster& frame, const engine::UIElement& e) {
  const engine::UIElement::Rect r = e.CanvasRect();
  std::vector<engine::Rgba8> out;
  for (int y = static_cast<int>(296 - (r.y + r.h)); y < static_cast<int>(296 - r.y); ++y)
    for (int x = static_cast<int>(640 + r.x); x < static_cast<int>(640 + r.x + r.w); ++x)
      if (x >= 0 && y >= 0 && x < frame.width() && y < frame.height()) out.push_back(frame.At(x, y));
  return out;
}

// How many pixels of the top fifth of the box show hair or skin: a head drawn there.
int HeadPixels(const engine::Raster& frame, const engine::UIElement& e) {
  const std::vector<engine::Rgba8> px = PixelsOf(frame, e);
  const size_t top = px.size() / 5;
  int n = 0;
  auto near = [](engine::Rgba8 p, int r, int g, int b) {
    return std::abs(p.r - r) < 24 && std::abs(p.g - g) < 24 && std::abs(p.b - b) < 24;
  };
  for (size_t i = 0; i < top; ++i)
    if (near(px[i], 0x3E, 0x27, 0x23) || near(px[i], 0xE0, 0xAC, 0x69)) ++n;
  return n;
}

double MeanDifference(const std::vector<engine::Rgba8>& a, const std::vector<engine::Rgba8>& b) {
  double sum = 0;
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i)
    sum += std::abs(a[i].r - b[i].r) + std::abs(a[i].g - b[i].g) + std::abs(a[i].b - b[i].b);
  return n ? sum / (3.0 * static_cast<double>(n)) : 0;
}

}  // namespace

// What a new player meets: the starting character with its head, and a character in each of its
// three skins, which look plainly different from one another.
TEST_F(CharactersLookTest, TheStartingCharacterAndEachSkinAsDrawn) {
  test_support::LookSurface look;
  Open("CharacterScene", 60);
  ASSERT_EQ(Scene()->characterID, 0);
  const engine::Raster& frame = look.surface().frame();
  {
    SCOPED_TRACE("the starting character");
    const engine::GameObject* figure = Scene()->characterInTheScene.get();
    ASSERT_NE(figure, nullptr);
    EXPECT_GT(HeadPixels(frame, *figure->GetComponent<engine::Image>()), 200);
    test_support::ExpectThePlayersLook(look.drawer());
    look.Keep("characters-new-player");
  }
  // Character 2 has skins B and C in the balancing defaults, free to unlock.
  Click("CharacterButton2");
  Frames(30);
  std::vector<std::vector<engine::Rgba8>> skins;
  for (int skin = 0; skin < 3; ++skin) {
    SCOPED_TRACE("skin " + std::to_string(skin));
    Click("SkinButton" + std::to_string(skin));
    Frames(40);
    const engine::GameObject* figure = Scene()->characterInTheScene.get();
    ASSERT_NE(figure, nullptr);
    EXPECT_GT(HeadPixels(frame, *figure->GetComponent<engine::Image>()), 200);
    skins.push_back(PixelsOf(frame, *figure->GetComponent<engine::Image>()));
    test_support::ExpectThePlayersLook(look.drawer());
    look.Keep(std::string("characters-skin-") + "abc"[skin]);
  }
  EXPECT_GT(MeanDifference(skins[0], skins[1]), 6.0) << "B beside A";
  EXPECT_GT(MeanDifference(skins[0], skins[2]), 6.0) << "C beside A";
  EXPECT_GT(MeanDifference(skins[1], skins[2]), 6.0) << "C beside B";
}

// Every prompt of the character scene and its outfit editor fits its box, the counted ones with
// a large count too (the medal refusal used to lose its last word).
TEST_F(CharactersLookTest, EveryPromptFitsItsBox) {
  test_support::LookSurface look;
  EditStored([](GameData& d, StableGameData&) {
    d.character_AUnlocked[4] = true;
    d.characterID = 4;
  });
  Open("CharacterScene", 60);
  ASSERT_NE(Editor(), nullptr);
  Editor()->selectedPrice = 12345;
  const char* keys[] = {"Coin",  "Gem",   "Token", "MaxLevel", "Goal",  "VIP",
                        "Skin",  "Pants", "Socks", "Shoes",    "Snowy", "Medal",
                        "Trophy", "DailyG", "DailyB", "WeeklyM"};
  const char* texts[] = {"برای این بازیکن ممکن نیست", "آیتم خریداری شد", "لباس تغییر کرد"};
  auto check = [&](bool fixed, const std::string& message) {
    SCOPED_TRACE(message);
    Scene()->PromptMessagePopup(fixed, message, true);
    Frames(40);
    const engine::GameObject* g = Find("PromptMessage");
    ASSERT_NE(g, nullptr);
    // The box has grown in: the prompt is on screen at its size, not scaled away.
    EXPECT_GE(Find("PromptBox")->transform().lossyScale().x, 0.999f);
    EXPECT_TRUE(test_support::DrawnInsideItsBox(look.drawer(), *g->GetComponent<engine::Label>()));
    if (message == "Medal") look.Keep("characters-prompt-medal");
    // Gone again before the next one, whose box the closing tween would take over otherwise.
    Frames(80);
  };
  for (const char* k : keys) check(true, k);
  for (const char* t : texts) check(false, t);
}

// The outfit editor's items look like what they are: each group's icons have the outline of a
// shirt, shorts, a sock or a boot, with the slot showing around it (not a tile filling its box),
// and the two shirts whose names tell their look wear it: the striped club shirt has white
// stripes, the golden one is gold.
TEST_F(CharactersLookTest, EachOutfitItemIsDrawnAsWhatItIs) {
  test_support::LookSurface look;
  EditStored([](GameData& d, StableGameData&) {
    d.character_AUnlocked[4] = true;
    d.characterID = 4;
    d.charactersGoals[4] = 20;
  });
  Open("CharacterScene", 60);
  Click("SkinEditorButton");
  Frames(60);
  const engine::Raster& frame = look.surface().frame();
  auto near = [](engine::Rgba8 a, engine::Rgba8 b) {
    return std::abs(a.r - b.r) < 20 && std::abs(a.g - b.g) < 20 && std::abs(a.b - b.b) < 20;
  };
  for (int group = 0; group < 4; ++group) {
    SCOPED_TRACE("group " + std::to_string(group));
    Click("GroupButton" + std::to_string(group));
    Frames(60);
    for (int k = 0; k < 6; ++k) {
      SCOPED_TRACE("item " + std::to_string(k));
      const engine::GameObject* icon = Find("ItemIcon" + std::to_string(k));
      ASSERT_NE(icon, nullptr);
      const engine::UIElement::Rect r = icon->GetComponent<engine::Image>()->CanvasRect();
      // The slot's own colour on each row, just left of the icon's box.
      int slot = 0, all = 0, white = 0, gold = 0;
      for (int y = static_cast<int>(296 - (r.y + r.h)) + 1; y < static_cast<int>(296 - r.y) - 1; ++y) {
        const engine::Rgba8 beside = frame.At(static_cast<int>(640 + r.x) - 6, y);
        for (int x = static_cast<int>(640 + r.x) + 1; x < static_cast<int>(640 + r.x + r.w) - 1; ++x) {
          const engine::Rgba8 p = frame.At(x, y);
          ++all;
          slot += near(p, beside);
          white += p.r > 235 && p.g > 235 && p.b > 235;
          gold += p.r > 200 && p.g > 150 && p.g < 215 && p.b < 90;
        }
      }
      ASSERT_GT(all, 0);
      EXPECT_GT(slot * 100 / all, 15) << "the slot barely shows around the icon: a filled tile";
      if (group == 0 && k == 1) EXPECT_GT(white * 100 / all, 8) << "the striped shirt's stripes";
      if (group == 0 && k == 2) EXPECT_GT(gold * 100 / all, 25) << "the golden shirt's gold";
    }
    look.Keep("characters-outfit-group-" + std::to_string(group));
  }
}
