// The character scene, the outfit editor and the upgrade screen drawn headless: their Persian
// labels are drawn where they stand and an outfit change shows on the picture.
#include <cstdlib>

#include "CharactersTestSupport.h"
#include "engine/backends/Backends.h"
#include "engine/backends/SoftwareSurface.h"
#include "tests/support/LookedAtSurface.h"
#include "engine/platform/Files.h"
#include "engine/platform/Png.h"

namespace {

// Pixels differing from the area's left-middle colour, around canvas point (cx, cy).
int InkPixels(const engine::ImageRGBA& img, float cx, float cy, float hw, float hh) {
  // Canvas points count from the middle of a 1280 by 592 picture with y upwards, while picture
  // rows count downwards, so y is subtracted. For the point (0, 100) with half sizes 60 and 12,
  // the area is x 580 to 700 and y 184 to 208. The area must lie inside the picture, as the pixels
  // are indexed directly.
  const int x0 = static_cast<int>(640 + cx - hw), x1 = static_cast<int>(640 + cx + hw);
  const int y0 = static_cast<int>(296 - cy - hh), y1 = static_cast<int>(296 - cy + hh);
  auto at = [&](int x, int y) { return &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4]; };
  // Taken one pixel in from the left edge at half height, where the label's background is
  // expected. The text is then whatever differs from it.
  const uint8_t* ref = at(x0 + 1, (y0 + y1) / 2);
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = at(x, y);
      // Adds up the differences in red, green and blue and leaves alpha out. The threshold of 60
      // keeps slight shading from counting as ink.
      if (std::abs(p[0] - ref[0]) + std::abs(p[1] - ref[1]) + std::abs(p[2] - ref[2]) > 60) ++n;
    }
  return n;
}

// A missing object gives (0, 0), which is also the middle of the canvas, so a caller has to check
// that the object is there by other means.
engine::Vec2 CanvasCentreOf(const std::string& name) {
  engine::GameObject* g = engine::World::Get().Find(name);
  auto* e = g ? g->GetComponent<engine::UIElement>() : nullptr;
  return e ? e->CanvasCentre() : engine::Vec2{0, 0};
}

// Lead bytes 0xD8 to 0xDB cover U+0600 to U+06FF; U+0633, for example, is D8 B3. Continuation
// bytes stop at 0xBF and cannot match. The loop variable is unsigned because a plain char may be
// negative for these bytes.
bool HasPersian(const std::string& s) {
  // Arabic-script letters are two bytes starting 0xD8-0xDB in UTF-8.
  for (unsigned char c : s)
    if (c >= 0xD8 && c <= 0xDB) return true;
  return false;
}

}  // namespace

class ScreensTest : public CharactersTest {
 protected:
  void SetUp() override {
    CharactersTest::SetUp();
    // The engine holds a plain pointer to this fixture's surface, so TearDown takes it off again
    // before the base cleans up and the member is destroyed.
    engine::Engine::SetRenderer(&surface_);
  }
  void TearDown() override {
    engine::Engine::SetRenderer(nullptr);
    CharactersTest::TearDown();
  }
  // The picture goes through a file and back, so the tests look at what was really written. A
  // failed read or decode is reported and gives an empty image, which is why callers check the
  // width before they index pixels.
  engine::ImageRGBA Shoot(const std::string& name) {
    const std::string file = (dir_ / (name + ".png")).string();
    EXPECT_TRUE(engine::SaveScreenshot(&surface_, file));
    // With the variable set, each picture is also copied to that folder for viewing. The folder
    // must exist, since copy_file throws if it cannot write.
    if (const char* keep = std::getenv("VELKARA_CHARACTER_SHOTS"))
      std::filesystem::copy_file(file, std::filesystem::path(keep) / (name + ".png"),
                                 std::filesystem::copy_options::overwrite_existing);
    auto bytes = engine::ReadWholeFile(file, 16u << 20);
    auto png = bytes ? engine::DecodePng(*bytes) : std::nullopt;
    EXPECT_TRUE(png.has_value());
    return png ? *png : engine::ImageRGBA{};
  }
  // An ASSERT in here leaves only this helper, so the calling test goes on to its next label. More
  // than 40 ink pixels are wanted; the default area has 120 by 24, or 2880.
  void ExpectLabelDrawn(const engine::ImageRGBA& img, const std::string& name, float hw = 60,
                        float hh = 12) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(Shown(name));
    EXPECT_TRUE(HasPersian(Text(name))) << Text(name);
    const engine::Vec2 c = CanvasCentreOf(name);
    EXPECT_GT(InkPixels(img, c.x, c.y, hw, hh), 40);
  }
  // InkPixels and the chest lookups rely on this size: 640 and 296 are its halves.
  test_support::LookedAtSurface surface_{1280, 592};
};

TEST_F(ScreensTest, CharacterSceneAndEditorShowTheirPersianLabelsAndTheOutfitChange) {
  EditStored([](GameData& d, StableGameData&) {
    d.character_AUnlocked[4] = true;
    d.characterID = 4;
    d.charactersGoals[4] = 20;
    d.shirtsUnlocked[2] = 1;
  });
  Open("CharacterScene", 60);
  engine::ImageRGBA img = Shoot("character-scene");
  ASSERT_EQ(img.width, 1280);
  for (const char* l : {"TalentTitle", "TalentDescription", "SceneTitle", "CharacterName4"})
    ExpectLabelDrawn(img, l);
  ExpectLabelDrawn(img, "SelectButtonText");
  ExpectLabelDrawn(img, "SkinEditorButtonText");

  Click("SkinEditorButton");
  Frames(60);
  // Read once and used for both pictures, so the two colours come from the same point.
  const engine::Vec2 chest = CanvasCentreOf("Chest");
  img = Shoot("skin-editor");
  for (const char* l :
       {"OutfitTitle", "GroupButton0Text", "DefaultSkinButtonText", "CharactersListButtonText"})
    ExpectLabelDrawn(img, l, 40);
  const uint8_t* before =
      &img.pixels[(static_cast<size_t>(296 - chest.y) * 1280 + 640 + chest.x) * 4];
  // Copied into numbers because the next Shoot replaces the image that the pointer looks into.
  const int r0 = before[0], g0 = before[1], b0 = before[2];

  Editor()->OutfitItemButton(2);  // a bought shirt
  Frames(40);
  img = Shoot("skin-editor-item");
  ExpectLabelDrawn(img, "ItemInfo");
  ExpectLabelDrawn(img, "ItemSelectButtonText", 40);
  const uint8_t* after =
      &img.pixels[(static_cast<size_t>(296 - chest.y) * 1280 + 640 + chest.x) * 4];
  EXPECT_GT(std::abs(after[0] - r0) + std::abs(after[1] - g0) + std::abs(after[2] - b0), 60)
      << "the chest shows the new shirt";

  Scene()->PromptMessagePopup(true, "Coin", true);
  Frames(40);
  img = Shoot("character-prompt");
  ExpectLabelDrawn(img, "PromptMessage", 120, 14);
}

TEST_F(ScreensTest, UpgradeScreenShowsItsPersianLabels) {
  Open("UpgradeScene", 60);
  engine::ImageRGBA img = Shoot("upgrade-screen");
  ASSERT_EQ(img.width, 1280);
  // Half sizes of 120 and 40 make the area tall enough for both lines of text.
  ExpectLabelDrawn(img, "PowerupDescription", 120, 40);  // two lines
  for (const char* l :
       {"PowerupName", "PowerupCurrentLevel", "SpecialUpgradeCaption", "SpecialUpgradeDescription",
        "UpgradeCaption", "PowerupButtonName1", "SceneTitle"})
    ExpectLabelDrawn(img, l, 40);
  Upgrade()->UpgradeButton();  // no coins
  Frames(40);
  img = Shoot("upgrade-prompt");
  ExpectLabelDrawn(img, "PromptMessage", 120, 14);
}
