// The mail screen as a player sees it, drawn: the list and a message opened with its picture. No
// sprite's note, only Persian or numbers, no two buttons over each other, every label readable on
// what lies behind it.
#include "menu/MainMenu_Script.h"
#include "menu/MenuScenes.h"
#include "tests/mailbox/MailboxTestSupport.h"
#include "tests/support/LookChecks.h"

TEST_F(MailboxTest, TheMailScreenAsDrawn) {
  test_support::LookSurface look;
  PictureServer server;
  SetMessage('A', "خبر تازه", "به ولکارا خوش آمدی. هر روز در رقابت گلزنی شرکت کن.", "https://example.org",
             server.Url("/a.png"));
  SaveSystem::saveData->tutorialPassed = true;
  SaveSystem::SaveTheGame();
  engine::SceneManager::LoadSceneNow("MailTestStart");
  engine::Engine::RunFrames(62);
  Pump();
  SaveSystem::SaveTheGame();
  engine::SceneManager::LoadScene(kMainMenuSceneName);
  engine::Engine::RunFrames(60);
  auto* menu = engine::World::Get().FindObjectOfType<MainMenu_Script>();
  ASSERT_NE(menu, nullptr);
  menu->OpenMailbox();
  Pump();
  PlayFab_Manager_Script* m = Mailbox();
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
