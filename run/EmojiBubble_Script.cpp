/*
 * Plays an emote as a timed sequence: sort the bubble to the active lane, choose a sprite and an
 * animator mood, grow the root, hold, shrink and reset the animator. Start scales the root to
 * zero, which is also where the sequence leaves it.
 */
#include "run/EmojiBubble_Script.h"

#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "run/GameLogic.h"

using namespace engine;

void EmojiBubble_Script::Start() {
  if (GameObject* r = root.get()) r->transform().localScale = {0, 0, 0};
}

void EmojiBubble_Script::SortToLane(int lane) {
  // Five orders per lane plus 2: lanes 0, 1 and 2 give 2, 7 and 12. The field holds this order,
  // not the lane.
  laneID = lane * 5 + 2;
  if (SortingGroup* g = sortingG.get()) g->sortingOrder = laneID;
}

Routine EmojiBubble_Script::ShowEmoji(std::string mood, int emojiID, int animationID) {
  GameLogic* gl = GameLogic::instance;
  SortToLane(gl ? gl->activeLane : 1);
  Log::Debug("sorting order: " + std::to_string(laneID));
  co_await NextFrame{};

  // An empty list leaves the sprite as it was.
  auto pick = [this](const std::vector<std::string>& list) {
    if (list.empty()) return;
    if (SpriteRenderer* r = emojiRenderer.get())
      r->sprite = list[Random::Range(0, static_cast<int>(list.size()))];
  };
  auto mood_ = [this](int m) {
    if (Animator* a = anim.get()) a->SetInteger("Mood", m);
  };
  if (mood == "Happy") {
    pick(happyEmojis), mood_(1);
  } else if (mood == "Sad") {
    pick(sadEmojis), mood_(2);
  } else if (mood == "Angry") {
    pick(angryEmojis), mood_(3);
  } else if (mood == "Mocking") {
    pick(mockingEmojis), mood_(4);
  } else if (mood == "Surprised") {
    pick(surprisedEmojis);
  } else if (mood == "Specific") {
    if (emojiID >= 0 && emojiID < static_cast<int>(allEmojis.size())) {
      if (SpriteRenderer* r = emojiRenderer.get()) r->sprite = allEmojis[emojiID];
    } else {
      Log::Warning("Emoji " + std::to_string(emojiID) + " is not in the scene's list");
    }
    mood_(animationID);
  }

  if (GameObject* r = root.get()) Tween::Scale(r, {1, 1, 1}, 0.4f).SetEase(Ease::OutElastic);
  co_await WaitForSeconds(duration);
  if (GameObject* r = root.get()) Tween::Scale(r, {0, 0, 0}, 0.4f).SetEase(Ease::InBack);
  // Longer than the 0.4 s shrink, so the mood is reset after the bubble has vanished.
  co_await WaitForSeconds(0.5f);
  mood_(0);
  if (Animator* a = anim.get()) a->SetTrigger("Return");
}
