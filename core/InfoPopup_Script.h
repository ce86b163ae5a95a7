#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/UIElement.h"

// Holder on a reward pop-up: the scene that makes the pop-up fills in the icon of the reward kind
// and the amount.
class InfoPopup_Script : public engine::Component {
 public:
  engine::Handle<engine::Image> rewardIcon;
  engine::Handle<engine::Label> rewardAmount;
};
