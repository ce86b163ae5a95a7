/*
 * Builds the error screen entirely from code with the UiKit helpers: one canvas holding a backing
 * panel and three lines of text. The scene name and the sentence arrive as arguments, so nothing
 * is read here from the save records.
 */
#include "core/DataErrorScreen.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UiKit.h"

namespace ui = engine::ui;

void BuildDataErrorScreen(const std::string& scene, const std::string& sentence) {
  engine::GameObject* canvas = ui::MakeCanvas("DataErrorCanvas", 1000);
  ui::MakePanel("DataErrorBackground", canvas, {0, 0, 0}, {4000, 4000}, "DataErrorBackground");
  ui::MakeLabel("DataErrorTitle", canvas, {0, 170, 0}, {1100, 70},
                "صحنه‌ی «" + scene + "» باز نشد: یکی از پرونده‌های داده‌ی آن خراب است.", 34);
  // The developer's own lines read left to right.
  engine::Label* subtitle = ui::MakeLabel("DataErrorSubtitle", canvas, {0, 100, 0}, {1100, 50},
                                          "The scene \"" + scene + "\" did not start:", 26);
  subtitle->rightToLeft = false;
  engine::Label* detail =
      ui::MakeLabel("DataErrorText", canvas, {0, -40, 0}, {1100, 220}, sentence, 22);
  detail->rightToLeft = false;
  // The sentence can run long, so it starts at the left edge, like other left-to-right text.
  detail->alignment = engine::Label::Align::Left;
  detail->color = {1, 0.86f, 0.55f, 1};
}
