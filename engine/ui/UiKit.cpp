#include "engine/ui/UiKit.h"

#include "engine/loop/DataValues.h"
#include "engine/platform/Log.h"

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

Label* MakeLabel(const std::string& name, GameObject* parent, Vec3 pos, Vec2 size,
                 std::string text, float fontSize) {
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

namespace {

std::map<std::string, Screen::KindBuilder>& Kinds() {
  static std::map<std::string, Screen::KindBuilder> kinds;
  return kinds;
}

Label::Align AlignOf(const std::string& a) {
  return a == "left" ? Label::Align::Left : a == "right" ? Label::Align::Right : Label::Align::Center;
}

GameObject* BuildElement(const Json& e, GameObject* parent, const std::string& where) {
  const std::string name = Str(e, "name", "Element");
  const std::string kind = Str(e, "kind", "panel");
  GameObject* g = GameObject::Create(name, parent);
  g->transform().localPosition = V3(e, "pos", {});
  const Vec2 size = V2(e, "size", {100, 100});
  const std::string sprite = Str(e, "sprite", "");
  const auto custom = Kinds().find(kind);
  const bool touchable = kind == "button" || custom != Kinds().end();
  if (kind == "image" || touchable || !sprite.empty()) {
    auto* img = g->AddComponent<Image>();
    img->size = size;
    img->sprite = sprite.empty() ? name : sprite;
    img->color = ColorAt(e, "color", Color::white());
    const std::string fill = Str(e, "fill", "");
    if (fill == "horizontal") img->fillMethod = Image::FillMethod::Horizontal;
    if (fill == "vertical") img->fillMethod = Image::FillMethod::Vertical;
    if (fill == "radial") img->fillMethod = Image::FillMethod::Radial360;
    img->fillAmount = Float(e, "fillAmount", 1);
    img->preserveAspect = Bool(e, "preserveAspect", false);
    img->raycastTarget = touchable || Bool(e, "blocksTouches", false);
  }
  if (touchable) g->AddComponent<Button>()->size = size;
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
    if (const std::string text = Str(e, "text", ""); !text.empty() || kind == "label") {
      GameObject* holder = kind == "label" ? g : GameObject::Create(name + "Text", g);
      if (holder != g) holder->transform().localPosition = V3(e, "textPos", {});
      auto* l = holder->AddComponent<Label>(text, Float(e, "fontSize", 28));
      l->size = V2(e, "textSize", size);
      l->color = ColorAt(e, "textColor", Color::white());
      l->alignment = AlignOf(Str(e, "align", "center"));
    }
  }
  if (!Bool(e, "active", true)) g->SetActive(false);
  (void)where;
  return g;
}

}  // namespace

void Screen::RegisterKind(const std::string& kind, KindBuilder builder) {
  Kinds()[kind] = std::move(builder);
}

Screen Screen::Build(const Json& doc, GameObject* root, const std::string& where) {
  Screen screen;
  screen.where_ = where;
  const Json& list = doc.is_array() ? doc : Child(doc, "elements");
  if (!list.is_array()) {
    Log::Warning(where + ": no element list");
    return screen;
  }
  for (const Json& e : list) {
    if (!e.is_object()) continue;
    GameObject* p = root;
    if (const std::string parent = Str(e, "parent", ""); !parent.empty()) {
      auto it = screen.named_.find(parent);
      if (it != screen.named_.end())
        p = it->second;
      else
        Log::Warning(where + ": parent \"" + parent + "\" not listed before its child");
    }
    GameObject* g = BuildElement(e, p, where);
    screen.named_[g->name] = g;
  }
  return screen;
}

Screen Screen::Load(const std::string& relative, GameObject* root) {
  return Build(engine::data::Load(relative), root, relative);
}

GameObject* Screen::Obj(const std::string& name) const {
  auto it = named_.find(name);
  return it == named_.end() ? nullptr : it->second;
}

void Screen::OnClick(const std::string& name, std::function<void()> fn) const {
  if (auto* b = Get<Button>(name))
    b->AddListener(std::move(fn));
  else
    Log::Warning(where_ + ": no button \"" + name + "\"");
}

void Screen::Bind(Handle<GameObject>& field, const std::string& name) const {
  GameObject* g = Obj(name);
  if (!g) Missing(name);
  field = g;
}

void Screen::Add(GameObject* object) {
  if (object) named_[object->name] = object;
}

void Screen::Merge(const Screen& other) {
  for (const auto& [name, g] : other.named_) named_[name] = g;
}

void Screen::Missing(const std::string& name) const {
  Log::Warning(where_ + ": no element \"" + name + "\"");
}

}  // namespace engine::ui
