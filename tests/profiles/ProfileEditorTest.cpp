// The profile-picture editor in the real main menu: choices, locked items and the purchase box,
// each price kind, colours, turn and pattern, confirm with the upload read back from the backend
// and drawn by a leaderboards row picture, and the statistics screen's pop series.
#include <gtest/gtest.h>

#include <memory>

#include "app/GameScenes.h"
#include "core/GameTimer_Script.h"
#include "core/PlayFab_Login_Script.h"
#include "core/ProfileFormats.h"
#include "core/ProfilePic_Script.h"
#include "core/SaveSystem.h"
#include "engine/audio/Audio.h"
#include "engine/runtime/Engine.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "menu/CurrenciesAddup_Script.h"
#include "menu/MenuScenes.h"
#include "profiles/ProfilePicManager_Script.h"
#include "services/backend/BackendService.h"
#include "services/backend/EmbeddedBackend.h"
#include "tests/support/LookChecks.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Runs the editor inside the real main menu against a backend held in memory. SetUp logs in
// through a small start scene, waits for the replies, then loads the menu, so each test begins
// with a logged-in player, first-run records and empty log and sound recordings. The tests press
// the editor's buttons by calling its methods, then compare the record, the preview, the menu's
// pictures and the prompt.
class ProfileEditorTest : public test_support::FreshEngineTest {
 protected:
  ProfileEditorTest()
      : FreshEngineTest({.area = "ppedit",
                         .seed = 2,
                         .clock = engine::DateTime::FromParts(2026, 12, 23, 13, 30, 0, 0,
                                                              engine::DateTimeKind::Local, 210)}) {}
  void SetUp() override {
    FreshEngineTest::SetUp();
    // The backend's clock names the same instant as the device clock given to the base class:
    // 13:30 local at 210 minutes ahead of UTC is 10:00 UTC. Change both together.
    service = std::make_shared<backend::BackendService>(backend::BackendOptions{
        ":memory:", backend::DefaultSeedFolder(),
        engine::DateTime::FromParts(2026, 12, 23, 10, 0, 0, 0, engine::DateTimeKind::Utc)});
    client = std::make_unique<backend::EmbeddedBackend>(service);
    backend::EmbeddedBackend::Install(client.get());
    RegisterGameScenes();
    // The login object made here outlives the change to the menu scene; the test without a
    // connection finds it there and destroys it.
    engine::SceneManager::Register("PpTestStart", [] {
      GameTimer_Script::CreateObject();
      PlayFab_Login_Script::CreateObject();
    });
    test_support::FirstRunRecords();
    SaveSystem::saveData->playerName = "بازیکن آزمون";
    SaveSystem::SaveTheGame();
    engine::SceneManager::LoadSceneNow("PpTestStart");
    engine::Engine::RunFrames(62);
    Settle();
    SaveSystem::SaveTheGame();
    engine::SceneManager::LoadScene(kMainMenuSceneName);
    engine::Engine::RunFrames(60);
    Settle();
    // Cleared last, so what login and menu loading logged or played does not enter the counts. The
    // tests that expect an exact number of sounds depend on this.
    engine::Log::ClearCaptured();
    engine::Audio::ClearRecorded();
  }
  void TearDown() override {
    // The engine goes down first, while the client installed for it still exists; the client is
    // then released before the fixture's hold on the service.
    FreshEngineTest::TearDown();
    client.reset();
    service.reset();
  }
  // Runs frames only while requests are pending, at most 120. Reaching that limit reports nothing,
  // so a reply that never came shows up in the assertions that follow.
  void Settle() {
    for (int i = 0; i < 120 && client->PendingCount() > 0; ++i) engine::Engine::RunFrames(1);
  }
  static ProfilePicManager_Script& Editor() {
    auto* e = engine::World::Get().FindObjectOfType<ProfilePicManager_Script>(true);
    EXPECT_NE(e, nullptr);
    return *e;
  }
  // Yields an empty text when the object or its message is absent, so a comparison with an
  // expected prompt fails instead of crashing.
  static std::string PromptText() {
    auto* c = engine::World::Get().FindObjectOfType<CurrenciesAddup_Script>(true);
    return c && c->promptMessage.get() ? c->promptMessage->text() : "";
  }
  // The menu's own pictures (not the editor's preview).
  static std::vector<ProfilePic_Script*> MenuPictures() {
    std::vector<ProfilePic_Script*> out;
    // The preview has to be left out because it also shows locked items, which the menu's pictures
    // must not.
    ProfilePic_Script* preview = Editor().PpPreview.get();
    for (auto* p : engine::World::Get().FindObjectsOfType<ProfilePic_Script>(true))
      if (p->manual && p != preview) out.push_back(p);
    return out;
  }
  // Counts every play of the sound since the recording was last cleared, not just the latest. A
  // test either compares with an earlier count or relies on the clearing in SetUp.
  static int LastSoundCount(const std::string& name) {
    int n = 0;
    for (const auto& e : engine::Audio::Recorded())
      if (e.kind == engine::SoundEvent::Kind::Play && e.name == name) ++n;
    return n;
  }
  // Finds the text anywhere within a captured line and does not look at the line's level.
  static bool LogHasInfo(const std::string& text) {
    for (const auto& line : engine::Log::Captured())
      if (line.text.find(text) != std::string::npos) return true;
    return false;
  }
  // The first item of `kinds` with price kind `kind` that is locked in `unlocked`.
  static int LockedOfKind(const std::vector<int>& kinds, const std::vector<bool>& unlocked,
                          int kind) {
    // Both lists are indexed by item id, and only the length of kinds bounds the loop, so unlocked
    // must be at least as long.
    for (size_t id = 0; id < kinds.size(); ++id)
      if (kinds[id] == kind && !unlocked[id]) return static_cast<int>(id);
    // No locked item of this kind. The result is used as an index, so check it first where the
    // records may have none.
    return -1;
  }

  std::shared_ptr<backend::BackendService> service;
  std::unique_ptr<backend::EmbeddedBackend> client;
};

// Looks the record up on each call, so a line after LoadTheGame reads what was loaded.
GameData& D() {
  return *SaveSystem::saveData;
}

}  // namespace

// Walks the six price kinds over locked frames, trying each purchase one short of the price and
// then at exactly the price. With a price of 500, a total of 499 is refused and changes nothing,
// while 500 unlocks the frame and leaves 0 if the kind is spent, or still 500 if it is only a
// threshold.
TEST_F(ProfileEditorTest, EveryPriceKindRefusesShortAndUnlocksAtExactlyThePrice) {
  ProfilePicManager_Script& e = Editor();
  struct Case {
    int kind;
    // A pointer to member lets one loop set and read a different total of the record for each
    // kind.
    int GameData::*total;
    // True where the purchase takes the price out of the total. Goals and bear defeats are only
    // compared with the price and keep their value.
    bool spent;
    const char* refusal;
  };
  const Case cases[] = {
      {0, &GameData::totalCoin, true, "سکه کافی نداری"},
      {1, &GameData::totalGem, true, "الماس کافی نداری"},
      {2, &GameData::totalCharacterToken, true, "توکن کافی نداری"},
      {3, &GameData::totalGoals, false, "بیشتر گل بزن"},
      {4, &GameData::bearDefeats, false, "خرس منطقه برفی رو شکست بده"},
      {5, &GameData::snowyTotalGoals, false, "تو منطقه برفی گل بیشتری بزن"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const int id = LockedOfKind(e.framesReqToken, D().frameUnlocked, c.kind);
    ASSERT_GE(id, 0);
    const int price = e.framesPrice[id];
    ASSERT_GT(price, 0);
    const int before = D().ppFrame;
    D().*c.total = price - 1;
    e.FrameButton(id);
    EXPECT_TRUE(e.purchaseBox->activeSelf());
    EXPECT_EQ(e.reqTokenAmnt->text(), std::to_string(price));
    EXPECT_EQ(e.reqTokenIcon->sprite, e.tokenIcons[c.kind]);
    EXPECT_EQ(e.selectedItemIcon->sprite, e.PpPreview->frame->sprite);
    EXPECT_EQ(D().ppFrame, before);  // a locked frame is only previewed
    // Earlier rounds of the loop have already played this sound, so the refusal is measured as one
    // more than before.
    const int errors = LastSoundCount("Error1");
    e.PurchaseButton();
    EXPECT_EQ(PromptText(), c.refusal);
    EXPECT_EQ(LastSoundCount("Error1"), errors + 1);
    EXPECT_FALSE(D().frameUnlocked[id]);
    EXPECT_EQ(D().*c.total, price - 1);

    // The frame is not pressed again: a refusal leaves it selected, so raising the total and
    // repeating the purchase is enough.
    D().*c.total = price;
    e.PurchaseButton();
    EXPECT_TRUE(D().frameUnlocked[id]);
    EXPECT_EQ(D().ppFrame, id);
    EXPECT_EQ(D().*c.total, c.spent ? 0 : price);
    EXPECT_EQ(PromptText(), "قاب جدید خریده شد");
    EXPECT_FALSE(e.purchaseBox->activeSelf());
    EXPECT_FALSE(e.frameLocks[id]->activeSelf());
  }
  // Signs and patterns unlock the same way; the purchase is saved at once.
  D().totalCoin = 100000;
  // The loop left coins and gems at 0, since both are spent kinds, so they are filled up again
  // before the next two purchases.
  D().totalGem = 1000;
  const int sign = LockedOfKind(e.signsReqToken, D().signUnlocked, 0);
  e.SignButton(sign);
  e.PurchaseButton();
  EXPECT_EQ(PromptText(), "نشان جدید خریده شد");
  const int pattern = LockedOfKind(e.patternsReqToken, D().patternUnlocked, 1);
  e.Pattern_Button(pattern);
  e.PurchaseButton();
  EXPECT_EQ(PromptText(), "طرح جدید خریده شد");
  // The test itself never saves after buying. Reading the file back therefore proves that the
  // purchases wrote it.
  SaveSystem::LoadTheGame();
  EXPECT_TRUE(D().signUnlocked[sign]);
  EXPECT_TRUE(D().patternUnlocked[pattern]);
  EXPECT_EQ(D().ppCenterSign, sign);
  EXPECT_EQ(D().patternID, pattern);
}

TEST_F(ProfileEditorTest, FreeChoicesGoToTheRecordAndTheMenuPictures) {
  ProfilePicManager_Script& e = Editor();
  // Without this the loops over the menu's pictures would pass with nothing to compare.
  ASSERT_FALSE(MenuPictures().empty());
  e.FrameButton(3);
  EXPECT_EQ(D().ppFrame, 3);
  EXPECT_FALSE(e.purchaseBox->activeSelf());
  for (ProfilePic_Script* p : MenuPictures()) EXPECT_EQ(p->frame->sprite, p->frameSprites[3]);
  // A locked one shows on the preview only.
  e.FrameButton(20);
  // Frame 20 is locked in the first-run record, so the preview moves to it while the record and
  // the menu stay at frame 3.
  EXPECT_EQ(e.PpPreview->frame->sprite, e.PpPreview->frameSprites[20]);
  EXPECT_EQ(D().ppFrame, 3);
  for (ProfilePic_Script* p : MenuPictures()) EXPECT_EQ(p->frame->sprite, p->frameSprites[3]);
  // Choosing a pattern does not switch it on.
  e.Pattern_Button(2);
  EXPECT_EQ(D().patternID, 2);
  EXPECT_EQ(D().hasPattern, 0);
  EXPECT_TRUE(LogHasInfo("Selected Pattern ID: 2"));
}

// Three chosen colours paint four stripes, with B on the two in the middle: choices 4, 6, 2 give
// stripes 4, 6, 6, 2. The steps build on each other, so their order matters.
TEST_F(ProfileEditorTest, ColoursTurnAndPattern) {
  ProfilePicManager_Script& e = Editor();
  ProfilePic_Script& p = *e.PpPreview.get();
  auto stripe = [&](int k) { return p.color[k]->color; };
  e.ChangeColorCount(3);
  e.ColorA_Button(4);
  e.ColorB_Button(6);
  e.ColorC_Button(2);
  EXPECT_EQ(D().ppColors, (std::vector<int>{4, 6, 2}));
  EXPECT_EQ(stripe(0), p.colors[4]);
  EXPECT_EQ(stripe(1), p.colors[6]);
  EXPECT_EQ(stripe(2), p.colors[6]);
  EXPECT_EQ(stripe(3), p.colors[2]);
  e.ChangeColorCount(1);
  // One colour writes A over all three entries of the record, but the editor keeps its own B and
  // C. That is why going back to two colours below brings 6 and 2 back without choosing them
  // again.
  EXPECT_EQ(D().ppColors, (std::vector<int>{4, 4, 4}));
  for (int k = 0; k < 4; ++k) EXPECT_EQ(stripe(k), p.colors[4]);
  e.ChangeColorCount(2);  // repaints from the editor's own B
  EXPECT_EQ(D().ppColors, (std::vector<int>{4, 6, 2}));
  EXPECT_EQ(stripe(2), p.colors[6]);
  EXPECT_EQ(D().numberOfColors, 2);

  e.VerticalButton();
  EXPECT_EQ(D().verticalPp, 1);
  e.EnablePatterns();  // the pattern leaves the stripes unturned
  EXPECT_EQ(D().hasPattern, 1);
  EXPECT_EQ(D().verticalPp, 0);
  EXPECT_TRUE(p.pattern->gameObject()->activeSelf());
  e.VerticalButton();  // turning afterwards keeps the pattern
  EXPECT_EQ(D().verticalPp, 1);
  EXPECT_EQ(D().hasPattern, 1);
  // The order of presses decides: turning leaves the pattern on, switching the pattern on undoes
  // the turn, and setting a colour count switches the pattern off.
  e.ChangeColorCount(3);  // a colour count removes the pattern
  EXPECT_EQ(D().hasPattern, 0);
  EXPECT_FALSE(p.pattern->gameObject()->activeSelf());

  e.SelectColorSlotButton(1);
  EXPECT_EQ(e.colorSlotButton[1]->sprite, e.colorSlotSprites[1]);
  EXPECT_EQ(e.colorSlotButton[0]->sprite, e.colorSlotSprites[0]);
}

TEST_F(ProfileEditorTest, ConfirmUploadsThePictureThatALeaderboardRowDrawsTheSame) {
  ProfilePicManager_Script& e = Editor();
  e.FrameButton(4);
  e.SignButton(3);
  e.ChangeColorCount(2);
  e.ColorA_Button(5);
  e.ColorB_Button(7);
  e.Pattern_Button(1);
  e.EnablePatterns();
  e.ConfirmButton();
  // The string starts with frame, sign, colour count and the colours A, B and C. C is read from
  // the record because this test never picks it. The 0 between the last two 1s is the turn, which
  // switching the pattern on has cleared.
  const std::string expected = "4,3,2,5,7," + std::to_string(D().ppColors[2]) + ",1,0,1";
  EXPECT_EQ(D().profilePicString, expected);
  EXPECT_EQ(PromptText(), "پروفایل تغییر کرد");
  // The upload is answered only in later frames, so the updated flag and the stored value are
  // checked after the wait.
  Settle();
  EXPECT_TRUE(D().profilePicUpdated);
  const std::string me = client->LoggedInPlayerId();
  // Asks the service directly rather than through the client, so the value is what the backend
  // really holds.
  auto stored = service->GetUserData(me, me, {"ProfilePic"});
  ASSERT_TRUE(stored.Ok());
  EXPECT_EQ(stored.Value().data.at("ProfilePic").value, expected);
  // The saved record holds the string too.
  SaveSystem::LoadTheGame();
  EXPECT_EQ(D().profilePicString, expected);

  // A daily-goal row picture of the leaderboards fetches and draws it like the preview.
  engine::GameObject* host = engine::GameObject::Create("RowHost");
  ProfilePic_Script* row = ProfilePic_Script::Build(host, {100, 100}, false);
  row->dailyGoal = true;
  row->profileIndex = 0;
  row->GetPlayerData(me, "DG");
  // The row's data has to arrive before UpdateProfilePic draws from it.
  Settle();
  row->UpdateProfilePic(0);
  ProfilePic_Script& p = *e.PpPreview.get();
  EXPECT_EQ(row->frame->sprite, p.frame->sprite);
  EXPECT_EQ(row->centerSign->sprite, p.centerSign->sprite);
  EXPECT_EQ(row->pattern->sprite, p.pattern->sprite);
  EXPECT_EQ(row->pattern->gameObject()->activeSelf(), p.pattern->gameObject()->activeSelf());
  for (int k = 0; k < 4; ++k) EXPECT_EQ(row->color[k]->color, p.color[k]->color);
}

TEST_F(ProfileEditorTest, WithoutTheConnectionTheStringIsStillSaved) {
  engine::Destroy(PlayFab_Login_Script::instance->gameObject());
  // A frame passes so that the destruction takes effect; the assertion then makes sure the confirm
  // below really runs without a login object.
  engine::Engine::RunFrames(1);
  ASSERT_EQ(PlayFab_Login_Script::instance, nullptr);
  engine::Log::ClearCaptured();
  // Built from the record before confirming, so the saved string is compared with one made
  // independently of the button.
  const std::string expected = BuildProfilePicString(D());
  Editor().ConfirmButton();
  EXPECT_EQ(PromptText(), "پروفایل تغییر کرد");
  EXPECT_EQ(LastSoundCount("Upgrade1"), 2);  // the missing-connection prompt, then the change
  EXPECT_FALSE(D().profilePicUpdated);
  SaveSystem::LoadTheGame();
  EXPECT_EQ(D().profilePicString, expected);
}

TEST_F(ProfileEditorTest, PopSeriesIsCappedAtTenPops) {
  ProfilePicManager_Script& e = Editor();
  e.StartCoroutine(e.RapidPopupSFX(15, 0.1f));
  engine::Engine::RunFrames(90);
  std::vector<float> pitches;
  for (const auto& ev : engine::Audio::Recorded())
    if (ev.kind == engine::SoundEvent::Kind::Play && ev.name == "Pop1") pitches.push_back(ev.pitch);
  ASSERT_EQ(pitches.size(), 10u);
  // Each pop is 0.05 higher than the one before, from 1.0 for the first to 1.45 for the tenth. The
  // other five of the 15 asked for make no sound.
  for (size_t i = 0; i < pitches.size(); ++i) EXPECT_NEAR(pitches[i], 1.0f + 0.05f * i, 1e-4);
}

// The editor as a player sees it, drawn: its frames page, a locked frame's purchase box and the
// menu behind it once closed. No sprite's note, only Persian or numbers, no two buttons over each
// other, every label readable on what lies behind it.
TEST_F(ProfileEditorTest, TheEditorAsDrawn) {
  test_support::LookSurface look;
  ProfilePicManager_Script& e = Editor();
  e.OpenEditor();
  engine::Engine::RunFrames(40);
  {
    SCOPED_TRACE("the editor");
    // The lower bound on the returned count makes the check fail when next to nothing was found to
    // look at, as on an empty screen.
    EXPECT_GT(test_support::ExpectThePlayersLook(look.drawer()), 3u);
    look.Keep("profiles-editor");
  }
  // Needs a frame that is locked in the first-run record, since a free one opens no purchase box.
  // The assertion below stops the test if that changes.
  e.FrameButton(8);
  engine::Engine::RunFrames(40);
  ASSERT_TRUE(e.purchaseBox->activeSelf());
  {
    SCOPED_TRACE("a locked frame's price");
    EXPECT_GT(test_support::ExpectThePlayersLook(look.drawer()), 0u);
    look.Keep("profiles-purchase");
  }
  e.ClosePurchaseBox();
  engine::Engine::RunFrames(20);
  {
    SCOPED_TRACE("back to the frames");
    EXPECT_GT(test_support::ExpectThePlayersLook(look.drawer()), 3u);
  }
}
