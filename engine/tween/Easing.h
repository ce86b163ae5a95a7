#pragma once

namespace engine {

enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InSine, OutSine, InOutSine,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  OutBounce,
};

// Maps progress t in [0, 1] through the curve. Back and elastic curves leave [0, 1] between ends.
float Evaluate(Ease e, float t);

}  // namespace engine
