#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/backends/DrawContext.h"
#include "engine/ui/UIElement.h"

namespace engine {

// Draws every canvas's elements back to front, in canvas units scaled to the screen: images
// (sprite shapes, fills, a button's pressed and disabled look), labels, input fields with their
// caret, raw images, and images that carry a particle effect as that effect's burst; children of
// a scroll view are clipped to it.
class UiDrawer {
 public:
  void Draw(DrawContext& ctx);
  void EndFrame();

  // Canvas units about an element (its box centred on the origin, y up) to raster pixels.
  static Affine ElementToScreen(const UIElement& e, int width, int height);

 private:
  void DrawImage(DrawContext& ctx, const Image& img, const Affine& m);
  void DrawBurst(DrawContext& ctx, const Image& img, const class ParticleEffect& fx,
                 const Affine& m);
  void DrawLabel(DrawContext& ctx, const Label& label, const Affine& m);
  void DrawInputField(DrawContext& ctx, const InputField& field, const Affine& m);
  void DrawRawImage(DrawContext& ctx, const RawImage& raw, const Affine& m);
  PixelRect ClipFor(const UIElement& e, int width, int height) const;

  struct Texture {
    std::weak_ptr<const ImageRGBA> source;
    PremulImage premultiplied;
    int lastUsed = 0;
  };
  std::unordered_map<const ImageRGBA*, Texture> textures_;
  std::vector<UIElement*> elements_;
  int frame_ = 0;
};

}  // namespace engine
