#include "tests/support/LookChecks.h"

#include <gtest/gtest.h>

#include "engine/render/SpriteCatalog.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace test_support {

namespace {

// An image's opacity: its own colour times its sprite's colour.
float Alpha(const engine::Image* img) {
  return img->sprite.empty() ? img->color.a
                             : img->color.a * engine::SpriteCatalog::Get().Find(img->sprite).color.a;
}

// The element can be seen: it is not clear.
bool Seen(const engine::UIElement* e) {
  if (auto* img = dynamic_cast<const engine::Image*>(e)) return Alpha(img) > 0.01f;
  if (auto* label = dynamic_cast<const engine::Label*>(e))
    return !label->text().empty() && label->color.a > 0.01f;
  if (auto* raw = dynamic_cast<const engine::RawImage*>(e)) return raw->texture && raw->color.a > 0.01f;
  return false;
}

bool Inside(const engine::Transform* t, const engine::Transform* ancestor) {
  for (; t; t = t->parent())
    if (t == ancestor) return true;
  return false;
}

}  // namespace

bool PersianOrNumber(const std::string& s) {
  bool persian = false, latin = false;
  bool inTag = false;
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    // Rich-text markup (<color=yellow>, </b>) is not read by the player.
    if (c == '<') inTag = true;
    if (inTag) {
      if (c == '>') inTag = false;
      continue;
    }
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) latin = true;
    // Lead bytes of U+0600..U+06FF, the Arabic block Persian is written in.
    if (c >= 0xD8 && c <= 0xDB) persian = true;
  }
  return persian || !latin;
}

void ExpectOnlyPersianLabelTexts(const engine::SceneDrawer& drawer) {
  EXPECT_FALSE(engine::SpriteCatalog::Get().drawLabels());
  for (const engine::DrawnText& d : drawer.drawnTexts()) {
    const std::string& text = d.image->text;
    const bool fromLabel = dynamic_cast<const engine::Label*>(d.source) ||
                           dynamic_cast<const engine::InputField*>(d.source);
    EXPECT_TRUE(fromLabel) << "a sprite drew \"" << text << "\"";
    // What the player typed is theirs; a field's hint is the game's.
    auto* field = dynamic_cast<const engine::InputField*>(d.source);
    if (fromLabel && (!field || field->text.empty())) {
      EXPECT_TRUE(PersianOrNumber(text)) << d.source->gameObject()->name << ": " << text;
    }
  }
}

bool Overlap(const engine::UIElement::Rect& a, const engine::UIElement::Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::vector<std::pair<std::string, engine::UIElement::Rect>> VisibleButtons() {
  std::vector<engine::UIElement*> order;
  engine::CollectUIInDrawOrder(order);
  std::vector<std::pair<std::string, engine::UIElement::Rect>> out;
  for (size_t i = 0; i < order.size(); ++i) {
    auto* img = dynamic_cast<engine::Image*>(order[i]);
    if (!img) continue;
    auto* b = img->gameObject()->GetComponent<engine::Button>();
    if (!b || !b->isActiveAndEnabled() || !b->interactable) continue;
    if (img->transform().lossyScale().x < 0.5f || !Seen(img)) continue;
    const engine::UIElement::Rect box = img->CanvasRect();
    // Under a dimmer or a dialog drawn over it, a button is out of the player's sight and reach.
    bool covered = false;
    for (size_t j = i + 1; j < order.size() && !covered; ++j) {
      auto* over = dynamic_cast<engine::Image*>(order[j]);
      if (!over || !over->IsAlive() || Inside(&over->transform(), &img->transform())) continue;
      if (Alpha(over) < 0.5f) continue;
      const engine::UIElement::Rect r = over->CanvasRect();
      covered = r.x <= box.x && r.y <= box.y && r.x + r.w >= box.x + box.w && r.y + r.h >= box.y + box.h;
    }
    if (!covered) out.push_back({img->gameObject()->name, box});
  }
  return out;
}

size_t ExpectNoOverlappingButtons() {
  const auto buttons = VisibleButtons();
  for (size_t i = 0; i < buttons.size(); ++i)
    for (size_t j = i + 1; j < buttons.size(); ++j)
      EXPECT_FALSE(Overlap(buttons[i].second, buttons[j].second))
          << buttons[i].first << " and " << buttons[j].first;
  return buttons.size();
}

int ExpectFocusedFieldsUncovered() {
  std::vector<engine::UIElement*> order;
  engine::CollectUIInDrawOrder(order);
  int checked = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    auto* field = dynamic_cast<engine::InputField*>(order[i]);
    if (!field || !field->isFocused() || !field->isActiveAndEnabled()) continue;
    ++checked;
    const engine::UIElement::Rect box = field->CanvasRect();
    for (size_t j = i + 1; j < order.size(); ++j) {
      engine::UIElement* e = order[j];
      if (!e->IsAlive() || !Seen(e) || Inside(&e->transform(), &field->transform())) continue;
      EXPECT_FALSE(Overlap(e->CanvasRect(), box))
          << e->gameObject()->name << " covers the field " << field->gameObject()->name;
    }
  }
  return checked;
}

}  // namespace test_support
