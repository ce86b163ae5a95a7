#pragma once
// The interface kit every scene builds its screens with: element builders, and screens made from
// a JSON element list in the scene's data folder (data/<scene>/...).
//
// An element list is an array of objects, each:
//   name      the object's name (handlers and fields are bound by it)
//   parent    an element listed earlier (the latest of that name); absent: the screen's root
//   kind      panel | image | button | label | blocker | input | scroll, or a kind a scene
//             registers (the run's "joystick"); a panel without a sprite is an empty object
//   pos       [x, y] or [x, y, z] in canvas units (origin at the centre, y up, 592 high)
//   size      [w, h]
//   scale     [x, y] or [x, y, z]: the object's local scale (a box that grows in starts at 0)
//   sprite    sprite name (images and buttons; defaults to the element's name)
//   color     "#RRGGBB[AA]" or [r, g, b(, a)] in 0..1: tint of the sprite, or of a label's text
//   text      caption; on a non-label element it goes on a child named textName, by default
//             "<name>Text", placed at textPos with size textSize ("" makes an empty caption
//             that the scene writes later)
//   fontSize, textColor, align (left | center | right), rightToLeft, richText, wrap
//   fill      horizontal | vertical | radial, with fillAmount
//   blocksTouches  an image that swallows touches
//   active    false: built inactive
// A screen file (data/<scene>/<screen>.json) is an object with the list under "elements".
// An entry with a value of the wrong kind keeps the scene from starting (engine::data::Fail); an
// unknown kind or parent is logged and built plainly.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/JsonFwd.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIElement.h"

namespace engine::ui {

GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0);
// An image that does not take touches (a background or a frame).
GameObject* MakePanel(const std::string& name, GameObject* parent, Vec3 pos, Vec2 size,
                      const std::string& sprite);
// Images do not take touches unless raycast is set; buttons always do.
Image* MakeImage(const std::string& name, GameObject* parent, Vec3 pos, Vec2 size,
                 const std::string& sprite, bool raycast = false);
Label* MakeLabel(const std::string& name, GameObject* parent, Vec3 pos, Vec2 size, std::string text,
                 float fontSize);
Button* MakeButton(const std::string& name, GameObject* parent, Vec3 pos, Vec2 size,
                   const std::string& sprite);

// The objects of one built screen, by element name.
class Screen {
 public:
  // Adds what a scene's own element kind needs to the object (after the common parts).
  using KindBuilder = std::function<void(GameObject& object, const Json& element)>;
  static void RegisterKind(const std::string& kind, KindBuilder builder);

  // Builds every element of `list` under `root`. `where` names the list in log lines.
  static Screen Build(const Json& list, GameObject* root, const std::string& where);
  // Reads data/<relative> and builds it; a missing or unreadable file, or one without an element
  // list, keeps the scene from starting (see engine::data::Fail) and gives an empty screen.
  static Screen Load(const std::string& relative, GameObject* root);
  // Reads every entry of an element list as Build would, building nothing: a value of the wrong
  // kind is reported through engine::data::Fail. The start-up check runs it on every list of the
  // data folder, so a screen built late (a dialog, the save notice) is checked before play.
  static void Check(const Json& list);
  // Whether a member of a data file holds a screen's element list ("elements"; other lists of a
  // file name elements, or are rows built from templates the scene's builder checks).
  static bool IsElementList(const std::string& key);

  // An element by name; where several share a name (the same row repeated under different
  // parents), by name the latest one, and each one by its path "Parent/Child" (from the root,
  // or its last steps).
  GameObject* Obj(const std::string& name) const;
  // Every element of that name, in list order.
  std::vector<GameObject*> All(const std::string& name) const;
  // The component of that element, or of its first child that has one (a caption's label).
  template <class T>
  T* Get(const std::string& name) const {
    GameObject* g = Obj(name);
    if (!g) return nullptr;
    if (T* c = g->GetComponent<T>()) return c;
    return g->GetComponentInChildren<T>(true);
  }
  // Adds a click handler; logs when the screen has no such button.
  void OnClick(const std::string& name, std::function<void()> fn) const;
  // Sets a handle field from the element, logging when it is missing.
  template <class T>
  void Bind(Handle<T>& field, const std::string& name) const {
    field = Require<T>(name);
  }
  void Bind(Handle<GameObject>& field, const std::string& name) const;
  // The element's object or component, logging when it is missing (for fields that are not
  // handles, and lists).
  GameObject* Need(const std::string& name) const;
  template <class T>
  T* Need(const std::string& name) const {
    return Require<T>(name);
  }
  // Adds elements built elsewhere (or elements of a second list) to the lookup.
  void Add(GameObject* object);
  void Merge(const Screen& other);

  const std::map<std::string, GameObject*>& objects() const { return named_; }
  const std::string& where() const { return where_; }

 private:
  template <class T>
  T* Require(const std::string& name) const {
    T* c = Get<T>(name);
    if (!c) Missing(name);
    return c;
  }
  void Missing(const std::string& name) const;

  std::map<std::string, GameObject*> named_;
  std::map<std::string, GameObject*> paths_;
  struct Entry {
    std::string name, path;
    GameObject* object;
  };
  std::vector<Entry> inOrder_;  // every element, repeated names included
  std::string where_;
};

}  // namespace engine::ui
