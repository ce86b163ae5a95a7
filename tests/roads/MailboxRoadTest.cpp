// A message from the game's operator, opened by a player from the menu's mailbox: the operator
// publishes a new message A with `velkara backend title set` while the player is away; a day
// later the player opens the mailbox, fetches the messages, sees the new title with its unread
// dot, opens it and reads its text; the dot goes and the message stays read at the next launch.
// Buttons pressed: NewVersionCloseBtn, PlayButton, PauseButton, EndRunButton, NextPageButton
// (the tutorial's run), MailButton, MailRefreshButton, MessageButton_A, MailCloseButton.

#include <sstream>

#include "ShopRoadSupport.h"
#include "engine/platform/Prefs.h"
#include "services/backend/BackendAdmin.h"

namespace {

const std::string kTitle = "جام تازه";
const std::string kText = "از امروز جام تازه شروع شد. با هر گل یک قدم به جایزه نزدیک‌تر شو!";

}  // namespace

class MailboxRoad : public ShopRoadTest {
 protected:
  // What the operator types: `velkara backend --db <data folder>/backend.db title set KEY VALUE`.
  int Operator(const std::string& key, const std::string& value) {
    std::ostringstream out, err;
    const int code = backend::RunBackendAdmin(
        {"--db", (folder() / "backend.db").string(), "title", "set", key, value}, out, err);
    EXPECT_EQ(code, 0) << err.str();
    return code;
  }
};

TEST_F(MailboxRoad, TheOperatorsNewMessageIsFetchedOpenedAndRead) {
  ASSERT_TRUE(PastTheTutorial());
  ASSERT_EQ(Operator("MessageTitle_A", kTitle), 0);
  ASSERT_EQ(Operator("MessageText_A", kText), 0);
  ASSERT_EQ(Operator("MessageLink_A", "none"), 0);

  LaunchLater(1);
  ASSERT_TRUE(ToMenu());
  ASSERT_TRUE(MenuPress("MailButton"));
  ASSERT_TRUE(Until([] { return Shown("MailScreen"); }, 120));
  ASSERT_TRUE(Press("MailRefreshButton", 120));
  ASSERT_TRUE(Until([] { return Text("MessageButton_AText") == kTitle; }, 600)) << Text("MessageButton_AText");
  EXPECT_TRUE(Shown("MessageButton_AAlert")) << "a new title shows the unread dot";
  Shot("mailbox");
  ASSERT_TRUE(Press("MessageButton_A"));
  Frames(30);
  EXPECT_TRUE(Shown("MessageView"));
  EXPECT_EQ(Text("SelectedMessageTitle"), kTitle);
  EXPECT_EQ(Text("SelectedMessageText"), kText);
  EXPECT_FALSE(Shown("SelectedMessageLinkButton")) << "the message has no link";
  EXPECT_FALSE(Shown("MessageButton_AAlert"));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("MessageVisited_A"), 1);
  Shot("mailbox-message");
  ASSERT_TRUE(Press("MailCloseButton"));
  Frames(30);
  EXPECT_FALSE(Shown("MailScreen"));

  LaunchLater(1);
  ASSERT_TRUE(ToMenu());
  EXPECT_EQ(engine::PlayerPrefs::GetString("MessageTitle_A"), kTitle);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("MessageVisited_A"), 1);
  EXPECT_FALSE(Shown("MailButtonAlert"));
  EXPECT_FALSE(Logged("refused"));
}
