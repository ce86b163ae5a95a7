/*
 * Builds interface objects, either one at a time through the Make functions or as a whole screen
 * from a JSON list. For a list, each entry is first read into a plain spec, then built under its
 * parent and entered in the screen's lookups by name, path and order; Check does the reading
 * alone. Lookups and bindings later search those entries, logging a missing name and passing it to
 * the watcher. Custom kinds sit in a shared registry, so they must be registered before a screen
 * that uses them is built.
 */
#include "engine/ui/UiKit.h"

#include <set>

#include "engine/platform/DataFolder.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/render/Animator.h"
#include "engine/scene/DataValues.h"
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
  // Image and button share one object and one size, so a press on either component leads to this
  // button.
  auto* button = img->gameObject()->AddComponent<Button>();
  button->size = size;
  return button;
}

namespace bindings {
namespace {
Watcher& TheWatcher() {
  // Created on first use, so it is ready even if called while other static objects are being set
  // up.
  static Watcher watcher;
  return watcher;
}
}  // namespace

void Watch(Watcher watcher) { TheWatcher() = std::move(watcher); }
}  // namespace bindings

namespace {

void ReportMissed(const std::string& screen, const std::string& name, const char* as) {
  const bindings::Watcher& w = bindings::TheWatcher();
  // Tested first because calling an empty std::function throws.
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

// A missing or unknown word falls back to centre without a warning.
Label::Align AlignOf(const std::string& a) {
  return a == "left"    ? Label::Align::Left
         : a == "right" ? Label::Align::Right
                        : Label::Align::Center;
}

// A colour written as "#RRGGBB[AA]" or as [r, g, b] / [r, g, b, a] in 0..1 (for shades that
// eight bits per channel cannot hold, such as a half-transparent shadow).
Color ColourAt(const Json& e, const char* key, Color def) {
  // An array of three numbers is opaque: [1, 0, 0] gets alpha 1. Numbers are taken as they are,
  // without clamping. An array of another length, or with an entry that is not a number, is
  // reported and gives the default.
  const Json& v = Child(e, key);
  if (v.is_array()) {
    if ((v.size() == 3 || v.size() == 4) && v[0].is_number() && v[1].is_number() &&
        v[2].is_number() && (v.size() == 3 || v[3].is_number()))
      return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
              v.size() == 4 ? v[3].get<float>() : 1.0f};
    WrongKind(e, key, "a colour text or [r, g, b(, a)]");
    return def;
  }
  return ColorAt(e, key, def);
}

// Everything an element entry says, read (and checked) before anything is built, so that the
// start-up check and the builder read an entry the same way.
struct ElementSpec {
  std::string name, kind, sprite, fill, placeholder, text, textName, align;
  bool hasText = false;
  Vec3 pos, scale, textPos;
  Vec2 size, contentSize, textSize;
  Color color, textColor;
  float fillAmount = 1, burst = 0, fontSize = 28;
  bool preserveAspect = false, blocksTouches = false, horizontal = true, vertical = false;
  bool active = true;
  int characterLimit = 0;
  // Left empty when the entry does not mention them, so that the Label's own defaults stay in
  // force.
  std::optional<bool> rightToLeft, richText, wrap;
};

std::optional<bool> OptionalBool(const Json& e, const char* key) {
  if (!Has(e, key)) return std::nullopt;
  return Bool(e, key, false);
}

// The order matters, as some defaults come from values already read: textName from name,
// contentSize and textSize from size, textColor from kind and color. An element "Buy" thus gets a
// caption named "BuyText". The parent's name is read and dropped, so it is checked along with the
// rest.
ElementSpec ReadElement(const Json& e) {
  ElementSpec s;
  s.name = Str(e, "name", "Element");
  s.kind = Str(e, "kind", "panel");
  s.pos = V3(e, "pos", {});
  s.scale = V3(e, "scale", {1, 1, 1});
  s.size = V2(e, "size", {100, 100});
  s.sprite = Str(e, "sprite", "");
  s.color = ColourAt(e, "color", Color::white());
  s.fill = Str(e, "fill", "");
  s.fillAmount = Float(e, "fillAmount", 1);
  s.preserveAspect = Bool(e, "preserveAspect", false);
  s.blocksTouches = Bool(e, "blocksTouches", false);
  s.burst = Float(e, "burst", 0);
  s.placeholder = Str(e, "placeholder", "");
  s.characterLimit = Int(e, "characterLimit", 0);
  s.fontSize = Float(e, "fontSize", 28);
  s.horizontal = Bool(e, "horizontal", true);
  s.vertical = Bool(e, "vertical", false);
  s.contentSize = V2(e, "contentSize", s.size);
  s.text = Str(e, "text", "");
  // Tells an empty text from no text at all, which s.text alone cannot.
  s.hasText = e.is_object() && e.contains("text");
  s.textName = Str(e, "textName", s.name + "Text");
  s.textPos = V3(e, "textPos", {});
  s.textSize = V2(e, "textSize", s.size);
  // A label has no sprite, so its own colour is its text's.
  s.textColor = ColourAt(e, "textColor", s.kind == "label" ? s.color : Color::white());
  s.align = Str(e, "align", "center");
  s.rightToLeft = OptionalBool(e, "rightToLeft");
  s.richText = OptionalBool(e, "richText");
  s.wrap = OptionalBool(e, "wrap");
  s.active = Bool(e, "active", true);
  (void)Str(e, "parent", "");
  return s;
}

void SetLabelStyle(Label& l, const ElementSpec& s) {
  l.color = s.textColor;
  l.alignment = AlignOf(s.align);
  l.rightToLeft = s.rightToLeft.value_or(l.rightToLeft);
  l.richText = s.richText.value_or(l.richText);
  l.wrap = s.wrap.value_or(l.wrap);
}

GameObject* BuildElement(const Json& e, GameObject* parent, const std::string& where) {
  ElementSpec s = ReadElement(e);
  const std::string& name = s.name;
  const auto custom = Kinds().find(s.kind);
  // An unknown kind is not fatal: the entry becomes a panel, so its children still find their
  // parent. The spec is changed, not the JSON.
  if (custom == Kinds().end() && !CommonKinds().count(s.kind)) {
    Log::Warning(where + ": \"" + name + "\" has an unknown kind \"" + s.kind +
                 "\", built as a panel");
    s.kind = "panel";
  }
  const std::string& kind = s.kind;
  GameObject* g = GameObject::Create(name, parent);
  g->transform().localPosition = s.pos;
  g->transform().localScale = s.scale;
  const Vec2 size = s.size;
  // A custom kind starts out as a button with an image, and its own builder adds to that.
  const bool touchable = kind == "button" || custom != Kinds().end();
  if (kind == "image" || touchable || !s.sprite.empty()) {
    auto* img = g->AddComponent<Image>();
    img->size = size;
    // With no sprite given, the element's name is used: a button "Close" shows the sprite "Close".
    img->sprite = s.sprite.empty() ? name : s.sprite;
    img->color = s.color;
    if (s.fill == "horizontal") img->fillMethod = Image::FillMethod::Horizontal;
    if (s.fill == "vertical") img->fillMethod = Image::FillMethod::Vertical;
    if (s.fill == "radial") img->fillMethod = Image::FillMethod::Radial360;
    img->fillAmount = s.fillAmount;
    img->preserveAspect = s.preserveAspect;
    // Plain images let touches through to what lies behind unless the entry says blocksTouches.
    img->raycastTarget = touchable || s.blocksTouches;
  }
  if (touchable) g->AddComponent<Button>()->size = size;
  // "burst": seconds. The image is a particle effect's particle: it bursts for that long each time
  // it is switched on, is drawn only while it bursts and never takes a touch.
  if (s.burst > 0) {
    auto* fx = g->AddComponent<ParticleEffect>();
    fx->duration = s.burst;
    fx->playOnAwake = true;
    // Has to follow the image's creation above, which sets raycastTarget from the kind.
    if (auto* img = g->GetComponent<Image>()) img->raycastTarget = false;
  }
  if (kind == "blocker") g->AddComponent<TouchBlocker>();
  if (kind == "input") {
    auto* f = g->AddComponent<InputField>();
    f->size = size;
    f->placeholder = s.placeholder;
    f->characterLimit = s.characterLimit;
    f->fontSize = s.fontSize;
  }
  if (kind == "scroll") {
    auto* sv = g->AddComponent<ScrollView>();
    sv->size = size;
    sv->horizontal = s.horizontal;
    sv->vertical = s.vertical;
    // The content handle is not set here. Until it is, dragging and setting the position do
    // nothing.
    sv->contentSize = s.contentSize;
  }
  // Runs once the image and button exist, so the builder can look them up, but before the caption
  // is made. It gets the raw entry and can read keys of its own.
  if (custom != Kinds().end()) custom->second(*g, e);
  if (kind != "input") {
    // A "text" entry makes the caption even when empty, so a caption written later shows.
    if (!s.text.empty() || kind == "label" || s.hasText) {
      const bool own = kind == "label";
      // A label carries its text itself; other kinds get a child object for it. That child is not
      // entered in the screen's lookups, so Obj does not find it by textName.
      GameObject* holder = own ? g : GameObject::Create(s.textName, g);
      if (!own) holder->transform().localPosition = s.textPos;
      auto* l = holder->AddComponent<Label>(s.text, s.fontSize);
      l->size = s.textSize;
      SetLabelStyle(*l, s);
    }
  }
  // Switched off last, once the caption and the custom parts are in place.
  if (!s.active) g->SetActive(false);
  return g;
}

}  // namespace

void Screen::RegisterKind(const std::string& kind, KindBuilder builder) {
  // Registering a kind again replaces its builder; elements already built stay as they are.
  Kinds()[kind] = std::move(builder);
}

Screen Screen::Build(const Json& doc, GameObject* root, const std::string& where) {
  Screen screen;
  screen.where_ = where;
  ReportBuilt(where);
  // Accepts a bare array as well as an object with an "elements" list.
  const Json& list = doc.is_array() ? doc : Child(doc, "elements");
  if (!list.is_array()) {
    Log::Warning(where + ": no element list");
    return screen;
  }
  // Keyed by object, not by name, so a child of a repeated name gets the path of the parent it was
  // really put under.
  std::map<GameObject*, std::string> pathOf;
  int index = 0;
  for (const Json& e : list) {
    ++index;
    if (!e.is_object()) {
      // Refused as a value of the wrong kind (the scene does not start); skipped otherwise.
      (void)IsObject(e);
      Log::Warning(where + ": entry " + std::to_string(index) + " is not an element, skipped");
      continue;
    }
    if (Str(e, "name", "").empty())
      Log::Warning(where + ": entry " + std::to_string(index) + " has no name");
    GameObject* p = root;
    std::string parentPath;
    if (const std::string parent = Str(e, "parent", ""); !parent.empty()) {
      // Just the entries already built can be found, so parents go before children in the list.
      // With a repeated name the latest one is the parent. A parent that is not found leaves the
      // element under the root, after a warning.
      auto it = screen.named_.find(parent);
      if (it != screen.named_.end()) {
        p = it->second;
        parentPath = pathOf[p];
      } else {
        Log::Warning(where + ": parent \"" + parent + "\" not listed before its child");
      }
    }
    GameObject* g = BuildElement(e, p, where);
    // "Text" under "Row" under "Page" gets the path "Page/Row/Text"; the root's own name is not
    // part of it.
    const std::string path = parentPath.empty() ? g->name : parentPath + "/" + g->name;
    pathOf[g] = path;
    // A repeated name or path points at the latest element, while inOrder_ keeps each one, so All
    // still returns the earlier ones.
    screen.named_[g->name] = g;
    screen.paths_[path] = g;
    screen.inOrder_.push_back({g->name, path, g});
  }
  return screen;
}

Screen Screen::Load(const std::string& relative, GameObject* root) {
  const Json doc = engine::data::Load(relative);
  // An empty document is let past this test; Build then returns a screen without elements.
  if (!doc.empty() && !Child(doc, "elements").is_array())
    Fail({ShippedDataPath(relative).string(), "elements", "is missing or not a list of elements"});
  return Build(doc, root, relative);
}

void Screen::Check(const Json& list) {
  // Null means no list was given and passes in silence; another value that is not an array is
  // reported.
  if (list.is_null()) return;
  if (!list.is_array()) return WrongKind(list, "a list of elements");
  for (const Json& e : list) {
    // The spec is thrown away: reading it is the check, by the same code that the builder uses.
    if (IsObject(e)) (void)ReadElement(e);
  }
}

bool Screen::IsElementList(const std::string& key) { return key == "elements"; }

GameObject* Screen::Obj(const std::string& name) const {
  // A plain name wins over a full path, and a full path over the end of one.
  if (auto it = named_.find(name); it != named_.end()) return it->second;
  if (auto it = paths_.find(name); it != paths_.end()) return it->second;
  // A path may start below the screen's root: "Row/Text" finds "Page/Row/Text".
  if (name.find('/') == std::string::npos) return nullptr;
  // The leading slash makes the match start at a whole name: "Row/Text" fits "Page/Row/Text" but
  // not "Page/BigRow/Text". The loop runs on to the end, so the latest match wins, as it does for
  // repeated names.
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

// Adds to the handlers the button already has. With no such button the function is dropped and the
// miss reported, so the rest of the screen still gets bound.
void Screen::OnClick(const std::string& name, std::function<void()> fn) const {
  if (auto* b = Get<Button>(name)) {
    b->AddListener(std::move(fn));
    return;
  }
  Log::Warning(where_ + ": no button \"" + name + "\"");
  ReportMissed(where_, name, "button");
}

void Screen::Bind(Handle<GameObject>& field, const std::string& name) const {
  // Written even when the name is missing, so an earlier value does not survive a failed bind.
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
  // The bare name stands in for a path, and paths_ is left alone: the object is found by name, not
  // by the place it has in the hierarchy.
  inOrder_.push_back({object->name, object->name, object});
}

void Screen::Merge(const Screen& other) {
  // On a clash the other screen's element takes over the name or path. where_ does not change, so
  // later misses are reported under this screen's list.
  for (const auto& [name, g] : other.named_) named_[name] = g;
  for (const auto& [path, g] : other.paths_) paths_[path] = g;
  inOrder_.insert(inOrder_.end(), other.inOrder_.begin(), other.inOrder_.end());
}

void Screen::Missing(const std::string& name) const {
  Log::Warning(where_ + ": no element \"" + name + "\"");
  ReportMissed(where_, name, "element");
}

}  // namespace engine::ui
