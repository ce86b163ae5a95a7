/*
 * Turns a sorting layer's name into its back-to-front index; unknown names sort as "Default".
 */
#include "engine/render/SpriteRenderer.h"

namespace engine {

int SortingLayerIndex(const std::string& layer) {
  static const char* kLayers[] = {"Background", "Default", "Foreground", "UI"};
  for (int i = 0; i < 4; ++i)
    if (layer == kLayers[i]) return i;
  return 1;
}

}  // namespace engine
