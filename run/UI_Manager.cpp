/*
 * Plays the run's on-screen changes as tweens and coroutines over scene objects held by handle.
 * Plain methods set a starting look and queue delayed tweens, while the Routine methods wait
 * between steps that must follow one another and fetch their objects again after a wait, as these
 * may be gone by then. GameLogic::instance supplies the health, the card limit and the dash meter,
 * and SaveSystem supplies the camera framing and the tutorial flag. The hearts depend on
 * remembered state: Start stores the health in livesLastAmnt, and UpdateLives later animates the
 * difference from it.
 */
#include "engine/text/NumberText.h"
#include "run/UI_Manager.h"

#include <algorithm>
#include <cstdio>

#include "core/ProfilePic_Script.h"
#include "core/SaveSystem.h"
#include "run/RunSound.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tween.h"
#include "core/MissionManager_Script.h"
#include "run/GameLogic.h"
#include "run/Snowball_Script.h"

using namespace engine;

namespace {

constexpr Color kYellow{1, 0.92156863f, 0.015686275f, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlack{0, 0, 0, 1};


void SetScale(GameObject* g, float s) {
  if (g) g->transform().localScale = {s, s, s};
}

// Passes null through, so an unbound image gives a null object that callers can test or wrap in a
// handle.
GameObject* Owner(Component* c) {
  return c ? c->gameObject() : nullptr;
}

// Numbers as the display writes them: whole values without decimals, others as short as exact.
std::string Number(float v) {
  char buf[32];
  // %g keeps six significant digits and drops trailing zeros, which hides float noise: 5.2f is
  // 5.19999981 as a double and prints as "5.2", and 7.0f prints as "7".
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

}  // namespace

void UI_Manager::Awake() {
  Show(dashCoinCounter, false);
}

void UI_Manager::Start() {
  // Taken before any UpdateLives call can compare against it; without it the first change would be
  // measured from 0 and could animate the wrong hearts.
  if (GameLogic* gl = GameLogic::instance) livesLastAmnt = gl->health;
  Invoke(
      "CheckDashMeterStatus", [this] { CheckDashMeterStatus(); }, 2.0f);
}

// ---------------------------------------------------------------- camera

void UI_Manager::SettingCameraStartingValues() {
  Camera* cam = _Camera.get() ? _Camera.get() : Camera::main;
  if (!cam) return;
  const StableGameData& s = *SaveSystem::saveData2;
  cam->orthographicSize = s.cameraMenuSize;
  // The play view uses the same z of -10, so the later move to it stays within the camera's plane.
  cam->transform().SetPosition({s.cameraMenuXaxis, s.cameraMenuYaxis, -10});
}

// Runs the zoom and the move as two separate coroutines, so either can finish first.
void UI_Manager::SettingCameraPlayViewValues(float sizeSpeed, float posSpeed) {
  StartCoroutine(GrowCameraSize(sizeSpeed), "GrowCameraSize");
  StartCoroutine(MoveCameraToPlay(posSpeed), "MoveCameraToPlay");
}

// Adds a fixed amount each frame, so the time taken depends on the frame rate: growing by 1 at
// 0.05 a frame takes about 20 frames. The play size is read again on each pass, so a change made
// by the CameraFOV methods meanwhile moves the goal.
Routine UI_Manager::GrowCameraSize(float sizeSpeed) {
  auto cam = [this] { return _Camera.get() ? _Camera.get() : Camera::main; };
  while (cam() && cam()->orthographicSize < SaveSystem::saveData2->cameraPlaySize) {
    cam()->orthographicSize += sizeSpeed;
    co_await NextFrame{};
  }
  // Removes the overshoot of the last step. A camera that starts out larger than the play size
  // skips the loop and is cut down to it here at once.
  if (Camera* c = cam())
    c->orthographicSize = std::min(c->orthographicSize, SaveSystem::saveData2->cameraPlaySize);
}

Routine UI_Manager::MoveCameraToPlay(float posSpeed) {
  for (;;) {
    Camera* cam = _Camera.get() ? _Camera.get() : Camera::main;
    if (!cam) co_return;
    const StableGameData& s = *SaveSystem::saveData2;
    Vec3 target{s.cameraPlayXaxis, s.cameraPlayYaxis, -10};
    Vec3 p = cam->transform().position();
    Vec3 d = target - p;
    float len = d.Length();
    float step = posSpeed * Time::deltaTime;
    // Snaps to the target once the rest of the way fits in one frame's step, which prevents
    // overshooting and swinging back. It also catches a zero distance before the division by len
    // below.
    if (len <= step || len < 1e-5f) {
      cam->transform().SetPosition(target);
      co_return;
    }
    // Moves by the fraction step / len of the remaining vector: with 2 units left and a step of
    // 0.1, that is 5% of it, exactly 0.1 units.
    cam->transform().SetPosition(p + d * (step / len));
    co_await NextFrame{};
  }
}

// Changes the play size in the shared settings as well as the camera, so GrowCameraSize and later
// framings use the new value.
void UI_Manager::CameraFOVincrease() {
  StableGameData& s = *SaveSystem::saveData2;
  s.cameraPlaySize += 0.1f;
  if (Camera* cam = _Camera.get() ? _Camera.get() : Camera::main)
    cam->orthographicSize = s.cameraPlaySize;
  Log::Info("Camera FOV " + Number(s.cameraPlaySize));
}

void UI_Manager::CameraFOVdecrease() {
  StableGameData& s = *SaveSystem::saveData2;
  s.cameraPlaySize -= 0.1f;
  if (Camera* cam = _Camera.get() ? _Camera.get() : Camera::main)
    cam->orthographicSize = s.cameraPlaySize;
  Log::Info("Camera FOV " + Number(s.cameraPlaySize));
}

void UI_Manager::CameraFOVreset() {
  StableGameData& s = *SaveSystem::saveData2;
  s.cameraPlaySize = 5.2f;
  if (Camera* cam = _Camera.get() ? _Camera.get() : Camera::main)
    cam->orthographicSize = s.cameraPlaySize;
  Log::Info("Camera FOV " + Number(s.cameraPlaySize));
}

// ---------------------------------------------------------------- counters

void UI_Manager::MoveUiElementsInPosition() {
  // The goal is relative to the current position, so each further call would push the counter
  // another 100 up.
  if (GameObject* c = totalCoinsCounter.get())
    Tween::MoveLocalY(c, c->transform().localPosition.y + 100, 0.8f);
  if (GameObject* g = totalGemsCounter.get())
    Tween::MoveLocalY(g, g->transform().localPosition.y + 100, 0.8f).SetDelay(0.4f);
  const float delays[] = {1.0f, 1.4f, 1.8f};
  const ObjectRef* counters[] = {&collectedCoinsCounter, &scoreCounter, &goalCounter};
  for (int i = 0; i < 3; ++i)
    if (GameObject* c = counters[i]->get()) {
      // Scaled to zero before it is activated, so the counter doesn't flash at full size while its
      // tween waits out the delay. The last one starts at 1.8 s and is in place at 2.3 s.
      SetScale(c, 0);
      c->SetActive(true);
      Tween::Scale(c, {1, 1, 1}, 0.5f).SetEase(Ease::OutElastic).SetDelay(delays[i]);
    }
  Invoke(
      "HideTotalCurrencies", [this] { Show(totalCurrencies, false); }, 1.0f);
}

void UI_Manager::UpdateJumpSettings() {
  const StableGameData& s = *SaveSystem::saveData2;
  if (Label* l = gravityText.get()) l->SetText(Number(s.gravity));
  if (Label* l = jumpPowerText.get()) l->SetText(Number(s.jumpPower));
}

// Shows how many coins are still needed, not how many are held: a meter of 18 with 5 collected
// reads 13.
void UI_Manager::CheckDashMeterStatus() {
  // The first-run tutorial introduces the dash later; the counter stays hidden until then.
  if (!SaveSystem::saveData->tutorialPassed) return;
  GameLogic* gl = GameLogic::instance;
  if (!gl) return;
  if (Label* l = dashCoinTxt.get())
    l->SetText(std::to_string(gl->dashMeterMax - gl->dashMeterAmount));
  Show(dashCoinCounter, true);
}

// ---------------------------------------------------------------- prompt box

std::string UI_Manager::PromptText(int itemID) {
  const Snowball_Script* snow =
      GameLogic::instance ? GameLogic::instance->snowballScript.get() : nullptr;
  // Picks the reward through a pointer to member, so the four bear prompts share one format.
  // Without a snowball script the amount reads "+ 0".
  auto reward = [snow](int Snowball_Script::*field) {
    return engine::LeftToRightUnit("+ " + std::to_string(snow ? snow->*field : 0));
  };
  switch (itemID) {
    case 0:
    case 1:
    case 2:
      return "کافی نداری";
    case 3:
      return "آهنربا";
    case 4:
      return "سپر محافظ";
    case 5:
      return "سکه دوبرابر";
    case 6:
      return reward(&Snowball_Script::bearCoinReward);
    case 7:
      return reward(&Snowball_Script::bearGemReward);
    case 8:
      return reward(&Snowball_Script::bearTokenReward);
    case 9:
      return reward(&Snowball_Script::bearTicketReward);
    case 10:
      return "سپر <color=red>از بین رفت!</color>";
    default:
      return {};
  }
}

// Resets the box and the broken-shield sign, fills in the content for ids 0 to 10, then pops the
// box up and shrinks it away. An id outside that range leaves the icon, glow and text as they
// were; a negative one plays the error sound, one above 10 the upgrade sound.
void UI_Manager::PromptBoxShowsUp(int itemID) {
  GameObject* box = promptBox.get();
  SetScale(box, 0);
  // Clears the sign left at full size by an earlier id 10, since other prompts don't touch it.
  SetScale(shieldBreakSign.get(), 0);
  std::string sound = itemID < 0 ? "Error1" : "Upgrade1";
  if (itemID >= 0 && itemID <= 10) {
    // The icon list ends at 9, so the broken shield borrows the shield's icon, 4.
    const int icon = itemID == 10 ? 4 : itemID;
    if (Image* img = promptIcon.get()) {
      if (icon < static_cast<int>(promptIconSprites.size()))
        img->sprite = promptIconSprites[icon];
      else
        Log::Warning("Prompt icon " + std::to_string(icon) + " missing from the scene");
    }
    // The glow marks gains only: pickups and bear rewards, not the shortage prompts or the broken
    // shield.
    const bool glow = itemID >= 3 && itemID <= 9;
    Show(spinningGlow, glow);
    if (Label* t = promptText.get()) t->SetText(PromptText(itemID));
    sound = (itemID <= 2 || itemID == 10) ? "Error1" : "Upgrade1";
    if (itemID == 10)
      if (GameObject* sign = shieldBreakSign.get())
        Tween::Scale(sign, {1, 1, 1}, 0.5f).SetEase(Ease::OutBack).SetDelay(0.4f);
  }
  runsound::Play(sound, 1, 1);
  if (box) {
    box->SetActive(true);
    Tween::Scale(box, {1, 1, 1}, 0.4f).SetEase(Ease::OutElastic);
    // Queued behind the pop-up: the box is full size at 0.4 s, starts to shrink at 1.4 s and is
    // gone at 1.8 s. It stays active at zero scale, ready for the next prompt.
    Tween::Scale(box, {0, 0, 0}, 0.4f).SetEase(Ease::InBack).SetDelay(1.4f);
  }
}

// ---------------------------------------------------------------- card and rival-goal alert

Routine UI_Manager::CardAndRivalGoalAlert(bool cardAlert, int mistakes) {
  co_await WaitForSeconds(0.2f);
  GameObject* box = cardMessageBox.get();
  // Remembered before the slide-in, because the box has to return here at the end.
  const Vec3 home = box ? box->transform().localPosition : Vec3{};
  std::string sound = "ShortWhistle";
  Label* message = cardMessage.get();
  if (cardAlert) {
    Show(Handle<GameObject>(Owner(cardImage.get())), true);
    Show(ballIcon, false);
    const int limit = GameLogic::instance ? GameLogic::instance->yellowCardsLimit : 2;
    // With a limit of 2, one mistake gives the yellow card and the second gives the red one and
    // the long whistle.
    const bool yellow = mistakes < limit;
    if (Image* img = cardImage.get()) {
      const size_t i = yellow ? 0 : 1;
      if (i < cardsSprites.size()) img->sprite = cardsSprites[i];
    }
    if (message) {
      message->SetText(yellow ? "کارت زرد!" : "کارت قرمز!");
      message->color = yellow ? kYellow : kRed;
    }
    sound = yellow ? "ShortWhistle" : "LongWhistle";
  } else {
    Show(Handle<GameObject>(Owner(cardImage.get())), false);
    Show(ballIcon, true);
    if (message) {
      message->SetText("گل برای حریف");
      message->color = kYellow;
    }
  }
  runsound::Play(sound, 1, 1);
  // Started on its own, so the pulsing runs alongside the box's slide instead of delaying it.
  StartCoroutine(CardPulse(5, cardAlert), "CardPulse");
  if ((box = cardMessageBox.get())) {
    box->SetActive(true);
    // The slide-in keeps real-time speed under slow motion; the box then stays 1.3 s of game time.
    Tween::MoveLocal(box, _TargetPosition, 0.3f).SetEase(Ease::OutBack).SetIgnoreTimeScale();
  }
  co_await WaitForSeconds(1.3f);
  if ((box = cardMessageBox.get())) Tween::MoveLocal(box, home, 0.4f).SetEase(Ease::InBack);
  // Slightly longer than the 0.4 s slide back, so the box is hidden only after it has left.
  co_await WaitForSeconds(0.5f);
  Show(cardMessageBox, false);
  co_await NextFrame{};
}

// Each round shrinks or grows the target in two halves of 0.3 s, and the 0.6 s wait lets both
// finish before the next round. The card swings between 0.85 and 0.75, the ball between 1.0 and
// 1.2.
Routine UI_Manager::CardPulse(int repeatTime, bool cardAlert) {
  for (int i = 0; i < repeatTime; ++i) {
    GameObject* target = cardAlert ? Owner(cardImage.get()) : ballIcon.get();
    const float first = cardAlert ? 0.85f : 1.0f;
    const float second = cardAlert ? 0.75f : 1.2f;
    if (target) {
      Tween::Scale(target, {first, first, first}, 0.3f);
      Tween::Scale(target, {second, second, second}, 0.3f).SetDelay(0.3f);
    }
    co_await WaitForSeconds(0.6f);
  }
}

// ---------------------------------------------------------------- revive offer

Routine UI_Manager::ShowReviveScreen() {
  auto part = [this](int i) {
    return reviveScreenElements.size() > static_cast<size_t>(i) ? reviveScreenElements[i].get()
                                                                : nullptr;
  };
  // Collapses the parts before the screen is shown. These four grow in both directions, the next
  // four only in width; the split must match the `width` flags in the table below, or a part would
  // keep a zero scale on one axis.
  for (int i : {0, 2, 5, 6}) SetScale(part(i), 0);
  for (int i : {1, 3, 4, 7})
    if (GameObject* p = part(i)) p->transform().localScale.x = 0;
  Show(reviveScreen, true);
  struct Step {
    int part;
    float delay;
    bool width;
    Ease ease;
    float duration;
  };
  // Delays count from the call, not from the previous part. The last part starts at 1.6 s and is
  // fully open at 2.0 s.
  static constexpr Step steps[] = {
      {0, 0.0f, false, Ease::OutBack, 0.5f},    {1, 0.5f, true, Ease::OutBack, 0.4f},
      {2, 0.7f, false, Ease::OutElastic, 0.4f}, {3, 0.9f, true, Ease::OutBack, 0.4f},
      {4, 1.1f, true, Ease::OutBack, 0.4f},     {5, 1.3f, false, Ease::OutElastic, 0.4f},
      {6, 1.5f, false, Ease::OutElastic, 0.4f}, {7, 1.6f, true, Ease::OutBack, 0.4f},
  };
  for (const Step& st : steps)
    if (GameObject* p = part(st.part)) {
      if (st.width)
        Tween::ScaleX(p, 1, st.duration).SetEase(st.ease).SetDelay(st.delay);
      else
        Tween::Scale(p, {1, 1, 1}, st.duration).SetEase(st.ease).SetDelay(st.delay);
    }
  // The sounds follow the table by hand: the waits add up to 0, 0.7, 0.9, 1.3, 1.5 and 1.6 s, the
  // starts of parts 0, 2, 3, 5, 6 and 7. Parts 1 and 4 open silently. Changing a delay above means
  // changing the waits here too.
  runsound::Play("Pop1");
  co_await WaitForSeconds(0.7f);
  runsound::Play("Pop1");
  co_await WaitForSeconds(0.2f);
  runsound::Play("Click1");
  co_await WaitForSeconds(0.4f);
  runsound::Play("Pop1");
  co_await WaitForSeconds(0.2f);
  runsound::Play("Pop1");
  co_await WaitForSeconds(0.1f);
  runsound::Play("Click1");
}

// ---------------------------------------------------------------- hearts

void UI_Manager::UpdateLives() {
  StartCoroutine(UpdateLivesRoutine(), "UpdateLives");
}

// Shrinks each heart for 0.5 s, blackens it while it has no size, then grows it back, so the
// colour change itself isn't seen.
void UI_Manager::HeartLoss(std::vector<int> which) {
  for (int i : which) {
    Image* heart = i < static_cast<int>(hearts.size()) ? hearts[i].get() : nullptr;
    if (!heart) continue;
    GameObject* g = heart->gameObject();
    Tween::Scale(g, {0, 0, 0}, 0.5f).SetEase(Ease::OutElastic);
    // The call fires half a second later, so it holds a handle and checks it rather than keeping a
    // raw pointer to the image.
    Handle<Image> h(heart);
    Tween::DelayedCall(g, 0.5f, [h] {
      if (Image* img = h.get()) img->color = kBlack;
    });
    Tween::Scale(g, {1, 1, 1}, 0.5f).SetEase(Ease::OutElastic).SetDelay(0.5f);
  }
}

// Undoes the black of HeartLoss at once, swells the heart to 1.5, holds it until 1.0 s and settles
// it to normal size by 1.5 s.
void UI_Manager::HeartGain(std::vector<int> which) {
  for (int i : which) {
    Image* heart = i < static_cast<int>(hearts.size()) ? hearts[i].get() : nullptr;
    if (!heart) continue;
    GameObject* g = heart->gameObject();
    heart->color = Color::white();
    Tween::Scale(g, {1.5f, 1.5f, 1.5f}, 0.5f).SetEase(Ease::OutElastic);
    Tween::Scale(g, {1, 1, 1}, 0.5f).SetEase(Ease::InElastic).SetDelay(1.0f);
  }
}

// Compares the health with the count last shown and animates only the hearts that differ. Heart 1
// is lost first and heart 0 last, so going from 2 to 1 darkens heart 1. When several calls fall in
// one frame, the first to run stores the new count and the others find no difference.
Routine UI_Manager::UpdateLivesRoutine() {
  co_await NextFrame{};
  GameLogic* gl = GameLogic::instance;
  if (!gl) co_return;
  const int h = gl->health;
  const int l = livesLastAmnt;
  if (h >= 3) {
    Log::Info("Can't Show Health As Hearts!");
    // Leaves livesLastAmnt untouched, so the next change is measured from what the hearts still
    // show: 1, then 3, then 2 ends with heart 1 being gained.
    co_return;
  }
  if (l == 2 && h == 1)
    HeartLoss({1});
  else if (l == 2 && h == 0)
    HeartLoss({0, 1});
  else if (l == 1 && h == 0)
    HeartLoss({0});
  else if (l == 0 && h == 1)
    HeartGain({0});
  else if (l == 0 && h == 2)
    HeartGain({0, 1});
  else if (l == 1 && h == 2)
    HeartGain({1});
  livesLastAmnt = h;
}

// ---------------------------------------------------------------- scenery, profile

Routine UI_Manager::ScenaryTransition(std::string scene) {
  // Index 0 is the stadium and 1 the snowy land. Gives an empty handle when there is no run or the
  // list is too short.
  auto environment = [](size_t i) -> Handle<GameObject> {
    GameLogic* g = GameLogic::instance;
    return g && i < g->environments.size() ? g->environments[i] : Handle<GameObject>();
  };
  if (scene == "Snowy") {
    Show(snowTransition, true);
    // Gives the transition time to play before the scenery is swapped behind it; the old scenery
    // goes off one frame before the new one comes on.
    co_await WaitForSeconds(0.75f);
    Show(environment(0), false);
    co_await NextFrame{};
    Show(environment(1), true);
    co_await WaitForSeconds(1.2f);
    Show(snowTransition, false);
    // The missions hear of the new place only once the transition is hidden, about 2 s after the
    // start.
    if (auto* m = MissionManager_Script::instance) m->LocationChangeTriggeredMissions(1);
  } else if (scene == "Stadium") {
    // Cleared before the first wait, so the missions stop counting on a snowball as soon as the
    // way back begins.
    if (auto* m = MissionManager_Script::instance) m->hasSnowball = false;
    Show(stadiumTransition, true);
    co_await WaitForSeconds(0.75f);
    Show(environment(1), false);
    co_await NextFrame{};
    Show(environment(0), true);
    co_await WaitForSeconds(1.0f);
    Show(stadiumTransition, false);
    if (auto* m = MissionManager_Script::instance) m->LocationChangeTriggeredMissions(0);
  }
}

Routine UI_Manager::UpdatePlayerProfile() {
  for (const ObjectRef& view : {playerProfilePic, scoreboardProfilepic})
    if (GameObject* g = view.get())
      if (auto* pic = g->GetComponent<ProfilePic_Script>()) pic->UpdateProfilePic(0);
  // A player without a stored name gets an empty label.
  if (Label* l = playerNameText.get()) l->SetText(SaveSystem::saveData->playerName.value_or(""));
  // All the work is done by now; this wait is what makes the function a coroutine, as its Routine
  // return type requires.
  co_await NextFrame{};
}
