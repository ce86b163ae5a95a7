#pragma once
// The kit of a rival character: shoes from a random picture, shirt, pants and socks in the rival
// team's country colours during a match run, otherwise in the default rival colours.
#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"

class RivalPlayerOutfit : public engine::Component {
 public:
  std::vector<engine::Handle<engine::SpriteRenderer>> shirt, Pants, socks, shoes;
  std::vector<std::string> shoesSprites;  // scene

  void Start() override;

  void SetShoes();
  void SwitchToRivalTeamColors();
  void SetDefaultOutfit();

 private:
  static void Paint(const std::vector<engine::Handle<engine::SpriteRenderer>>& parts,
                    engine::Color c);
};
