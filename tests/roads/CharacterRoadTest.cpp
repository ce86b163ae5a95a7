// A new player's road to a character of their own, in each of its skins, dressed in a bought
// shirt: gems from the store (a gem pack), the character scene from the menu, Behrad shown from
// the roster and bought for 70 gems, his skins B and C (free) bought and looked at, skin C
// selected for play, the outfit editor opened, a shirt bought for 20 gems and worn; the menu's
// figure and the next launch's run are Behrad's in that outfit.
// Buttons pressed: NewVersionCloseBtn, PlayButton, PauseButton, EndRunButton, NextPageButton
// (the tutorial's run), ShopButton, GemPackBuy0, ClosePurchaseButton, BackButton, CharacterButton
// (the menu's), CharacterButton2 (the roster's), BuyButton, SkinButton0-2, SelectButton,
// SkinEditorButton, ItemSlot2, ItemBuyButton.

#include "ShopRoadSupport.h"
#include "characters/CharacterScene_Script.h"
#include "core/ChangeOutfit_Script.h"
#include "engine/scene/World.h"

class CharacterRoad : public ShopRoadTest {
 protected:
  static CharacterScene_Script* Scene() {
    return engine::World::Get().FindObjectOfType<CharacterScene_Script>();
  }
  // The figure on show after a roster or skin tap has grown in.
  static void Settle() { Frames(45); }
  // The chest the scene's figure of that character wears ("" when no figure shows him).
  static std::string ChestOf(int characterID) {
    for (ChangeOutfit_Script* o : engine::World::Get().FindObjectsOfType<ChangeOutfit_Script>())
      if (o->characterID == characterID && o->gameObject()->activeInHierarchy()) return o->PartSprite(1);
    return "";
  }
};

TEST_F(CharacterRoad, BehradBoughtInEachSkinSelectedAndDressedInABoughtShirt) {
  ASSERT_TRUE(PastTheTutorial());
  ASSERT_TRUE(MenuPress("ShopButton"));
  ASSERT_TRUE(WaitForScene("ShopScene"));
  ASSERT_TRUE(test_support::ScrollIntoView("GemPackBuy0"));
  ASSERT_TRUE(Press("GemPackBuy0"));
  ASSERT_TRUE(Press("ClosePurchaseButton", 900));
  ASSERT_EQ(Saved("totalGem"), 100);
  ASSERT_TRUE(Press("BackButton"));
  ASSERT_TRUE(WaitForScene("MainMenu_Scene"));

  ASSERT_TRUE(MenuPress("CharacterButton"));
  ASSERT_TRUE(WaitForScene("CharacterScene"));
  Settle();
  Shot("character");
  // The starting character is selected; Behrad is locked, his price in gems.
  ASSERT_TRUE(Press("CharacterButton2"));
  Settle();
  EXPECT_EQ(Scene()->characterID, 2);
  EXPECT_FALSE(Shown("SelectButton"));
  EXPECT_EQ(Text("UnlockPrice"), "70");
  ASSERT_TRUE(Press("BuyButton"));
  Settle();
  EXPECT_EQ(Saved("totalGem"), 30);
  EXPECT_EQ(Saved("character_AUnlocked")[2], true);
  EXPECT_EQ(Text("GemCounter"), "30");
  Shot("character-skin-a");

  // Skins B and C come free with him, each bought with its own tap.
  for (int skin : {1, 2}) {
    SCOPED_TRACE(skin);
    ASSERT_TRUE(Press("SkinButton" + std::to_string(skin)));
    Settle();
    EXPECT_EQ(Scene()->skinID, skin);
    ASSERT_TRUE(Press("BuyButton"));
    Settle();
    EXPECT_EQ(Saved(skin == 1 ? "character_BUnlocked" : "character_CUnlocked")[2], true);
    Shot(skin == 1 ? "character-skin-b" : "character-skin-c");
  }
  EXPECT_EQ(Saved("totalGem"), 30);
  ASSERT_TRUE(Press("SelectButton"));
  Frames(30);
  EXPECT_EQ(Saved("characterID"), 2);
  EXPECT_EQ(Saved("skinID"), 2);
  EXPECT_EQ(Saved("talentID"), 2);
  EXPECT_EQ(Saved("selectedCharacterName"), "Behrad");

  // His outfit: the shirts open at no goals; the third one costs 20 gems.
  ASSERT_TRUE(Press("SkinEditorButton"));
  Frames(60);
  ASSERT_TRUE(Press("ItemSlot2"));
  Frames(30);
  EXPECT_EQ(Text("ItemPrice"), "20");
  ASSERT_TRUE(Press("ItemBuyButton"));
  Frames(30);
  EXPECT_EQ(Text("PromptMessage"), "آیتم خریداری شد");
  EXPECT_EQ(Saved("totalGem"), 10);
  EXPECT_EQ(Saved("shirtsUnlocked")[2], 1);
  EXPECT_EQ(Saved("ch_costumskin")[2], 1);
  EXPECT_EQ(Saved("ch_skinString")[2], "23,23,23,23,2,2,2,2,2,2,2");
  Frames(60);
  Shot("character-outfit");
  EXPECT_EQ(ChestOf(2), "KitShirt23");
  ASSERT_TRUE(Press("BackButton"));
  ASSERT_TRUE(WaitForScene("MainMenu_Scene"));
  Frames(30);
  EXPECT_EQ(ChestOf(2), "KitShirt23") << "the menu's figure";

  // The next launch plays him, in his shirt.
  LaunchLater(1);
  ASSERT_TRUE(ToMenu());
  EXPECT_EQ(Saved("characterID"), 2);
  EXPECT_EQ(Saved("ch_skinString")[2], "23,23,23,23,2,2,2,2,2,2,2");
  ASSERT_TRUE(MenuPress("PlayButton"));
  ASSERT_TRUE(WaitForScene("MainScene", 2400));
  Frames(30);
  ASSERT_NE(GameLogic::instance, nullptr);
  EXPECT_EQ(SaveSystem::saveData->talentID, 2);
  EXPECT_EQ(ChestOf(2), "KitShirt23") << "the run's footballer";
  EXPECT_FALSE(Logged("refused"));
}
