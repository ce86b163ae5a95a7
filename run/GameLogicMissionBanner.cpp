// The mission-complete banner of the run scene.
#include "run/RunSound.h"
#include "engine/tween/Tween.h"
#include "run/GameLogic.h"

using namespace engine;

void GameLogic::MissionCompleteMessage(const std::string& message) {
  GameObject* banner = missionMessage.get();
  for (auto& label : missionText)
    if (Label* l = label.get()) l->SetText(message);
  // Shrink the tick to nothing first, so the later scale tween has something to grow from.
  if (GameObject* check = missionCheckmark.get()) check->transform().localScale = {0, 0, 0};
  runsound::Play("Heal2", 1, 1);
  // The banner keeps real-time speed, so it reads the same during slow motion.
  if (banner) {
    banner->SetActive(true);
    // Start from the resting place even if an earlier message left the banner elsewhere.
    banner->transform().localPosition = missionTxtPos[0];
    Tween::MoveLocal(banner, missionTxtPos[1], 0.75f)
        .SetEase(Ease::OutElastic)
        .SetIgnoreTimeScale();
    // The banner arrives by 0.75 s, holds, then leaves from 2.5 s to 3 s, back to where it began.
    Tween::MoveLocal(banner, missionTxtPos[0], 0.5f)
        .SetEase(Ease::InBack)
        .SetDelay(2.5f)
        .SetIgnoreTimeScale();
  }
  // The 1 s wait matches the tick's delay below, so sound and tick start together.
  Tween::DelayedCall(gameObject(), 1.0f, [] { runsound::Play("Pickup1"); }).SetIgnoreTimeScale();
  if (GameObject* check = missionCheckmark.get())
    Tween::Scale(check, {1, 1, 1}, 0.5f)
        .SetEase(Ease::OutElastic)
        .SetDelay(1.0f)
        .SetIgnoreTimeScale();
}
