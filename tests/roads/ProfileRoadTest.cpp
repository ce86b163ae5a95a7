// A new player's profile picture, from an empty data folder with visible taps only: after the
// tutorial's run the player opens the profile panel and its picture editor, picks a free frame
// and centre sign, two colours and turned stripes, is refused a locked frame he cannot pay for,
// and confirms. The picture is saved, published on the backend, drawn in the menu, drawn the
// same on the player's own row of the boards (as every other player sees it), and still there
// a day later.
// Buttons pressed: PlayButton, PauseButton, EndRunButton, NextPageButton (the tutorial's run),
// ProfileButton, EditPictureButton, FramesTab, framesItem4, framesItem6, PurchaseButton,
// PurchaseCloseButton, SignsTab, signsItem3, ColorsTab, ColorCount2, ColorSlotA, Swatch0_5,
// ColorSlotB, Swatch1_7, VerticalButton, ConfirmButton, EditorCloseButton, ProfileCloseButton,
// LeaderboardButton, WMTab, BackButton.

#include "RunRoadPlay.h"
#include "core/ProfilePic_Script.h"
#include "leaderboards/LeaderboardsScene_Script.h"

namespace {

// The player's own picture in the menu's top bar.
ProfilePic_Script* MenuPicture() {
  engine::GameObject* circle = test_support::ScreenDriver::Find("ProfilePicture");
  return circle ? circle->GetComponentInChildren<ProfilePic_Script>() : nullptr;
}

// What a picture shows: frame, centre sign, the four stripes' colours and their turn.
struct PictureLook {
  std::string frame, sign;
  std::array<engine::Color, 4> stripes;
  float turn = 0;
};
PictureLook LookOf(const ProfilePic_Script& p) {
  PictureLook l{p.frame->sprite, p.centerSign->sprite, {}, 0};
  for (int k = 0; k < 4; ++k) l.stripes[k] = p.color[k]->color;
  if (engine::GameObject* pivot = p.colorsPivot.get()) l.turn = pivot->transform().rotationZ();
  return l;
}
}  // namespace

class ProfileRoad : public RunRoadTest {};

TEST_F(ProfileRoad, ANewPlayerChangesHisPictureAndEveryoneSeesIt) {
  Launch();
  ASSERT_TRUE(ToMenu());
  EXPECT_FALSE(SaveSystem::saveData2->developerTools);

  // The tutorial's run: it puts the player on the weekly-meters board.
  ASSERT_TRUE(PlayTheTutorial());
  const std::string me = Saved("playersPlayfabID").get<std::string>();
  const std::string firstRun = Saved("profilePicString").get<std::string>();
  ASSERT_FALSE(firstRun.empty());

  // ---- The editor, from the profile panel.
  ASSERT_TRUE(MenuClearFor("ProfileButton"));
  ASSERT_TRUE(Press("ProfileButton"));
  ASSERT_TRUE(Press("EditPictureButton"));
  ASSERT_TRUE(Press("FramesTab"));
  ASSERT_TRUE(Press("framesItem4"));
  // A locked frame of 500 coins: shown on the preview, the purchase refused, nothing changed.
  const int coins = Saved("totalCoin").get<int>();
  ASSERT_LT(coins, 500);
  ASSERT_TRUE(Press("framesItem6"));
  ASSERT_TRUE(Press("PurchaseButton", 120));
  Frames(20);
  EXPECT_EQ(Text("PromptMessage"), "سکه کافی نداری");
  ASSERT_TRUE(Press("PurchaseCloseButton"));
  EXPECT_EQ(SaveSystem::saveData->ppFrame, 4) << "the locked frame is not taken";
  ASSERT_TRUE(Press("SignsTab"));
  ASSERT_TRUE(Press("signsItem3"));
  ASSERT_TRUE(Press("ColorsTab"));
  ASSERT_TRUE(Press("ColorCount2"));
  ASSERT_TRUE(Press("ColorSlotA"));
  ASSERT_TRUE(Press("Swatch0_5"));
  ASSERT_TRUE(Press("ColorSlotB"));
  ASSERT_TRUE(Press("Swatch1_7"));
  ASSERT_TRUE(Press("VerticalButton"));
  // The frame chosen last on its page is the one confirmed: choose it again.
  ASSERT_TRUE(Press("FramesTab"));
  ASSERT_TRUE(Press("framesItem4"));
  Shot("profile-editor");
  ASSERT_TRUE(Press("ConfirmButton"));
  Frames(20);
  EXPECT_EQ(Text("PromptMessage"), "پروفایل تغییر کرد");
  Frames(60);

  // Saved and published: frame 4, sign 3, two colours 5 and 7, turned stripes, no pattern.
  const std::string picture = Saved("profilePicString").get<std::string>();
  EXPECT_EQ(picture.substr(0, 10), "4,3,2,5,7,") << picture;
  EXPECT_EQ(picture.substr(picture.size() - 4), ",1,0") << picture;
  EXPECT_TRUE(SaveSystem::saveData->profilePicUpdated) << "the upload was answered";
  const auto published = Backend().Service().GetUserData(me, me, {"ProfilePic"});
  ASSERT_TRUE(published.Ok());
  ASSERT_EQ(published.Value().data.count("ProfilePic"), 1u);
  EXPECT_EQ(published.Value().data.at("ProfilePic").value, picture);
  EXPECT_EQ(published.Value().data.at("ProfilePic").permission, backend::UserDataPermission::Public);
  ASSERT_TRUE(Press("EditorCloseButton"));
  ASSERT_TRUE(Press("ProfileCloseButton"));
  Frames(30);
  ProfilePic_Script* menuPicture = MenuPicture();
  ASSERT_NE(menuPicture, nullptr);
  EXPECT_EQ(menuPicture->frame->sprite, menuPicture->frameSprites[4]);
  EXPECT_EQ(menuPicture->centerSign->sprite, menuPicture->centerSignSprites[3]);
  const PictureLook inTheMenu = LookOf(*menuPicture);
  Shot("profile-menu");

  // ---- The player's own row on the boards, drawn from what the backend gives everyone.
  ASSERT_TRUE(MenuClearFor("LeaderboardButton"));
  ASSERT_TRUE(Press("LeaderboardButton"));
  ASSERT_TRUE(WaitForScene("LeaderboardsScene"));
  ASSERT_TRUE(Press("WMTab", 900));
  Frames(120);
  auto* lb = engine::World::Get().FindObjectOfType<LeaderboardsScene_Script>();
  ASSERT_NE(lb, nullptr);
  const LeaderboardList_Script& record = *SaveSystem::dailyGoalBoardList;
  int own = -1;
  for (int row = 0; row < 20; ++row)
    if (record.wklyMtrPlyrID[row] == me) own = row;
  ASSERT_GE(own, 0) << "the player's run is on the weekly board";
  EXPECT_EQ(record.wklyMtrProfileString[own], picture);
  ProfilePic_Script* row = lb->profilePics[own].get();
  ASSERT_NE(row, nullptr);
  // The menu is gone; what it showed is compared.
  const PictureLook onTheBoard = LookOf(*row);
  EXPECT_EQ(onTheBoard.frame, inTheMenu.frame);
  EXPECT_EQ(onTheBoard.sign, inTheMenu.sign);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(onTheBoard.stripes[k], inTheMenu.stripes[k]) << k;
  EXPECT_NEAR(onTheBoard.turn, inTheMenu.turn, 0.01f);
  Shot("profile-on-the-board");
  ASSERT_TRUE(Press("BackButton"));
  ASSERT_TRUE(WaitForScene("MainMenu_Scene"));

  // ---- A day later the menu still draws it.
  LaunchLater(1);
  ASSERT_TRUE(ToMenu());
  Frames(60);
  menuPicture = MenuPicture();
  ASSERT_NE(menuPicture, nullptr);
  const PictureLook nextDay = LookOf(*menuPicture);
  EXPECT_EQ(nextDay.frame, inTheMenu.frame);
  EXPECT_EQ(nextDay.sign, inTheMenu.sign);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(nextDay.stripes[k], inTheMenu.stripes[k]) << k;
  EXPECT_NEAR(nextDay.turn, inTheMenu.turn, 0.01f);
  EXPECT_EQ(Saved("profilePicString").get<std::string>(), picture);
}
