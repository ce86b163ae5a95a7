// The control panel as drawn: with the developer tools off a player sees only the blocker's
// Persian note over a darkened panel; with them on, the panel's controls (which may stay Latin)
// lie clear of each other and every label is readable on what lies behind it.
#include "PanelTestSupport.h"
#include "tests/support/LookChecks.h"

namespace {

// No sprite drew a note: every text came from a label or a field.
void ExpectTextsFromLabels(const engine::SceneDrawer& drawer) {
  for (const engine::DrawnText& d : drawer.drawnTexts())
    EXPECT_TRUE(dynamic_cast<const engine::Label*>(d.source) ||
                dynamic_cast<const engine::InputField*>(d.source))
        << "a sprite drew \"" << d.image->text << "\"";
}

}  // namespace

TEST_F(PanelTest, ThePanelAsDrawnWithTheToolsOffAndOn) {
  test_support::LookSurface look;
  OpenPanel(false);
  Frames(2);
  {
    SCOPED_TRACE("tools off");
    ExpectTextsFromLabels(look.drawer());
    EXPECT_GT(test_support::ExpectLabelsReadable(look.drawer()), 0);
    EXPECT_EQ(test_support::ExpectNoOverlappingButtons(), 1u) << "the blocker leaves only its way back";
    look.Keep("controlpanel-off");
  }
  OpenPanel(true);
  Frames(2);
  {
    SCOPED_TRACE("tools on");
    ExpectTextsFromLabels(look.drawer());
    EXPECT_GT(test_support::ExpectLabelsReadable(look.drawer(), false), 10);
    EXPECT_GT(test_support::ExpectNoOverlappingButtons(), 3u);
    look.Keep("controlpanel-on");
  }
}
