#pragma once
// Scroller of lane objects (obstacles, pickups, rivals, the player, the dribbled ball): moves left
// with the run, keeps its drawing order to its lane, switches its colliders on only while the
// player is in its lane, and loops or removes itself past its end point.
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"

class LayerOrder_Script final : public engine::Component {
 public:
  int laneID = 0;
  int secondLandeID = 0, thirdLaneID = 0;
  bool allLanesInvolved = false;
  bool splitItem = false;
  std::vector<engine::Handle<engine::SpriteRenderer>> spRenderer;
  engine::Handle<engine::SortingGroup> sortingG;
  std::vector<int> originalLayerOrder;
  bool autoMove = true;
  bool independentSpeed = false;
  float speed = 1;
  bool activeLaneSensitive = true;
  bool loopRemoveSensetive = true;
  bool isLoop = false;
  float startPoint = 30, endPoint = -30;
  engine::Handle<engine::Collider2D> circleCol, boxCol, boxColB;
  engine::Handle<engine::Collider2D> secondCircleCol, secondBoxCol;
  engine::Handle<engine::Collider2D> thirdCircleCol, thirdBoxCol;
  std::vector<engine::Handle<engine::GameObject>> jsDectectorA, jsDectectorB, jsDectectorC;

  void Start() override;
  void Update() override;

  engine::Routine ChangeLayerOrder(float delay);
  void SortingGroupAdjust();
  void BallSoundFX();

 private:
  void ApplyLaneOrder();
  // The colliders of one set's detector objects, found once: the lane switch runs every frame.
  struct DetectorColliders {
    std::vector<engine::Handle<engine::Collider2D>> colliders;
    // Per detector when found (none before the first look); a change finds them again.
    std::vector<size_t> componentCounts;
  };
  void SwitchSet(bool on, std::initializer_list<const engine::Handle<engine::Collider2D>*> cols,
                 const std::vector<engine::Handle<engine::GameObject>>& detectors,
                 DetectorColliders& cache);
  DetectorColliders detectorsA_, detectorsB_, detectorsC_;
  bool stored_ = false;
};
