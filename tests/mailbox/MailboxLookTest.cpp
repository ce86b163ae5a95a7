// The mail screen as a player sees it, drawn: the list and a message opened with its picture. No
// sprite's note, only Persian or numbers, no two buttons over each other, every label readable on
// what lies behind it.
#include "tests/mailbox/MailboxTestSupport.h"
#include "tests/support/LookChecks.h"
#include "tests/support/UiTaps.h"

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

// The opened message's view lies beside the mailbox's own buttons, over none of their edges.
TEST_F(MailboxTest, TheOpenedMessageCoversNoneOfTheMailboxButtons) {
  test_support::LookSurface look;
  PictureServer server;
  PlayFab_Manager_Script* m = OpenNewsFromTheMenu(server);
  ASSERT_NE(m, nullptr);
  m->SelectMessageButton_A();
  engine::Engine::RunFrames(30);
  engine::GameObject* view = test_support::ScreenDriver::Find("MessageView");
  ASSERT_TRUE(view && view->activeInHierarchy());
  const engine::UIElement::Rect box = view->GetComponent<engine::Image>()->CanvasRect();
  size_t beside = 0;
  for (const auto& [name, button] : test_support::VisibleButtons()) {
    if (name == "SelectedMessageLinkButton") continue;  // the view's own
    ++beside;
    EXPECT_FALSE(test_support::Overlap(box, button)) << name << " lies under the message's view";
  }
  EXPECT_GE(beside, 3u);  // the two messages' buttons and the refresh button, at least
}
