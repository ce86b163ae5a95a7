#pragma once
// Content of the results scene's missions page: today's three missions, each with its text, its
// progress and a check mark once won, read from the records when the page is shown.

#include <array>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIElement.h"

class FinishMissions_Script : public engine::Component {
 public:
  static constexpr int kSlots = 3;
  std::array<engine::Handle<engine::Label>, kSlots> missionTexts;
  std::array<engine::Handle<engine::Label>, kSlots> progressTexts;
  std::array<engine::Handle<engine::Image>, kSlots> progressBars;
  std::array<engine::Handle<engine::GameObject>, kSlots> checkMarks;

  void OnEnable() override;  // the page's root is shown
  void Refresh();
};
