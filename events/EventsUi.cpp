/*
 * Builds the engine objects behind the interface: each function creates a GameObject, gives it a
 * component and returns one or the other. MakePanel and MakeButton both start from MakeImage, so a
 * change to its placement, size or sprite handling reaches panels and buttons too.
 */
#include "events/EventsUi.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace events_ui {

GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
  GameObject* g = GameObject::Create(name);
  g->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
  return g;
}

// Returns the object instead of its Image, for callers that move, scale or show the panel as a
// whole.
GameObject* MakePanel(const std::string& name, GameObject* parent, Vec3 pos, Vec2 size,
                      const std::string& sprite) {
  engine::Image* img = MakeImage(name, parent, pos, size, sprite);
  return img->gameObject();
}

engine::Image* MakeImage(const std::string& name, GameObject* parent, Vec3 pos, Vec2 size,
                         const std::string& sprite) {
  GameObject* g = GameObject::Create(name, parent);
  g->transform().localPosition = pos;
  auto* img = g->AddComponent<engine::Image>();
  img->sprite = sprite;
  img->size = size;
  // Plain pictures take no pointer hits, so one lying over a button does not block it.
  img->raycastTarget = false;
  return img;
}

engine::Label* MakeLabel(const std::string& name, GameObject* parent, Vec3 pos, Vec2 size,
                         std::string text, float fontSize) {
  GameObject* g = GameObject::Create(name, parent);
  g->transform().localPosition = pos;
  auto* label = g->AddComponent<engine::Label>(std::move(text), fontSize);
  label->size = size;
  return label;
}

engine::Button* MakeButton(const std::string& name, GameObject* parent, Vec3 pos, Vec2 size,
                           const std::string& sprite) {
  engine::Image* img = MakeImage(name, parent, pos, size, sprite);
  // Undoes MakeImage's setting, because a button's picture has to receive the pointer.
  img->raycastTarget = true;
  auto* button = img->gameObject()->AddComponent<engine::Button>();
  button->size = size;
  return button;
}

}  // namespace events_ui
