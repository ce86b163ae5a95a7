/*
 * Builds a full-screen panel and runs its countdown towards a reward and a close. Open creates the
 * objects and fills the panel in, then Update counts down until FinishVideo reports the reward or
 * Close ends the panel. The flags rewarded_ and closed_ are set once and not cleared, so each
 * report goes out at most once.
 */
#include "services/ads/AdPanel.h"

#include <cmath>

#include "engine/loop/Time.h"

namespace ads {

namespace {
using engine::GameObject;

GameObject* AddBox(const char* name, GameObject* parent, engine::Vec3 pos, engine::Vec2 size,
                   const char* sprite) {
  GameObject* g = GameObject::Create(name, parent);
  g->transform().localPosition = pos;
  auto* img = g->AddComponent<engine::Image>();
  img->sprite = sprite;
  img->size = size;
  return g;
}

engine::Label* AddLabel(const char* name, GameObject* parent, engine::Vec3 pos, std::string text,
                        float fontSize) {
  GameObject* g = GameObject::Create(name, parent);
  g->transform().localPosition = pos;
  auto* label = g->AddComponent<engine::Label>(std::move(text), fontSize);
  label->size = {900, 60};
  return label;
}
}  // namespace

AdPanel* AdPanel::Open(AdModel model, ShowCallbacks callbacks, float videoSeconds) {
  GameObject* root = GameObject::Create("AdPanel");
  engine::DontDestroyOnLoad(root);
  root->AddComponent<engine::Canvas>()->sortingOrder = 30000;  // above every scene's interface
  root->AddComponent<engine::TouchBlocker>();
  AddBox("AdPanelBackground", root, {0, 0, 0}, {100000, 100000}, "AdPanelBackground");
  AddBox("AdPanelVideo", root, {0, 0, 0}, {860, 400}, "AdPanelVideo");
  AddLabel("AdPanelTitle", root, {0, 246, 0}, "تبلیغ", 36);
  auto* panel = root->AddComponent<AdPanel>();
  panel->countdown_ = AddLabel("AdPanelCountdown", root, {0, -246, 0}, "", 30);
  GameObject* close = AddBox("AdCloseButton", root, {560, 250, 0}, {110, 56}, "AdCloseButton");
  auto* button = close->AddComponent<engine::Button>();
  button->size = {110, 56};
  // The listener keeps a handle instead of the raw pointer, so a press does nothing once the
  // handle no longer yields the panel.
  engine::Handle<AdPanel> self(panel);
  button->AddListener([self] {
    if (auto* p = self.get()) p->Close();
  });
  AddLabel("AdCloseLabel", close, {0, 0, 0}, "بستن", 26)->size = {110, 56};

  panel->model = std::move(model);
  panel->callbacks = std::move(callbacks);
  panel->videoSeconds = videoSeconds;
  panel->secondsLeft_ = videoSeconds;
  panel->ShowCountdown();
  return panel;
}

void AdPanel::ShowCountdown() {
  auto* label = countdown_.get();
  if (!label) return;
  if (rewarded_) {
    label->SetText("پاداش دریافت شد");
  } else {
    // Rounds up, so 4.2 seconds left reads 5 and 0 appears only when no time remains.
    int whole = static_cast<int>(std::ceil(std::max(secondsLeft_, 0.0f)));
    label->SetText("پاداش پس از " + std::to_string(whole) + " ثانیه");
  }
}

void AdPanel::Update() {
  if (closed_) return;
  elapsed_ += engine::Time::unscaledDeltaTime;
  if (!rewarded_) {
    secondsLeft_ -= engine::Time::unscaledDeltaTime;
    // Tested before the reward: with videoSeconds 5 the panel closes once elapsed_ reaches 2.5,
    // while secondsLeft_ is still about 2.5.
    if (closeHalfway && elapsed_ * 2 >= videoSeconds) {
      Close();
      return;
    }
    if (secondsLeft_ <= 0) FinishVideo();
  }
  ShowCountdown();
  if (rewarded_ && closeWhenRewarded) Close();
}

void AdPanel::FinishVideo() {
  if (closed_ || rewarded_) return;
  // Set before the callback runs, so a nested call returns at the top.
  rewarded_ = true;
  secondsLeft_ = 0;
  ShowCountdown();
  if (callbacks.onRewarded) callbacks.onRewarded(model);
}

void AdPanel::Close() {
  if (closed_) return;
  closed_ = true;
  // The callback and model are copied first because the panel's members must not be read after
  // Destroy.
  auto onClosed = callbacks.onClosed;
  AdModel m = model;
  engine::Destroy(gameObject());
  if (onClosed) onClosed(m);
}

}  // namespace ads
