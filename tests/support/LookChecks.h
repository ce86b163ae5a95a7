#pragma once

// What a drawn frame of any screen must look like to a player: texts only from labels and fields
// (never a sprite's note), each Persian or a number; no two buttons a player sees overlapping;
// nothing drawn over a text field being typed in.

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/backends/SceneDrawer.h"
#include "engine/backends/SoftwareSurface.h"
#include "engine/ui/UIElement.h"

namespace test_support {

// True for a text with Persian letters, or with no Latin letters at all (numbers, signs).
bool PersianOrNumber(const std::string& s);

// Every text of the last drawn frame came from a label or a field and reads Persian or as a number.
void ExpectOnlyPersianLabelTexts(const engine::SceneDrawer& drawer);

// Buttons that take touches, are on screen at a real size and can be seen (invisible touch zones
// such as swipe areas left out), with their canvas rectangles.
std::vector<std::pair<std::string, engine::UIElement::Rect>> VisibleButtons();

// No two of VisibleButtons() overlap; returns how many buttons were checked.
size_t ExpectNoOverlappingButtons();

// No visible element drawn after a focused text field (other than the field's own parts) covers
// any of it; returns how many focused fields were checked.
int ExpectFocusedFieldsUncovered();

// Every label the player can read is on top and readable: no element drawn after it covers part
// of its text (a layer hiding the whole label is a change of screen, not a fault); no label of
// another canvas at the same or a lower order shows through a dimmer drawn before it; and each
// stands on something drawn behind it (a panel, a bar, a backdrop), never bare on the world.
// With `persian`, each of these labels reads Persian or as a number too (developer screens may
// stay Latin). Returns how many labels were checked.
int ExpectLabelsReadable(const engine::SceneDrawer& drawer, bool persian = true);

bool Overlap(const engine::UIElement::Rect& a, const engine::UIElement::Rect& b);

// Draws every frame on a software surface at 1280 x 592 while it lives (the engine's renderer is
// put back to none after). Keep() writes the last frame to the folder VELKARA_LOOK_DIR names,
// when it names one, to be looked at.
class LookSurface {
 public:
  LookSurface();
  ~LookSurface();
  LookSurface(const LookSurface&) = delete;
  LookSurface& operator=(const LookSurface&) = delete;
  const engine::SceneDrawer& drawer() { return surface_->drawer(); }
  engine::SoftwareSurface& surface() { return *surface_; }
  void Keep(const std::string& name);

 private:
  std::unique_ptr<engine::SoftwareSurface> surface_;
};

// While it lives, labels of these names carry what players wrote themselves (other players'
// names on a board), which may be in any script, as a typed field's text may.
class PlayersOwnText {
 public:
  explicit PlayersOwnText(std::set<std::string> labelNames);
  ~PlayersOwnText();
};

// Every check of this file on the last drawn frame: the texts, the buttons and the labels.
// Returns how many buttons a player sees.
size_t ExpectThePlayersLook(const engine::SceneDrawer& drawer);

}  // namespace test_support

namespace test_support {
// The label's text, as last drawn, stays inside the label's box (its lines no wider, its height
// no taller). False when the label was not drawn.
bool DrawnInsideItsBox(const engine::SceneDrawer& drawer, const engine::Label& label);
}  // namespace test_support
