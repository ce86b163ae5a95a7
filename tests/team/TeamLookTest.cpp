// The team screen as a player sees it, drawn: the formation, the character list and the
// buy-or-rent box. No sprite's note, only Persian or numbers, no two buttons
// over each other, every label readable on what lies behind it.
#include "TeamTestSupport.h"
#include "tests/support/LookChecks.h"

class TeamLookTest : public TeamTest {};

TEST_F(TeamLookTest, EveryScreenAsDrawn) {
  test_support::LookSurface look;
  Open(60);
  {
    SCOPED_TRACE("the formation");
    EXPECT_GT(test_support::ExpectThePlayersLook(look.drawer()), 3u);
    look.Keep("team");
  }
  Team()->TeamPlayerButton(1);
  Frames(90);
  {
    SCOPED_TRACE("choosing a character");
    EXPECT_GT(test_support::ExpectThePlayersLook(look.drawer()), 1u);
    look.Keep("team-choose");
  }
  // A character the player does not own: the buy-or-rent box.
  Team()->CharacterButton(4);
  Team()->ConfirmSelectedCharacter();
  ASSERT_TRUE(Shown("BuyRentScreen"));
  Frames(30);
  {
    SCOPED_TRACE("buy or rent");
    EXPECT_GT(test_support::ExpectThePlayersLook(look.drawer()), 1u);
    look.Keep("team-rent");
  }
}
