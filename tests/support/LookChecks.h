#pragma once

// What a drawn frame of any screen must look like to a player: texts only from labels and fields
// (never a sprite's note), each Persian or a number; no two buttons a player sees overlapping;
// nothing drawn over a text field being typed in.

#include <string>
#include <utility>
#include <vector>

#include "engine/backends/SceneDrawer.h"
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

bool Overlap(const engine::UIElement::Rect& a, const engine::UIElement::Rect& b);

}  // namespace test_support
