#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/loop/Time.h"
#include "engine/tween/Tintable.h"

namespace engine {

namespace {

// What a step within a play reads fills the entry's first cache line (the start of `to` is the
// one number on the second); the rest is read at a play's ends and by the settings.
struct alignas(64) TweenData {
  Handle<GameObject> target;
  double elapsed = 0;
  float duration = 0;
  TweenProperty prop;
  Ease ease = Ease::Linear;
  bool realtime = false;
  bool started = false;
  bool killed = false;
  bool forward = true;
  // Started, of a transform, with no callback on each step: the common step needs nothing else.
  bool plain = false;
  Vec3 from{};
  Vec3 to{};
  float delay = 0;
  int loops = 1;
  int played = 0;
  LoopType loopType = LoopType::Restart;
  int id;
  engine::Color fromColor{}, toColor{};
  std::function<void()> onComplete;
  std::function<void(float)> onUpdate;
};

// The tweens, held in place: a step works on its entry while callbacks run, so a tween made
// during the pass waits in `made` and joins the list once the pass is over (it starts next frame
// either way).
struct Registry {
  std::vector<TweenData> tweens;
  std::vector<TweenData> made;
  bool updating = false;
  int nextId = 1;
  TweenData* Find(int id) {
    for (auto& t : tweens)
      if (t.id == id && !t.killed) return &t;
    for (auto& t : made)
      if (t.id == id && !t.killed) return &t;
    return nullptr;
  }
  template <class F>
  void Each(F&& f) {
    for (auto& t : tweens) f(t);
    for (auto& t : made) f(t);
  }
};

Registry& Reg() {
  static Registry r;
  return r;
}

template <class T>
T* FindIface(GameObject* g) {
  for (auto& c : g->components())
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

TweenRef Make(GameObject* go, TweenProperty p, Vec3 to, float duration) {
  Registry& r = Reg();
  TweenData& t = (r.updating ? r.made : r.tweens).emplace_back();
  t.id = r.nextId++;
  t.target = go;
  t.prop = p;
  t.to = to;
  t.duration = std::max(0.0f, duration);
  return TweenRef(t.id);
}

Vec3 Read(GameObject* g, TweenProperty p) {
  Transform& tr = g->transform();
  switch (p) {
    case TweenProperty::Move: return tr.position();
    case TweenProperty::MoveX: return {tr.position().x, 0, 0};
    case TweenProperty::MoveY: return {tr.position().y, 0, 0};
    case TweenProperty::MoveZ: return {tr.position().z, 0, 0};
    case TweenProperty::MoveLocal: return tr.localPosition;
    case TweenProperty::MoveLocalX: return {tr.localPosition.x, 0, 0};
    case TweenProperty::MoveLocalY: return {tr.localPosition.y, 0, 0};
    case TweenProperty::MoveLocalZ: return {tr.localPosition.z, 0, 0};
    case TweenProperty::Scale: return tr.localScale;
    case TweenProperty::ScaleX: return {tr.localScale.x, 0, 0};
    case TweenProperty::ScaleY: return {tr.localScale.y, 0, 0};
    case TweenProperty::RotateZ:
    case TweenProperty::RotateAround: return {tr.localRotationZ, 0, 0};
    case TweenProperty::Alpha:
      if (auto* c = FindIface<Tintable>(g)) return {c->GetColor().a, 0, 0};
      return {};
    case TweenProperty::Fill:
      if (auto* f = FindIface<Fillable>(g)) return {f->GetFill(), 0, 0};
      return {};
    default: return {};
  }
}

bool OfTransform(TweenProperty p) {
  switch (p) {
    case TweenProperty::Alpha:
    case TweenProperty::Color:
    case TweenProperty::Fill:
    case TweenProperty::Value:
    case TweenProperty::DelayedCall: return false;
    default: return true;
  }
}

// Progress along the curve; the linear curve as Evaluate has it, without the call.
inline float Eased(Ease ease, float along) {
  return ease != Ease::Linear ? Evaluate(ease, along)
         : along <= 0         ? 0.0f
         : along >= 1         ? 1.0f
                              : along;
}

// Most properties are one number, which needs only the first axis worked out.
inline Vec3 Between(const TweenData& t, float k) {
  Vec3 v;
  if (t.prop == TweenProperty::Move || t.prop == TweenProperty::MoveLocal ||
      t.prop == TweenProperty::Scale)
    v = t.from + (t.to - t.from) * k;
  else
    v.x = t.from.x + (t.to.x - t.from.x) * k;
  return v;
}

// The transform's part of a step at progress `k`: only the axes the property moves are worked out.
// False when the property is not one of the transform's.
inline bool ApplyToTransform(const TweenData& t, Transform& tr, float k) {
  const float x = t.from.x + (t.to.x - t.from.x) * k;
  switch (t.prop) {
    case TweenProperty::Move: tr.SetPosition(t.from + (t.to - t.from) * k); return true;
    case TweenProperty::MoveX: { Vec3 p = tr.position(); p.x = x; tr.SetPosition(p); return true; }
    case TweenProperty::MoveY: { Vec3 p = tr.position(); p.y = x; tr.SetPosition(p); return true; }
    case TweenProperty::MoveZ: { Vec3 p = tr.position(); p.z = x; tr.SetPosition(p); return true; }
    case TweenProperty::MoveLocal: tr.localPosition = t.from + (t.to - t.from) * k; return true;
    case TweenProperty::MoveLocalX: tr.localPosition.x = x; return true;
    case TweenProperty::MoveLocalY: tr.localPosition.y = x; return true;
    case TweenProperty::MoveLocalZ: tr.localPosition.z = x; return true;
    case TweenProperty::Scale: tr.localScale = t.from + (t.to - t.from) * k; return true;
    case TweenProperty::ScaleX: tr.localScale.x = x; return true;
    case TweenProperty::ScaleY: tr.localScale.y = x; return true;
    case TweenProperty::RotateZ:
    case TweenProperty::RotateAround: tr.localRotationZ = x; return true;
    default: return false;
  }
}

void Apply(TweenData& t, GameObject* g, float k) {
  const Vec3 v = Between(t, k);
  switch (t.prop) {
    case TweenProperty::Alpha:
      if (auto* c = FindIface<Tintable>(g)) {
        engine::Color col = c->GetColor();
        col.a = v.x;
        c->SetColor(col);
      }
      break;
    case TweenProperty::Color:
      if (auto* c = FindIface<Tintable>(g)) {
        auto& a = t.fromColor;
        auto& b = t.toColor;
        c->SetColor({Lerp(a.r, b.r, k), Lerp(a.g, b.g, k), Lerp(a.b, b.b, k), Lerp(a.a, b.a, k)});
      }
      break;
    case TweenProperty::Fill:
      if (auto* f = FindIface<Fillable>(g)) f->SetFill(v.x);
      break;
    case TweenProperty::Value: break;
    case TweenProperty::DelayedCall: break;
    default: ApplyToTransform(t, g->transform(), k); break;
  }
  if (t.onUpdate) t.onUpdate(t.prop == TweenProperty::Value ? v.x : k);
}

void Begin(TweenData& t, GameObject* g) {
  t.started = true;
  t.plain = OfTransform(t.prop) && !t.onUpdate;
  // A tween of the same property on the same target gives way to this one.
  if (t.prop != TweenProperty::Value && t.prop != TweenProperty::DelayedCall) {
    for (auto& o : Reg().tweens)
      if (&o != &t && !o.killed && o.started && o.prop == t.prop && o.target.get() == g)
        o.killed = true;
  }
  if (t.prop == TweenProperty::Value || t.prop == TweenProperty::DelayedCall) return;
  if (t.prop == TweenProperty::Color) {
    if (auto* c = FindIface<Tintable>(g)) t.fromColor = c->GetColor();
    return;
  }
  Vec3 cur = Read(g, t.prop);
  if (t.prop == TweenProperty::RotateAround) {
    t.to = {cur.x + t.to.x, 0, 0};
  }
  t.from = cur;
}

// Returns false when the tween is finished.
bool Step(TweenData& t) {
  GameObject* g = t.target.get();
  if (!g) return false;  // target gone: stop quietly
  float dt = t.realtime ? Time::unscaledDeltaTime : Time::deltaTime;
  if (!t.started) {
    t.delay -= dt;
    if (t.delay > 1e-6f) return true;
    dt = -t.delay;  // carry the rest of the frame into the tween
    t.delay = 0;
    Begin(t, g);
    if (t.killed) return false;
  }
  if (t.plain) {
    // Within a play: the same numbers as below, without the ends' and callbacks' questions.
    const double elapsed = t.elapsed + dt;
    if (elapsed + 1e-6 < t.duration) {
      t.elapsed = elapsed;
      const float k = static_cast<float>(elapsed / t.duration);
      ApplyToTransform(t, g->transform(), Eased(t.ease, t.forward ? k : 1 - k));
      return true;
    }
  }
  t.elapsed += dt;
  for (;;) {
    // Frames of 1/60 s add up to the duration only within rounding: finish when close enough.
    float k = (t.duration <= 0 || t.elapsed + 1e-6 >= t.duration)
                  ? 1.0f
                  : static_cast<float>(t.elapsed / t.duration);
    Apply(t, g, Eased(t.ease, t.forward ? k : 1 - k));
    if (t.killed) return false;
    // Only a callback (the tween's own, or a component's colour or fill) can take the target.
    const bool calledOut = t.onUpdate || t.prop == TweenProperty::Alpha ||
                           t.prop == TweenProperty::Color || t.prop == TweenProperty::Fill;
    if (calledOut && !t.target.get()) return false;
    if (k < 1) return true;
    ++t.played;
    if (t.loops >= 0 && t.played >= t.loops) {
      if (auto cb = std::move(t.onComplete)) {
        t.killed = true;
        cb();
      }
      return false;
    }
    t.elapsed = t.duration <= 0 ? 0 : std::max(0.0, t.elapsed - t.duration);
    if (t.loopType == LoopType::PingPong) {
      t.forward = !t.forward;
    } else if (t.prop == TweenProperty::RotateAround) {
      float by = t.to.x - t.from.x;
      t.from.x = t.to.x;
      t.to.x += by;
    }
    if (t.duration <= 0) return true;  // one play per frame for zero-length loops
  }
}

}  // namespace

TweenRef& TweenRef::SetDelay(float s) {
  if (auto* t = Reg().Find(id_)) t->delay = std::max(0.0f, s);
  return *this;
}
TweenRef& TweenRef::SetEase(Ease e) {
  if (auto* t = Reg().Find(id_)) t->ease = e;
  return *this;
}
TweenRef& TweenRef::SetLoops(int count, LoopType type) {
  if (auto* t = Reg().Find(id_)) {
    t->loops = count == 0 ? 1 : count;
    t->loopType = type;
  }
  return *this;
}
TweenRef& TweenRef::SetIgnoreTimeScale(bool realtime) {
  if (auto* t = Reg().Find(id_)) t->realtime = realtime;
  return *this;
}
TweenRef& TweenRef::OnComplete(std::function<void()> fn) {
  if (auto* t = Reg().Find(id_)) t->onComplete = std::move(fn);
  return *this;
}
TweenRef& TweenRef::OnUpdate(std::function<void(float)> fn) {
  if (auto* t = Reg().Find(id_)) {
    t->onUpdate = std::move(fn);
    t->plain = t->started && OfTransform(t->prop) && !t->onUpdate;
  }
  return *this;
}
void TweenRef::Kill() {
  if (auto* t = Reg().Find(id_)) t->killed = true;
}
bool TweenRef::IsActive() const { return Reg().Find(id_) != nullptr; }

TweenRef Tween::Move(GameObject* go, Vec3 to, float d) { return Make(go, TweenProperty::Move, to, d); }
TweenRef Tween::MoveLocal(GameObject* go, Vec3 to, float d) {
  return Make(go, TweenProperty::MoveLocal, to, d);
}
TweenRef Tween::MoveX(GameObject* go, float to, float d) { return Make(go, TweenProperty::MoveX, {to, 0, 0}, d); }
TweenRef Tween::MoveY(GameObject* go, float to, float d) { return Make(go, TweenProperty::MoveY, {to, 0, 0}, d); }
TweenRef Tween::MoveZ(GameObject* go, float to, float d) { return Make(go, TweenProperty::MoveZ, {to, 0, 0}, d); }
TweenRef Tween::MoveLocalX(GameObject* go, float to, float d) {
  return Make(go, TweenProperty::MoveLocalX, {to, 0, 0}, d);
}
TweenRef Tween::MoveLocalY(GameObject* go, float to, float d) {
  return Make(go, TweenProperty::MoveLocalY, {to, 0, 0}, d);
}
TweenRef Tween::MoveLocalZ(GameObject* go, float to, float d) {
  return Make(go, TweenProperty::MoveLocalZ, {to, 0, 0}, d);
}
TweenRef Tween::Scale(GameObject* go, Vec3 to, float d) { return Make(go, TweenProperty::Scale, to, d); }
TweenRef Tween::ScaleX(GameObject* go, float to, float d) { return Make(go, TweenProperty::ScaleX, {to, 0, 0}, d); }
TweenRef Tween::ScaleY(GameObject* go, float to, float d) { return Make(go, TweenProperty::ScaleY, {to, 0, 0}, d); }
TweenRef Tween::RotateZ(GameObject* go, float to, float d) {
  return Make(go, TweenProperty::RotateZ, {to, 0, 0}, d);
}
TweenRef Tween::RotateAround(GameObject* go, float by, float d) {
  return Make(go, TweenProperty::RotateAround, {by, 0, 0}, d);
}
TweenRef Tween::Alpha(GameObject* go, float to, float d) { return Make(go, TweenProperty::Alpha, {to, 0, 0}, d); }
TweenRef Tween::ColorTo(GameObject* go, engine::Color to, float d) {
  TweenRef r = Make(go, TweenProperty::Color, {}, d);
  if (auto* t = Reg().Find(r.id())) t->toColor = to;
  return r;
}
TweenRef Tween::Fill(GameObject* go, float to, float d) { return Make(go, TweenProperty::Fill, {to, 0, 0}, d); }
TweenRef Tween::Value(GameObject* go, float from, float to, float d, std::function<void(float)> fn) {
  TweenRef r = Make(go, TweenProperty::Value, {to, 0, 0}, d);
  if (auto* t = Reg().Find(r.id())) {
    t->from = {from, 0, 0};
    t->onUpdate = std::move(fn);
  }
  return r;
}
TweenRef Tween::DelayedCall(GameObject* go, float delay, std::function<void()> fn) {
  TweenRef r = Make(go, TweenProperty::DelayedCall, {}, 0);
  r.SetDelay(delay).OnComplete(std::move(fn));
  return r;
}

void Tween::Kill(GameObject* go) {
  Reg().Each([go](TweenData& t) {
    if (t.target.get() == go) t.killed = true;
  });
}
void Tween::Kill(GameObject* go, TweenProperty p) {
  Reg().Each([go, p](TweenData& t) {
    if (t.target.get() == go && t.prop == p) t.killed = true;
  });
}
bool Tween::IsTweening(GameObject* go) {
  bool found = false;
  Reg().Each([go, &found](TweenData& t) { found = found || (!t.killed && t.target.get() == go); });
  return found;
}
size_t Tween::ActiveCount() {
  size_t n = 0;
  Reg().Each([&n](TweenData& t) { n += !t.killed; });
  return n;
}

void Tween::Update() {
  Registry& r = Reg();
  auto& v = r.tweens;
  r.updating = true;
  bool ended = false;
  for (TweenData& t : v) {
    if (!t.killed && !Step(t)) t.killed = true;
    ended |= t.killed;
  }
  r.updating = false;
  if (ended)
    v.erase(std::remove_if(v.begin(), v.end(), [](const TweenData& t) { return t.killed; }), v.end());
  if (!r.made.empty()) {
    for (TweenData& t : r.made) v.push_back(std::move(t));
    r.made.clear();
  }
}

void Tween::Clear() {
  Registry& r = Reg();
  if (r.updating) {
    // Called back from a step: the entries stay until the pass is over.
    r.Each([](TweenData& t) { t.killed = true; });
    return;
  }
  r.tweens.clear();
  r.made.clear();
}

}  // namespace engine
