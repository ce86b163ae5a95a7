// A new player's free spin of the shop's lucky wheel: the menu's shop badge, the spin, the prize
// the pointer stops on shown, paid into the save and the wheel held still while the result
// shows; the wheel closed, its clock four hours ahead and a second free spin refused; five hours
// later the wheel open again.
// Buttons pressed: NewVersionCloseBtn, PlayButton, PauseButton, EndRunButton, NextPageButton
// (the tutorial's run), ShopButton, OpenLuckyWheelButton, WheelResultContinue, WheelCloseButton,
// BackButton.

#include <cmath>

#include "ShopRoadSupport.h"
#include "engine/platform/Clock.h"
#include "shop/Shop_Script.h"

namespace {

// The sector drawn under the wheel's pointer: the one whose centre lies nearest the direction
// from the wheel's hub to the pointer, from where they are on the screen.
int SectorUnderThePointer() {
  engine::GameObject* hub = ShopRoadTest::Find("WheelHub");
  engine::GameObject* pointer = ShopRoadTest::Find("WheelPointer");
  if (!hub || !pointer) return -1;
  const engine::Vec3 c = hub->transform().position();
  const engine::Vec3 p = pointer->transform().position();
  const float towards = std::atan2(p.y - c.y, p.x - c.x);
  int best = -1;
  float bestGap = 10;
  for (int k = 0; k < 12; ++k) {
    engine::GameObject* s = ShopRoadTest::Find("Sector" + std::to_string(k));
    if (!s) return -1;
    const engine::Vec3 q = s->transform().position();
    float gap = std::fabs(std::atan2(q.y - c.y, q.x - c.x) - towards);
    if (gap > 3.14159265f) gap = 2 * 3.14159265f - gap;
    if (gap < bestGap) bestGap = gap, best = k;
  }
  return best;
}

int Held(const engine::Json& data, int type) {
  static const char* fields[] = {"totalCoin", "totalGem", "totalCharacterToken", "plantedKickTicket"};
  return type >= 0 && type < 4 ? data[fields[type]].get<int>() : 0;
}

}  // namespace

class WheelRoad : public ShopRoadTest {};

TEST_F(WheelRoad, AFreeSpinPaysThePrizeThePointerStopsOn) {
  ASSERT_TRUE(PastTheTutorial());
  // The shop's badge tells of the open wheel.
  ASSERT_TRUE(MenuClearFor("ShopButton"));
  EXPECT_TRUE(Shown("ShopButtonAlert")) << "the menu's shop badge";
  const engine::Json before = SaveFile()["Data"];
  ASSERT_EQ(before["luckyWheelOpen"], true);
  ASSERT_TRUE(Press("ShopButton"));
  ASSERT_TRUE(WaitForScene("ShopScene"));
  Frames(30);
  EXPECT_EQ(Text("LuckyWheelTimer"), "00:00:00");

  ASSERT_TRUE(Press("OpenLuckyWheelButton"));
  ASSERT_TRUE(Until([] { return CanPress("WheelResultContinue"); }, 60 * 12)) << TapBlocker("WheelResultContinue");
  Frames(30);
  const Shop_Script* shop = engine::World::Get().FindObjectOfType<Shop_Script>();
  ASSERT_NE(shop, nullptr);
  const int sector = shop->rewardID;
  const int type = shop->rewardTypes[sector], amount = shop->rewardsAmount[sector];
  EXPECT_EQ(SectorUnderThePointer(), sector) << "the pointer shows another sector than the prize";
  EXPECT_EQ(Text("FinalRewardAmount"), std::to_string(amount));
  Shot("wheel");

  // Paid and saved at once; the clock runs from the spin.
  const engine::Json after = SaveFile()["Data"];
  EXPECT_EQ(Held(after, type) - Held(before, type), amount) << "prize kind " << type;
  EXPECT_EQ(after["luckyWheelOpen"], false);
  const engine::DateTime clock = SaveSystem::saveData->luckyWheelClock;
  EXPECT_NEAR(clock.TotalSecondsSince(engine::DeviceClock::Now()), 4 * 3600, 5);

  // The wheel keeps still while the result shows, and the prize stays under the pointer.
  const float angle = Find("LuckyWheel")->transform().localRotationZ;
  Frames(120);
  EXPECT_EQ(Find("LuckyWheel")->transform().localRotationZ, angle);
  EXPECT_EQ(SectorUnderThePointer(), sector);

  ASSERT_TRUE(Press("WheelResultContinue"));
  ASSERT_TRUE(Press("WheelCloseButton", 240));
  Frames(60);
  EXPECT_FALSE(Shown("LuckyWheelScreen"));
  EXPECT_NE(Text("LuckyWheelTimer").find("3:59:"), std::string::npos) << Text("LuckyWheelTimer");
  // No second free spin in the period.
  ASSERT_TRUE(Press("OpenLuckyWheelButton"));
  Frames(30);
  EXPECT_FALSE(Shown("LuckyWheelScreen"));
  EXPECT_EQ(Text("PromptMessage"), "هنوز وقتش نرسیده");
  ASSERT_TRUE(Press("BackButton"));
  ASSERT_TRUE(WaitForScene("MainMenu_Scene"));
  Frames(60);
  EXPECT_FALSE(Shown("ShopButtonAlert"));

  // The next period.
  LaunchLater(0, 5);
  ASSERT_TRUE(ToMenu());
  Frames(120);
  EXPECT_TRUE(Shown("ShopButtonAlert"));
  ASSERT_TRUE(MenuPress("ShopButton"));
  ASSERT_TRUE(WaitForScene("ShopScene"));
  Frames(30);
  EXPECT_EQ(Text("LuckyWheelTimer"), "00:00:00");
  EXPECT_TRUE(SaveSystem::saveData->luckyWheelOpen);
  EXPECT_FALSE(Logged("refused"));
}
