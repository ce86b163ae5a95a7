#pragma once

// What the shop side's roads share: a new player's first launch past the tutorial, a run from the
// menu played on the keys and ended from its pause menu, the results' pages, the shop's wheel
// spun (free, then the extra spin by a watched advert), the dialogs the menu opens over its
// buttons closed with their own buttons. Only taps a finger can make and the play keys.

#include <iostream>
#include <string>
#include <utility>

#include "RoadSupport.h"
#include "core/RunEventsLink.h"
#include "run/GameLogic.h"

class ShopRoadTest : public RoadTest {
 public:
  explicit ShopRoadTest(uint64_t seed = 7) : RoadTest(seed) {}

 protected:
  // The first launch to the menu again past the tutorial run: NewVersionCloseBtn, PlayButton,
  // the run on the keys, PauseButton, EndRunButton, NextPageButton.
  bool PastTheTutorial() {
    Launch();
    if (!ToMenu() || !Press("PlayButton") || !Until(Playing, 1800)) return false;
    if (!Drive([] { return Logged("Tutorial: passed and saved"); }, 60 * 240)) {
      ADD_FAILURE() << "the tutorial did not end";
      return false;
    }
    Frames(30);
    if (!Press("PauseButton") || !Press("EndRunButton") || !WaitForScene("FinishScene")) return false;
    return ResultsToTheMenu();
  }

  // A menu button pressed once the menu's dialogs are out of its way.
  static bool MenuPress(const std::string& name) {
    if (!MenuClearFor(name)) {
      ADD_FAILURE() << name << ": " << TapBlocker(name);
      return false;
    }
    return Press(name);
  }

  // From the menu a run played on the keys for about `seconds`, ended from the pause menu (or
  // by the player's last life), through the results to the menu. The coins it brought.
  int PlayARun(int seconds) {
    const int before = SaveSystem::saveData->totalCoin;
    if (!MenuPress("PlayButton") || !WaitForScene("MainScene", 2400)) return -1;
    Until([] { return Playing() || CanPress("StartButton"); }, 1200);
    if (!Playing() && !Press("StartButton")) return -1;
    if (!Until(Playing, 1200)) return -1;
    Drive([] { return !InScene("MainScene"); }, 60 * seconds);
    if (InScene("MainScene")) {
      // The pause menu's end button ends a run only away from the ball's last metres and the
      // scenery changes (it shows its dimmed look then): a player pauses outside them.
      Drive(
          [] {
            const GameLogic* gl = GameLogic::instance;
            return !InScene("MainScene") ||
                   (CanPress("PauseButton") && gl && gl->obstaclesSwitch && !gl->eventManager->criticalMoment);
          },
          60 * 60);
      if (InScene("MainScene") && !Press("PauseButton")) return -1;
      if (InScene("MainScene") && !Press("EndRunButton")) return -1;
    }
    if (!WaitForScene("FinishScene", 60 * 60) || !ResultsToTheMenu()) return -1;
    Frames(120);  // the menu's count-up
    return SaveSystem::saveData->totalCoin - before;
  }

  // In the shop: the free spin (OpenLuckyWheelButton), its result taken (WheelResultContinue),
  // and the extra spin of the period by a watched advert when one is offered (WheelAdButton,
  // the advert to its end), its result taken, and the wheel closed (WheelCloseButton). The
  // spins made.
  int SpinTheWheel() {
    int spins = 0;
    // The wheel's clock reads zero while its free spin waits.
    if (Text("LuckyWheelTimer") != "00:00:00") return spins;
    if (!Press("OpenLuckyWheelButton")) return spins;
    if (!Press("WheelResultContinue", 60 * 12)) return spins;
    ++spins;
    // The offer grows in after the result; the close button comes last.
    Until([] { return CanPress("WheelCloseButton"); }, 180);
    if (CanPress("WheelAdButton")) {
      Press("WheelAdButton");
      // The advert plays (5 s) and then the wheel turns again.
      if (!Press("WheelResultContinue", 60 * 20)) return spins;
      ++spins;
    }
    Press("WheelCloseButton", 240);
    return spins;
  }

  // What a player did to earn coins, launch after launch.
  struct Earnings {
    int launches = 1;  // the first one included
    int runs = 0;
    int spins = 0;
    int fromRuns = 0;   // coins the runs brought (results' gift chests included)
    int fromWheel = 0;  // coins the wheel paid
  };
  // From the menu, a player earns coins until `target` is held: a run of a minute and a half on
  // the keys, then the shop's wheel (the free spin and the advert's extra spin while the wheel
  // is open), back to the menu (BackButton); short of the target, the game is closed and
  // started again five hours later (the wheel's period is four). At most `maxLaunches`.
  Earnings EarnCoins(int target, int maxLaunches) {
    Earnings e;
    auto coins = [] { return SaveSystem::saveData->totalCoin; };
    while (coins() < target) {
      const int run = PlayARun(90);
      if (run < 0) {
        ADD_FAILURE() << "run " << e.runs + 1 << " did not come back to the menu";
        return e;
      }
      ++e.runs;
      e.fromRuns += run;
      if (!MenuPress("ShopButton") || !WaitForScene("ShopScene")) return e;
      Frames(30);
      const int before = coins();
      e.spins += SpinTheWheel();
      e.fromWheel += coins() - before;
      if (coins() >= target) break;
      if (!Press("BackButton") || !WaitForScene("MainMenu_Scene")) return e;
      if (e.launches >= maxLaunches) {
        ADD_FAILURE() << coins() << " coins after " << e.launches << " launches, short of " << target;
        return e;
      }
      LaunchLater(0, 5);
      ++e.launches;
      if (!ToMenu()) return e;
    }
    // In the shop, or in the menu after a run that reached the target.
    return e;
  }
  // The earnings as the test's record (shown by --gtest_output) and on the terminal.
  void Report(const Earnings& e, int target) {
    RecordProperty("launches", e.launches);
    RecordProperty("runs", e.runs);
    RecordProperty("spins", e.spins);
    RecordProperty("coinsFromRuns", e.fromRuns);
    RecordProperty("coinsFromWheel", e.fromWheel);
    std::cout << "[ earned   ] " << target << " coins: " << e.launches << " launches, " << e.runs
              << " runs (" << e.fromRuns << " coins), " << e.spins << " wheel spins (" << e.fromWheel
              << " coins)\n";
  }
};
