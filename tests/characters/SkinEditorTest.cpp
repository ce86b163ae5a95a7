// The outfit editor of the character scene: opening, groups gated by goals, previews, buying by
// the ten requirement kinds, confirming and the default kit.
#include "CharactersTestSupport.h"

class SkinEditorTest : public CharactersTest {
 protected:
  // Character 4 on show with the editor open on the shirts.
  void OpenEditor(int character = 4) {
    // The records are stored before the scene opens, so the scene comes up with this character
    // chosen. Calling it again in a test loads the scene anew and drops any preview.
    EditStored([&](GameData& d, StableGameData&) {
      d.character_AUnlocked[character] = true;
      d.characterID = character;
    });
    Open("CharacterScene");
    Click("SkinEditorButton");
    Frames(60);
  }
  // The outfit shown in the editor. It is fetched again on each call because a reload replaces
  // both the editor and the figure.
  ChangeOutfit_Script* Kit() { return Editor()->outfitScript.get(); }
  // Item `item` of group `group` chosen in the editor.
  void Choose(int group, int item) {
    // The group has to be open to the character, so callers that want pants or socks first give it
    // enough goals. The frames in between let the table change before a slot is tapped.
    Editor()->OutfitGroupButton(group);
    Frames(60);
    Click("ItemSlot" + std::to_string(item));
    Frames(30);
  }
};

TEST_F(SkinEditorTest, OpensOnTheShirtsForACharacterWithAnOutfitOnly) {
  Open("CharacterScene");  // character 0 has no outfit
  Click("SkinEditorButton");
  Frames(2);
  EXPECT_EQ(Prompt(), "برای این بازیکن ممکن نیست");
  EXPECT_FALSE(Shown("ItemsTable"));

  // Loads the scene again with character 4, which has an outfit; the refused attempt above leaves
  // nothing behind.
  OpenEditor();
  EXPECT_TRUE(Shown("ItemsTable"));
  EXPECT_FALSE(Shown("CharactersListTable"));
  EXPECT_TRUE(Shown("OutfitInfoPanel"));
  EXPECT_FALSE(Shown("CharacterInfoPanel"));
  // The dash means that no item has been chosen yet.
  EXPECT_EQ(Text("ItemInfo"), "-");
  EXPECT_EQ(Find("GroupButton0")->GetComponent<engine::Image>()->sprite, "OutfitSlotBG1");
  EXPECT_EQ(Find("ItemIcon0")->GetComponent<engine::Image>()->sprite, "OutfitIconShirt21");
  EXPECT_FLOAT_EQ(Find("ItemSlot5")->transform().localScale.x, 1);
  EXPECT_FLOAT_EQ(Find("SkinItemsScroll")->transform().localPosition.y, -215);
  EXPECT_FLOAT_EQ(Editor()->charactersScroll->transform().localPosition.y, -227);

  Click("CharactersListButton");
  // Going back to the list is given 100 frames, so the sizes and positions are read after the
  // change has run.
  Frames(100);
  EXPECT_TRUE(Shown("CharactersListTable"));
  EXPECT_TRUE(Shown("CharacterInfoPanel"));
  EXPECT_FLOAT_EQ(Find("CharacterButton20")->transform().localScale.x, 0.8f);
}

TEST_F(SkinEditorTest, GroupsOpenWithEnoughGoalsWithTheShownCharacter) {
  OpenEditor();
  // Set in the live records, as the editor is already open. With 4 goals the pants open (3
  // needed), the socks lack 6 - 4 = 2 and the shoes lack 10 - 4 = 6. Those are the numbers in the
  // two prompts.
  Data().charactersGoals[4] = 4;  // pants need 3, socks 6, shoes 10
  Editor()->OutfitGroupButton(1);
  Frames(40);
  EXPECT_EQ(Editor()->outfitGroupID, 1);
  Editor()->OutfitGroupButton(2);
  Frames(2);
  // A refused group leaves the one that was open before in place.
  EXPECT_EQ(Editor()->outfitGroupID, 1);
  EXPECT_EQ(Prompt(), "با این بازیکن <color=yellow><size=70>2</size></color> گل دیگه بزن");
  Editor()->OutfitGroupButton(3);
  EXPECT_EQ(Prompt(), "با این بازیکن <color=yellow><size=70>6</size></color> گل دیگه بزن");
  EXPECT_EQ(Scene()->scoreLeft, "6");
}

TEST_F(SkinEditorTest, BuysByEachOfTheTenKindsAndRefusesWithItsKey) {
  // Item (group, slot) of each kind in the shipped editor data, and its price.
  struct Case {
    int group, item, kind, price;
    std::string refusal;
  };
  // The rows must agree with the shipped editor data: a changed price, slot or kind there has to
  // be changed here too. Shirts alone do not cover the ten kinds, so some rows use pants and
  // socks.
  const std::vector<Case> cases = {
      {0, 0, 0, 500, "به سکه بیشتری نیاز داری"},
      {0, 2, 1, 20, "به الماس بیشتری نیاز داری"},
      {0, 3, 2, 5, "توکن کافی نداری"},
      {0, 4, 3, 50, "باید بیشتر گل بزنی"},
      {1, 3, 4, 10, "توی منطقه برفی گل بیشتری بزن"},
      {0, 5, 5, 1, "به <color=yellow><size=70>1</size></color> مدال طلای ضربه کاشته نیاز داری"},
      {1, 4, 6, 1, "به <color=yellow><size=70>1</size></color> جام طلای مسابقات نیاز داری"},
      {1, 5, 7, 1, "توی رقابت گل روزانه یه جایزه بگیر"},
      {2, 3, 8, 1, "توی رقابت شکستن موانع یه جایزه بگیر"},
      {2, 4, 9, 1, "توی رقابت دونده هفته یه جایزه بگیر"},
  };
  // Puts the same amount into whichever record a kind reads, so one loop can test all ten.
  auto setHeld = [](GameData& d, int kind, int v) {
    switch (kind) {
      case 0:
        d.totalCoin = v;
        break;
      case 1:
        d.totalGem = v;
        break;
      case 2:
        d.totalCharacterToken = v;
        break;
      case 3:
        d.totalGoals = v;
        break;
      case 4:
        d.snowyTotalGoals = v;
        break;
      case 5:
        d.goldMedals = v;
        break;
      case 6:
        d.goldTrophies = v;
        break;
      case 7:
        d.dailyGoalTrophies = {0, 0, v};
        break;  // the third place alone is enough
      case 8:
        d.dailyBreaksTrophies = {0, v, 0};
        break;
      default:
        d.weeklyMetersTrophies = {v, 0, 0};
        break;
    }
  };
  for (const Case& c : cases) {
    // Runs each kind at both sides of its limit. With a price of 500, 499 coins must be refused
    // and 500 must do.
    for (bool enough : {false, true}) {
      SCOPED_TRACE("kind " + std::to_string(c.kind) + (enough ? " enough" : " short"));
      // Each pass starts over from stored records: nothing bought, the custom outfit off, and 100
      // goals so that no group is locked. Otherwise an item from an earlier pass would already be
      // owned.
      EditStored([&](GameData& d, StableGameData&) {
        d.charactersGoals[4] = 100;
        d.ch_costumskin[4] = 0;
        d.shirtsUnlocked.assign(75, 0);
        d.pantsUnlocked.assign(75, 0);
        d.socksUnlocked.assign(75, 0);
        setHeld(d, c.kind, enough ? c.price : c.price - 1);
      });
      OpenEditor();
      Choose(c.group, c.item);
      EXPECT_EQ(Editor()->selecetedToken, c.kind);
      EXPECT_EQ(Text("ItemPrice"), std::to_string(c.price));
      EXPECT_TRUE(Shown("ItemBuyButton"));
      EXPECT_FALSE(Shown("ItemSelectButton"));
      Click("ItemBuyButton");
      Frames(5);
      // Reads the saved records, so the purchase must have been written and not just changed in
      // memory.
      const GameData s = Stored();
      const auto& unlocked = c.group == 0   ? s.shirtsUnlocked
                             : c.group == 1 ? s.pantsUnlocked
                                            : s.socksUnlocked;
      EXPECT_EQ(unlocked[c.item], enough ? 1 : 0);
      if (!enough) {
        EXPECT_EQ(Prompt(), c.refusal);
        EXPECT_EQ(s.ch_costumskin[4], 0);
        // Nothing was bought, so the checks on payment and outfit below do not apply.
        continue;
      }
      EXPECT_EQ(Prompt(), "آیتم خریداری شد");
      EXPECT_EQ(s.ch_costumskin[4], 1);
      // Coins, gems and tokens are paid, so 500 coins go down to 0. From kind 3 on the record is
      // only a condition: 50 goals stay 50.
      const int spent = c.kind <= 2 ? c.price : 0;
      const int left = c.kind == 0   ? s.totalCoin
                       : c.kind == 1 ? s.totalGem
                       : c.kind == 2 ? s.totalCharacterToken
                       : c.kind == 3 ? s.totalGoals
                                     : c.price;
      EXPECT_EQ(left, c.price - spent);
      const auto ids = outfit::Parse(s.ch_skinString[4]);
      ASSERT_TRUE(ids.has_value());
      // The slot number is not the part id; the editor's table for the group turns one into the
      // other.
      const int part = Editor()->IDs(c.group)[c.item];
      // One position stands for each group: 1 for shirts, 5 for pants and 7 for socks. Buying has
      // therefore also put the item on and stored it.
      EXPECT_EQ((*ids)[c.group == 0 ? 1 : c.group == 1 ? 5 : 7], part);
      EXPECT_TRUE(Shown("ItemSelectButton"));
      // Bought once: another tap does not charge again.
      const GameData before = Stored();
      // Called directly instead of through the button, so the check does not depend on whether the
      // button is still shown.
      Editor()->BuyButton();
      EXPECT_EQ(Data().totalCoin, before.totalCoin);
      EXPECT_EQ(Data().totalGem, before.totalGem);
    }
  }
}

TEST_F(SkinEditorTest, ABoughtShirtWritesTheShirtPositionsOnlyAndConfirmStoresIt) {
  // The shirt in slot 1 and the socks in slot 0 are already owned, so choosing them needs no
  // purchase. The 50 goals open the socks.
  EditStored([](GameData& d, StableGameData&) {
    d.shirtsUnlocked[1] = 1;
    d.socksUnlocked[0] = 1;
    d.charactersGoals[4] = 50;
  });
  OpenEditor();
  Choose(0, 1);
  EXPECT_TRUE(Shown("ItemSelectButton"));
  EXPECT_EQ(Text("ItemInfo"), "پیراهن راه راه باشگاه");
  EXPECT_EQ(Text("ItemInfoOutline"), "پیراهن راه راه باشگاه");
  // For an owned item, choosing it already changes the array that will be saved: positions 0 to 3
  // become 22, and the rest keep the character's own 4.
  EXPECT_EQ(outfit::Write(Kit()->costumPartsID), "22,22,22,22,4,4,4,4,4,4,4");
  Click("ItemSelectButton");
  Frames(30);
  GameData s = Stored();
  // Confirming writes that array to the records, switches the custom outfit on and leaves the team
  // outfit off.
  EXPECT_EQ(s.ch_skinString[4], std::string("22,22,22,22,4,4,4,4,4,4,4"));
  EXPECT_EQ(s.ch_costumskin[4], 1);
  EXPECT_EQ(s.ch_teamSkin[4], 0);
  EXPECT_EQ(Prompt(), "لباس تغییر کرد");

  // Socks write 7 and 8 only.
  Choose(2, 0);
  Click("ItemSelectButton");
  Frames(5);
  // The socks are added to the outfit saved before, so the shirt keeps its 22 while positions 7
  // and 8 become 33.
  EXPECT_EQ(Stored().ch_skinString[4], std::string("22,22,22,22,4,4,4,33,33,4,4"));
}

TEST_F(SkinEditorTest, ALockedPreviewIsNeverStoredAndTheDefaultKitKeepsTheOldString) {
  EditStored([](GameData& d, StableGameData&) { d.charactersGoals[4] = 50; });
  OpenEditor();
  Choose(0, 0);  // locked: previewed only
  // The sprite changes but the array does not. That split is what keeps a locked item out of the
  // records.
  EXPECT_EQ(Kit()->PartSprite(1), "KitShirt21");
  EXPECT_EQ(outfit::Write(Kit()->costumPartsID), outfit::DefaultString(4));
  Editor()->OutfitGroupButton(1);  // another group throws the preview away
  Frames(40);
  EXPECT_EQ(Kit()->PartSprite(1), "KitShirt04");
  // Called directly with no owned item chosen. What gets stored is the untouched array, which is
  // the character's own number eleven times.
  Editor()->ConfirmOutfitItem();
  EXPECT_EQ(Stored().ch_skinString[4], std::string(outfit::DefaultString(4)));

  // The second half starts from a saved custom outfit that is switched on.
  EditStored([](GameData& d, StableGameData&) {
    d.ch_costumskin[4] = 1;
    d.ch_skinString[4] = std::string("22,22,22,22,4,4,4,4,4,4,4");
  });
  OpenEditor();
  Click("DefaultSkinButton");
  Frames(2);
  const GameData s = Stored();
  // The default kit is reached by turning the flag off. The string stays, so the old outfit is not
  // lost.
  EXPECT_EQ(s.ch_costumskin[4], 0);
  EXPECT_EQ(s.ch_skinString[4], std::string("22,22,22,22,4,4,4,4,4,4,4"));
  EXPECT_EQ(Kit()->PartSprite(0), "KitShirt04");
  Open("CharacterScene");  // the figure appears again: the own kit
  // Looked up again from the new scene, because the earlier figure went with the old one.
  ChangeOutfit_Script* kit =
      Scene()->characterInTheScene->GetComponentInChildren<ChangeOutfit_Script>(true);
  ASSERT_NE(kit, nullptr);
  EXPECT_EQ(kit->PartSprite(0), "KitShirt04");
}
