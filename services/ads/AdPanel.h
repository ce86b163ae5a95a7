#pragma once

#include <functional>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIElement.h"
#include "services/ads/AdsClient.h"

namespace ads {

// The full-screen advert of the local network: a video area with a countdown in real time (the
// game's time scale does not stretch it) and a close button. The reward is reported when the
// countdown ends; closing before that reports only the close.
class AdPanel : public engine::Component {
 public:
  AdModel model;
  ShowCallbacks callbacks;
  float videoSeconds = 5;
  bool closeHalfway = false;       // the viewer closes once half the video has run
  bool closeWhenRewarded = false;  // nobody at the screen (headless): close once rewarded

  // Builds the panel object (kept across scene loads until it closes).
  static AdPanel* Open(AdModel model, ShowCallbacks callbacks, float videoSeconds);

  void Update() override;
  void FinishVideo();
  void Close();
  bool rewarded() const { return rewarded_; }
  float secondsLeft() const { return secondsLeft_; }

 private:
  void ShowCountdown();

  engine::Handle<engine::Label> countdown_;
  float secondsLeft_ = -1;
  float elapsed_ = 0;
  bool rewarded_ = false;
  bool closed_ = false;
};

}  // namespace ads
