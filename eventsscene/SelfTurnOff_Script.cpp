/*
 * Gives animated objects a set of actions for sound, camera shake, slow motion and switching off,
 * while Start and Update keep the decorations pulsing and turning. Where an animator is set, Start
 * also settles the match event: it turns the points into a place, and writes the place, its text
 * and the rewards into the shared save record. EndTheCeremony later has the events scene read that
 * place, so Start must have run first. Slow motion changes the global time scale, and a flag lets
 * OnDestroy restore it.
 */
#include "eventsscene/SelfTurnOff_Script.h"

#include <cmath>

#include "core/AudioManager_Script.h"
#include "core/MatchEventData.h"
#include "core/ProfilePic_Script.h"
#include "core/RunControllerLink.h"
#include "core/SaveSystem.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "eventsscene/EventsScene_Script.h"

using engine::GameObject;
using engine::Log;

namespace {

constexpr SelfTurnOff_Script::Shake kShakes[] = {
    {"Small", 3, 3, 0.1f, 0.75f},    {"Medium", 7, 5, 0.1f, 0.75f},
    {"Large", 15, 2, 0.1f, 1},       {"Tiny", 2.7f, 2.7f, 0.085f, 0.66f},
    {"Obstacle", 11, 8.5f, 0.1f, 0.4f}, {"Score", 8, 20, 0.01f, 0.12f},
};

}  // namespace

// The name must match exactly, including case. The result points into the constant table, so it
// stays valid and must not be freed; an unknown name gives null, and ShakeEffect then does
// nothing.
const SelfTurnOff_Script::Shake* SelfTurnOff_Script::ShakePreset(const std::string& type) {
  for (const Shake& s : kShakes)
    if (type == s.type) return &s;
  return nullptr;
}

void SelfTurnOff_Script::Start() {
  if (anim.get()) PlaceTheEndCeremony();
  // Each pulse repeats every second. A slow pulse takes 0.5 + 0.5 s and a fast one 0.1 + 0.4 s, so
  // both are finished when the next begins.
  InvokeRepeating("SlowPulse", [this] { SlowPulse(); }, 0.01f, 1);
  InvokeRepeating("FastPulse", [this] { FastPulse(); }, 0.01f, 1);
}

void SelfTurnOff_Script::PlaceTheEndCeremony() {
  EventsScene_Script* scene = eventsScene_Script.get();
  // Has to come before the player's flag is set below, because it writes rivals to all three steps
  // and would cover that flag.
  if (scene) scene->UpdateRivalTeamsFlags();  // the podium holds the three rivals
  GameData& d = *SaveSystem::saveData;
  place = MatchEventData::PlaceForPoints(d.matchEventPlayerPoints);
  if (engine::Animator* a = anim.get()) a->SetInteger("Place", place);
  d.matchEventPlayersPlaceText = std::string(MatchEventData::PlaceText(place));
  // Picture i belongs to place i + 1, so second place shows only picture 1 and fourth place shows
  // none.
  for (size_t i = 0; i < playerProfilePics.size(); ++i)
    if (GameObject* pic = playerProfilePics[i].get())
      if (const bool shown = place < 4 && static_cast<int>(i) == place - 1; shown) {
        pic->SetActive(true);
        if (auto* drawn = pic->GetComponent<ProfilePic_Script>()) drawn->UpdateProfilePic(0);
      } else {
        pic->SetActive(false);
      }
  if (place < 4) {
    // The player's flag on the podium step of the place (step 0 first place).
    if (scene) {
      const int step = place - 1;
      if (engine::Image* flag = scene->endCeremonyFlags[step].get())
        flag->sprite = MatchEventData::Shipped().FlagOf(MatchEventData::kPlayerTeam);
      const std::array<int, 4> rewards = scene->PlaceRewards(place);
      // Writes only into slots the record already has; ActivateMatchEvent makes four.
      for (size_t i = 0; i < rewards.size() && i < d.matchEventRewardsAmount.size(); ++i)
        d.matchEventRewardsAmount[i] = rewards[i];
    }
  }
  // EndMatchEventCeremony reads this for the trophy, the reward and the wait, and it also does the
  // saving.
  d.matchEventPlace = place;
  Log::Info("Match event place: " + std::to_string(place));
}

void SelfTurnOff_Script::Update() {
  const float dt = engine::Time::deltaTime;
  for (auto& h : rotatingObjects)
    if (GameObject* g = h.get()) g->transform().RotateZ(rotationSpeed * dt);
  // Turning about a free axis: only its part about the axis facing the viewer shows in 2D.
  if (axisRotation)
    for (auto& h : axisRotObjects)
      if (GameObject* g = h.get()) g->transform().RotateZ(rotationAxis.z * rotationSpeed * dt);
  if (engine::Input::GetKeyDown(engine::KeyCode::E)) PlaySFX("Pop1");
}

void SelfTurnOff_Script::OnDestroy() {
  // A scene left in slow motion must not leave the next one slowed.
  if (slowMotion_) SlowMotionOff();
}

void SelfTurnOff_Script::TurnOffInAnimator() { gameObject()->SetActive(false); }

void SelfTurnOff_Script::EndTheCeremony() {
  if (EventsScene_Script* s = eventsScene_Script.get()) s->EndMatchEventCeremony();
}

void SelfTurnOff_Script::UpdateTheFlags() {
  if (EventsScene_Script* s = eventsScene_Script.get()) s->UpdateRivalTeamsFlags();
}

// One sound gets 0.2 as its last argument and the rest get 1. PlaySFX passes 1 for every name.
void SelfTurnOff_Script::SFX(const std::string& name) {
  if (auto* audio = AudioManager_Script::instance)
    audio->Play(name, 1, name == "DaDaaaa" ? 0.2f : 1.0f);
}

void SelfTurnOff_Script::PlaySFX(const std::string& sfxName) {
  if (auto* audio = AudioManager_Script::instance) audio->Play(sfxName, 1, 1);
}

// Pair each call with SlowMotionOff, since both call SwitchingObstacles. The flag tells OnDestroy
// that the time scale still has to be restored.
void SelfTurnOff_Script::SlowMotionOn() {
  engine::Time::timeScale = 0.3f;
  slowMotion_ = true;
  // Outside the run there are no obstacles to switch.
  if (RunControllerLink* run = RunControllerLink::Current()) run->SwitchingObstacles();
}

void SelfTurnOff_Script::SlowMotionOff() {
  engine::Time::timeScale = 1;
  slowMotion_ = false;
  if (RunControllerLink* run = RunControllerLink::Current()) run->SwitchingObstacles();
}

void SelfTurnOff_Script::ShakeEffect(const std::string& type) {
  const Shake* s = ShakePreset(type);
  if (!s) return;
  if (engine::Camera* cam = engine::Camera::main)
    cam->ShakeOnce(s->magnitude, s->roughness, s->fadeIn, s->fadeOut);
}

void SelfTurnOff_Script::BackButton() { engine::SceneManager::LoadScene("MainMenu_Scene"); }

void SelfTurnOff_Script::UpdatePlayerName() {
  if (RunControllerLink* run = RunControllerLink::Current()) run->UpdatePlayerProfile();
}

// An object without an entry in slowPulseSize uses 1 and so keeps its normal size. The second
// tween waits 0.5 s, until the first has ended.
void SelfTurnOff_Script::SlowPulse() {
  for (size_t i = 0; i < slowPulseObjects.size(); ++i) {
    GameObject* g = slowPulseObjects[i].get();
    if (!g) continue;
    const float size = i < slowPulseSize.size() ? slowPulseSize[i] : 1;
    engine::Tween::Scale(g, {size, size, size}, 0.5f);
    engine::Tween::Scale(g, {1, 1, 1}, 0.5f).SetDelay(0.5f);
  }
}

// Shrinks to half size in 0.1 s, springs back over 0.4 s, then rests until the next call.
void SelfTurnOff_Script::FastPulse() {
  for (auto& h : fastPulseObjects) {
    GameObject* g = h.get();
    if (!g) continue;
    engine::Tween::Scale(g, {0.5f, 0.5f, 0.5f}, 0.1f);
    engine::Tween::Scale(g, {1, 1, 1}, 0.4f).SetDelay(0.1f).SetEase(engine::Ease::OutElastic);
  }
}
