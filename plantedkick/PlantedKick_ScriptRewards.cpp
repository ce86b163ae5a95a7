// Level rewards and medals of the planted-kick event: the start menu's reward display, the claim
// of reached levels, the grant of one reward, the reward list of a level marker and the win
// box's reward items.
#include <algorithm>

#include "core/MissionManager_Script.h"
#include "core/SaveSystem.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tween.h"
#include "plantedkick/PlantedKickCommon.h"
#include "plantedkick/PlantedKick_Script.h"
#include "core/InfoPopup_Script.h"
#include "services/analytics/AnalyticsClient.h"

using engine::Ease;
using engine::GameObject;
using engine::Tween;
using engine::Vec3;
using engine::WaitForSeconds;
using Log = engine::Log;

namespace {

// Wording one reward id needs when ReceiveTheRewards books it: the log line's prefix and, unless
// currency is null, the names sent with the analytics event.
struct RewardKind {
  const char* currency;  // null: no analytics event
  const char* itemId;
  const char* logPrefix;
};
// The row index is the rewardID, so the rows must keep the order of the switch in
// ReceiveTheRewards: row 3 goes with totalEventToken, row 5 with consumableAmount[0]. A new kind
// needs a row here, a case there and a wider range check.
constexpr RewardKind kRewardKinds[7] = {
    {"Coin", "CoinReward", "Total coin: "},
    {"Gem", "GemReward", "Total gem: "},
    {"ChToken", "TokenReward", "Total character token: "},
    {nullptr, nullptr, "Total event token: "},
    {"Multiplier", "MultiplierReward", "Total multiplier: "},
    {"Watch", "WatchReward", "Total watch: "},
    {"Heart", "HeartReward", "Total heart: "},
};

// An index outside the vector gives null, just as an empty handle does, so callers need a single
// pointer test before they touch the object.
template <class T>
T* At(std::vector<engine::Handle<T>>& v, int i) {
  return i >= 0 && i < static_cast<int>(v.size()) ? v[i].get() : nullptr;
}

void SetLabel(std::vector<engine::Handle<engine::Label>>& v, int i, int amount) {
  if (engine::Label* l = At(v, i)) l->SetText(std::to_string(amount));
}

}  // namespace

// Copies the three reward kinds and amounts of the current objective, index 0 for level one up to
// index 2 for level three. An unknown objective returns false and leaves both arrays as they were,
// which is why callers zero them first. Each source list must hold at least three entries, since
// copy_n checks nothing.
bool PlantedKick_Script::Table(std::array<int, 3>& kinds, std::array<int, 3>& amounts) const {
  const StableGameData& s = pk::S();
  switch (KindIndex(gameObjective)) {
    case 0:
      std::copy_n(s.landingZoneRewardsID.begin(), 3, kinds.begin());
      std::copy_n(s.landingZoneRewardsAmnt.begin(), 3, amounts.begin());
      return true;
    case 1:
      std::copy_n(s.canKnockDownRewardsID.begin(), 3, kinds.begin());
      std::copy_n(s.canKnockDownRewardsAmnt.begin(), 3, amounts.begin());
      return true;
    case 2:
      std::copy_n(s.hoopRewardsID.begin(), 3, kinds.begin());
      std::copy_n(s.hoopRewardsAmnt.begin(), 3, amounts.begin());
      return true;
    default:
      return false;
  }
}

namespace {
// A kind outside 0 to 6 yields an empty name instead of reading past the array. Callers assign the
// result directly, so such a kind also replaces the sprite the image had before.
std::string SpriteOf(const std::array<std::string, 7>& sprites, int kind) {
  return kind >= 0 && kind < 7 ? sprites[kind] : std::string();
}
}  // namespace

void PlantedKick_Script::ShowStartMenuRewards() {
  std::array<int, 3> K{}, A{};
  if (!Table(K, A)) return;
  // The six texts belong to three levels: slot 0 to level one, slots 1 and 2 to level two, slots 3
  // to 5 to level three, since a higher level repeats the rewards below it. With amounts 10, 2 and
  // 5 the texts read 10, 10, 2, 10, 2, 5.
  const int amountOf[6] = {A[0], A[0], A[1], A[0], A[1], A[2]};
  for (int i = 0; i < 6; ++i) SetText(startMenuRewardsAmnt[i], std::to_string(amountOf[i]));
  if (engine::Image* im = secondLevelReward.get()) im->sprite = SpriteOf(rewardTypesSprite, K[1]);
  if (engine::Image* im = thirdLevelRewards[0].get()) im->sprite = SpriteOf(rewardTypesSprite, K[1]);
  if (engine::Image* im = thirdLevelRewards[1].get()) im->sprite = SpriteOf(rewardTypesSprite, K[2]);
}

// Pays each level that is completed but not yet received, one after another with its animation,
// then saves once. The payment itself happens inside InfoPopup, so dropping one of those calls
// drops the reward and not just its picture.
engine::Routine PlantedKick_Script::ClaimeUnlockedRewards() {
  GameData& d0 = pk::D();
  for (int i = 0; i < 3; ++i) {
    // Completed and received shows the check mark at once. Completed alone queues the level in
    // unclaimed and raises the blocker, which stays up until the save at the end. A level not
    // completed is left alone.
    if (d0.plantedKickLevelCompleted[i] && d0.plantedKickRewardReceived[i]) {
      Show(levelCheckMarks[i], true);
      unclaimed[i] = false;
    } else if (d0.plantedKickLevelCompleted[i]) {
      unclaimed[i] = true;
      Show(startMenuBlocker, true);
    }
  }
  co_await WaitForSeconds(0.5f);
  std::array<int, 3> K{}, A{};
  Table(K, A);
  for (int i = 0; i < 3; ++i) {
    if (!unclaimed[i]) continue;
    if (i > 0) co_await WaitForSeconds(0.5f);
    if (GameObject* m = levelCheckMarks[i].get()) {
      m->transform().localScale = Vec3::zero();
      m->SetActive(true);
      Tween::Scale(m, {2, 2, 2}, 0.6f).SetEase(Ease::OutElastic);
    }
    Sfx("Upgrade1");
    co_await WaitForSeconds(0.5f);
    if (i == 0) {
      // Level one pays only the base reward. Its kind is passed as a literal 0, coins, while the
      // later rewards take their kind from K. Levels two and three pay the base again, so claiming
      // all three with amounts 10, 2 and 5 gives 30 coins, 4 of K[1] and 5 of K[2].
      RewardIconPopup(0, 0.7f);
      InfoPopup(0, 0, 0);
    } else if (i == 1) {
      RewardIconPopup(1, 0.7f);
      InfoPopup(1, 0, 0);
      co_await WaitForSeconds(0.65f);
      RewardIconPopup(2, 1);
      InfoPopup(2, K[1], 1);
    } else {
      RewardIconPopup(3, 0.7f);
      InfoPopup(3, 0, 0);
      co_await WaitForSeconds(0.65f);
      RewardIconPopup(4, 1);
      InfoPopup(4, K[1], 1);
      co_await WaitForSeconds(0.65f);
      RewardIconPopup(5, 0.54f);
      InfoPopup(5, K[2], 2);
    }
    GameData& d = pk::D();
    // Set after the level's last payment, so the next run takes the check mark branch above and
    // does not pay the level again.
    d.plantedKickRewardReceived[i] = true;
    if (i == 0) d.bronzeMedals += 1;
    if (i == 1) d.silverMedals += 1;
    if (i == 2) {
      d.goldMedals += 1;
      d.achievementsUpdated = false;
    }
    // The mission call counts levels from 1, the loop from 0. Without a mission manager the medal
    // is still counted.
    if (MissionManager_Script* m = MissionManager_Script::instance)
      m->PlantedKickMedalTriggeredMissions(i + 1);
  }
  SaveSystem::SaveTheGame();
  Show(startMenuBlocker, false);
}

// Adds the amount to the balance that belongs to the id, logs the new total and reports the gain
// to analytics. An id outside 0 to 6 is dropped before anything changes. It does not save;
// ClaimeUnlockedRewards does that after its last level.
void PlantedKick_Script::ReceiveTheRewards(int rewardID, int rewardAmount) {
  if (rewardID < 0 || rewardID > 6) return;
  GameData& d = pk::D();
  int total = 0;
  switch (rewardID) {
    case 0: total = d.totalCoin += rewardAmount; break;
    case 1: total = d.totalGem += rewardAmount; break;
    case 2: total = d.totalCharacterToken += rewardAmount; break;
    case 3: total = d.totalEventToken += rewardAmount; break;
    // Ids 4 to 6 do not follow the slot order of consumableAmount: 4 goes to slot 1, 5 to slot 0
    // and 6 to slot 2.
    case 4: total = d.consumableAmount[1] += rewardAmount; break;
    case 5: total = d.consumableAmount[0] += rewardAmount; break;
    case 6: total = d.consumableAmount[2] += rewardAmount; break;
  }
  const RewardKind& k = kRewardKinds[rewardID];
  Log::Info(std::string(k.logPrefix) + std::to_string(total));
  if (k.currency)
    analytics::Client().NewResourceEvent(analytics::ResourceFlowType::Source, k.currency,
                                         static_cast<float>(rewardAmount), "PlantedkickReward",
                                         k.itemId);
}

// Grows one of the six start menu icons from nothing to iconSize and bursts particles on it. It is
// display only; a bad index or missing icon just skips it.
void PlantedKick_Script::RewardIconPopup(int iconID, float iconSize) {
  if (iconID < 0 || iconID >= 6) return;
  engine::Image* icon = rewardIconInStartMenu[iconID].get();
  if (!icon) return;
  GameObject* g = icon->gameObject();
  g->transform().localScale = Vec3::zero();
  Tween::Scale(g, {iconSize, iconSize, iconSize}, 0.6f).SetEase(Ease::OutElastic);
  if (particleFX) {
    GameObject* fx = engine::Instantiate(particleFX, {}, &g->transform());
    fx->transform().localPosition = Vec3::zero();
    fx->transform().localScale = {50, 50, 50};
    engine::Destroy(fx, 0.5f);
  }
}

// iconID picks the icon the popup rises from, rewardType the kind to pay, and rewardID the index
// of the amount, 0 to 2, not a reward kind.
void PlantedKick_Script::InfoPopup(int iconID, int rewardType, int rewardID) {
  Sfx("Coin1");
  engine::Image* holder = iconID >= 0 && iconID < 6 ? rewardIconInStartMenu[iconID].get() : nullptr;
  GameObject* pop = nullptr;
  if (holder && popupIcon) {
    pop = engine::Instantiate(popupIcon, {}, &holder->transform());
    pop->transform().localPosition = Vec3::zero();
  }
  InfoPopup_Script* info = pop ? pop->GetComponent<InfoPopup_Script>() : nullptr;
  if (info)
    if (engine::Image* im = info->rewardIcon.get())
      im->sprite = SpriteOf(rewardTypesSprite, rewardType);
  std::array<int, 3> K{}, A{};
  // The payment stands outside the popup checks, so a missing icon or prefab costs the player only
  // the animation. An unknown objective pays nothing.
  if (Table(K, A) && rewardID >= 0 && rewardID < 3) {
    if (info) SetText(info->rewardAmount, std::to_string(A[rewardID]));
    ReceiveTheRewards(rewardType, A[rewardID]);
  }
  if (pop) {
    Tween::MoveLocalY(pop, pop->transform().localPosition.y + 50, 0.5f);
    engine::Destroy(pop, 0.75f);
  }
}

void PlantedKick_Script::ShowRewardsList(int rewardID) {
  StartCoroutine(RewardsListPopup(rewardID), "RewardsListPopup");
}

engine::Routine PlantedKick_Script::RewardsListPopup(int rwrdID) {
  UpdateRewardsOnPaper(rwrdID);
  GameObject* list = rewardList.get();
  if (!list) co_return;
  // A list opened again soon may still be running its earlier tween, which would go on changing
  // the scale set below.
  Tween::Kill(list);
  list->transform().localScale = Vec3::zero();
  // The paper holds the lines it shows, one under another from its top.
  constexpr float kLine = 40, kMargin = 16;
  // Counted after UpdateRewardsOnPaper has switched the lines. activeSelf is asked because the
  // list itself is only activated further down.
  int shown = 0;
  for (auto& h : rewardsOnPaper)
    if (GameObject* item = h.get(); item && item->activeSelf()) ++shown;
  // Two lines give 2 * 40 + 32 = 112. Their centres then lie at 56 - 16 - 20 = 20 and at -20,
  // measured from the paper's middle. An empty list still gets the height of one line.
  const float height = kLine * static_cast<float>(std::max(shown, 1)) + 2 * kMargin;
  if (auto* paper = list->GetComponent<engine::Image>()) paper->size.y = height;
  int line = 0;
  for (auto& h : rewardsOnPaper)
    if (GameObject* item = h.get(); item && item->activeSelf()) {
      Vec3 p = item->transform().localPosition;
      p.y = height / 2 - kMargin - kLine * (static_cast<float>(line++) + 0.5f);
      item->transform().localPosition = p;
    }
  // Hung under the level's marker, so the whole list stays on screen below the score bar.
  if (rwrdID >= 0 && rwrdID < 3)
    if (GameObject* r = rewards[rwrdID].get()) {
      const Vec3 at = r->transform().position();
      float below = 30;
      // A marker 60 high gives 38, so a 112 high paper is centred 38 + 56 = 94 under the marker
      // and its top edge clears the marker by 8.
      if (auto* marker = r->GetComponent<engine::Image>()) below = marker->size.y / 2 + 8;
      list->transform().SetPosition(
          {at.x, at.y - below - height / 2, list->transform().position().z});
    }
  Tween::Scale(list, Vec3::one(), 0.6f).SetEase(Ease::OutElastic);
  list->SetActive(true);
  co_await WaitForSeconds(1.4f);
  if (GameObject* l = rewardList.get()) Tween::Scale(l, Vec3::zero(), 0.4f).SetEase(Ease::InBack);
}

void PlantedKick_Script::UpdateRewardsOnPaper(int id) {
  std::array<int, 3> K{}, A{};
  if (!Table(K, A)) return;
  SetLabel(rewardsOnPaperAmnt, 0, A[0]);
  Show(rewardsOnPaper.empty() ? engine::Handle<GameObject>() : rewardsOnPaper[0], true);
  if (id < 0 || id > 2) return;
  const int n = static_cast<int>(rewardsOnPaper.size());
  for (int k = 1; k < n; ++k) {
    const bool second = id >= 1 && k == K[1];
    Show(rewardsOnPaper[k], second);
    if (second) SetLabel(rewardsOnPaperAmnt, k, A[1]);
  }
  // Must follow the loop, which hides every line except K[1]. If both kinds are equal, the shared
  // line ends up showing A[2].
  if (id == 2 && K[2] >= 1 && K[2] < n) {
    Show(rewardsOnPaper[K[2]], true);
    SetLabel(rewardsOnPaperAmnt, K[2], A[2]);
  }
}

// Pops the win box items for the score and records the reached levels. It pays nothing; the claim
// in the start menu does. A score outside 1 to 3 changes nothing.
void PlantedKick_Script::SyncAndShow(int score, const std::array<int, 3>& K,
                                     const std::array<int, 3>& A) {
  if (score < 1 || score > 3) return;
  auto pop = [&](int item, int amount, float delay) {
    SetLabel(rewardsAmount, item, amount);
    if (GameObject* g = At(rewardItems, item)) {
      g->transform().localScale = Vec3::zero();
      g->SetActive(true);
      Tween::Scale(g, Vec3::one(), 0.4f).SetDelay(delay).SetEase(Ease::OutElastic);
    }
  };
  pop(0, A[0], 0);
  // Kind 0 is skipped because item 0 already shows the base amount, which a second pop would
  // overwrite.
  if (score >= 2 && K[1] >= 1) pop(K[1], A[1], 0.2f);
  if (score >= 3 && K[2] >= 1) pop(K[2], A[2], 0.4f);
  GameData& d = pk::D();
  // A higher level includes those below it: score 2 marks indexes 0 and 1.
  for (int i = 0; i < score; ++i) d.plantedKickLevelCompleted[i] = true;
}

void PlantedKick_Script::SyncAndShowLandingZoneReward(int score) {
  const StableGameData& s = pk::S();
  SyncAndShow(score, {s.landingZoneRewardsID[0], s.landingZoneRewardsID[1], s.landingZoneRewardsID[2]},
              {s.landingZoneRewardsAmnt[0], s.landingZoneRewardsAmnt[1], s.landingZoneRewardsAmnt[2]});
}

void PlantedKick_Script::SyncAndShowCanKnockDownReward(int score) {
  const StableGameData& s = pk::S();
  SyncAndShow(score,
              {s.canKnockDownRewardsID[0], s.canKnockDownRewardsID[1], s.canKnockDownRewardsID[2]},
              {s.canKnockDownRewardsAmnt[0], s.canKnockDownRewardsAmnt[1],
               s.canKnockDownRewardsAmnt[2]});
}

void PlantedKick_Script::SyncAndShowHoopReward(int score) {
  const StableGameData& s = pk::S();
  SyncAndShow(score, {s.hoopRewardsID[0], s.hoopRewardsID[1], s.hoopRewardsID[2]},
              {s.hoopRewardsAmnt[0], s.hoopRewardsAmnt[1], s.hoopRewardsAmnt[2]});
}
