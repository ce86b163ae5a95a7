/*
 * Declares animations that are started through static functions and tuned through a small returned
 * handle. Each starter takes the GameObject it belongs to, and the kill and query functions take
 * that same object, so a caller need not keep the handle. The handle holds just an integer id.
 */
#pragma once
#include <functional>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/tween/Easing.h"

namespace engine {

enum class TweenProperty {
  Move, MoveLocal, MoveX, MoveY, MoveZ, MoveLocalX, MoveLocalY, MoveLocalZ,
  Scale, ScaleX, ScaleY, RotateZ, RotateAround, Alpha, Color, Fill, Value, DelayedCall,
};

// Since a ping-pong leg is one play, going there and back once takes SetLoops(2,
// LoopType::PingPong).
enum class LoopType { Restart, PingPong };

// Chainable settings of one tween: Tween::Scale(go, {1,1,1}, 0.5f).SetEase(Ease::OutBack);
class TweenRef {
 public:
  // Lets a field exist before its tween starts; the id is then 0.
  TweenRef() = default;
  explicit TweenRef(int id) : id_(id) {}
  // The setters return this same object. Store the result of a chain as a TweenRef value: a
  // reference to the temporary it began on would dangle after the statement.
  TweenRef& SetDelay(float seconds);
  TweenRef& SetEase(Ease e);
  // Number of plays (-1: forever). Ping-pong counts each leg as one play.
  TweenRef& SetLoops(int count, LoopType type = LoopType::Restart);
  TweenRef& SetIgnoreTimeScale(bool realtime = true);
  // Whatever the function captures by pointer or reference must still exist when it runs.
  TweenRef& OnComplete(std::function<void()> fn);
  TweenRef& OnUpdate(std::function<void(float)> fn);
  void Kill();
  bool IsActive() const;
  int id() const { return id_; }

 private:
  int id_ = 0;
};

class Tween {
 public:
  static TweenRef Move(GameObject* go, Vec3 to, float duration);
  static TweenRef MoveLocal(GameObject* go, Vec3 to, float duration);
  static TweenRef MoveX(GameObject* go, float to, float duration);
  static TweenRef MoveY(GameObject* go, float to, float duration);
  static TweenRef MoveZ(GameObject* go, float to, float duration);
  static TweenRef MoveLocalX(GameObject* go, float to, float duration);
  static TweenRef MoveLocalY(GameObject* go, float to, float duration);
  static TweenRef MoveLocalZ(GameObject* go, float to, float duration);
  static TweenRef Scale(GameObject* go, Vec3 to, float duration);
  static TweenRef ScaleX(GameObject* go, float to, float duration);
  static TweenRef ScaleY(GameObject* go, float to, float duration);
  static TweenRef RotateZ(GameObject* go, float toDegrees, float duration);
  // Turns by `degrees` over `duration`; with SetLoops(-1) an endless spin.
  static TweenRef RotateAround(GameObject* go, float degrees, float duration);
  static TweenRef Alpha(GameObject* go, float to, float duration);
  static TweenRef ColorTo(GameObject* go, engine::Color to, float duration);
  static TweenRef Fill(GameObject* go, float to, float duration);
  static TweenRef Value(GameObject* go, float from, float to, float duration,
                        std::function<void(float)> onValue);
  static TweenRef DelayedCall(GameObject* go, float delay, std::function<void()> fn);

  static void Kill(GameObject* go);
  // Narrows the kill to one property, as with TweenProperty::Alpha.
  static void Kill(GameObject* go, TweenProperty p);
  static bool IsTweening(GameObject* go);
  static size_t ActiveCount();

  // Frame loop.
  static void Update();
  static void Clear();
};

}  // namespace engine
