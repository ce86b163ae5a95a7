/*
 * Scrolls a lane object, keeps its sorting order tied to its lane and enables its colliders by
 * lane. Start stores the base orders first; the later adjustments compute from that stored base
 * and the current laneID, so repeating them does not add the lane offset twice. Update moves the
 * object, then switches the collider sets, then tests the end point.
 */
#include "run/LayerOrder_Script.h"

#include "run/RunSound.h"
#include "engine/loop/Time.h"
#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "run/GameLogic.h"

using namespace engine;

void LayerOrder_Script::Start() {
  if (allLanesInvolved) return;
  originalLayerOrder.clear();
  if (!splitItem) {
    if (SortingGroup* g = sortingG.get()) {
      originalLayerOrder.push_back(g->sortingOrder);
      // Each lane shifts the order by 5: a base of 3 in lane 2 gives 13. An order of 0 or less is
      // left as it is.
      if (g->sortingOrder > 0) g->sortingOrder = originalLayerOrder[0] + laneID * 5;
    }
  } else {
    // A missing renderer stores 0 so that the indexes stay in step with spRenderer.
    for (auto& h : spRenderer) originalLayerOrder.push_back(h.get() ? h->sortingOrder : 0);
    StartCoroutine(ChangeLayerOrder(0), "ChangeLayerOrder");
  }
  stored_ = true;
}

void LayerOrder_Script::ApplyLaneOrder() {
  // With allLanesInvolved, Start stores no base order, so there is nothing to compute from.
  if (allLanesInvolved || !stored_) return;
  if (splitItem) {
    for (size_t i = 0; i < spRenderer.size() && i < originalLayerOrder.size(); ++i)
      if (SpriteRenderer* r = spRenderer[i].get(); r && r->sortingOrder > 0)
        r->sortingOrder = originalLayerOrder[i] + laneID * 5;
  } else if (SortingGroup* g = sortingG.get(); g && !originalLayerOrder.empty() && g->sortingOrder > 0) {
    g->sortingOrder = originalLayerOrder[0] + laneID * 5;
  }
}

// Waits at least one frame even for a delay of 0. laneID is read after the wait, so a lane change
// made meanwhile counts.
Routine LayerOrder_Script::ChangeLayerOrder(float delay) {
  if (delay > 0)
    co_await WaitForSeconds(delay);
  else
    co_await NextFrame{};
  ApplyLaneOrder();
}

void LayerOrder_Script::SortingGroupAdjust() {
  if (SortingGroup* g = sortingG.get(); g && g->sortingOrder > 0 && !originalLayerOrder.empty())
    g->sortingOrder = originalLayerOrder[0] + laneID * 5;
}

void LayerOrder_Script::BallSoundFX() {
  runsound::Play("BallKick01", Random::Range(0.95f, 1.05f), 0.4f);
}

namespace {
// A missing detector counts as 0 components, just as SwitchSet records it, so a detector that
// disappears causes one new search and not one every frame.
bool DetectorsChanged(const std::vector<Handle<GameObject>>& detectors,
                      const std::vector<size_t>& counts) {
  if (detectors.size() != counts.size()) return true;
  for (size_t i = 0; i < detectors.size(); ++i) {
    GameObject* g = detectors[i].get();
    if ((g ? g->components().size() : 0) != counts[i]) return true;
  }
  return false;
}
}  // namespace

void LayerOrder_Script::SwitchSet(bool on,
                                  std::initializer_list<const Handle<Collider2D>*> cols,
                                  const std::vector<Handle<GameObject>>& detectors,
                                  DetectorColliders& cache) {
  for (const Handle<Collider2D>* h : cols)
    if (Collider2D* c = h->get(); c && c->enabled() != on) c->SetEnabled(on);
  // Detectors keep their objects active; only their colliders follow the lane.
  if (detectors.empty()) return;
  // On the first call componentCounts is empty while detectors is not, so the sizes differ and the
  // search runs.
  if (DetectorsChanged(detectors, cache.componentCounts)) {
    cache.colliders.clear();
    cache.componentCounts.clear();
    for (const Handle<GameObject>& d : detectors) {
      GameObject* g = d.get();
      cache.componentCounts.push_back(g ? g->components().size() : 0);
      if (!g) continue;
      for (auto& comp : g->components())
        if (auto* c = dynamic_cast<Collider2D*>(comp.get())) cache.colliders.emplace_back(c);
    }
  }
  for (const Handle<Collider2D>& h : cache.colliders)
    if (Collider2D* c = h.get(); c && c->enabled() != on) c->SetEnabled(on);
}

void LayerOrder_Script::Update() {
  GameLogic* gl = GameLogic::instance;
  Transform& t = transform();
  if (autoMove && gl) {
    // `speed` is units per second when independent, otherwise a divisor: generalSpeed 10,
    // dashSpeed 2 and speed 2 give 6 units per second, and a larger value scrolls slower.
    const float v = independentSpeed ? speed : (gl->generalSpeed + gl->dashSpeed) / speed;
    t.localPosition.x -= v * Time::deltaTime;
  }
  if (activeLaneSensitive && gl) {
    const int lane = gl->activeLane;
    // Each set compares its own lane id, so an object spanning several lanes can have one set on
    // and the others off.
    SwitchSet(laneID == lane, {&circleCol, &boxCol, &boxColB}, jsDectectorA, detectorsA_);
    SwitchSet(secondLandeID == lane, {&secondCircleCol, &secondBoxCol}, jsDectectorB, detectorsB_);
    SwitchSet(thirdLaneID == lane, {&thirdCircleCol, &thirdBoxCol}, jsDectectorC, detectorsC_);
  }
  if (loopRemoveSensetive && t.position().x < endPoint) {
    if (isLoop)
      t.localPosition.x = startPoint;
    else
      Destroy(gameObject());
  }
}
