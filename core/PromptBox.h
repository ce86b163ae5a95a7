#pragma once
// A scene's prompt popup: a box that pops in, stays, and shrinks away, showing either a text or
// the text of a key from the scene's own table. Each scene sets its timings, its sound and its
// key table (the shop: 0.4 s in, 1.5 s, 0.3 s out, "Button1").
#include <map>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIElement.h"

class PromptBox : public engine::Component {
 public:
  engine::Handle<engine::GameObject> box;
  engine::Handle<engine::Label> message;
  std::map<std::string, std::string> keys;  // key -> text
  float inTime = 0.4f, stayTime = 1.5f, outTime = 0.3f;  // the way out starts stayTime in
  std::string sound = "Button1";            // played with every prompt (empty: none)
  std::string errorSound, successSound;     // when set, played instead, by the kind of prompt

  // fixedMessage: `text` is a key; a key not in the table leaves the previous text.
  void Show(bool fixedMessage, const std::string& text, bool error = false);
  int shownCount() const { return shown_; }

 private:
  int shown_ = 0;
};
