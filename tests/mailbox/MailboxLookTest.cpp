// The mail screen as a player sees it, drawn: the list and a message opened with its picture. No
// sprite's note, only Persian or numbers, no two buttons over each other, every label readable on
// what lies behind it.
#include "tests/mailbox/MailboxTestSupport.h"
#include "tests/support/LookChecks.h"

TEST_F(MailboxTest, TheMailScreenAsDrawn) {
  test_support::LookSurface look;
  PictureServer server;
  PlayFab_Manager_Script* m = OpenNewsFromTheMenu(server);
  ASSERT_NE(m, nullptr);
  engine::Engine::RunFrames(30);
  {
    SCOPED_TRACE("the list");
    EXPECT_GT(test_support::ExpectThePlayersLook(look.drawer()), 1u);
    look.Keep("mailbox");
  }
  m->SelectMessageButton_A();
  engine::Engine::RunFrames(30);
  ASSERT_NE(m->selectedMessageImage->texture, nullptr);
  {
    SCOPED_TRACE("a message");
    EXPECT_GT(test_support::ExpectThePlayersLook(look.drawer()), 1u);
    look.Keep("mailbox-message");
  }
}
