// The shop as a player sees it, drawn: the counters and offers, the lucky wheel turning, and the
// offer of another spin. No sprite's note, only Persian or numbers, no two buttons over each
// other, every label readable on what lies behind it.
#include "ShopTestSupport.h"
#include "tests/support/LookChecks.h"

namespace {

TEST_F(ShopTest, EveryScreenAsDrawn) {
  test_support::LookSurface look;
  EditStored([](GameData& d, StableGameData&) {
    d.luckyWheelOpen = true;
    d.luckyWheelAdPoints = 1;
    d.adToken = 1;
    d.totalCoin = 1200;
  });
  OpenShop(30);
  {
    SCOPED_TRACE("the shop");
    EXPECT_GT(test_support::ExpectThePlayersLook(look.drawer()), 3u);
    look.Keep("shop");
  }
  Click("OpenLuckyWheelButton");
  Frames(40);
  {
    SCOPED_TRACE("the wheel turning");
    test_support::ExpectThePlayersLook(look.drawer());
    look.Keep("shop-wheel");
  }
  for (int i = 0; i < 720 && (Shop()->rotate || Shop()->busy()); ++i) Frames(1);
  Frames(2);
  {
    SCOPED_TRACE("the wheel's result");
    test_support::ExpectThePlayersLook(look.drawer());
    look.Keep("shop-result");
  }
  Click("WheelResultContinue");
  Frames(80);
  {
    SCOPED_TRACE("another spin offered");
    EXPECT_GT(test_support::ExpectThePlayersLook(look.drawer()), 1u);
    look.Keep("shop-again");
  }
}

}  // namespace
