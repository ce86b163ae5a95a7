// The interface kit: element lists become objects under their parents with the kind's parts,
// handlers and fields bind by name, and a faulty list is logged without stopping the build.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/GameScenes.h"
#include "engine/platform/Json.h"
#include "tests/engine/loop/EngineFixture.h"
#include "engine/scene/DataValues.h"
#include "engine/runtime/Engine.h"
#include "engine/platform/Log.h"
#include "engine/ui/UiKit.h"

using namespace engine;
using ui::Screen;

namespace {

// Gives each test a running engine from EngineTest and a fresh canvas to build on.
class UiKitTest : public EngineTest {
 protected:
  GameObject* canvas_ = nullptr;
  void SetUp() override {
    // The base sets up the engine first, since the canvas is created inside it.
    EngineTest::SetUp();
    canvas_ = ui::MakeCanvas("Canvas", 5);
  }
  // Warnings and errors logged since the last clear.
  static int Warnings() {
    int n = 0;
    // The comparison adds 1 for each warning or error and 0 for other levels.
    for (const LogEntry& e : Log::Captured())
      n += e.level == LogLevel::Warning || e.level == LogLevel::Error;
    return n;
  }
  // Null for an object with no parent, so a wrong parent fails a comparison and does not crash the
  // test.
  static GameObject* Parent(GameObject* g) {
    return g->transform().parent() ? g->transform().parent()->gameObject() : nullptr;
  }
};

// Shared by two tests. Parents stand before their children, as the build needs, and many entries
// leave out values on purpose so that the defaults can be checked.
const Json kList = Json::parse(R"([
  {"name": "Back", "kind": "image", "pos": [1, 2], "size": [30, 40], "sprite": "Bg"},
  {"name": "Frame", "kind": "panel", "pos": [0, 10, 3], "size": [200, 100], "sprite": "Fr",
   "blocksTouches": true, "color": [0, 0, 0, 0.5], "scale": [0, 0]},
  {"name": "Holder", "kind": "panel", "pos": [5, 5]},
  {"name": "Ok", "parent": "Frame", "kind": "button", "pos": [0, -20], "size": [80, 30],
   "text": "تایید", "fontSize": 22, "textName": "OkCaption", "color": "#FF000080"},
  {"name": "Plain", "parent": "Frame", "kind": "button", "text": "x"},
  {"name": "Title", "parent": "Holder", "kind": "label", "text": "Hi", "size": [300, 40],
   "fontSize": 30, "color": [1, 0.9, 0.2, 1], "align": "left", "rightToLeft": false,
   "richText": false, "wrap": false, "active": false},
  {"name": "Name", "kind": "input", "sprite": "Field", "size": [440, 60], "placeholder": "نام",
   "characterLimit": 12, "blocksTouches": true},
  {"name": "Block", "kind": "blocker"},
  {"name": "Fill", "kind": "image", "fill": "radial", "fillAmount": 0.25}
])");

TEST_F(UiKitTest, ElementListBuildsObjectsUnderTheirParentsWithTheirKindsParts) {
  const Screen s = Screen::Build(kList, canvas_, "test list");
  EXPECT_EQ(Warnings(), 0);
  EXPECT_EQ(canvas_->GetComponent<Canvas>()->sortingOrder, 5);

  GameObject* back = s.Obj("Back");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Parent(back), canvas_);
  // A position of two numbers leaves z at 0; Frame below gives three.
  EXPECT_EQ(back->transform().localPosition, (Vec3{1, 2, 0}));
  auto* backImage = back->GetComponent<Image>();
  ASSERT_NE(backImage, nullptr);
  EXPECT_EQ(backImage->sprite, "Bg");
  EXPECT_EQ(backImage->size, (Vec2{30, 40}));
  EXPECT_FALSE(backImage->raycastTarget);  // images do not take touches by default
  EXPECT_EQ(back->GetComponent<Button>(), nullptr);

  GameObject* frame = s.Obj("Frame");
  auto* frameImage = frame->GetComponent<Image>();
  EXPECT_TRUE(frameImage->raycastTarget);
  EXPECT_EQ(frameImage->color, (Color{0, 0, 0, 0.5f}));
  EXPECT_EQ(frame->transform().localPosition, (Vec3{0, 10, 3}));
  // The list's scale covers x and y only, so [0, 0] still keeps z at 1.
  EXPECT_EQ(frame->transform().localScale, (Vec3{0, 0, 1}));
  EXPECT_EQ(back->transform().localScale, (Vec3{1, 1, 1}));

  // A panel without a sprite is an empty object.
  EXPECT_TRUE(s.Obj("Holder")->components().empty());

  // A button: its sprite defaults to its name, it takes touches, its caption is a child label.
  GameObject* ok = s.Obj("Ok");
  EXPECT_EQ(Parent(ok), frame);
  ASSERT_NE(ok->GetComponent<Button>(), nullptr);
  EXPECT_EQ(ok->GetComponent<Button>()->size, (Vec2{80, 30}));
  EXPECT_EQ(ok->GetComponent<Image>()->sprite, "Ok");
  EXPECT_TRUE(ok->GetComponent<Image>()->raycastTarget);
  // The expected value comes from the same colour reader, so this checks that the button passes
  // its colour on, not how the string is read.
  EXPECT_EQ(ok->GetComponent<Image>()->color, data::ColorOf("#FF000080", Color::white()));
  // textName names the caption here. Plain has no such entry, and its caption gets the button's
  // name with "Text" added.
  GameObject* caption = ok->FindChild("OkCaption");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->GetComponent<Label>()->text(), "تایید");
  EXPECT_EQ(caption->GetComponent<Label>()->fontSize, 22);
  // The caption takes the button's size, so its text is laid out over the whole button.
  EXPECT_EQ(caption->GetComponent<Label>()->size, (Vec2{80, 30}));
  EXPECT_EQ(caption->GetComponent<Label>()->color, Color::white());  // the tint is the sprite's
  // The button object has no label of its own, so Get also finds the one on its caption child.
  EXPECT_EQ(s.Get<Label>("Ok"), caption->GetComponent<Label>());
  EXPECT_NE(s.Obj("Plain")->FindChild("PlainText"), nullptr);

  // A label carries its own colour and text flags; inactive when asked.
  auto* title = s.Get<Label>("Title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(Parent(title->gameObject()), s.Obj("Holder"));
  EXPECT_EQ(title->text(), "Hi");
  EXPECT_EQ(title->color, (Color{1, 0.9f, 0.2f, 1}));
  EXPECT_EQ(title->alignment, Label::Align::Left);
  EXPECT_FALSE(title->rightToLeft);
  EXPECT_FALSE(title->richText);
  EXPECT_FALSE(title->wrap);
  // Title is inactive, yet Get found it above: lookup does not depend on the active state.
  EXPECT_FALSE(title->gameObject()->activeSelf());
  EXPECT_EQ(title->gameObject()->GetComponent<Image>(), nullptr);

  auto* field = s.Get<InputField>("Name");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->placeholder, "نام");
  EXPECT_EQ(field->characterLimit, 12);
  EXPECT_EQ(field->size, (Vec2{440, 60}));
  // An input's image and field sit on the same object, so both are reached by the one name.
  EXPECT_TRUE(s.Get<Image>("Name")->raycastTarget);
  EXPECT_NE(s.Get<TouchBlocker>("Block"), nullptr);
  EXPECT_EQ(s.Get<Image>("Fill")->fillMethod, Image::FillMethod::Radial360);
  EXPECT_FLOAT_EQ(s.Get<Image>("Fill")->fillAmount, 0.25f);
}

// A caption left empty in the list is still made, so the text a scene writes later shows; an
// element with no text entry gets none.
TEST_F(UiKitTest, AnEmptyCaptionIsMadeForTheTextWrittenLater) {
  // The two buttons differ in whether "text" is present: Spend has an empty one, Bare has none.
  const Screen s = Screen::Build(Json::parse(R"([
    {"name": "Spend", "kind": "button", "size": [300, 60], "text": "", "fontSize": 22},
    {"name": "Bare", "kind": "button", "size": [60, 60]}
  ])"),
                                 canvas_, "test list");
  auto* caption = s.Get<Label>("Spend");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->gameObject()->name, "SpendText");
  EXPECT_EQ(caption->fontSize, 22);
  EXPECT_EQ(caption->size, (Vec2{300, 60}));
  caption->SetText("درمان بازیکن");
  // Looks the caption up again, to show that the later text went to the label the screen itself
  // returns.
  EXPECT_EQ(s.Get<Label>("Spend")->text(), "درمان بازیکن");
  EXPECT_EQ(s.Get<Label>("Bare"), nullptr);
}

TEST_F(UiKitTest, HandlersAndFieldsBindByNameAndMissingNamesAreLogged) {
  const Screen s = Screen::Build(kList, canvas_, "test list");
  int clicks = 0;
  s.OnClick("Ok", [&] { ++clicks; });
  // Calls the button directly, without a touch, so just the binding by name is tested.
  s.Get<Button>("Ok")->Click();
  EXPECT_EQ(clicks, 1);

  Handle<Label> title;
  Handle<GameObject> holder;
  s.Bind(title, "Title");
  s.Bind(holder, "Holder");
  EXPECT_EQ(title.get(), s.Get<Label>("Title"));
  EXPECT_EQ(holder.get(), s.Obj("Holder"));
  // Checked before the failing lookups below, which log on purpose.
  EXPECT_EQ(Warnings(), 0);

  Handle<Label> none;
  // A failed Bind leaves the handle empty, so a scene can test it. Each message starts with the
  // list name given to Build, which shows the screen at fault.
  s.Bind(none, "Nowhere");
  s.OnClick("Back", [] {});  // an image, not a button
  EXPECT_EQ(s.Need("Gone"), nullptr);
  EXPECT_EQ(none.get(), nullptr);
  EXPECT_TRUE(Log::Contains("test list: no element \"Nowhere\""));
  EXPECT_TRUE(Log::Contains("test list: no button \"Back\""));
  EXPECT_TRUE(Log::Contains("test list: no element \"Gone\""));
}

TEST_F(UiKitTest, RepeatedNamesAreReachedByPathAndInListOrder) {
  // Here the list is wrapped in an object under "elements", the form the screen files use; a bare
  // array, as in the tests above, works too.
  const Json rows = Json::parse(R"({"elements": [
    {"name": "Row0", "kind": "panel"}, {"name": "Text", "parent": "Row0", "kind": "label"},
    {"name": "Row1", "kind": "panel"}, {"name": "Text", "parent": "Row1", "kind": "label"},
    {"name": "Mark", "parent": "Text", "kind": "image"}
  ]})");
  const Screen s = Screen::Build(rows, canvas_, "rows");
  ASSERT_EQ(s.All("Text").size(), 2u);
  EXPECT_EQ(Parent(s.All("Text")[0]), s.Obj("Row0"));
  EXPECT_EQ(s.Obj("Row0/Text"), s.All("Text")[0]);
  EXPECT_EQ(s.Obj("Row1/Text"), s.All("Text")[1]);
  // By its plain name, and as a parent, a repeated name means the latest one.
  EXPECT_EQ(s.Obj("Text"), s.All("Text")[1]);
  // Mark names just "Text" as its parent. Two elements had that name by then, and the later one,
  // in Row1, is taken.
  EXPECT_EQ(Parent(s.Obj("Mark")), s.Obj("Row1/Text"));
  EXPECT_EQ(s.Obj("Row1/Text/Mark"), s.Obj("Mark"));
  // A path need not begin at the top: "Text/Mark" is enough to find what "Row1/Text/Mark" finds.
  EXPECT_EQ(s.Obj("Text/Mark"), s.Obj("Mark"));
  EXPECT_EQ(s.Obj("ext/Mark"), nullptr);  // steps are whole names
  EXPECT_EQ(s.Obj("Row2/Text"), nullptr);

  // Merging makes no new objects. The merged screen returns the same pointers and still resolves
  // paths and repeated names.
  Screen merged;
  merged.Merge(s);
  EXPECT_EQ(merged.Obj("Row0/Text"), s.All("Text")[0]);
  EXPECT_EQ(merged.All("Text").size(), 2u);
}

TEST_F(UiKitTest, FaultyEntriesAreLoggedAndTheRestIsBuilt) {
  // Entries are counted from 1 in the messages, so the 7 is entry 1, the string entry 2 and the
  // nameless image entry 3. Orphan names a parent that comes two entries later, which is too late
  // for a build in list order.
  const Json bad = Json::parse(R"([
    7, "Button",
    {"kind": "image"},
    {"name": "Orphan", "parent": "Later", "kind": "image", "size": "big", "pos": [1]},
    {"name": "Odd", "kind": "wheel", "sprite": "S"},
    {"name": "Later", "kind": "label", "fontSize": "big", "color": [1, 2], "active": "no"},
    {"name": "Tint", "kind": "image", "color": "red"}
  ])");
  const Screen s = Screen::Build(bad, canvas_, "bad list");
  EXPECT_TRUE(Log::Contains("bad list: entry 1 is not an element"));
  EXPECT_TRUE(Log::Contains("bad list: entry 2 is not an element"));
  EXPECT_TRUE(Log::Contains("bad list: entry 3 has no name"));
  EXPECT_TRUE(Log::Contains("bad list: parent \"Later\" not listed before its child"));
  EXPECT_TRUE(Log::Contains("bad list: \"Odd\" has an unknown kind \"wheel\""));

  // Wrong values fall back to defaults; the elements still exist.
  GameObject* orphan = s.Obj("Orphan");
  ASSERT_NE(orphan, nullptr);
  // With its parent unknown, the element hangs on the canvas and is not dropped.
  EXPECT_EQ(Parent(orphan), canvas_);
  // "big" is not a size and [1] is too short for a position, so the defaults of 100 by 100 and the
  // origin apply.
  EXPECT_EQ(orphan->GetComponent<Image>()->size, (Vec2{100, 100}));
  EXPECT_EQ(orphan->transform().localPosition, (Vec3{0, 0, 0}));
  ASSERT_NE(s.Obj("Odd"), nullptr);
  EXPECT_EQ(s.Obj("Odd")->GetComponent<Button>(), nullptr);
  // An unknown kind still gets an image when the entry names a sprite, but no button.
  EXPECT_EQ(s.Get<Image>("Odd")->sprite, "S");
  EXPECT_EQ(s.Get<Label>("Later")->fontSize, 28);
  EXPECT_EQ(s.Get<Label>("Later")->color, Color::white());
  // "no" is a string and not false, so the element stays active.
  EXPECT_TRUE(s.Obj("Later")->activeSelf());
  EXPECT_EQ(s.Get<Image>("Tint")->color, Color::white());
  EXPECT_NE(s.Obj("Element"), nullptr);  // the unnamed one

  Log::ClearCaptured();
  // "elements" is there but is not an array, which counts as having no list: one message and an
  // empty screen.
  const Screen none = Screen::Build(Json::parse(R"({"elements": 3})"), canvas_, "no list");
  EXPECT_TRUE(none.objects().empty());
  EXPECT_TRUE(Log::Contains("no list: no element list"));
}

TEST_F(UiKitTest, AMissingScreenFileGivesAnEmptyScreen) {
  const Screen s = Screen::Load("nowhere/none.json", canvas_);
  EXPECT_TRUE(s.objects().empty());
  // Two messages are expected, one about the file itself and one from the screen that got no list
  // out of it.
  EXPECT_TRUE(Log::Contains("Data file missing"));
  EXPECT_TRUE(Log::Contains("nowhere/none.json: no element list"));
  EXPECT_TRUE(canvas_->transform().children().empty());
}

// Every screen file the game ships builds without a complaint, with the game's own element kinds.
TEST_F(UiKitTest, ShippedScreenFilesBuildCleanly) {
  // Must come before the loop, as an element kind that is not registered would be logged as
  // unknown and counted as a warning.
  RegisterGameScenes();
  int files = 0;
  const auto root = Engine::DataPath();
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".json") continue;
    // Screen::Load takes paths relative to the data folder, and generic_string writes them with
    // forward slashes on every platform.
    const std::string relative = std::filesystem::relative(entry.path(), root).generic_string();
    const Json doc = data::Load(relative);
    // The folder holds other JSON data too; a file counts as a screen when it is an object with
    // "elements".
    if (!doc.is_object() || !doc.contains("elements")) continue;
    ++files;
    // Cleared for each file, so a warning is counted against the file that caused it.
    Log::ClearCaptured();
    GameObject* c = ui::MakeCanvas("Canvas " + relative);
    const Screen s = Screen::Load(relative, c);
    EXPECT_FALSE(s.objects().empty()) << relative;
    EXPECT_EQ(Warnings(), 0) << relative;
  }
  // Without a lower bound the test would pass when the search found no screen files and checked
  // nothing.
  EXPECT_GE(files, 7);
}

}  // namespace
