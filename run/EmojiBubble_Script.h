#pragma once
// The emoji bubble over the footballer: pops in with a mood's emoji, stays `duration` seconds,
// shrinks away and returns its animator to rest.
#include <string>
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"

class EmojiBubble_Script : public engine::Component {
 public:
  engine::Handle<engine::SortingGroup> sortingG;
  engine::Handle<engine::SpriteRenderer> emojiRenderer;
  float duration = 1.2f;  // scene
  engine::Handle<engine::GameObject> root;
  engine::Handle<engine::Animator> anim;
  std::vector<std::string> allEmojis, happyEmojis, sadEmojis, angryEmojis, surprisedEmojis,
      mockingEmojis;
  std::string emotion = "Happy";  // test emote (scene)
  int specifiedEmoji = 1, specifiedAnimation = 1;
  int laneID = 0;  // the last sorting order set

  void Start() override;
  engine::Routine ShowEmoji(std::string mood, int emojiID, int animationID);
  void SortToLane(int lane);
};
