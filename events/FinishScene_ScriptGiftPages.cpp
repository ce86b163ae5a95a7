// The results scene's gift page in its two presentations. Both count the run score up against the
// five chest thresholds, which sets the chest level; the first fills a straight bar chest by chest
// and rolls the contents when the chest is unlocked, the second fills a dial, lights a gift icon
// per threshold and rolls the contents as soon as the chest is presented.
#include <algorithm>
#include <string>

#include "engine/platform/Log.h"
#include "engine/text/NumberText.h"
#include "engine/tween/Tween.h"
#include "events/FinishScene_Script.h"

using engine::GameObject;
using engine::Handle;
using engine::Log;
using engine::Tween;
using engine::WaitForSeconds;

namespace {

// The tick sound starts at 2.5 and rises by 0.01 a frame while below this value, so it climbs for
// roughly 100 frames and then holds.
constexpr float kGiftTickPitchMax = 3.5f;
constexpr float kTickStartPitch = 2.5f;

void ShowRoot(const std::vector<Handle<GameObject>>& elements, bool on) {
  if (!elements.empty())
    if (GameObject* root = elements[0].get()) root->SetActive(on);
}

// Pages pass 1 as `first` to leave the root at its size: a root scaled to zero would hide the
// children that are popped in later.
void ShrinkFrom(const std::vector<Handle<GameObject>>& elements, size_t first) {
  for (size_t i = first; i < elements.size(); ++i)
    if (GameObject* e = elements[i].get()) e->transform().localScale = {0, 0, 0};
}

// An index past the end gives null, as an empty handle does, and ScaleTo ignores null. A scene
// with fewer elements therefore skips the animation and does not read out of bounds.
GameObject* At(const std::vector<Handle<GameObject>>& elements, size_t i) {
  return i < elements.size() ? elements[i].get() : nullptr;
}


void ScaleTo(GameObject* g, float s, float time, engine::Ease ease, float delay = 0) {
  if (g) Tween::Scale(g, {s, s, s}, time).SetEase(ease).SetDelay(delay);
}

}  // namespace

// Callers pass level - 1 for the chest itself and level for the picture that follows it on the
// bar. Level 2 has its own picture at index 1, and the next one at index 2.
std::string FinishScene_Script::ChestSprite(int index) const {
  if (index < 0 || index >= static_cast<int>(chestSprites.size())) {
    Log::Warning("No chest picture " + std::to_string(index) + " (the scene has " +
                 std::to_string(chestSprites.size()) + ")");
    return "";
  }
  return chestSprites[index];
}

std::string FinishScene_Script::RankSprite(int goals) const {
  // Counts outside 0 to 5 use the nearest badge, so 7 goals show the badge for 5.
  const int index = std::clamp(goals, 0, 5);
  if (index >= static_cast<int>(chestRankSprites.size())) {
    Log::Warning("No rank badge for " + std::to_string(index) + " goals");
    return "";
  }
  return chestRankSprites[index];
}

void FinishScene_Script::Burst(GameObject* at) {
  if (!at || !particleFX) return;
  if (GameObject* fx = engine::Instantiate(particleFX, {0, 0, 0}, &at->transform())) {
    // The effect is a child of the target, so a local position of zero centres it there and it
    // follows the target's scale. It is destroyed after 1 second, so repeated bursts do not pile
    // up.
    fx->transform().localPosition = {0, 0, 0};
    fx->transform().localScale = {100, 100, 100};
    engine::Destroy(fx, 1);
  }
}

// ------------------------------------------------------------------------------ first: the bar

engine::Routine FinishScene_Script::ShowOffersPage(int /*pageID*/) {
  // The elements are shrunk before the root is activated, so the page does not flash at full size
  // before the pop-in.
  ShrinkFrom(offersPageElements, 1);
  ShowRoot(scoresPageElements, false);
  ShowRoot(missionsPageElements, false);
  ShowRoot(offersPageElements, true);
  float pitch = 1.0f;
  bool any = false;
  for (size_t i = 1; i < offersPageElements.size(); ++i) {
    GameObject* e = offersPageElements[i].get();
    if (!e) continue;
    // The wait stands after the null check, so a missing element costs no time and the first one
    // appears at once. The pitch also rises only for elements that exist: 1.0, 1.1, 1.2.
    if (any) co_await WaitForSeconds(0.15f);
    any = true;
    ScaleTo(e, 1, 0.25f, engine::Ease::OutBack);
    Play("Pop1", pitch);
    pitch += 0.1f;
  }
  co_await WaitForSeconds(0.15f);
  // The count runs as a routine of its own, so this page routine can end while the bar is still
  // filling.
  StartCoroutine(ChestPageMethod(), "ChestPageMethod");
  co_await WaitForSeconds(0.5f);
}

engine::Routine FinishScene_Script::ChestPageMethod() {
  const std::array<int, 5>& R = chestReqScore;
  int t = 0;
  // One hundredth of the first threshold is added per frame, so chest 1 takes about 100 frames. A
  // threshold below 100 divides to 0, which would keep the loop from ever advancing; the check
  // below raises it to 1.
  int rate = R[0] / 100;
  int reduce = 0;
  co_await WaitForSeconds(0.5f);
  if (rate <= 0) rate = 1;
  scoreSFX.pitch = kTickStartPitch;
  scoreSFX.Play();
  bool zeroBandLogged = false;
  while (t < gainedScore) {
    if (scoreSFX.pitch < kGiftTickPitchMax) scoreSFX.pitch += 0.01f;
    // The count never passes the run's score, so no threshold above it is taken.
    t = std::min(t + rate, gainedScore);
    engine::SetText(barScoreCounter, std::to_string(t));
    // The level is read once per frame because it changes further down. It doubles as the index of
    // the next threshold: with k = 1, chest 1 is taken and R[1] is the goal. The limit of 4 keeps
    // the index inside the array.
    const int k = chestToUnlock;
    const int next = R[std::min(k, 4)];
    const int width = next - reduce;
    float fill = 1;
    if (width > 0) {
      // The bar shows progress within the current band only. With thresholds 1000 and 2500, a
      // count of 1600 has reduce = 1000 and width = 1500, so the fill is 0.4 and the text reads
      // "600 / 1500".
      fill = static_cast<float>(t - reduce) / static_cast<float>(width);
    } else if (!zeroBandLogged) {
      zeroBandLogged = true;
      Log::Warning("Gift bar: chest " + std::to_string(std::min(k, 4) + 1) +
                   " needs no more than the one before it; the bar reads full");
    }
    if (engine::Image* bar = chestRewardBar.get()) bar->SetFill(fill);
    engine::SetText(barText, std::to_string(t - reduce) + " / " + std::to_string(width));
    if (t >= next) {
      if (k <= 3) {
        chestToUnlock = k + 1;
        Play("Coin1");
        reduce = next;
        if (engine::Image* icon = chestBarIcon.get()) {
          GameObject* g = icon->gameObject();
          g->transform().localScale = {0, 0, 0};
          ScaleTo(g, 0.5f, 0.5f, engine::Ease::OutElastic);
          Burst(g);
          // The bar's icon shows the chest being worked towards, not the one just taken. After
          // chest 1 (k = 0) it shows index 1, the picture of chest 2.
          icon->sprite = ChestSprite(k + 1);
        }
        // The count speeds up with each chest, since later bands can be wider. With thresholds
        // 1000 and 2500 the step is 10 at first, 20 after chest 1 and 45 after chest 2.
        rate += next / 100;
      } else {
        // There is no threshold beyond chest 5, so the count stops here even when the score is
        // higher. The counter is set to the full score after the loop.
        chestToUnlock = 5;
        break;
      }
    }
    co_await engine::NextFrame{};
  }

  AnalyticsGoalsTracker();
  AnalyticsTotalGoalsTracker();
  scoreSFX.Stop();
  engine::SetText(barScoreCounter, std::to_string(gainedScore));
  // Without a chest there is nothing to open, so the page's button is enabled at once. Otherwise
  // ChestReceiveOptions enables it at the end of the chain.
  if (chestToUnlock == 0) {
    EnableNextPageButton();
    co_return;
  }
  co_await WaitForSeconds(1.0f);
  // The bar shrinks away first, and the 0.5 second wait matches its tween, so the chest does not
  // grow over it.
  ScaleTo(At(offersPageElements, 3), 0, 0.5f, engine::Ease::InBack);
  co_await WaitForSeconds(0.5f);

  GameObject* chestPanel = At(offersPageElements, 2);
  if (chestPanel) chestPanel->transform().localScale = {0, 0, 0};
  if (GameObject* glow = chestGlow.get()) {
    glow->transform().localScale = {0, 0, 0};
    glow->SetActive(true);
  }
  if (engine::Image* chest = chestIcon.get()) chest->sprite = ChestSprite(chestToUnlock - 1);
  Play("Upgrade1");
  ScaleTo(chestPanel, 1, 0.75f, engine::Ease::OutElastic);
  ScaleTo(chestGlow.get(), 2.22f, 0.75f, engine::Ease::OutBack);
  co_await WaitForSeconds(1.0f);

  // Only a run with goals plays the rank-up, which itself ends by awaiting ChestReceiveOptions.
  // Both branches therefore reach the options exactly once.
  if (gainedGoal >= 1)
    co_await ChestRankUp();
  else
    co_await ChestReceiveOptions();
}

engine::Routine FinishScene_Script::ChestRankUp() {
  if (engine::Image* rank = chestRankImage.get()) rank->SetNativeSize();
  GameObject* ball = ballIcon.get();
  if (ball) {
    ball->transform().localScale = {0, 0, 0};
    ball->SetActive(true);
  }
  engine::SetText(numberOnBall, engine::SignedText(gainedGoal, true));
  ScaleTo(ball, 1, 0.5f, engine::Ease::OutElastic);
  Play("DoublePop");
  if (engine::Image* chest = chestIcon.get(); ball && chest)
    Tween::Move(ball, chest->gameObject()->transform().position(), 0.7f)
        .SetEase(engine::Ease::InBack)
        .SetDelay(1.0f);
  // This equals the 1.0 second delay plus the 0.7 second flight, so the ball is hidden just as it
  // reaches the chest. Change the three numbers together.
  co_await WaitForSeconds(1.7f);

  // The pointers are fetched again after the wait, as the objects may have gone in the meantime.
  if ((ball = ballIcon.get())) ball->SetActive(false);
  GameObject* chest = chestIcon.get() ? chestIcon.get()->gameObject() : nullptr;
  if (chest) chest->transform().localScale = {0.5f, 0.5f, 0.5f};
  if (engine::Image* rank = chestRankImage.get()) {
    rank->sprite = RankSprite(std::min(gainedGoal, 5));
    rank->gameObject()->SetActive(gainedGoal > 0);
    rank->SetNativeSize();
  }
  ScaleTo(chest, 1.5f, 0.5f, engine::Ease::OutElastic);
  Play("Gem1");
  Burst(chest);
  const int pictures = static_cast<int>(chestSprites.size());
  if (pictures > 0 && chestToUnlock >= pictures) chestToUnlock = pictures - 1;
  // The level is used as the index without subtracting 1, so this is the picture after the
  // unlocked chest. For level 5 that is the sixth entry, the bar's end.
  if (engine::Image* icon = chestBarIcon.get()) icon->sprite = ChestSprite(chestToUnlock);
  co_await WaitForSeconds(1.0f);

  co_await ChestReceiveOptions();
}

engine::Routine FinishScene_Script::ChestReceiveOptions() {
  ShrinkFrom(receiveOptionsElements, 1);
  ShowRoot(receiveOptionsElements, true);
  float d = 0.2f;
  co_await WaitForSeconds(0.2f);
  for (size_t i = 1; i < receiveOptionsElements.size(); ++i) {
    // Pitch and spacing both come from d. The first option plays at about 1.07 and is followed by
    // 0.3 seconds, the second at 1.1 followed by 0.4, so the options arrive ever more slowly.
    Play("Pop1", d / 3 + 1);
    ScaleTo(At(receiveOptionsElements, i), 1, 0.5f, engine::Ease::OutBack);
    d += 0.1f;
    if (i + 1 < receiveOptionsElements.size()) co_await WaitForSeconds(d);
  }
  co_await WaitForSeconds(2.0f);
  // The button comes 2 seconds after the last option has started to appear, so the player sees the
  // offer before being able to leave the page.
  EnableNextPageButton();
}

// ------------------------------------------------------------------------------ second: the dial

engine::Routine FinishScene_Script::ShowOffersPageB(int /*pageID*/) {
  ShrinkFrom(offerPageElementsB, 1);
  ShowRoot(scoresPageElements, false);
  ShowRoot(missionsPageElements, false);
  ShowRoot(offerPageElementsB, true);
  float pitch = 1.0f;
  bool any = false;
  for (size_t i = 1; i < offerPageElementsB.size(); ++i) {
    GameObject* e = offerPageElementsB[i].get();
    if (!e) continue;
    if (any) co_await WaitForSeconds(0.12f);
    any = true;
    ScaleTo(e, 1.2f, 0.25f, engine::Ease::OutBack);
    Play("Pop1", pitch);
    pitch += 0.1f;
  }
  co_await WaitForSeconds(0.12f);
  StartCoroutine(CalculateScoreMethod(), "CalculateScoreMethod");
}

engine::Routine FinishScene_Script::CalculateScoreMethod() {
  const std::array<int, 5>& R = chestReqScore;
  const int g = gainedScore;
  int t = 0;
  // The step depends on the score, so the count lasts about as long for large runs: 5000 points go
  // up by 50 in 100 frames. Below 100 points the step is 1, as the division would give 0 and the
  // loop would not end.
  const int rate = g < 100 ? 1 : g / 100;
  co_await WaitForSeconds(0.5f);
  scoreSFX.pitch = kTickStartPitch;
  scoreSFX.Play();

  std::array<bool, 5> lit{};
  // The loop calls this on every frame spent in a band, so `lit` lets each chest through once;
  // otherwise chestToUnlock would grow every frame. The level counts the chests lit and is raised
  // even when the scene has no icon or shine for that chest. Capturing by reference is sound
  // because these locals live in the routine's frame across its waits.
  auto light = [&](int k) {
    if (lit[k - 1]) return;
    lit[k - 1] = true;
    GameObject* icon =
        k - 1 < static_cast<int>(giftIcons.size()) ? giftIcons[k - 1].get() : nullptr;
    if (icon) icon->transform().localScale = {0, 0, 0};
    if (k - 1 < static_cast<int>(chestsShines.size()))
      if (GameObject* shine = chestsShines[k - 1].get()) shine->SetActive(true);
    chestToUnlock += 1;
    ScaleTo(icon, 1.2f, 0.5f, engine::Ease::OutElastic);
    Play("Coin1");
  };
  auto dialFill = [this](float value) {
    // A full score of zero or less would make the division meaningless, so the dial reads full.
    if (maxReqScore > 0) return value / static_cast<float>(maxReqScore);
    return 1.0f;  // a dial without a full score reads full
  };

  while (t < g) {
    t = std::min(t + rate, g);
    if (scoreSFX.pitch < kGiftTickPitchMax) scoreSFX.pitch += 0.01f;
    engine::SetText(offerPageScoreCounter, std::to_string(t));
    if (t < R[0]) {
      // Each band adds its own offset to the count before it becomes a fill. With maxReqScore at
      // 1000, a count of 190 in the first band gives (110 + 190) / 1000 = 0.3. The offsets are in
      // score points, so their effect on the dial shrinks as maxReqScore grows.
      addedScore = 110;
    } else if (t < R[1]) {
      addedScore = 82;
      if (g >= R[0]) light(1);
    } else if (g >= R[1] && t < R[2]) {
      addedScore = 55;
      light(2);
    } else if (g >= R[2] && t < R[3]) {
      addedScore = 27;
      light(3);
    } else {
      addedScore = -50;
      if (g >= R[3] && t < R[4])
        light(4);
      else if (g >= R[4])
        light(5);
    }
    if (engine::Image* dial = radialBarJuice.get())
      dial->SetFill(std::min(dialFill(addedScore + static_cast<float>(t)), 0.9f));
    co_await engine::NextFrame{};
  }

  AnalyticsGoalsTracker();
  AnalyticsTotalGoalsTracker();
  Log::Info("Chest to unlock : " + std::to_string(chestToUnlock));
  // addedScore still holds the offset of the last band counted, so the final fill agrees with the
  // band the score ended in.
  if (engine::Image* dial = radialBarJuice.get())
    dial->SetFill(dialFill(addedScore + static_cast<float>(g)));
  engine::SetText(offerPageScoreCounter, std::to_string(g));
  scoreSFX.Stop();
  co_await WaitForSeconds(0.7f);
  // PresentUnlockedChest leads on to ShowOffTheRewards, which enables the next-page button. With
  // no chest that chain does not run, so the button is enabled here.
  if (chestToUnlock == 0)
    EnableNextPageButton();
  else
    co_await PresentUnlockedChest();
}

engine::Routine FinishScene_Script::PresentUnlockedChest() {
  ScaleTo(theRadialBar.get(), 0, 0.4f, engine::Ease::InBack);
  Play("Swoosh1");
  if (engine::Image* chest = unlockedChestIcon.get())
    chest->sprite = ChestSprite(chestToUnlock - 1);
  // Element 1 keeps its size. Elements 2 to 4 stay at zero until ShowOffTheRewards pops them in
  // one after another.
  for (size_t i = 0; i < receiveSectionElements.size(); ++i)
    if (i != 1)
      if (GameObject* e = receiveSectionElements[i].get()) e->transform().localScale = {0, 0, 0};
  if (GameObject* root = At(receiveSectionElements, 0)) {
    root->SetActive(true);
    ScaleTo(root, 1.2f, 0.4f, engine::Ease::OutBack, 0.2f);
  }
  Play("Pop1");

  if (gainedGoal == 0) {
    // The roll must happen before ShowOffTheRewards, which displays the held amounts. The unlock
    // buttons later pay these same amounts through ShowChestContent(1), without another roll.
    SelectTheChest();
    co_await WaitForSeconds(0.7f);
  } else {
    engine::SetText(numberOnTheBall, std::to_string(gainedGoal));
    if (GameObject* ball = theBall.get()) {
      ball->transform().localScale = {0, 0, 0};
      ball->SetActive(true);
    }
    co_await WaitForSeconds(0.4f);
    ScaleTo(theBall.get(), 1, 0.4f, engine::Ease::OutElastic, 0.2f);
    Play("DoublePop");
    // The ball needs 0.6 seconds to appear (0.2 delay plus 0.4 growth), so this wait lets it
    // finish before it flies to the chest.
    co_await WaitForSeconds(0.7f);

    engine::Image* chest = unlockedChestIcon.get();
    if (GameObject* ball = theBall.get(); ball && chest)
      Tween::Move(ball, chest->gameObject()->transform().position(), 0.4f)
          .SetEase(engine::Ease::InBack);
    co_await WaitForSeconds(0.4f);

    if (GameObject* ball = theBall.get()) ball->SetActive(false);
    if ((chest = unlockedChestIcon.get())) {
      chest->gameObject()->transform().localScale = {0.5f, 0.5f, 0.5f};
      ScaleTo(chest->gameObject(), 1, 0.4f, engine::Ease::OutElastic);
    }
    Play("Upgrade1");
    if (engine::Image* stars = chestStars.get()) {
      // The badge is chosen by the goals, not by the chest level. The roll below reads gainedGoal
      // directly, so the animation does not affect the contents.
      stars->sprite = RankSprite(std::min(gainedGoal, 5));
      stars->gameObject()->SetActive(true);
    }
    SelectTheChest();
    co_await WaitForSeconds(0.7f);
  }

  Log::Info("coins: " + std::to_string(coinBaseReward) + "  Gem: " + std::to_string(gemBaseReward) +
            "  Token: " + std::to_string(characterTokenBaseReward) +
            "  ticket: " + std::to_string(ticketBaseReward));
  co_await ShowOffTheRewards();
}

engine::Routine FinishScene_Script::ShowOffTheRewards() {
  const int amounts[4] = {coinBaseReward, gemBaseReward, characterTokenBaseReward,
                          ticketBaseReward};
  for (int i = 0; i < 4; ++i) {
    if (amounts[i] > 0) {
      engine::SetText(rewardsAmnts[i], std::to_string(amounts[i]));
      GameObject* icon = rewardsIcons[i].get();
      GameObject* to = iconsDestination[i].get();
      if (icon && to)
        Tween::Move(icon, to->transform().position(), 0.4f).SetEase(engine::Ease::OutBack);
      Play("Swoosh1");
      // The pause follows only the rewards that are shown. With just coins and tickets, the coins
      // move, 0.2 seconds pass, the tickets move at once, and the closing 0.3 seconds follow.
      if (i < 3) co_await WaitForSeconds(0.2f);
    }
    // This wait also runs when there are no tickets, so the buttons below never start in the same
    // frame as the last reward's move.
    if (i == 3) co_await WaitForSeconds(0.3f);
  }
  ScaleTo(At(receiveSectionElements, 2), 1, 0.5f, engine::Ease::OutBack);
  Play("Pop1");
  co_await WaitForSeconds(0.3f);
  ScaleTo(At(receiveSectionElements, 3), 1, 0.5f, engine::Ease::OutBack);
  Play("DoublePop");
  co_await WaitForSeconds(0.3f);
  ScaleTo(At(receiveSectionElements, 4), 1, 0.5f, engine::Ease::OutBack);
  Play("Pop1");
  // The page can be left without opening the chest: what is shown here is only an offer until
  // ShowChestContent pays it.
  EnableNextPageButton();
}
