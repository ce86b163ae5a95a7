/*
 * Turns JSON drawings into lists of coloured parts and picks the frame to show at a given time.
 * ArtBook::Load hands each named entry to Parse, which reads it through one Reader from frames
 * down to parts, numbers and colours. The Reader keeps a single ok flag, so a fault at any depth
 * rejects that whole drawing while the others still load. When drawing, FrameFor chooses the frame
 * and ArtColor::Resolve mixes a part's colour with the sprite's.
 */
#include "engine/render/SpriteArt.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Json.h"
#include "engine/scene/DataValues.h"
#include "engine/platform/Log.h"

namespace engine {

// Writes to out only on success, so a caller's default survives malformed text.
bool ParseHexColor(const std::string& s, Color* out) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  unsigned v = 0;
  for (size_t i = 1; i < s.size(); ++i) {
    const char ch = s[i];
    const int d = (ch >= '0' && ch <= '9')   ? ch - '0'
                  : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10
                  : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10
                                             : -1;
    if (d < 0) return false;
    v = v * 16 + d;
  }
  // Six digits mean opaque: "#336699" becomes 0x336699ff, the same layout as eight digits.
  if (s.size() == 7) v = (v << 8) | 0xff;
  *out = Color::FromRGBA8(v);
  return true;
}

Color ArtColor::Resolve(const Color& base) const {
  // A fixed colour ignores the sprite's tint but takes its alpha, so the whole drawing fades
  // together.
  if (kind == Kind::Fixed) return {fixed.r, fixed.g, fixed.b, fixed.a * base.a};
  Color c = base;
  if (shade <= 1) {
    c.r *= shade;
    c.g *= shade;
    c.b *= shade;
  } else {
    // The part of shade above 1 is the share of the way to white: at 1.4 a channel of 0.5 becomes
    // 0.5 + 0.5 * 0.4 = 0.7. Below 1 it simply multiplies, so 0.7 gives 0.35.
    const float t = std::min(1.0f, shade - 1);
    c.r += (1 - c.r) * t;
    c.g += (1 - c.g) * t;
    c.b += (1 - c.b) * t;
  }
  c.a *= alpha;
  return c;
}

const ArtFrame* SpriteArt::FrameFor(const std::string& state, float stateTime, float time) const {
  const std::vector<ArtFrame>* list = &frames;
  float t = time;
  if (!state.empty()) {
    if (auto it = states.find(state); it != states.end()) {
      list = &it->second;
      // A listed state runs on its own clock and so starts at its first frame; an unlisted one
      // falls back to the general frames and time.
      t = stateTime;
    }
  }
  // Reached with null when a drawing has only states and none matches, or when the matching list
  // is empty, so callers must check the result.
  if (list->empty()) return nullptr;
  // Negative time counts as 0, which keeps the index valid. At 8 fps with 3 frames, 0.5 s gives 4,
  // and 4 % 3 shows frame 1; at 0 fps the first frame stays.
  const long index = static_cast<long>(std::floor(std::max(0.0f, t) * fps));
  return &(*list)[static_cast<size_t>(index % static_cast<long>(list->size()))];
}

namespace {

// Reads one drawing. After a failure it carries on with defaults, and Parse throws the result away
// at the end. It holds the name by reference, so it must not outlive that string.
struct Reader {
  const std::string& name;
  bool ok = true;
  void Fail(const std::string& why) {
    // Only the first failure is logged here, so one mistake does not bring a string of follow-on
    // warnings.
    if (ok) Log::Warning("drawing \"" + name + "\": " + why);
    ok = false;
  }
  float Num(const Json& j, const char* key, float def) {
    if (!j.contains(key)) return def;
    if (!j[key].is_number()) {
      data::WrongKind(j, key, "a number");
      Fail(std::string(key) + " is not a number");
      return def;
    }
    const float v = j[key].get<float>();
    // JSON has no infinity, but a number beyond a float's range, such as 1e39, can become one in
    // the conversion.
    if (!std::isfinite(v)) {
      Fail(std::string(key) + " is not finite");
      return def;
    }
    return v;
  }
  Vec2 Pair(const Json& j, const char* key, Vec2 def) {
    if (!j.contains(key)) return def;
    const Json& v = j[key];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
      data::WrongKind(j, key, "[x, y]");
      Fail(std::string(key) + " is not [x, y]");
      return def;
    }
    const Vec2 p{v[0].get<float>(), v[1].get<float>()};
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
      Fail(std::string(key) + " is not finite");
      return def;
    }
    return p;
  }
  // "#RRGGBB[AA]", "base", or "base*0.7" (darker) / "base*1.4" (lighter), with an optional
  // "@0.5" alpha: "base*0.8@0.5".
  ArtColor Colour(const Json& j, const char* key) {
    ArtColor c;
    if (!j.contains(key)) return c;
    if (!j[key].is_string()) {
      data::WrongKind(j, key, "a colour text");
      Fail(std::string(key) + " is not a colour");
      return c;
    }
    std::string s = j[key].get<std::string>();
    // Tests only the start of the text; what follows "base" is taken apart below.
    if (s.rfind("base", 0) == 0) {
      c.kind = ArtColor::Kind::Base;
      std::string rest = s.substr(4);
      // std::stof throws on text that is no number or is out of range; both cases end in the one
      // message below.
      try {
        const size_t at = rest.find('@');
        if (at != std::string::npos) {
          c.alpha = std::clamp(std::stof(rest.substr(at + 1)), 0.0f, 1.0f);
          rest = rest.substr(0, at);
        }
        if (!rest.empty()) {
          if (rest[0] != '*') throw std::invalid_argument(rest);
          c.shade = std::clamp(std::stof(rest.substr(1)), 0.0f, 2.0f);
        }
      } catch (const std::exception&) {
        Fail("colour \"" + s + "\" is not base, base*k or base@a");
      }
      return c;
    }
    if (!ParseHexColor(s, &c.fixed)) Fail("colour \"" + s + "\" is not #RRGGBB or #RRGGBBAA");
    return c;
  }
  ArtPart Part(const Json& j) {
    ArtPart p;
    if (!j.is_object()) {
      data::WrongKind(j, "an object");
      Fail("a part is not an object");
      return p;
    }
    static const std::pair<const char*, ArtPart::Kind> kinds[] = {
        {"rect", ArtPart::Kind::Rect},         {"roundrect", ArtPart::Kind::RoundRect},
        {"circle", ArtPart::Kind::Circle},     {"ring", ArtPart::Kind::Ring},
        {"triangle", ArtPart::Kind::Triangle}, {"diamond", ArtPart::Kind::Diamond},
        {"poly", ArtPart::Kind::Poly},         {"line", ArtPart::Kind::Line}};
    const std::string shape = data::Str(j, "shape", "rect");
    bool found = false;
    for (auto& [n, k] : kinds)
      if (shape == n) {
        p.kind = k;
        found = true;
      }
    // The part stays a rect and reading goes on, but the drawing is already rejected.
    if (!found) Fail("unknown shape \"" + shape + "\"");
    p.at = Pair(j, "at", p.at);
    p.size = Pair(j, "size", p.size);
    p.rotation = Num(j, "rot", 0);
    // Half the shorter side is the largest radius that fits, giving fully round ends.
    p.corner = std::clamp(Num(j, "corner", p.corner), 0.0f, 0.5f);
    // The cap leaves a ring at least 2% of its outer radius thick.
    p.ringInner = std::clamp(Num(j, "inner", p.ringInner), 0.0f, 0.98f);
    p.from = Pair(j, "from", p.from);
    p.to = Pair(j, "to", p.to);
    p.width = std::max(0.0f, Num(j, "width", p.width));
    p.color = Colour(j, "color");
    // The key's presence alone turns the gradient on; there is no separate switch.
    if (j.contains("color2")) {
      p.gradient = true;
      p.color2 = Colour(j, "color2");
    }
    if (j.contains("outline")) {
      p.outlined = true;
      p.outline = Colour(j, "outline");
      p.outlineWidth = std::max(0.0f, Num(j, "outlineWidth", p.outlineWidth));
    }
    if (p.kind == ArtPart::Kind::Poly) {
      // The count is checked before any point is read, so a rejected list adds nothing to the
      // part.
      if (!j.contains("points") || !j["points"].is_array() || j["points"].size() < 3 ||
          j["points"].size() > 64) {
        Fail("a poly needs 3 to 64 points");
      } else {
        for (const Json& q : j["points"]) {
          if (!q.is_array() || q.size() != 2 || !q[0].is_number() || !q[1].is_number()) {
            data::WrongKind(q, "[x, y]");
            Fail("a point is not [x, y]");
            break;
          }
          p.points.push_back({q[0].get<float>(), q[1].get<float>()});
        }
      }
    }
    return p;
  }
  ArtFrame Frame(const Json& j) {
    ArtFrame f;
    if (!j.is_array()) {
      data::WrongKind(j, "a list of parts");
      Fail("a frame is not a list of parts");
      return f;
    }
    for (const Json& p : j) f.push_back(Part(p));
    return f;
  }
  std::vector<ArtFrame> Frames(const Json& j) {
    std::vector<ArtFrame> out;
    if (!j.is_array()) {
      data::WrongKind(j, "a list of frames");
      Fail("frames is not a list");
      return out;
    }
    for (const Json& f : j) out.push_back(Frame(f));
    return out;
  }
};

}  // namespace

std::shared_ptr<SpriteArt> ArtBook::Parse(const Json& j, const std::string& name) {
  Reader r{name};
  if (!j.is_object()) {
    data::WrongKind(j, "an object");
    r.Fail("not an object");
    return nullptr;
  }
  auto art = std::make_shared<SpriteArt>();
  // A negative rate becomes 0, which FrameFor shows as a still picture.
  art->fps = std::clamp(r.Num(j, "fps", art->fps), 0.0f, 60.0f);
  art->spin = r.Num(j, "spin", 0);
  art->squeeze = r.Num(j, "squeeze", 0);
  art->bob = r.Num(j, "bob", 0);
  // "parts" is shorthand for a single frame. If "frames" is given too, its frames follow this one
  // in the same cycle.
  if (j.contains("parts")) art->frames.push_back(r.Frame(j["parts"]));
  if (j.contains("frames")) {
    for (ArtFrame& f : r.Frames(j["frames"])) art->frames.push_back(std::move(f));
  }
  if (j.contains("states")) {
    if (!j["states"].is_object()) {
      data::WrongKind(j, "states", "an object");
      r.Fail("states is not an object");
    } else
      for (auto& [state, frames] : j["states"].items()) art->states[state] = r.Frames(frames);
  }
  // Either list is enough, so a drawing may consist of states alone.
  if (art->frames.empty() && art->states.empty()) r.Fail("no parts");
  return r.ok ? art : nullptr;
}

// Adds to what is already held: a repeated name replaces the earlier drawing, but one that fails
// to parse leaves it in place.
void ArtBook::Load(const Json& drawings) {
  if (!drawings.is_object()) return;
  for (auto& [name, d] : drawings.items()) {
    // Names starting with "_" are skipped, as are empty ones.
    if (name.empty() || name[0] == '_') continue;
    if (auto art = Parse(d, name)) art_[name] = std::move(art);
  }
}

// The shared pointer keeps a drawing alive after its book is gone, which SpriteCatalog::LoadArt
// relies on with its local book.
std::shared_ptr<const SpriteArt> ArtBook::Find(const std::string& name) const {
  auto it = art_.find(name);
  return it == art_.end() ? nullptr : it->second;
}

}  // namespace engine
