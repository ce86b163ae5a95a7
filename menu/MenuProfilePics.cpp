/*
 * Draws the player's picture inside a menu circle through the core renderer and attaches a small
 * adapter that passes the menu's redraw calls on to it while it exists.
 */
#include "menu/MenuProfilePics.h"

#include "core/ProfilePic_Script.h"
#include "menu/MenuLinks.h"

namespace {

class MenuProfilePicView : public engine::Component, public ProfilePicView {
 public:
  engine::Handle<ProfilePic_Script> picture;
  void UpdateProfilePic(int index) override {
    if (ProfilePic_Script* p = picture.get()) p->UpdateProfilePic(index);
  }
};

}  // namespace

engine::Component* AddMenuProfilePic(engine::GameObject* circle, engine::Vec2 size) {
  if (!circle) return nullptr;
  auto* view = circle->AddComponent<MenuProfilePicView>();
  view->picture = ProfilePic_Script::Build(circle, size, true);
  return view;
}
