#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/JsonFwd.h"
#include "engine/scene/Math.h"

namespace engine {

// A drawing made of simple parts, for sprites that should look like what they are. Parts sit in
// the sprite's unit box [-0.5, 0.5] x [-0.5, 0.5] (y up), so one drawing fits every size.
struct ArtColor {
  enum class Kind { Fixed, Base } kind = Kind::Fixed;
  Color fixed{1, 1, 1, 1};
  float shade = 1;  // Base: below 1 darkens the sprite's colour, above 1 lightens it towards white
  float alpha = 1;  // Base: times the sprite's alpha
  Color Resolve(const Color& base) const;
};

struct ArtPart {
  enum class Kind { Rect, RoundRect, Circle, Ring, Triangle, Diamond, Poly, Line } kind = Kind::Rect;
  Vec2 at{0, 0};
  Vec2 size{1, 1};
  float rotation = 0;      // degrees, counter-clockwise about `at`
  float corner = 0.25f;    // roundrect: corner radius as a share of the shorter side
  float ringInner = 0.62f; // ring: inner radius as a share of the outer
  std::vector<Vec2> points;  // poly: convex, in unit-box coordinates
  Vec2 from{0, 0}, to{0, 0};  // line: end points
  float width = 0.05f;        // line: thickness; ends are rounded
  ArtColor color;
  bool gradient = false;  // vertical, `color` at the top to `color2` at the bottom
  ArtColor color2;
  bool outlined = false;
  ArtColor outline;
  float outlineWidth = 0.03f;  // unit-box units around the part
};

using ArtFrame = std::vector<ArtPart>;

struct SpriteArt {
  std::vector<ArtFrame> frames;                          // cycled at `fps`
  std::map<std::string, std::vector<ArtFrame>> states;  // per animator state, cycled likewise
  float fps = 8;
  float spin = 0;      // degrees per second the whole drawing turns
  float squeeze = 0;   // turns per second of a spin about the vertical axis (a coin)
  float bob = 0;       // unit-box height of a gentle up-and-down
  // The frame for an animator state (empty when none) at `time` seconds into it.
  const ArtFrame* FrameFor(const std::string& state, float stateTime, float time) const;
};

// Named drawings, read from JSON. Parse errors are logged and leave the drawing out.
class ArtBook {
 public:
  // {"name": {"parts": [...]} | {"frames": [[...]]} | {"states": {"Run": [[...]]}}, ...}
  void Load(const Json& drawings);
  std::shared_ptr<const SpriteArt> Find(const std::string& name) const;
  static std::shared_ptr<SpriteArt> Parse(const Json& drawing, const std::string& name);

 private:
  std::map<std::string, std::shared_ptr<const SpriteArt>> art_;
};

// "#RRGGBB" or "#RRGGBBAA"; false when malformed.
bool ParseHexColor(const std::string& text, Color* out);

}  // namespace engine
