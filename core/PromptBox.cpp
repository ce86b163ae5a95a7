/*
 * Restarts the box's pop-in from zero scale, swaps the text and plays one sound; box, label and
 * audio may each be absent.
 */
#include "core/PromptBox.h"

#include "core/AudioManager_Script.h"
#include "engine/tween/Tween.h"

void PromptBox::Show(bool fixedMessage, const std::string& text, bool error) {
  engine::GameObject* b = box.get();
  if (b) {
    // A shrink still pending from an earlier prompt would otherwise close this one early.
    engine::Tween::Kill(b);
    b->transform().localScale = {0, 0, 0};
    b->SetActive(true);
  }
  if (engine::Label* l = message.get()) {
    if (!fixedMessage) {
      l->SetText(text);
    } else if (auto it = keys.find(text); it != keys.end()) {
      l->SetText(it->second);
    }
  }
  if (b) {
    engine::Tween::Scale(b, {1, 1, 1}, inTime).SetEase(engine::Ease::OutElastic);
    // Delay runs alongside the pop-in, so keep stayTime above inTime; defaults shrink from 1.5 to
    // 1.8 s.
    engine::Tween::Scale(b, {0, 0, 0}, outTime)
        .SetDelay(stayTime)
        .SetEase(engine::Ease::InBack);
  }
  const std::string& s =
      error && !errorSound.empty() ? errorSound
      : !error && !successSound.empty() ? successSound
                                        : sound;
  if (!s.empty())
    if (auto* audio = AudioManager_Script::instance) audio->Play(s, 1, 1);
  // Counts calls, even without a box.
  ++shown_;
}
