#pragma once
// The run's footballer wears his outfit on his own drawing: the body's running figure is drawn
// again with the shirt, the shorts, the socks and the boots in the colours of the outfit's parts
// (ChangeOutfit_Script keeps which part shows which kit), in place of boxes laid over the figure.
#include <string>

#include "engine/render/SpriteArt.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class ChangeOutfit_Script;

class FootballerOutfit : public engine::Component {
 public:
  engine::Handle<engine::SpriteRenderer> body;  // the figure's renderer
  engine::Handle<ChangeOutfit_Script> outfit;   // which kit each part shows
  std::string figureSprite;                     // the plain figure the outfit is drawn on

  void LateUpdate() override;

  struct Kit {
    engine::Color shirt, leftSleeve, rightSleeve, shorts, leftSock, rightSock, leftBoot, rightBoot;
  };
  // The figure's drawing with its kit in these colours: its body-coloured sleeves, shins and
  // torso take the sleeves', the socks' and the shirt's colours, its white shorts and its black
  // boots the shorts' and the boots'.
  static engine::SpriteArt Dress(const engine::SpriteArt& figure, const Kit& kit);

 private:
  std::string dressedAs_;  // the colours the body's sprite shows now
};
