// The mailbox against a local picture server and the embedded backend: alerts, the fetch of
// messages A and B, the download, check and cache of their pictures, opening a message, the
// pictures after a restart without the server, bad pictures, and the developer keys.
#include <filesystem>

#include "core/MailMessage.h"
#include "engine/input/Input.h"
#include "engine/platform/Files.h"
#include "tests/mailbox/MailboxTestSupport.h"

using engine::PlayerPrefs;

TEST_F(MailboxTest, FirstLaunchShowsNoDotsAndNoTitles) {
  LogInAndOpenMenu();
  PlayFab_Manager_Script* m = Mailbox();
  ASSERT_NE(m, nullptr);
  for (int slot = 0; slot < kMailSlotCount; ++slot) {
    EXPECT_EQ(PlayerPrefs::GetInt(MailKeysFor(slot).visited), 1);
    EXPECT_EQ(PlayerPrefs::GetString(MailKeysFor(slot).title), "");
    EXPECT_FALSE(Active(m->messageButtonsAlerts[slot]));
  }
  EXPECT_FALSE(Active(m->mailIconAlert));
  // Without messages in the title data the fetch only warns.
  m->OpenMailScreen();
  Pump();
  EXPECT_TRUE(Active(m->mailScreen));
  EXPECT_TRUE(LogHas("Title data has no key MessageTitle_A"));
  EXPECT_EQ(PlayerPrefs::GetInt("MailCount"), 0);
}

TEST_F(MailboxTest, PictureIsDownloadedOnceCachedAndShownAfterARestartWithoutTheServer) {
  PictureServer server;
  SetMessage('A', "خبر تازه", "متن پیام تازه", "none", server.Url("/a.png"));
  LogInAndOpenMenu();
  PlayFab_Manager_Script* m = Mailbox();
  ASSERT_NE(m, nullptr);
  m->CheckServerForMails();
  Pump();

  EXPECT_EQ(m->messageBtnTxt[0]->text(), "خبر تازه");
  EXPECT_EQ(m->messageBtnTxtOutline[0]->text(), "خبر تازه");
  EXPECT_TRUE(Active(m->messageButtonsAlerts[0]));
  EXPECT_EQ(PlayerPrefs::GetString("MessageTitle_A"), "خبر تازه");
  EXPECT_EQ(PlayerPrefs::GetString("MessageText_A"), "متن پیام تازه");
  EXPECT_EQ(PlayerPrefs::GetString("MessageLink_A"), "none");
  EXPECT_EQ(PlayerPrefs::GetString("MessageImage_A"), server.Url("/a.png"));
  EXPECT_EQ(PlayerPrefs::GetInt("MessageVisited_A"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("MailCount"), 1);
  EXPECT_EQ(server.Hits("/a.png"), 1);
  EXPECT_TRUE(LogHas("New image downloaded and cached."));
  auto cached = engine::ReadWholeFile(CacheFile('A'));
  ASSERT_TRUE(cached);
  auto image = CheckMailPicture(*cached);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 8);
  EXPECT_EQ(image->height, 6);
  ASSERT_NE(m->showDownloadedImage->texture, nullptr);
  EXPECT_FALSE(std::filesystem::exists(CacheFile('B')));
  EXPECT_TRUE(LogHas("Title data has no key MessageTitle_B"));

  // The same title again: only the caption; no further request, no download.
  m->CheckServerForMails();
  Pump();
  EXPECT_EQ(server.Hits("/a.png"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("MailCount"), 1);
  // A new title whose picture is cached under the same address: no download either.
  ASSERT_TRUE(service->SetTitleData("MessageTitle_A", "خبر دوم").Ok());
  m->CheckServerForMails();
  Pump();
  EXPECT_EQ(server.Hits("/a.png"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("MailCount"), 2);

  // The next start (no server, no backend) shows the unread dot and the mail icon's alert.
  server.Stop();
  RestartOffline();
  m = Mailbox();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(Active(m->messageButtonsAlerts[0]));
  EXPECT_FALSE(Active(m->messageButtonsAlerts[1]));
  EXPECT_TRUE(Active(m->mailIconAlert));
  m->SetMailButtonsTexts();
  EXPECT_EQ(m->messageBtnTxt[0]->text(), "خبر دوم");

  m->SelectMessageButton_A();
  EXPECT_EQ(m->selectedMessageTitle[0]->text(), "خبر دوم");
  EXPECT_EQ(m->selectedMessageTitle[1]->text(), "خبر دوم");
  EXPECT_EQ(m->selectedMessageText->text(), "متن پیام تازه");
  EXPECT_FALSE(Active(m->selectedMessageLinkBtn));  // "none"
  EXPECT_FALSE(Active(m->messageButtonsAlerts[0]));
  EXPECT_EQ(PlayerPrefs::GetInt("MessageVisited_A"), 1);
  ASSERT_NE(m->selectedMessageImage->texture, nullptr);
  EXPECT_EQ(m->selectedMessageImage->texture->width, 8);
  EXPECT_TRUE(m->selectedMessageImage->gameObject()->activeSelf());
  EXPECT_TRUE(LogHas("Loaded cached image."));

  // Message B has no picture: its view shows the default, not A's picture.
  m->SelectMessageButton_B();
  EXPECT_EQ(m->selectedMessageImage->texture, nullptr);
  EXPECT_FALSE(m->selectedMessageImage->gameObject()->activeSelf());
  EXPECT_TRUE(Active(m->selectedMessageLinkBtn));  // an empty link shows the button
  m->CloseMailScreen();
  EXPECT_FALSE(Active(m->mailIconAlert));
}

// A cached picture whose file has gone (the player cleared the game's files) is fetched and
// cached again, though the message's address is the one already stored.
TEST_F(MailboxTest, ACachedPictureWhoseFileIsGoneIsDownloadedAgain) {
  PictureServer server;
  SetMessage('A', "خبر تازه", "متن پیام تازه", "none", server.Url("/a.png"));
  LogInAndOpenMenu();
  PlayFab_Manager_Script* m = Mailbox();
  ASSERT_NE(m, nullptr);
  m->CheckServerForMails();
  Pump();
  ASSERT_EQ(server.Hits("/a.png"), 1);
  ASSERT_TRUE(std::filesystem::remove(CacheFile('A')));
  ASSERT_EQ(PlayerPrefs::GetString("MessageImage_A"), server.Url("/a.png"));
  ASSERT_TRUE(service->SetTitleData("MessageTitle_A", "خبر دوم").Ok());
  m->CheckServerForMails();
  Pump();
  EXPECT_EQ(server.Hits("/a.png"), 2);
  auto cached = engine::ReadWholeFile(CacheFile('A'));
  ASSERT_TRUE(cached);
  EXPECT_TRUE(CheckMailPicture(*cached));
}

TEST_F(MailboxTest, BadPicturesLeaveTheMailboxAndTheCacheAsTheyWere) {
  PictureServer server;
  SetMessage('A', "پیام", "متن", "https://example.org/a", server.Url("/a.png"));
  LogInAndOpenMenu();
  PlayFab_Manager_Script* m = Mailbox();
  ASSERT_NE(m, nullptr);
  m->downloadOptions.totalTimeoutMs = 300;
  m->CheckServerForMails();
  Pump();
  const std::string goodA = *engine::ReadWholeFile(CacheFile('A'));

  struct Case {
    const char* name;
    std::string address;
    const char* why;
  };
  const Case cases[] = {
      {"cut in the middle", server.Url("/broken.png"), "not a usable PNG picture"},
      {"larger than the cap", server.Url("/huge.png"), "larger than"},
      {"wider than the cap", server.Url("/wide.png"), "not a usable PNG picture"},
      {"not found", server.Url("/nothing.png"), "HTTP status 404"},
      {"a file address", "file:///etc/passwd", "not an http or https address"},
      // Last: the server keeps serving it after the mailbox has given up.
      {"too slow", server.Url("/slow.png"), "Failed to download image: "},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Log::ClearCaptured();
    const std::string title = "پیام ب " + std::to_string(++n);
    SetMessage('B', title, "متن ب", "none", c.address);
    m->CheckServerForMails();
    Pump();
    EXPECT_TRUE(LogHas(c.why));
    EXPECT_TRUE(LogHas("Failed to download image: "));
    EXPECT_EQ(PlayerPrefs::GetString("MessageTitle_B"), title);
    EXPECT_EQ(PlayerPrefs::GetString("MessageImage_B"), "");
    EXPECT_EQ(PlayerPrefs::GetInt("MessageVisited_B"), 1);
    EXPECT_FALSE(std::filesystem::exists(CacheFile('B')));
    m->SelectMessageButton_B();
    EXPECT_EQ(m->selectedMessageText->text(), "متن ب");
    EXPECT_EQ(m->selectedMessageImage->texture, nullptr);
  }
  EXPECT_EQ(*engine::ReadWholeFile(CacheFile('A')), goodA);
  // The failed title is not fetched again until it changes (the picture keeps its old state).
  const int slowHits = server.Hits("/slow.png");
  m->CheckServerForMails();
  Pump();
  EXPECT_EQ(server.Hits("/nothing.png"), 1);
  EXPECT_EQ(server.Hits("/slow.png"), slowHits);
  // Message A still opens with its picture and its link.
  m->SelectMessageButton_A();
  ASSERT_NE(m->selectedMessageImage->texture, nullptr);
  EXPECT_TRUE(Active(m->selectedMessageLinkBtn));
  engine::Log::ClearCaptured();
  m->OpenMessageLink();
  EXPECT_TRUE(LogHas("Open link: https://example.org/a"));
}

TEST_F(MailboxTest, DamagedCacheFileShowsTheDefault) {
  LogInAndOpenMenu();
  PlayerPrefs::SetString("MessageTitle_A", "قدیمی");
  PlayerPrefs::SetString("MessageText_A", "متن");
  test_support::WriteFile(CacheFile('A'), "\x89PNG\r\n\x1a\nnot really");
  PlayFab_Manager_Script* m = Mailbox();
  ASSERT_NE(m, nullptr);
  m->SelectMessageButton_A();
  EXPECT_EQ(m->selectedMessageTitle[0]->text(), "قدیمی");
  EXPECT_EQ(m->selectedMessageImage->texture, nullptr);
  EXPECT_TRUE(LogHas("is damaged"));
  EXPECT_EQ(PlayerPrefs::GetInt("MessageVisited_A"), 1);
}

TEST_F(MailboxTest, KeyQFetchesAlwaysAndKeyZActsOnlyWithDeveloperTools) {
  PictureServer server;
  SetMessage('A', "کلید", "متن", "none", server.Url("/b.png"));
  LogInAndOpenMenu();
  ASSERT_TRUE(SaveSystem::saveData2->playfabInitialized);
  ASSERT_TRUE(SaveSystem::saveData->playerPrefsSet);
  SaveSystem::saveData2->developerTools = false;
  engine::Input::QueueKey(engine::KeyCode::Z, true);
  engine::Engine::RunFrames(1);
  engine::Input::QueueKey(engine::KeyCode::Z, false);
  engine::Engine::RunFrames(1);
  EXPECT_TRUE(SaveSystem::saveData2->playfabInitialized);
  EXPECT_TRUE(SaveSystem::saveData->playerPrefsSet);

  engine::Input::QueueKey(engine::KeyCode::Q, true);
  engine::Engine::RunFrames(1);
  engine::Input::QueueKey(engine::KeyCode::Q, false);
  Pump();
  EXPECT_TRUE(LogHas("playfabInitialized: True"));
  EXPECT_EQ(PlayerPrefs::GetString("MessageTitle_A"), "کلید");
  EXPECT_EQ(server.Hits("/b.png"), 1);

  SaveSystem::saveData2->developerTools = true;
  engine::Input::QueueKey(engine::KeyCode::Z, true);
  engine::Engine::RunFrames(1);
  engine::Input::QueueKey(engine::KeyCode::Z, false);
  engine::Engine::RunFrames(1);
  EXPECT_FALSE(SaveSystem::saveData2->playfabInitialized);
  EXPECT_FALSE(SaveSystem::saveData->playerPrefsSet);
  // The login of the mailbox sets the flag again and nothing else.
  Mailbox()->PlayFabStarter();
  Pump();
  EXPECT_TRUE(SaveSystem::saveData2->playfabInitialized);
}
