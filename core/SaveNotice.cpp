/*
 * Puts a short notice over whatever screen is open and takes it away again by itself. Show reads
 * the values from the screen's JSON and builds a canvas with a script on it, or only restarts the
 * countdown when a notice is already up. The script then counts down and moves the box each frame
 * until it destroys its own canvas. A handle to that script is the one shared state: it tells both
 * Show and Showing whether a notice exists.
 */
#include "core/SaveNotice.h"

#include "engine/platform/Json.h"
#include "engine/scene/DataValues.h"
#include "engine/loop/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UiKit.h"

#include <vector>

namespace save_notice {

namespace {

constexpr const char* kScreen = "core/save_notice.json";
constexpr int kSortingOrder = 30000;  // above every scene's canvases

bool Overlap(const engine::UIElement::Rect& a, const engine::UIElement::Rect& b) {
  // Strict comparisons, so rectangles that only share an edge do not overlap: with x 0 and width
  // 10 against x 10, the test 10 < 0 + 10 fails.
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool InNotice(const engine::UIElement* e, const engine::GameObject* notice) {
  // Starts at the element itself, so the notice's root counts as part of the notice too.
  for (const engine::Transform* t = &e->transform(); t; t = t->parent())
    if (t->gameObject() == notice) return true;
  return false;
}

// Counts the notice's seconds down in real time (a paused run still shows it for as long), and
// keeps it where it covers nothing the player reads or presses: at the first of its places
// (save_notice.json "places") clear of every button and text of the screen under it, looked
// for again each frame, since the screen changes under the notice.
class SaveNotice_Script : public engine::Component {
 public:
  float secondsLeft = 0;
  std::vector<engine::Vec2> places;
  engine::Handle<engine::GameObject> back;

  void Update() override {
    secondsLeft -= engine::Time::unscaledDeltaTime;
    if (secondsLeft <= 0) {
      engine::Destroy(gameObject());
      return;
    }
    Place();
  }

  void Place() {
    engine::GameObject* box = back.get();
    // Without places the box stays where the screen's JSON put it.
    if (!box || places.empty()) return;
    auto* element = box->GetComponent<engine::UIElement>();
    if (!element) return;
    std::vector<engine::UIElement*> order;
    engine::CollectUIInDrawOrder(order);
    std::vector<engine::UIElement::Rect> taken;
    for (engine::UIElement* e : order) {
      // The notice's own text must be skipped, or it would block the very place the box stands on.
      if (InNotice(e, gameObject()) || !e->isActiveAndEnabled()) continue;
      const auto* label = dynamic_cast<engine::Label*>(e);
      const bool readable = label && !label->text().empty();
      const bool pressable = e->gameObject()->GetComponent<engine::Button>() != nullptr;
      if (!readable && !pressable) continue;
      const engine::UIElement::Rect r = e->CanvasRect();
      if (r.w > 0 && r.h > 0) taken.push_back(r);
    }
    for (const engine::Vec2& place : places) {
      // A place is the box's centre: place (100, 40) with size 60 x 20 gives a rectangle from (70,
      // 30).
      const engine::UIElement::Rect at{place.x - element->size.x / 2, place.y - element->size.y / 2,
                                       element->size.x, element->size.y};
      bool clear = true;
      for (const auto& r : taken) clear = clear && !Overlap(r, at);
      // The last place is taken even when it is covered, so list order is preference order.
      // Comparing addresses needs the loop to go by reference.
      if (clear || &place == &places.back()) {
        box->transform().localPosition = {place.x, place.y, 0};
        return;
      }
    }
  }
};

engine::Handle<SaveNotice_Script>& Current() {
  static engine::Handle<SaveNotice_Script> current;
  return current;
}

}  // namespace

namespace {

struct Values {
  float seconds = 4;
  std::vector<engine::Vec2> places;
};

Values ReadValues(const engine::Json& screen) {
  namespace data = engine::data;
  Values v;
  v.seconds = data::Positive(data::Float(screen, "seconds", 4), 4, std::string(kScreen) + " seconds");
  if (const engine::Json& places = data::Child(screen, "places"); places.is_array()) {
    for (const engine::Json& place : places) {
      const engine::Vec3 p = data::V3(place, {});
      // Only x and y are kept; Place sets z to 0.
      v.places.push_back({p.x, p.y});
    }
  } else if (!places.is_null()) {
    data::WrongKind(screen, "places", "a list of [x, y]");
  }
  return v;
}

}  // namespace

void ReadData() { (void)ReadValues(engine::data::Load(kScreen)); }

void Show() {
  const engine::Json screen = engine::data::Load(kScreen);
  const Values values = ReadValues(screen);
  if (SaveNotice_Script* shown = Current().get()) {
    // Restarting the count keeps repeated failures from stacking several canvases.
    shown->secondsLeft = values.seconds;
    return;
  }
  engine::World::Get().BeginBuild();
  engine::GameObject* canvas = engine::ui::MakeCanvas("SaveNotice", kSortingOrder);
  engine::ui::Screen::Build(screen, canvas, kScreen);
  auto* script = canvas->AddComponent<SaveNotice_Script>();
  script->secondsLeft = values.seconds;
  script->back = engine::World::Get().Find("SaveNoticeBack");
  script->places = values.places;
  engine::DontDestroyOnLoad(canvas);
  engine::World::Get().EndBuild();
  // Needs back and places set above; called here so the box does not wait for the first Update to
  // be placed.
  script->Place();
  Current() = script;
}

bool Showing() { return Current().get() != nullptr; }

}  // namespace save_notice
