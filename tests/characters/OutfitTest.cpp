// The outfit string, how a figure dresses from the records, and the figures of the menu, the run
// and the results scene wearing the saved outfit.
#include "CharactersTestSupport.h"
#include <algorithm>
#include <cmath>

#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteRenderer.h"
#include "events/FinishScene_Script.h"
#include "menu/MainMenu_Script.h"
#include "run/Character_Script.h"
#include "run/GameLogic.h"
#include "run/PlayerBody_Script.h"

using engine::GameObject;

namespace {

// Passes a null figure through as null, so that callers can assert on the result alone.
ChangeOutfit_Script* OutfitOf(GameObject* figure) {
  return figure ? figure->GetComponentInChildren<ChangeOutfit_Script>(true) : nullptr;
}

// Copies the names in part order, so the result is a snapshot that later changes to the figure do
// not touch.
std::vector<std::string> Sprites(const ChangeOutfit_Script& o) {
  std::vector<std::string> out;
  for (int k = 0; k < outfit::kParts; ++k) out.push_back(o.PartSprite(k));
  return out;
}

}  // namespace

TEST(OutfitStringTest, WritesElevenIdsInOrderAndReadsThemBack) {
  // Eleven different ids, one of them with two digits at the end, show a swapped position or a cut
  // number that equal ids would hide.
  const outfit::PartIds ids{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 49};
  EXPECT_EQ(outfit::Write(ids), "1,2,3,4,5,6,7,8,9,10,49");
  EXPECT_EQ(outfit::Parse(outfit::Write(ids)), ids);
  EXPECT_EQ(outfit::DefaultString(7), "7,7,7,7,7,7,7,7,7,7,7");
  // Eleven zeros are a valid outfit equal to a value-initialised PartIds, so zero must not be
  // taken for a failed parse.
  EXPECT_EQ(outfit::Parse(std::string("0,0,0,0,0,0,0,0,0,0,0")), outfit::PartIds{});
}

TEST(OutfitStringTest, RefusesEveryBadForm) {
  // The entries are optional because a record may hold no string at all, and that has to be
  // refused like a damaged one.
  const std::vector<std::optional<std::string>> bad = {
      std::nullopt,
      std::string(""),
      std::string("1,2,3"),                             // short
      std::string("1,2,3,4,5,6,7,8,9,10"),              // ten
      std::string("1,2,3,4,5,6,7,8,9,10,11,12"),        // twelve
      std::string("1,2,3,4,5,6,7,8,9,10,11,"),          // trailing comma
      std::string("1,2,3,4,x,6,7,8,9,10,11"),           // not a number
      std::string("1,2,3,4,5,6,7,8,9,10,-1"),           // a sign
      std::string("1,2,3,4,5,6,7,8,9,10, 1"),           // a blank
      std::string("1,,3,4,5,6,7,8,9,10,11"),            // empty piece
      std::string("1,2,3,4,5,6,7,8,9,10,99999999999"),  // does not fit
      std::string("1.5,2,3,4,5,6,7,8,9,10,11"),
  };
  for (const auto& s : bad) EXPECT_FALSE(outfit::Parse(s).has_value()) << (s ? *s : "null");
}

TEST_F(CharactersTest, AFigureWearsCustomOverTeamOverItsOwnKit) {
  // The two flags say whether the custom and the team outfit are switched on, and the strings are
  // what the records hold for them. A string alone must not dress the figure; its flag has to be
  // set too.
  struct Case {
    int custom, team;
    std::optional<std::string> customString, teamString;
    std::string chestSprite, leftShoeSprite;
  };
  // The expected sprites come from positions 1 (chest) and 10 (left shoe). In the second row these
  // hold 22 and 40, which gives KitShirt22 and KitShoes40. The first row has a valid custom string
  // with its flag off, so the kit of character 7 shows. The fourth row sets both flags, and custom
  // wins over team.
  const std::vector<Case> cases = {
      {0, 0, std::string("21,21,21,21,27,27,27,33,33,39,39"), std::nullopt, "KitShirt07",
       "KitShoes07"},
      {1, 0, std::string("21,22,21,21,27,27,27,33,34,39,40"), std::nullopt, "KitShirt22",
       "KitShoes40"},
      {0, 1, std::string("21,22,21,21,27,27,27,33,34,39,40"),
       std::string("25,26,25,25,30,30,30,35,35,41,42"), "KitShirt26", "KitShoes42"},
      {1, 1, std::string("21,22,21,21,27,27,27,33,34,39,40"),
       std::string("25,26,25,25,30,30,30,35,35,41,42"), "KitShirt22", "KitShoes40"},
      // Damaged custom strings dress the own kit and leave the record as it is.
      {1, 0, std::nullopt, std::nullopt, "KitShirt07", "KitShoes07"},
      {1, 0, std::string("21,22"), std::nullopt, "KitShirt07", "KitShoes07"},
      {1, 0, std::string("a,b,c,d,e,f,g,h,i,j,k"), std::nullopt, "KitShirt07", "KitShoes07"},
      {0, 1, std::nullopt, std::nullopt, "KitShirt07", "KitShoes07"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.customString.value_or("null"));
    // The live records are changed before the figure is made, since it dresses from them shortly
    // after it appears.
    Data().ch_costumskin[7] = c.custom;
    Data().ch_teamSkin[7] = c.team;
    Data().ch_skinString[7] = c.customString;
    Data().teamSkinString = c.teamString;
    GameObject* figure = GameObject::Create("Figure");
    figure->AddComponent<engine::Image>();
    ChangeOutfit_Script* o = AddOutfitFigure(figure, 7, true, {160, 260});
    // The first frame ends with the own kit still on, whatever the row holds; the outfit from the
    // records shows after the second.
    Frames(1);
    EXPECT_EQ(o->PartSprite(1), "KitShirt07") << "dressed before its 0.01 s";
    Frames(1);
    EXPECT_EQ(o->PartSprite(1), c.chestSprite);
    EXPECT_EQ(o->PartSprite(10), c.leftShoeSprite);
    EXPECT_EQ(Data().ch_skinString[7], c.customString);  // the record is never rewritten
    // The frame after Destroy lets the old figure go before the next case makes another one with
    // the same name.
    engine::Destroy(figure);
    Frames(1);
  }
}

TEST_F(CharactersTest, IdsPastASpriteListFallBackToTheOwnKit) {
  GameObject* figure = GameObject::Create("Figure");
  ChangeOutfit_Script* o = AddOutfitFigure(figure, 5, false, {1, 2});
  // Only the second id is out of range. The fallback works part by part: position 0 still gets 21,
  // while the chest takes the character's own number, 5, both as sprite and as chestSpriteId.
  o->SetCostumSkin(std::string("21,900,21,21,27,27,27,33,33,39,39"));
  EXPECT_EQ(o->PartSprite(0), "KitShirt21");
  EXPECT_EQ(o->PartSprite(1), "KitShirt05");
  EXPECT_EQ(o->chestSpriteId, 5);
  EXPECT_EQ(o->costumPartsID.size(), 11u);
  o->characterID = 70;  // no list entry for the own kit either: the first entry
  // Neither -3 nor the own kit 70 has an entry in the list, so the last fallback is entry 0, which
  // gives KitShirt00.
  o->ChangeChest(-3);
  EXPECT_EQ(o->PartSprite(1), "KitShirt00");
}

TEST_F(CharactersTest, GroupSettersChangeOnlyWhatIsShownAndStringifyStoresTheEditedOutfit) {
  GameObject* figure = GameObject::Create("Figure");
  ChangeOutfit_Script* o = AddOutfitFigure(figure, 3, false, {1, 2});
  // Starts from a known outfit, the character's own number in all eleven positions, so that each
  // later difference comes from a setter.
  o->SetDefaultSkin();
  o->ChangeShirt(22);
  o->ChangeSocks(34);
  // The shirt setter reaches positions 0 and 3, the socks setter 7 and 8, and the pants at 4 keep
  // number 3.
  const std::vector<std::string> shown = Sprites(*o);
  EXPECT_EQ(shown[0], "KitShirt22");
  EXPECT_EQ(shown[3], "KitShirt22");
  EXPECT_EQ(shown[4], "KitPants03");
  EXPECT_EQ(shown[7], "KitSocks34");
  EXPECT_EQ(shown[8], "KitSocks34");
  // The group setters are previews: they change sprites but not costumPartsID, which is what gets
  // saved.
  EXPECT_EQ(outfit::Write(o->costumPartsID), outfit::DefaultString(3));
  // Editing the array directly shows where StringifySkinArray reads from. Position 9 becomes 41 in
  // the stored string, and the shirt 22 and socks 34 still on show do not appear in it.
  o->costumPartsID[9] = 41;
  o->StringifySkinArray();
  EXPECT_EQ(Data().ch_skinString[3], std::string("3,3,3,3,3,3,3,3,3,41,3"));
  EXPECT_TRUE(Logged("Costum Skin String: <3,3,3,3,3,3,3,3,3,41,3>"));
}

TEST_F(CharactersTest, MenuRunAndResultsFiguresWearTheSavedOutfit) {
  // The records are stored before the first scene opens, as the figures dress from them. Shirt,
  // pants, socks and shoes have different numbers (23, 29, 35, 41), so a check on one group cannot
  // pass with the id of another.
  EditStored([](GameData& d, StableGameData&) {
    d.character_AUnlocked[4] = true;
    d.characterID = 4;
    d.ch_costumskin[4] = 1;
    d.ch_skinString[4] = std::string("23,23,23,23,29,29,29,35,35,41,41");
    d.onboarding = false;
    d.tutorialPassed = true;
  });
  Open("MainMenu_Scene", 30);
  ASSERT_NE(MainMenu_Script::instance, nullptr);
  ChangeOutfit_Script* menu = OutfitOf(MainMenu_Script::instance->theCharacter.get());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->PartSprite(1), "KitShirt23");
  EXPECT_EQ(menu->PartSprite(9), "KitShoes41");

  Open("MainScene", 30);
  ASSERT_NE(GameLogic::instance, nullptr);
  PlayerBody_Script* body = GameLogic::instance->playerScript_A.get();
  ASSERT_NE(body, nullptr);
  GameObject* runner = body->theCharacter.get();
  ChangeOutfit_Script* run = OutfitOf(runner);
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->PartSprite(5), "KitPants29");
  auto* cs = runner->GetComponent<Character_Script>();
  ASSERT_NE(cs, nullptr);
  // The runner's script must hold the same outfit component that the search found, not a second
  // one.
  EXPECT_EQ(cs->outfitScript.get(), run);
  // The kit is drawn on the body's own figure, so it blinks with the body: the body's renderer
  // blinks and shows the outfit's colours.
  GameObject* bodyPart = runner->FindChild("Body");
  ASSERT_NE(bodyPart, nullptr);
  auto* figure = bodyPart->GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(figure, nullptr);
  // Compares addresses, since the blink works on the renderers in this list and must include the
  // one that draws the body.
  EXPECT_TRUE(std::any_of(cs->sptRenderers.begin(), cs->sptRenderers.end(),
                          [&](const auto& r) { return r.get() == figure; }));
  const engine::SpriteCatalog& catalog = engine::SpriteCatalog::Get();
  // The sprite name on the renderer is looked up in the catalogue, and its art must exist before
  // the states below can be walked.
  const engine::SpriteInfo& drawn = catalog.Find(figure->sprite);
  ASSERT_TRUE(drawn.art) << figure->sprite;
  // The colour to look for comes from the catalogue entry of the pants, so a changed palette does
  // not break the test.
  const engine::Color pants = catalog.Find("KitPants29").color;
  bool showsPants = false;
  // Walks the parts of each frame in each state; one match is enough. The kind is tested first, so
  // the fixed colour is compared only for parts that have one. The margin of 0.01 per channel
  // allows for rounding.
  for (const auto& [state, frames] : drawn.art->states)
    for (const engine::ArtFrame& f : frames)
      for (const engine::ArtPart& p : f)
        showsPants = showsPants || (p.color.kind == engine::ArtColor::Kind::Fixed &&
                                    std::abs(p.color.fixed.r - pants.r) < 0.01f &&
                                    std::abs(p.color.fixed.g - pants.g) < 0.01f &&
                                    std::abs(p.color.fixed.b - pants.b) < 0.01f);
  EXPECT_TRUE(showsPants) << "the figure wears the outfit's shorts";

  Open("FinishScene", 30);
  auto* results = engine::World::Get().FindObjectOfType<FinishScene_Script>();
  ASSERT_NE(results, nullptr);
  ChangeOutfit_Script* shown = OutfitOf(results->theCharacter.get());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->PartSprite(7), "KitSocks35");
}
