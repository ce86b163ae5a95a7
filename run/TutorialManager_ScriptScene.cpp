// The tutorial's screen (data/run/tutorial.json): overlay pages played by the overlay animator's
// triggers, the hints and arrows next to the action buttons in both control layouts, the
// control-scheme screen and the two places of the dash button.
#include <memory>
#include <vector>

#include "core/SaveSystem.h"
#include "engine/platform/Json.h"
#include "engine/scene/DataValues.h"
#include "engine/platform/Log.h"
#include "engine/ui/UiKit.h"
#include "run/GameLogic.h"
#include "run/PlayerBody_Script.h"
#include "run/TutorialManager_Script.h"

using namespace engine;
using namespace engine::data;

namespace {

// Which layout (0 on-screen buttons, 1 full swipe) the hints and the control screen follow. The
// records are those of the scene start; the run reloads them before the tutorial's own Start.
class TutorialLayout : public Component {
 public:
  std::array<Handle<GameObject>, 2> layouts;
  std::vector<std::pair<Handle<Label>, std::string>> swipeTexts;
  void Start() override {
    const bool swipe = SaveSystem::saveData2->fullSwipeControl;
    for (int i = 0; i < 2; ++i)
      if (GameObject* g = layouts[i].get()) g->SetActive((i == 1) == swipe);
    if (swipe)
      for (auto& [label, text] : swipeTexts)
        if (Label* l = label.get()) l->SetText(text);
  }
};

// The overlay animator: each trigger enters a state that shows its page (and hides the others);
// a page with "hideAfter" closes itself after that many seconds of game time.
void BuildOverlay(Animator& anim, const Json& list, const ui::Screen& screen) {
  std::vector<Handle<GameObject>> pages;
  if (list.is_array())
    for (const Json& e : list)
      if (GameObject* g = screen.Obj(Str(e, "show", ""))) pages.push_back(g);
  auto showOnly = [pages](GameObject* page) {
    for (const Handle<GameObject>& p : pages)
      if (GameObject* g = p.get()) g->SetActive(g == page);
  };
  anim.AddState("Idle", 1, true);
  if (list.is_array())
    for (const Json& e : list) {
      const std::string trigger = Str(e, "trigger", "");
      if (trigger.empty()) continue;
      Handle<GameObject> page = screen.Obj(Str(e, "show", ""));
      anim.AddState(trigger, 1);
      anim.AddEvent(trigger, 0, [showOnly, page] { showOnly(page.get()); });
      const float hideAfter = Float(e, "hideAfter", 0);
      if (hideAfter > 0) {
        Animator* a = &anim;
        anim.AddEvent(trigger, hideAfter, [showOnly, a] {
          showOnly(nullptr);
          a->Play("Idle");
        });
      }
      anim.AddTriggerTransition(trigger, trigger);
    }
  anim.Play("Idle");
}

}  // namespace

TutorialManager_Script* BuildTutorialManager(GameLogic& gl) {
  const Json doc = Load("run/tutorial.json");
  GameObject* go = GameObject::Create("TutorialManager");
  auto* tm = go->AddComponent<TutorialManager_Script>();

  GameObject* canvas = ui::MakeCanvas("TutorialCanvas", Int(doc, "sortingOrder", 9));
  const ui::Screen screen = ui::Screen::Build(Child(doc, "elements"), canvas, "run/tutorial.json");
  // Turned pictures (the arrows): the element list has no rotation of its own.
  if (const Json& list = List(doc, "elements"); list.is_array())
    for (const Json& e : list)
      if (e.is_object() && e.contains("rotation"))
        if (GameObject* g = screen.Obj(Str(e, "name", "")))
          g->transform().localRotationZ = Float(e, "rotation", 0);

  if (GameObject* overlay = screen.Obj("TutorialOverlay")) {
    auto* anim = overlay->AddComponent<Animator>();
    BuildOverlay(*anim, Child(doc, "overlay"), screen);
    tm->uiAnimation = anim;
  } else {
    Log::Error("run/tutorial.json: no TutorialOverlay");
  }
  screen.Bind(tm->controlSchemeScreen, "ControlSchemeScreen");
  screen.Bind(tm->jumpBtnArrow, "JumpBtnArrow");
  screen.Bind(tm->slideBtnArrow, "SlideBtnArrow");
  screen.Bind(tm->dashBtnArrow, "DashBtnArrow");
  for (int i = 0; i < 2; ++i) {
    screen.Bind(tm->buttonsInfo[i], "ButtonsInfo" + std::to_string(i));
    screen.Bind(tm->dashBtnInfo[i], "DashBtnInfo" + std::to_string(i));
  }
  tm->jumpHintText = Str(doc, "jumpHint", "");
  const Json& positions = List(doc, "dashButtonPositions");
  for (int i = 0; i < 2; ++i)
    tm->dashButtonPositions[i] = V3(
        positions.is_array() && positions.size() > static_cast<size_t>(i) ? positions[i] : Json(),
        {560, -230, 0});

  // The run's own action buttons.
  if (auto* body = gl.playerScript_A.get()) {
    tm->jumpButton = body->jumpButton;
    tm->slideButton = body->slideButton;
  }
  tm->dashButton = gl.dashButton;
  tm->obsSpawnerScript = gl.obsSpawnerScript;

  auto* layout = go->AddComponent<TutorialLayout>();
  const std::vector<std::string> layoutNames = Strings(doc, "layouts");
  for (size_t i = 0; i < 2 && i < layoutNames.size(); ++i)
    layout->layouts[i] = screen.Obj(layoutNames[i]);
  if (const Json& texts = Section(doc, "swipeTexts"); texts.is_object()) {
    for (auto it = texts.begin(); it != texts.end(); ++it) {
      if (it.value().is_string())
        layout->swipeTexts.emplace_back(screen.Get<Label>(it.key()), it.value().get<std::string>());
      else
        WrongKind(texts, it.key().c_str(), "a text");
    }
  }
  return tm;
}
