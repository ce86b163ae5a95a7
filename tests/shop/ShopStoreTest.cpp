// Store goods: each product's grant, the refusals checked before the store charges and again at
// the grant, and a confirmed purchase granted exactly once whatever happens to its delivery.
#include "ShopTestSupport.h"

#include <cerrno>

#include "engine/platform/Files.h"
#include "engine/platform/Json.h"

namespace {

// Counts the three goods a store purchase can add. The same type serves for the amount a product
// should add and for the total a player holds, so a test checks the held total against the earlier
// one plus the added amount.
struct Grant {
  int gems = 0, adTokens = 0, vipTickets = 0;
};
Grant Held(const GameData& d) { return {d.totalGem, d.adToken, d.goalfestVipTicketsBought}; }

// What the save file on disk holds, whatever the records in memory say.
Grant OnDisk(const std::filesystem::path& folder) {
  auto doc = engine::ParseJson(test_support::ReadFile(folder / "save.json"));
  // A save that cannot be parsed, or has no Data, gives -1 in each count, which cannot be mistaken
  // for a player who holds nothing. A single missing field gives -1 as well.
  if (!doc || !doc->contains("Data")) return {-1, -1, -1};
  const engine::Json& d = (*doc)["Data"];
  return {d.value("totalGem", -1), d.value("adToken", -1), d.value("goalfestVipTicketsBought", -1)};
}

}  // namespace

TEST_F(ShopTest, EachStoreProductGrantsItsGoodsOnceConfirmed) {
  struct Case {
    const char* button;
    Grant added;
    const char* amountShown;
    const char* analyticsId;
  };
  const Case cases[] = {{"GemPackBuy0", {100, 0, 0}, "100", "GemPack_A"},
                        {"GemPackBuy1", {200, 0, 0}, "200", "GemPack_B"},
                        {"GemPackBuy2", {425, 0, 0}, "425", "GemPack_C"},
                        {"AdTokenPackBuy", {0, 20, 0}, "20", "AdTokenPack_A"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Set to true beforehand so that the check below proves the grant cleared it, leaving the new
    // goods marked as not yet in the cloud save.
    EditStored([](GameData& d, StableGameData&) { d.cloudSaveComplete = true; });
    OpenShop(2);
    // Goods add up from case to case in the same save, so each one is measured against what was
    // held just before its click.
    const Grant before = Held(Data());
    Click(c.button);
    EXPECT_EQ(Held(Stored()).gems, before.gems);  // nothing before the store answers
    Frames(2);
    const GameData stored = Stored();
    EXPECT_EQ(stored.totalGem, before.gems + c.added.gems);
    EXPECT_EQ(stored.adToken, before.adTokens + c.added.adTokens);
    EXPECT_FALSE(stored.cloudSaveComplete);
    EXPECT_TRUE(Shown("PurchaseScreen"));
    EXPECT_EQ(Text("PurchasedAmount"), c.amountShown);
    EXPECT_EQ(ResourceEvents(c.analyticsId), 1);
    // An empty list means the purchase was acknowledged after its grant, so nothing is left to
    // deliver again.
    EXPECT_TRUE(store_->Pending().empty());
  }
}


TEST_F(ShopTest, RefusedPurchasesAnswerAndGrantNothing) {
  struct Case {
    store::Outcome outcome;
    const char* prompt;
  };
  const Case cases[] = {{store::Outcome::Cancelled, ""}, {store::Outcome::Failed, "درخواست ناموفق"}};
  for (const Case& c : cases) {
    // Sets how the store answers the next purchase. The delay of five frames keeps that purchase
    // in flight while the second button is clicked.
    store_->controls().next = c.outcome;
    store_->controls().delayFrames = 5;
    OpenShop(2);
    const int gems = Data().totalGem;
    Click("GemPackBuy0");
    Click("GemPackBuy1");  // one purchase at a time
    Frames(8);
    EXPECT_EQ(Stored().totalGem, gems);
    EXPECT_EQ(Prompt(), c.prompt);
    // The flag has to drop after a refusal as well, or the shop would turn away later purchases.
    EXPECT_FALSE(Shop()->storePurchaseInFlight());
  }
  // Two cases with two clicks each, yet two purchases in all: the second click of each pair did
  // not reach the store.
  EXPECT_EQ(store_->purchaseCount(), 2);
}

// The store hands over the same confirmed purchase twice. The total must be 725 and not 1150, and
// the analytics event must also be sent once.
TEST_F(ShopTest, DuplicateDeliveryGrantsOnce) {
  store_->controls().duplicateDelivery = true;
  OpenShop(2);
  Click("GemPackBuy2");
  Frames(3);
  EXPECT_EQ(Stored().totalGem, 300 + 425);
  EXPECT_EQ(ResourceEvents("GemPack_C"), 1);
}

TEST_F(ShopTest, PurchaseConfirmedWhileTheShopIsClosedIsGrantedAtTheNextStart) {
  store_->controls().delayFrames = 10;
  OpenShop(2);
  Click("AdTokenPackBuy");
  engine::SceneManager::LoadSceneNow("Empty");
  // Fifteen frames outlast the delay of ten, so the confirmation arrives with no shop open to
  // grant it. The store keeps it as pending, and the next opening of the shop delivers it.
  Frames(15);
  EXPECT_EQ(Stored().adToken, 0);
  ASSERT_EQ(store_->Pending().size(), 1u);
  OpenShop(3);
  EXPECT_EQ(Stored().adToken, 20);
  EXPECT_TRUE(store_->Pending().empty());
  // A further opening shows that the delivery was settled and not merely repeated.
  OpenShop(3);
  EXPECT_EQ(Stored().adToken, 20);
}

TEST_F(ShopTest, AStopBetweenGrantAndAcknowledgementNeverGrantsTwice) {
  // The game stops after the grant's save and before the store heard the acknowledgement.
  store_->controls().ignoreAcknowledgements = true;
  OpenShop(2);
  Click("GemPackBuy1");
  Frames(3);
  // The save already holds 300 + 200 gems while the store still lists the purchase. This is the
  // state a stop at the worst moment leaves behind.
  ASSERT_EQ(Stored().totalGem, 500);
  ASSERT_EQ(store_->Pending().size(), 1u);
  const std::string token = store_->Pending()[0].token;
  StopProcess();

  // The next start: a new store on the same file delivers the purchase again.
  StartProcess();
  ASSERT_EQ(store_->Pending().size(), 1u);
  OpenShop(3);
  // The total stays at 500 because the shop recognises the token as granted. It still acknowledges
  // the purchase, otherwise the store would deliver it at every start.
  EXPECT_EQ(Stored().totalGem, 500);
  EXPECT_TRUE(store_->Pending().empty());
  EXPECT_TRUE(store_->WasAcknowledged(token));
  EXPECT_TRUE(Logged("was granted before"));
  // One more restart checks that the settled state was kept on disk.
  StopProcess();
  StartProcess();
  OpenShop(3);
  EXPECT_EQ(Stored().totalGem, 500);
}

TEST_F(ShopTest, APurchaseStillUnansweredWhenTheGameStopsIsNeitherKeptNorGranted) {
  // Confirmed and kept by the store, but the game stopped before it could grant.
  store_->controls().delayFrames = 3;
  OpenShop(2);
  Click("GemPackBuy0");
  // One frame of the three has passed, so the store has not answered yet when the process stops.
  Frames(1);
  StopProcess();  // the answer was still on its way
  StartProcess();
  EXPECT_TRUE(store_->Pending().empty());  // never confirmed: nothing kept, nothing charged
  OpenShop(2);
  EXPECT_EQ(Stored().totalGem, 300);
}

TEST_F(ShopTest, VipTicketIsRefusedBeforeTheChargeAndGrantedWithItsSeasonChanges) {
  struct Case {
    const char* name;
    bool started, held;
    double minutesLeft;
    const char* refusal;  // empty: sold
  };
  // The sale closes at five minutes: exactly 5 is refused and 6 is sold. The refused rows also
  // cover a season that has not started and access already held.
  const Case cases[] = {
      {"no season", false, false, 600, "هنوز دور جدید شروع نشده"},
      {"4 minutes left", true, false, 4, "مهلت خرید تمام شده"},
      {"5 minutes left", true, false, 5, "مهلت خرید تمام شده"},
      {"access held", true, true, 600, "بلیت ویژه این دوره رو داری"},
      {"6 minutes left", true, false, 6, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Resets the whole season for each case, so no case depends on the one before it.
    EditStored([&](GameData& d, StableGameData&) {
      d.goalFestStarted = c.started;
      d.goalFestVIPaccess = c.held;
      d.goalFestNewGoals = 3;
      d.goalfestVipTicketsBought = 0;
      d.goalFestivalClock = Start().AddMinutes(c.minutesLeft);
    });
    OpenShop(2);
    const int purchases = store_->purchaseCount();
    Shop()->BuyStoreButton(store::Product::VipTicket);
    Frames(3);
    const GameData stored = Stored();
    // Tests the first character of the text, so an empty refusal marks the case that is sold and
    // goes on to the checks below.
    if (*c.refusal) {
      EXPECT_EQ(Prompt(), c.refusal);
      EXPECT_EQ(store_->purchaseCount(), purchases);  // the store never charged
      EXPECT_EQ(stored.goalfestVipTicketsBought, 0);
      continue;
    }
    EXPECT_EQ(store_->purchaseCount(), purchases + 1);
    EXPECT_TRUE(stored.goalFestVIPaccess);
    EXPECT_EQ(stored.goalfestVipTicketsBought, 1);
    // The ticket adds 20 goals to the 3 set above.
    EXPECT_EQ(stored.goalFestNewGoals, 23);
    // Five days are added to the six minutes left, not counted afresh from now: 360 + 432000 =
    // 432360 seconds after the start, with one second of tolerance.
    EXPECT_NEAR(stored.goalFestivalClock.TotalSecondsSince(Start()), 6 * 60 + 5 * 86400, 1);
    EXPECT_EQ(ResourceEvents("VipToken"), 1);
    // The screens come after the grant; leaving waits for them.
    EXPECT_TRUE(Shown("AdScreen"));
    // The click on Back is not obeyed while the screen is up. After 240 more frames the game moves
    // on to the festival scene.
    Click("BackButton");
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "ShopScene");
    Frames(60 * 4);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "GoalFestivalScene");
  }
}

TEST_F(ShopTest, VipTicketConfirmedAfterItsDeadlineIsNeitherGrantedNorAcknowledged) {
  EditStored([](GameData& d, StableGameData&) {
    d.goalFestStarted = true;
    // Two seconds above the five-minute limit, so the check before the charge lets the purchase
    // through. The delay of 240 frames takes about four seconds at 60 frames a second, which
    // leaves roughly 4 min 58 s when the grant checks again.
    d.goalFestivalClock = Start().AddMinutes(5).AddSeconds(2);
  });
  store_->controls().delayFrames = 240;  // the deadline passes while the store answers
  OpenShop(2);
  Shop()->BuyStoreButton(store::Product::VipTicket);
  ASSERT_EQ(store_->purchaseCount(), 1);
  Frames(245);
  EXPECT_FALSE(Stored().goalFestVIPaccess);
  EXPECT_EQ(Prompt(), "مهلت خرید تمام شده");
  // The refused purchase stays with the store as pending, so the paid ticket is not written off as
  // delivered.
  EXPECT_EQ(store_->Pending().size(), 1u);
}

TEST_F(ShopTest, APurchaseWhoseSaveFailsStaysPendingUntilASaveHoldsIt) {
  struct Case {
    const char* name;
    const char* button;
    Grant added;
    bool restart;  // the game stops before the disk has room again
  };
  const Case cases[] = {{"gems, next visit", "GemPackBuy0", {100, 0, 0}, false},
                        {"gems, next start", "GemPackBuy2", {425, 0, 0}, true},
                        {"ad tokens, next start", "AdTokenPackBuy", {0, 20, 0}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Read from the disk, because the records in memory may already include goods whose save
    // failed.
    const Grant before = OnDisk(folder());
    // Fails writes to the save's temporary file alone. A return of 0 lets other operations
    // through, so the store can still record the purchase in its own file.
    engine::FileFaults::SetHook([](engine::FileOp op, const std::filesystem::path& p) {
      return op == engine::FileOp::Write && p.filename() == "save.json.tmp" ? EFBIG : 0;
    });
    OpenShop(2);
    Click(c.button);
    Frames(3);
    // Removed before the next visit, whose save has to succeed for the grant to count.
    engine::FileFaults::SetHook({});
    EXPECT_EQ(OnDisk(folder()).gems, before.gems);
    EXPECT_EQ(OnDisk(folder()).adTokens, before.adTokens);
    ASSERT_EQ(store_->Pending().size(), 1u);
    const std::string token = store_->Pending()[0].token;
    // The acknowledgement has to wait for a save that holds the goods. Sent earlier, it would make
    // the store forget a purchase the player could still lose.
    EXPECT_FALSE(store_->WasAcknowledged(token));
    EXPECT_TRUE(Logged("the purchase stays pending"));

    // Covers both ways back: the same process, where the failed attempt must not block a second
    // grant, and a new one that knows only what is on disk.
    if (c.restart) {
      StopProcess();
      StartProcess();
    }
    OpenShop(3);
    EXPECT_EQ(OnDisk(folder()).gems, before.gems + c.added.gems);
    EXPECT_EQ(OnDisk(folder()).adTokens, before.adTokens + c.added.adTokens);
    EXPECT_TRUE(store_->Pending().empty());
    EXPECT_TRUE(store_->WasAcknowledged(token));

    // Granted once: later starts find nothing more to deliver.
    StopProcess();
    StartProcess();
    OpenShop(3);
    EXPECT_EQ(OnDisk(folder()).gems, before.gems + c.added.gems);
    EXPECT_EQ(OnDisk(folder()).adTokens, before.adTokens + c.added.adTokens);
  }
}
