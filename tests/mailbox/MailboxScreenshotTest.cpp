// Draws the main menu with the mail screen and an open message (its picture from the cache), and
// the profile-picture editor with its purchase box, on the software surface, into the temporary
// folder to be looked at; checks the Persian labels they carry.
#include <memory>

#include "engine/backends/Backends.h"
#include "engine/backends/SoftwareSurface.h"
#include "tests/support/LookedAtSurface.h"
#include "profiles/ProfilePicManager_Script.h"
#include "tests/mailbox/MailboxTestSupport.h"

TEST_F(MailboxTest, MailScreenAndEditorDrawWithTheirLabels) {
  auto surface = std::make_unique<test_support::LookedAtSurface>(1280, 592);
  engine::Engine::SetRenderer(surface.get());
  PictureServer server;
  PlayFab_Manager_Script* m = OpenNewsFromTheMenu(server);
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(Active(m->mailScreen));
  m->SelectMessageButton_A();
  engine::Engine::RunFrames(30);
  EXPECT_EQ(m->selectedMessageTitle[0]->text(), "خبر تازه");
  ASSERT_NE(m->selectedMessageImage->texture, nullptr);
  const auto dir = std::filesystem::temp_directory_path();
  EXPECT_TRUE(engine::SaveScreenshot(surface.get(), (dir / "velkara-mailbox.png").string()));
  m->CloseMailScreen();

  auto* editor = engine::World::Get().FindObjectOfType<ProfilePicManager_Script>(true);
  ASSERT_NE(editor, nullptr);
  editor->OpenEditor();
  editor->FrameButton(8);
  engine::Engine::RunFrames(40);
  EXPECT_TRUE(editor->purchaseBox->activeSelf());
  EXPECT_TRUE(engine::SaveScreenshot(surface.get(), (dir / "velkara-ppeditor.png").string()));
  editor->ClosePurchaseBox();
  engine::Engine::RunFrames(2);
  EXPECT_TRUE(engine::SaveScreenshot(surface.get(), (dir / "velkara-ppeditor-frames.png").string()));
  engine::Engine::SetRenderer(nullptr);
}
