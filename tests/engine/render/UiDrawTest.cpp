// The interface over the world: button looks, fills, labels (alignment, wrapping, relayout only
// on change, canvas scale), input fields with Persian typing and a caret, raw images, scroll views.
#include <gtest/gtest.h>

#include <memory>

#include "RenderFixture.h"
#include "engine/input/Input.h"
#include "engine/platform/Png.h"
#include "engine/text/LayoutCache.h"
#include "engine/text/TextLayout.h"

using namespace engine;

namespace {

class UiDrawTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    MakeCamera();  // background 26, 26, 26
    canvas = MakeCanvas();
  }
  // Canvas units to raster pixels at 1280 x 592 (one pixel a unit).
  Rgba8 AtCanvas(float x, float y) { return frame().At(static_cast<int>(640 + x), static_cast<int>(296 - y)); }
  GameObject* canvas = nullptr;
};

TEST_F(UiDrawTest, ButtonsShowPressedAndDisabledLooks) {
  struct Case {
    bool interactable, pressed;
    int expected;  // the white image's red channel over the dark background
  };
  const Case cases[] = {{true, false, 255}, {true, true, 199}, {false, false, 112}};
  for (const Case& c : cases) {
    Engine::Reset();
    MakeCamera();
    auto* img = MakeUi<Image>("Play", MakeCanvas(), {0, 0}, {200, 80});
    auto* b = img->gameObject()->AddComponent<Button>();
    b->size = img->size;
    b->interactable = c.interactable;
    if (c.pressed) b->PointerDown();
    Engine::RunFrames(1);
    EXPECT_NEAR(AtCanvas(0, 0).r, c.expected, 2) << c.interactable << c.pressed;
  }
}

TEST_F(UiDrawTest, ImagesFillRadiallyAndKeepTheirAspect) {
  auto* img = MakeUi<Image>("Timer", canvas, {0, 0}, {200, 200});
  img->sprite = "TestBlank";
  img->fillMethod = Image::FillMethod::Radial360;
  img->SetFill(0.25f);
  Engine::RunFrames(1);
  EXPECT_EQ(AtCanvas(50, 50).r, 255);
  EXPECT_EQ(AtCanvas(-50, 50).r, 26);
  EXPECT_EQ(AtCanvas(50, -50).r, 26);
  img->SetFill(1);
  Engine::RunFrames(1);
  EXPECT_EQ(AtCanvas(-50, -50).r, 255);

  // A 2:1 sprite in a square box keeps its shape.
  auto* wide = MakeUi<Image>("Wide", canvas, {-400, 0}, {200, 200});
  wide->sprite = "TestWide";
  wide->preserveAspect = true;
  Engine::RunFrames(1);
  EXPECT_EQ(AtCanvas(-400, 40).b, 255);
  EXPECT_EQ(AtCanvas(-400, 60).b, 26);
  EXPECT_EQ(AtCanvas(-495, 0).b, 255);
}

TEST_F(UiDrawTest, LabelsAlignWrapAndScaleWithTheCanvas) {
  struct Case {
    Label::Align align;
    float left, right;  // where the text's box lands within the 400-unit label at x = 0
  };
  const Case cases[] = {{Label::Align::Left, -200, 0}, {Label::Align::Right, 0, 200}, {Label::Align::Center, 0, 0}};
  for (const Case& c : cases) {
    Engine::Reset();
    MakeCamera();
    auto* label = MakeUi<Label>("L", MakeCanvas(), {0, 0}, {400, 60});
    label->SetText("بازی");
    label->wrap = false;
    label->alignment = c.align;
    Engine::RunFrames(1);
    const DrawnText* d = drawer().FindDrawnText(label);
    ASSERT_NE(d, nullptr);
    if (c.align == Label::Align::Left) {
      EXPECT_NEAR(d->box.x0, 640 + c.left, 1);
    } else if (c.align == Label::Align::Right) {
      EXPECT_NEAR(d->box.x1, 640 + c.right, 1);
    } else {
      EXPECT_NEAR((d->box.x0 + d->box.x1) / 2.0, 640, 1);
    }
  }

  // A long text wraps to the label's width.
  auto* mission = MakeUi<Label>("Mission", MakeCanvas(), {0, -150}, {220, 200});
  mission->SetText("توی استادیوم یا منطقه برفی <color=yellow>12</color> گل بزن و <color=yellow>30</color> سکه جمع کن");
  mission->fontSize = 24;
  Engine::RunFrames(1);
  const DrawnText* d = drawer().FindDrawnText(mission);
  ASSERT_NE(d, nullptr);
  EXPECT_GE(d->image->layout.lines.size(), 3u);
  EXPECT_NEAR(d->box.x1 - d->box.x0, 220, 1);

  // On a taller screen the canvas scales up: the same layout, drawn larger.
  const float unitsWide = d->image->layout.width;
  surface_ = std::make_unique<SoftwareSurface>(1920, 888);
  Engine::SetRenderer(surface_.get());
  Engine::RunFrames(1);
  d = drawer().FindDrawnText(mission);
  ASSERT_NE(d, nullptr);
  EXPECT_FLOAT_EQ(d->image->layout.width, unitsWide);
  EXPECT_EQ(d->image->scale, 1.5f);
  EXPECT_NEAR(d->box.x1 - d->box.x0, 330, 1);
}

TEST_F(UiDrawTest, LabelsAreShapedOnlyWhenTheirTextOrStyleChanges) {
  auto* label = MakeUi<Label>("Coins", canvas, {0, 0}, {400, 60});
  label->SetText("سکه: 1250");
  Engine::RunFrames(1);
  const size_t layouts = LayoutCache::Shared().Misses(), images = drawer().texts().Misses();
  Engine::RunFrames(30);
  label->SetText("سکه: 1250");  // the same text
  label->color.a = 0.4f;        // fading needs no new layout
  Engine::RunFrames(5);
  EXPECT_EQ(LayoutCache::Shared().Misses(), layouts);
  EXPECT_EQ(drawer().texts().Misses(), images);
  label->SetText("سکه: 1300");
  Engine::RunFrames(5);
  EXPECT_EQ(drawer().texts().Misses(), images + 1);
  label->fontSize = 40;
  Engine::RunFrames(1);
  EXPECT_EQ(drawer().texts().Misses(), images + 2);
}

TEST_F(UiDrawTest, InputFieldsShowPersianTypingWithACaret) {
  auto* field = MakeUi<InputField>("Name", canvas, {0, 0}, {400, 70});
  field->placeholder = "نام";
  Engine::RunFrames(1);
  const DrawnText* d = drawer().FindDrawnText(field);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->image->text, "نام");
  EXPECT_LT(AtCanvas(150, 0).r, 255) << "the placeholder is drawn faintly";

  field->Focus();
  Input::QueueText("سلام");
  Engine::RunFrames(1);
  EXPECT_EQ(field->text, "سلام");
  d = drawer().FindDrawnText(field);
  ASSERT_NE(d, nullptr);
  // Right to left; lam and alef join into one ligature, which keeps its letters in text order.
  EXPECT_EQ(VisualOrderText(d->image->layout), "ملاس");
  ASSERT_TRUE(field->caretVisible());
  // The caret stands just left of the text (its end, in Persian), and the text sits on the right.
  EXPECT_GT(d->box.x1, 640 + 150);
  int caretColumn = -1;
  for (int x = d->box.x0 - 6; x <= d->box.x0 + 3; ++x)
    if (frame().At(x, 296).r < 80) caretColumn = x;
  EXPECT_NE(caretColumn, -1);

  // Typed tags stay as typed.
  Input::QueueText("<b>");
  Engine::RunFrames(1);
  d = drawer().FindDrawnText(field);
  ASSERT_NE(d, nullptr);
  EXPECT_NE(d->image->layout.plainText.find("<b>"), std::string::npos);
}

TEST_F(UiDrawTest, RawImagesStretchTheirTexture) {
  auto tex = std::make_shared<ImageRGBA>();
  tex->width = tex->height = 2;
  tex->pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  auto* raw = MakeUi<RawImage>("Avatar", canvas, {0, 0}, {100, 100});
  raw->texture = tex;
  Engine::RunFrames(1);
  EXPECT_EQ(AtCanvas(-30, 30).r, 255);  // top-left texel
  EXPECT_EQ(AtCanvas(30, 30).g, 255);   // top-right
  EXPECT_EQ(AtCanvas(-30, -30).b, 255);
  EXPECT_EQ(AtCanvas(30, -30).r, 255);
  EXPECT_EQ(AtCanvas(30, -30).b, 255);
  // A new picture replaces the old one.
  auto other = std::make_shared<ImageRGBA>(*tex);
  for (size_t i = 0; i < other->pixels.size(); i += 4) other->pixels[i] = other->pixels[i + 1] = other->pixels[i + 2] = 0;
  raw->texture = other;
  Engine::RunFrames(1);
  EXPECT_EQ(AtCanvas(-30, 30).r, 0);
}

TEST_F(UiDrawTest, ScrollViewsClipTheirContentAndFollowADrag) {
  auto* view = MakeUi<ScrollView>("Levels", canvas, {0, 0}, {400, 100});
  view->contentSize = {1000, 100};
  auto* content = GameObject::Create("Content", view->gameObject());
  view->content = content;
  auto* strip = MakeUi<Image>("Strip", content, {300, 0}, {1000, 80});
  strip->color = {0, 0, 1, 1};
  auto* mark = MakeUi<Image>("Mark", content, {150, 0}, {20, 80});
  mark->color = {1, 0, 0, 1};
  Engine::RunFrames(1);
  EXPECT_EQ(AtCanvas(100, 0).b, 255);
  EXPECT_EQ(AtCanvas(150, 0).r, 255);
  EXPECT_EQ(AtCanvas(300, 0).b, 26) << "outside the view: clipped";

  // A finger dragging 100 units to the left moves the content with it.
  Input::QueuePointer(PointerPhase::Down, {640 + 100, 296});
  Engine::RunFrames(1);
  Input::QueuePointer(PointerPhase::Move, {640 + 50, 296});
  Input::QueuePointer(PointerPhase::Move, {640 + 0, 296});
  Input::QueuePointer(PointerPhase::Up, {640 + 0, 296});
  Engine::RunFrames(1);
  EXPECT_EQ(AtCanvas(150, 0).r, 0);
  EXPECT_EQ(AtCanvas(50, 0).r, 255);
}

TEST_F(UiDrawTest, TouchBlockersAreInvisible) {
  MakeUi<TouchBlocker>("Blocker", canvas, {0, 0}, {100000, 100000});
  Engine::RunFrames(1);
  EXPECT_EQ(AtCanvas(0, 0).r, 26);
}

}  // namespace
