// The character scene, the outfit editor and the upgrade screen as a player sees them, drawn: no
// sprite's note, only Persian or numbers, no two buttons over each other, every label readable on
// what lies behind it.
#include "CharactersTestSupport.h"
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
