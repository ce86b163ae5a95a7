#include "core/SaveNotice.h"

#include "engine/platform/Json.h"
#include "engine/scene/DataValues.h"
#include "engine/loop/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UiKit.h"

namespace save_notice {

namespace {

constexpr const char* kScreen = "core/save_notice.json";
constexpr int kSortingOrder = 30000;  // above every scene's canvases

// Counts the notice's seconds down in real time (a paused run still shows it for as long).
class SaveNotice_Script : public engine::Component {
 public:
  float secondsLeft = 0;
  void Update() override {
    secondsLeft -= engine::Time::unscaledDeltaTime;
    if (secondsLeft <= 0) engine::Destroy(gameObject());
  }
};

engine::Handle<SaveNotice_Script>& Current() {
  static engine::Handle<SaveNotice_Script> current;
  return current;
}

}  // namespace

void Show() {
  const engine::Json screen = engine::data::Load(kScreen);
  const float seconds = engine::data::Positive(engine::data::Float(screen, "seconds", 4), 4,
                                               std::string(kScreen) + " seconds");
  if (SaveNotice_Script* shown = Current().get()) {
    shown->secondsLeft = seconds;
    return;
  }
  engine::World::Get().BeginBuild();
  engine::GameObject* canvas = engine::ui::MakeCanvas("SaveNotice", kSortingOrder);
  engine::ui::Screen::Build(screen, canvas, kScreen);
  auto* script = canvas->AddComponent<SaveNotice_Script>();
  script->secondsLeft = seconds;
  engine::DontDestroyOnLoad(canvas);
  engine::World::Get().EndBuild();
  Current() = script;
}

bool Showing() { return Current().get() != nullptr; }

}  // namespace save_notice
