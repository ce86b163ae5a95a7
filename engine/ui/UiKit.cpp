#include "engine/ui/UiKit.h"

#include <set>

#include "engine/platform/Json.h"
#include "engine/scene/DataValues.h"
#include "engine/platform/Log.h"
#include "engine/render/Animator.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/ScreenBindings.h"

namespace engine::ui {

using namespace engine::data;

GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
  GameObject* g = GameObject::Create(name);
  g->AddComponent<Canvas>()->sortingOrder = sortingOrder;
  return g;
}

GameObject* MakePanel(const std::string& name, GameObject* parent, Vec3 pos, Vec2 size,
                      const std::string& sprite) {
  return MakeImage(name, parent, pos, size, sprite)->gameObject();
}

Image* MakeImage(const std::string& name, GameObject* parent, Vec3 pos, Vec2 size,
                 const std::string& sprite, bool raycast) {
  GameObject* g = GameObject::Create(name, parent);
  g->transform().localPosition = pos;
  auto* img = g->AddComponent<Image>();
  img->sprite = sprite;
  img->size = size;
  img->raycastTarget = raycast;
  return img;
}

Label* MakeLabel(const std::string& name, GameObject* parent, Vec3 pos, Vec2 size, std::string text,
                 float fontSize) {
  GameObject* g = GameObject::Create(name, parent);
  g->transform().localPosition = pos;
  auto* label = g->AddComponent<Label>(std::move(text), fontSize);
  label->size = size;
  return label;
}

Button* MakeButton(const std::string& name, GameObject* parent, Vec3 pos, Vec2 size,
                   const std::string& sprite) {
  Image* img = MakeImage(name, parent, pos, size, sprite, true);
  auto* button = img->gameObject()->AddComponent<Button>();
  button->size = size;
  return button;
}

namespace bindings {
namespace {
Watcher& TheWatcher() {
  static Watcher watcher;
  return watcher;
}
}  // namespace

void Watch(Watcher watcher) { TheWatcher() = std::move(watcher); }
}  // namespace bindings

namespace {

void ReportMissed(const std::string& screen, const std::string& name, const char* as) {
  const bindings::Watcher& w = bindings::TheWatcher();
  if (w.missed) w.missed({screen, name, as, SceneManager::activeSceneName()});
}

void ReportBuilt(const std::string& screen) {
  const bindings::Watcher& w = bindings::TheWatcher();
  if (w.built) w.built(screen);
}

std::map<std::string, Screen::KindBuilder>& Kinds() {
  static std::map<std::string, Screen::KindBuilder> kinds;
  return kinds;
}

const std::set<std::string>& CommonKinds() {
  static const std::set<std::string> kinds = {"panel",   "image", "button", "label",
                                              "blocker", "input", "scroll"};
  return kinds;
}

Label::Align AlignOf(const std::string& a) {
  return a == "left"    ? Label::Align::Left
         : a == "right" ? Label::Align::Right
                        : Label::Align::Center;
}

// A colour written as "#RRGGBB[AA]" or as [r, g, b] / [r, g, b, a] in 0..1 (for shades that
// eight bits per channel cannot hold, such as a half-transparent shadow).
Color ColourAt(const Json& e, const char* key, Color def) {
  const Json& v = Child(e, key);
  if (v.is_array()) {
    if ((v.size() == 3 || v.size() == 4) && v[0].is_number() && v[1].is_number() &&
        v[2].is_number() && (v.size() == 3 || v[3].is_number()))
      return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
              v.size() == 4 ? v[3].get<float>() : 1.0f};
    return def;
  }
  return ColorAt(e, key, def);
}

void SetLabelStyle(Label& l, const Json& e, Color colour) {
  l.color = colour;
  l.alignment = AlignOf(Str(e, "align", "center"));
  l.rightToLeft = Bool(e, "rightToLeft", l.rightToLeft);
  l.richText = Bool(e, "richText", l.richText);
  l.wrap = Bool(e, "wrap", l.wrap);
}

GameObject* BuildElement(const Json& e, GameObject* parent, const std::string& where) {
  const std::string name = Str(e, "name", "Element");
  std::string kind = Str(e, "kind", "panel");
  const auto custom = Kinds().find(kind);
  if (custom == Kinds().end() && !CommonKinds().count(kind)) {
    Log::Warning(where + ": \"" + name + "\" has an unknown kind \"" + kind +
                 "\", built as a panel");
    kind = "panel";
  }
  GameObject* g = GameObject::Create(name, parent);
  g->transform().localPosition = V3(e, "pos", {});
  g->transform().localScale = V3(e, "scale", {1, 1, 1});
  const Vec2 size = V2(e, "size", {100, 100});
  const std::string sprite = Str(e, "sprite", "");
  const bool touchable = kind == "button" || custom != Kinds().end();
  if (kind == "image" || touchable || !sprite.empty()) {
    auto* img = g->AddComponent<Image>();
    img->size = size;
    img->sprite = sprite.empty() ? name : sprite;
    img->color = ColourAt(e, "color", Color::white());
    const std::string fill = Str(e, "fill", "");
    if (fill == "horizontal") img->fillMethod = Image::FillMethod::Horizontal;
    if (fill == "vertical") img->fillMethod = Image::FillMethod::Vertical;
    if (fill == "radial") img->fillMethod = Image::FillMethod::Radial360;
    img->fillAmount = Float(e, "fillAmount", 1);
    img->preserveAspect = Bool(e, "preserveAspect", false);
    img->raycastTarget = touchable || Bool(e, "blocksTouches", false);
  }
  if (touchable) g->AddComponent<Button>()->size = size;
  // "burst": seconds. The image is a particle effect's particle: it bursts for that long each time
  // it is switched on, is drawn only while it bursts and never takes a touch.
  if (const float burst = Float(e, "burst", 0); burst > 0) {
    auto* fx = g->AddComponent<ParticleEffect>();
    fx->duration = burst;
    fx->playOnAwake = true;
    if (auto* img = g->GetComponent<Image>()) img->raycastTarget = false;
  }
  if (kind == "blocker") g->AddComponent<TouchBlocker>();
  if (kind == "input") {
    auto* f = g->AddComponent<InputField>();
    f->size = size;
    f->placeholder = Str(e, "placeholder", "");
    f->characterLimit = Int(e, "characterLimit", 0);
    f->fontSize = Float(e, "fontSize", 28);
  }
  if (kind == "scroll") {
    auto* s = g->AddComponent<ScrollView>();
    s->size = size;
    s->horizontal = Bool(e, "horizontal", true);
    s->vertical = Bool(e, "vertical", false);
    s->contentSize = V2(e, "contentSize", size);
  }
  if (custom != Kinds().end()) custom->second(*g, e);
  if (kind != "input") {
    // A "text" entry makes the caption even when empty, so a caption written later shows.
    if (const std::string text = Str(e, "text", "");
        !text.empty() || kind == "label" || e.contains("text")) {
      const bool own = kind == "label";
      GameObject* holder = own ? g : GameObject::Create(Str(e, "textName", name + "Text"), g);
      if (!own) holder->transform().localPosition = V3(e, "textPos", {});
      auto* l = holder->AddComponent<Label>(text, Float(e, "fontSize", 28));
      l->size = V2(e, "textSize", size);
      // A label has no sprite, so its own colour is its text's.
      const Color white = Color::white();
      SetLabelStyle(*l, e, ColourAt(e, "textColor", own ? ColourAt(e, "color", white) : white));
    }
  }
  if (!Bool(e, "active", true)) g->SetActive(false);
  return g;
}

}  // namespace

void Screen::RegisterKind(const std::string& kind, KindBuilder builder) {
  Kinds()[kind] = std::move(builder);
}

Screen Screen::Build(const Json& doc, GameObject* root, const std::string& where) {
  Screen screen;
  screen.where_ = where;
  ReportBuilt(where);
  const Json& list = doc.is_array() ? doc : Child(doc, "elements");
  if (!list.is_array()) {
    Log::Warning(where + ": no element list");
    return screen;
  }
  std::map<GameObject*, std::string> pathOf;
  int index = 0;
  for (const Json& e : list) {
    ++index;
    if (!e.is_object()) {
      Log::Warning(where + ": entry " + std::to_string(index) + " is not an element, skipped");
      continue;
    }
    if (Str(e, "name", "").empty())
      Log::Warning(where + ": entry " + std::to_string(index) + " has no name");
    GameObject* p = root;
    std::string parentPath;
    if (const std::string parent = Str(e, "parent", ""); !parent.empty()) {
      auto it = screen.named_.find(parent);
      if (it != screen.named_.end()) {
        p = it->second;
        parentPath = pathOf[p];
      } else {
        Log::Warning(where + ": parent \"" + parent + "\" not listed before its child");
      }
    }
    GameObject* g = BuildElement(e, p, where);
    const std::string path = parentPath.empty() ? g->name : parentPath + "/" + g->name;
    pathOf[g] = path;
    screen.named_[g->name] = g;
    screen.paths_[path] = g;
    screen.inOrder_.push_back({g->name, path, g});
  }
  return screen;
}

Screen Screen::Load(const std::string& relative, GameObject* root) {
  return Build(engine::data::Load(relative), root, relative);
}

GameObject* Screen::Obj(const std::string& name) const {
  if (auto it = named_.find(name); it != named_.end()) return it->second;
  if (auto it = paths_.find(name); it != paths_.end()) return it->second;
  // A path may start below the screen's root: "Row/Text" finds "Page/Row/Text".
  if (name.find('/') == std::string::npos) return nullptr;
  const std::string tail = "/" + name;
  GameObject* found = nullptr;
  for (const Entry& e : inOrder_)
    if (e.path.size() > tail.size() &&
        e.path.compare(e.path.size() - tail.size(), tail.size(), tail) == 0)
      found = e.object;
  return found;
}

std::vector<GameObject*> Screen::All(const std::string& name) const {
  std::vector<GameObject*> out;
  for (const Entry& e : inOrder_)
    if (e.name == name) out.push_back(e.object);
  return out;
}

void Screen::OnClick(const std::string& name, std::function<void()> fn) const {
  if (auto* b = Get<Button>(name)) {
    b->AddListener(std::move(fn));
    return;
  }
  Log::Warning(where_ + ": no button \"" + name + "\"");
  ReportMissed(where_, name, "button");
}

void Screen::Bind(Handle<GameObject>& field, const std::string& name) const {
  field = Need(name);
}

GameObject* Screen::Need(const std::string& name) const {
  GameObject* g = Obj(name);
  if (!g) Missing(name);
  return g;
}

void Screen::Add(GameObject* object) {
  if (!object) return;
  named_[object->name] = object;
  inOrder_.push_back({object->name, object->name, object});
}

void Screen::Merge(const Screen& other) {
  for (const auto& [name, g] : other.named_) named_[name] = g;
  for (const auto& [path, g] : other.paths_) paths_[path] = g;
  inOrder_.insert(inOrder_.end(), other.inOrder_.begin(), other.inOrder_.end());
}

void Screen::Missing(const std::string& name) const {
  Log::Warning(where_ + ": no element \"" + name + "\"");
  ReportMissed(where_, name, "element");
}

}  // namespace engine::ui
