#pragma once
#include "engine/scene/Math.h"

namespace engine {

// Anything with a colour that tweens can fade: sprites, images, labels.
class Tintable {
 public:
  virtual ~Tintable() = default;
  virtual Color GetColor() const = 0;
  virtual void SetColor(Color c) = 0;
};

// Anything with a fill amount: images.
class Fillable {
 public:
  virtual ~Fillable() = default;
  virtual float GetFill() const = 0;
  virtual void SetFill(float f) = 0;
};

}  // namespace engine
