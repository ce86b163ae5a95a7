// The character scene: unlocks by every kind and threshold with their refusals, selection for
// play, fast taps, the keys, damaged records, and the road from a selection to the results.
#include "CharactersTestSupport.h"
#include "core/FinishedRun.h"
#include "engine/text/NumberText.h"
#include "events/FinishScene_Script.h"
#include "run/GameLogic.h"
#include "run/PlayerBody_Script.h"

using engine::GameObject;

namespace {

// Drives the character scene through clicks, keys and direct calls, then compares the scene's own
// fields, the live records from Data() and the saved ones from Stored(). A test that needs a
// certain state writes it with EditStored before opening the scene that reads it, and lets frames
// pass before checking what appears over time. Held ties a currency of the purchase tables to its
// record field, so one table row can both set a balance and check what is left. Show brings a
// character and skin on screen for the purchase and selection tests. The last test follows a
// selection into a run and on to the finish scene.
enum Currency { Coins, Gems, ChTokens, EventTokens, Goals, Vip };

// Returns a reference, so the same call sets the balance before a purchase and reads it
// afterwards. Vip has no case of its own and is served by the default, so a currency added to the
// enum without a case would silently use the VIP tokens.
int& Held(GameData& d, Currency c) {
  switch (c) {
    case Coins:
      return d.totalCoin;
    case Gems:
      return d.totalGem;
    case ChTokens:
      return d.totalCharacterToken;
    case EventTokens:
      return d.totalEventToken;
    case Goals:
      return d.totalGoals;
    default:
      return d.vipCharacterToken;
  }
}

}  // namespace

class CharacterSceneTest : public CharactersTest {
 protected:
  // Selects the character first and the skin second, because the skin belongs to the character now
  // shown. Skin 0 needs no second call. The 20 frames let the figure finish spawning, since a
  // selection made during the spawn is refused.
  void Show(int id, int skin = 0) {
    Scene()->CharacterSelect(id);
    if (skin) Scene()->SkinSelectOnly(skin);
    Frames(20);
  }
};

TEST_F(CharacterSceneTest, SkinAUnlocksByEachKindAndThresholdAndRefusesWithItsText) {
  // Roster prices of skin A: 1 coins 5000, 2 gems 70, 6 tokens 150, 5 goals 109, 3 VIP 1.
  struct Case {
    int character;
    Currency currency;
    int held;
    bool opens;
    int left;  // what remains held afterwards
    std::string refusal;
    std::string sinkCurrency;
  };
  // Most kinds come as a pair around the price. With a price of 5000 coins, 5000 held opens the
  // character and leaves 0, while 4999 is refused and stays 4999. Gems start at 75 against a price
  // of 70, so the 5 left show that the price is taken and not the whole balance.
  const std::vector<Case> cases = {
      {1, Coins, 5000, true, 0, "", "Coin"},
      {1, Coins, 4999, false, 4999, "به سکه بیشتری نیاز داری", ""},
      {2, Gems, 75, true, 5, "", "Gem"},
      {2, Gems, 69, false, 69, "به الماس بیشتری نیاز داری", ""},
      {6, ChTokens, 150, true, 0, "", "ChToken"},
      {6, ChTokens, 10, false, 10, "توکن کافی نداری", ""},
      {5, Goals, 109, true, 109, "", ""},  // a threshold: nothing spent
      {5, Goals, 108, false, 108, "باید بیشتر گل بزنی", ""},
      {3, Vip, 2, true, 1, "", "VipTicket"},
      {3, Vip, 0, false, 0, "توی مسابقه گلزنی شرکت کن", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("character " + std::to_string(c.character) + " held " + std::to_string(c.held));
    EditStored([&](GameData& d, StableGameData&) {
      d.character_AUnlocked[c.character] = false;
      Held(d, c.currency) = c.held;
    });
    // Marked anew for each case, because the counts below are for a single purchase: one source
    // when it opens, no resource event when it is refused.
    MarkEvents();
    Open("CharacterScene");
    Show(c.character);
    EXPECT_TRUE(Shown("BuyButton"));
    EXPECT_FALSE(Shown("SelectButton"));
    engine::Audio::ClearRecorded();
    Click("BuyButton");
    Frames(20);
    const GameData stored = Stored();
    EXPECT_EQ(stored.character_AUnlocked[c.character], c.opens);
    // The balance is checked in the live records for both outcomes, and below in the saved copy
    // too when the purchase went through.
    EXPECT_EQ(Held(Data(), c.currency), c.left);
    EXPECT_EQ(Scene()->reqTokenID, 0);
    EXPECT_EQ(Scene()->reqTokenAmount, 0);
    if (c.opens) {
      // Held takes a non-const reference, so the const copy is cast for the call. The value is
      // only read here.
      EXPECT_EQ(Held(const_cast<GameData&>(stored), c.currency), c.left);
      EXPECT_EQ(PlayCount("Upgrade1"), 1);
      EXPECT_TRUE(Shown("SelectButton"));
      EXPECT_FALSE(Shown("BuyButton"));
      int sinks = 0, sources = 0;
      for (const auto& e : Events("resource")) {
        if (e.value("flow", "") == "Sink") {
          ++sinks;
          EXPECT_EQ(e.value("currency", ""), c.sinkCurrency);
        }
        if (e.value("flow", "") == "Source" && e.value("currency", "") == "Character") ++sources;
      }
      // A purchase is logged as a sink of the currency paid and a source of the character gained.
      // The goals row has an empty sinkCurrency: reaching 109 goals opens the character but spends
      // nothing, so no sink may appear.
      EXPECT_EQ(sinks, c.sinkCurrency.empty() ? 0 : 1);
      EXPECT_EQ(sources, 1);
      EXPECT_EQ(Events("design").size(), 1u);
    } else {
      EXPECT_EQ(Prompt(), c.refusal);
      EXPECT_EQ(Text("PromptMessageOutline"), c.refusal);
      EXPECT_EQ(PlayCount("Error1"), 1);
      EXPECT_TRUE(Events("resource").empty());
    }
  }
}

TEST_F(CharacterSceneTest, VipPurchaseSpendsThePriceButReportsOne) {
  EditStored([](GameData& d, StableGameData&) {
    d.character_AUnlocked[16] = false;
    d.vipCharacterToken = 3;
  });
  Open("CharacterScene");
  // A price of 2 keeps the two amounts apart: 3 tokens held leave 1, while the event carries an
  // amount of 1. With a price of 1 the spent and the reported amount would look the same.
  Scene()->charactersPrice[16] = 2;
  Show(16);
  Click("BuyButton");
  Frames(5);
  EXPECT_EQ(Data().vipCharacterToken, 1);
  const auto sinks = Events("resource");
  ASSERT_FALSE(sinks.empty());
  EXPECT_EQ(sinks[0].value("currency", ""), "VipTicket");
  EXPECT_EQ(sinks[0].value("amount", 0.0), 1.0);
}

TEST_F(CharacterSceneTest, SkinsBAndCSpendTheCurrencyTheyTestAndRefuseKindFour) {
  struct Case {
    int skin, kind, price;
    Currency currency;
    int held;
    bool opens;
    int left;
    std::string refusal;
  };
  // The kind column picks the currency: 0 coins, 1 gems, 2 event tokens, 3 character tokens. For
  // example, 6 event tokens at a price of 4 leave 2, and 3 are refused and stay 3. Kind 4 is
  // refused although 9 are held at a price of 1, and the player gets the text about coins.
  const std::vector<Case> cases = {
      {1, 0, 300, Coins, 300, true, 0, ""},
      {2, 1, 20, Gems, 25, true, 5, ""},
      {1, 2, 4, EventTokens, 6, true, 2, ""},  // event tokens tested and spent
      {2, 3, 5, ChTokens, 5, true, 0, ""},     // character tokens tested and spent
      {1, 2, 4, EventTokens, 3, false, 3, "توکن کافی نداری"},
      {2, 3, 5, ChTokens, 4, false, 4, "توکن کافی نداری"},
      {1, 4, 1, Vip, 9, false, 9, "به سکه بیشتری نیاز داری"},  // not offered
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("skin " + std::to_string(c.skin) + " kind " + std::to_string(c.kind));
    EditStored([&](GameData& d, StableGameData& s) {
      d.character_AUnlocked[6] = true;
      d.character_BUnlocked[6] = false;
      d.character_CUnlocked[6] = false;
      s.character_B_Exists[6] = true;
      s.character_C_Exists[6] = true;
      // References into the stored tables of the skin under test, so the two assignments below
      // change the records themselves.
      auto& kinds = c.skin == 1 ? s.character_B_TokenType : s.character_C_TokenType;
      auto& prices = c.skin == 1 ? s.character_B_Price : s.character_C_Price;
      kinds[6] = c.kind;
      prices[6] = c.price;
      // the other skin's table must not be the one read
      (c.skin == 1 ? s.character_C_Price : s.character_B_Price)[6] = 99999;
      Held(d, c.currency) = c.held;
    });
    Open("CharacterScene");
    Show(6, c.skin);
    // Would read 99999 if the price came from the other skin's table.
    EXPECT_EQ(Text("UnlockPrice"), std::to_string(c.price));
    Click("BuyButton");
    Frames(20);
    const GameData stored = Stored();
    const bool open = c.skin == 1 ? stored.character_BUnlocked[6] : stored.character_CUnlocked[6];
    EXPECT_EQ(open, c.opens);
    EXPECT_EQ(Held(Data(), c.currency), c.left);
    EXPECT_GE(Held(Data(), c.currency), 0);
    if (!c.opens) {
      EXPECT_EQ(Prompt(), c.refusal);
    }
  }
}

// Character 2 stands for one whose skins B and C cost nothing, so the 100 coins must be the same
// after the unlock and after a repeated call. Character 9 stands for one that has neither skin.
TEST_F(CharacterSceneTest, DefaultSkinsBAndCAreFreeAndAnOpenSkinIsNeverChargedAgain) {
  EditStored([](GameData& d, StableGameData&) {
    d.character_AUnlocked[2] = true;
    d.totalCoin = 100;
  });
  Open("CharacterScene");
  Show(2, 2);
  EXPECT_TRUE(Shown("SkinButton1"));
  EXPECT_TRUE(Shown("SkinButton2"));
  EXPECT_TRUE(Shown("SkinLock2"));
  Click("BuyButton");
  Frames(20);
  EXPECT_TRUE(Stored().character_CUnlocked[2]);
  EXPECT_EQ(Data().totalCoin, 100);
  EXPECT_FALSE(Shown("SkinLock2"));
  Scene()->BuyButton();  // the select button shows, but a stray call must not charge
  EXPECT_EQ(Data().totalCoin, 100);
  // A character without skins B and C hides their buttons and is shown in skin A, so a skin
  // it does not have is never sold.
  Show(9);
  EXPECT_FALSE(Shown("SkinButton1"));
  EXPECT_FALSE(Shown("SkinButton2"));
  EXPECT_EQ(Scene()->skinID, 0);
  Scene()->SkinSelectOnly(2);
  EXPECT_EQ(Scene()->skinID, 0);
  Data().totalCoin = 0;
  // Writing the field directly goes round SkinSelectOnly, which has just kept the skin at 0, so
  // BuyButton itself has to turn the purchase down.
  Scene()->skinID = 2;  // even forced, the purchase is refused
  Scene()->BuyButton();
  EXPECT_FALSE(Data().character_CUnlocked[9]);
}

TEST_F(CharacterSceneTest, RequirementLabelsShowHeldOverPriceForVipAndGoalCharacters) {
  EditStored([](GameData& d, StableGameData&) {
    d.vipCharacterToken = 0;
    d.totalGoals = 109;
  });
  Open("CharacterScene");
  // Character 4 needs 1 VIP token and 0 are held, so the label stays white. Character 5 needs 109
  // goals and exactly 109 are held, which already counts as met and turns it green.
  Show(4);
  EXPECT_EQ(Text("UnlockPrice"), engine::FractionText(0, 1));
  EXPECT_EQ(Find("UnlockPrice")->GetComponent<engine::Label>()->color.g, 1.0f);  // white
  Show(5);
  EXPECT_EQ(Text("UnlockPrice"), engine::FractionText(109, 109));
  EXPECT_LT(Find("UnlockPrice")->GetComponent<engine::Label>()->color.r, 0.5f);  // green
  // Characters bought with coins or gems show the bare price, and the icon tells which of the two
  // is asked for.
  Show(8);
  EXPECT_EQ(Text("UnlockPrice"), "8000");
  EXPECT_EQ(Find("TokenIcon")->GetComponent<engine::Image>()->sprite, "CoinIcon");
  Show(2);
  EXPECT_EQ(Find("TokenIcon")->GetComponent<engine::Image>()->sprite, "GemIcon");
}

TEST_F(CharacterSceneTest, SelectWritesTheCharacterSkinTalentAndName) {
  EditStored([](GameData& d, StableGameData&) {
    d.character_AUnlocked[7] = true;
    d.character_BUnlocked[1] = true;
    d.character_AUnlocked[1] = true;
  });
  Open("CharacterScene");
  Show(7);
  engine::Audio::ClearRecorded();
  Click("SelectButton");
  // Stored() is read again after each click, since s is a copy that does not follow later
  // selections.
  GameData s = Stored();
  EXPECT_EQ(s.characterID, 7);
  EXPECT_EQ(s.selectedChID, 7);
  EXPECT_EQ(s.skinID, 0);
  EXPECT_EQ(s.talentID, 7);
  EXPECT_EQ(s.selectedCharacterName, std::string("Mehran"));
  EXPECT_EQ(PlayCount("Button1"), 1);

  Show(1, 1);
  Click("SelectButton");
  s = Stored();
  EXPECT_EQ(s.characterID, 1);
  EXPECT_EQ(s.skinID, 1);

  Show(0);
  Click("SelectButton");
  s = Stored();
  EXPECT_EQ(s.characterID, 0);
  // Character 0 is written to selectedChID as 1000, while characterID and talentID hold 0. Other
  // ids, such as the 7 and 11 in these tests, go in unchanged.
  EXPECT_EQ(s.selectedChID, 1000);
  EXPECT_EQ(s.talentID, 0);

  // A locked skin is never selected, even by a stray call.
  Show(12);
  EXPECT_FALSE(Shown("SelectButton"));
  Scene()->SwitchCharacterButton();
  EXPECT_EQ(Stored().characterID, 0);
}

TEST_F(CharacterSceneTest, FastTapsLeaveOneFigureAndTheLastSelection) {
  EditStored([](GameData& d, StableGameData&) {
    for (int id : {3, 7, 11}) d.character_AUnlocked[id] = true;
  });
  Open("CharacterScene");
  // A gap of 0 puts the second tap in the same frame as the first. The longer gaps let the first
  // figure's spawn get further before the second tap overtakes it.
  for (int gap : {0, 1, 2, 5, 7}) {
    SCOPED_TRACE("frames between taps " + std::to_string(gap));
    Click("CharacterButton3");
    Frames(gap);
    Click("CharacterButton11");
    Frames(1);
    // Select during the spawn: refused, nothing written.
    const int before = Stored().characterID;
    Scene()->SwitchCharacterButton();
    EXPECT_EQ(Stored().characterID, before);
    Frames(30);
    // Two figures would mean that the spawn of the first tap still went through after the second.
    EXPECT_EQ(FiguresShown(), 1);
    GameObject* shown = Scene()->characterInTheScene.get();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->name, "CharacterA_11(Clone)");
    EXPECT_EQ(Editor()->outfitScript->characterID, 11);
    Click("SelectButton");
    EXPECT_EQ(Stored().characterID, 11);
    EXPECT_EQ(Stored().selectedChID, 11);
    // Shown but not selected, so the next round starts from another figure while 11 stays the
    // saved selection.
    Click("CharacterButton7");
    Frames(30);
  }
}

TEST_F(CharacterSceneTest, DamagedRecordIdsShowTheStartingCharacter) {
  EditStored([](GameData& d, StableGameData&) {
    d.characterID = 99;
    d.skinID = 7;
  });
  Open("CharacterScene");
  EXPECT_EQ(Scene()->characterID, 0);
  EXPECT_EQ(Scene()->skinID, 0);
  EXPECT_EQ(FiguresShown(), 1);
  EditStored([](GameData& d, StableGameData&) {
    d.characterID = -4;
    d.character_AUnlocked.resize(3);  // a cloud copy with short arrays
  });
  Open("CharacterScene");
  EXPECT_EQ(Scene()->characterID, 0);
  // Id 15 lies past the 3 entries left in the array, and the character must then appear as locked,
  // with its buy button.
  Show(15);
  EXPECT_TRUE(Shown("BuyButton"));
}

TEST_F(CharacterSceneTest, KeyTLocksOutfitItemsOnlyWithDeveloperToolsAndROpensTheSceneAgain) {
  EditStored([](GameData& d, StableGameData&) {
    d.shirtsUnlocked[2] = 1;
    d.shoesUnlocked[0] = 1;
  });
  Open("CharacterScene");
  // The first press counts on developerTools being off in the test's starting records. It must
  // leave the items unlocked, so that the second press has something to lock.
  PressKey(engine::KeyCode::T);
  EXPECT_EQ(Stored().shirtsUnlocked[2], 1);
  EditStored([](GameData&, StableGameData& s) { s.developerTools = true; });
  Open("CharacterScene");
  PressKey(engine::KeyCode::T);
  const GameData s = Stored();
  EXPECT_EQ(s.shirtsUnlocked[2], 0);
  EXPECT_EQ(s.shoesUnlocked[0], 0);
  EXPECT_TRUE(Logged("all items are locked"));

  // Character 9 is only shown, not selected, so finding character 0 after R proves that the scene
  // was built again from the records.
  Show(9);
  PressKey(engine::KeyCode::R);
  Frames(2);
  ASSERT_NE(Scene(), nullptr);
  EXPECT_EQ(Scene()->characterID, 0);  // a new scene on the saved selection
}

TEST_F(CharacterSceneTest, BackAndStoreButtonsLeaveTheScene) {
  Open("CharacterScene");
  Click("StoreButton");
  Frames(2);
  EXPECT_EQ(Data2().storeScorll, 0);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "ShopScene");  // the shop read its scroll stop
  // The shop is the active scene by now, so this is the shop's back button, and it leads to the
  // main menu.
  Click("BackButton");
  Frames(2);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "MainMenu_Scene");
}

TEST_F(CharacterSceneTest, TheSelectedCharacterRunsWithItsTalentAndOutfitAndIsCreditedItsGoals) {
  EditStored([](GameData& d, StableGameData&) {
    d.character_AUnlocked[9] = true;
    d.onboarding = false;
    d.tutorialPassed = true;
    d.ch_costumskin[9] = 1;
    // Entries 0 to 3 are all 24, so the KitShirt24 found on the runner below shows that the saved
    // outfit reached the run.
    d.ch_skinString[9] = std::string("24,24,24,24,30,30,30,36,36,42,42");
  });
  Open("CharacterScene");
  Show(9);
  Click("SelectButton");

  Open("MainScene", 30);
  ASSERT_NE(GameLogic::instance, nullptr);
  EXPECT_EQ(SaveSystem::saveData->talentID, 9);
  GameObject* runner = GameLogic::instance->playerScript_A->theCharacter.get();
  ASSERT_NE(runner, nullptr);
  // The run names its figure after the character, unlike the character scene, whose figures are
  // named by skin and id, as in CharacterA_11(Clone).
  EXPECT_EQ(runner->name, "Omid(Clone)");
  ChangeOutfit_Script* kit = runner->GetComponentInChildren<ChangeOutfit_Script>(true);
  ASSERT_NE(kit, nullptr);
  EXPECT_EQ(kit->characterID, 9);
  EXPECT_EQ(kit->PartSprite(1), "KitShirt24");

  // Read after the run's frames and just before the edit, so the check at the end measures only
  // the 3 goals credited by the finish scene.
  const int before = Stored().charactersGoals[9];
  EditStored([](GameData& d, StableGameData& s) {
    d.currentRunScore = 900;
    s.currentRunGoals = 3;
    s.collectedCoin = 10;
  });
  // The order matters: the hand-over is built from the records, so it comes after the edit, and it
  // is meant for the next scene, so it is set before the load.
  engine::SceneManager::SetNextHandOver(FinishedRun::FromRecords());
  engine::SceneManager::LoadSceneNow("FinishScene");
  Frames(5);
  EXPECT_EQ(Stored().charactersGoals[9], before + 3);
}
