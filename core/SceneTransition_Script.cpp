/*
 * Plays the overlay's animations by handing scale and move tweens to the engine while a coroutine
 * steps the background's opacity once a frame. Both transitions drive the same opacity_ through
 * PaintBackground, and TransitionOut fades with the colour TransitionIn stored, so their order
 * decides what is seen. Loading works apart from them on a repeating timer, with the same glow and
 * pieces. Create builds the objects and fills the handles, which are tested before use so that a
 * missing image is skipped.
 */
#include "core/SceneTransition_Script.h"

#include <cmath>

#include "engine/loop/Time.h"
#include "engine/tween/Tween.h"

using engine::GameObject;
using engine::Tween;
using engine::Vec3;

void SceneTransition_Script::Start() {
  // Read once, at the start: setting loadingState later does not begin the pulse.
  if (loadingState)
    InvokeRepeating(
        "Loading", [this] { Loading(); }, 2, 2);
}

void SceneTransition_Script::TransitionTestButton() {
  StartCoroutine(TransitionIn(), "TransitionIn");
}

void SceneTransition_Script::TransitionOutTestButton() {
  StartCoroutine(TransitionOut(), "TransitionOut");
}

void SceneTransition_Script::PaintBackground(engine::Color colour) {
  // The alpha of the given colour is ignored. opacity_ takes its place, clamped because the fade
  // loops can step past 0 or 1 on their last frame.
  if (auto* bg = background.get())
    bg->color = {colour.r, colour.g, colour.b, engine::Clamp01(opacity_)};
}

engine::Routine SceneTransition_Script::TransitionIn() {
  opacity_ = 0;
  if (auto* bg = background.get()) tempColor = bg->color;
  PaintBackground(tempColor);
  for (auto& piece : ballPieces)
    if (auto* p = piece.get()) p->transform().localScale = Vec3::zero();
  if (auto* g = glow.get()) g->transform().localPosition = movePoints[0];
  co_await engine::NextFrame{};

  // Piece i waits i * delay: with eight pieces and 0.05 s the last starts at 0.35 s and is full
  // size at 0.75 s.
  for (size_t i = 0; i < ballPieces.size(); ++i)
    if (auto* p = ballPieces[i].get())
      Tween::Scale(p->gameObject(), Vec3::one(), 0.4f)
          .SetEase(tweenAnimation)
          .SetDelay(static_cast<float>(i) * delay);
  if (auto* g = glow.get())
    Tween::MoveLocal(g->gameObject(), movePoints[1], glowSpeed).SetDelay(glowDelay);

  // At the default speed of 2.5 this takes about 0.4 s, less than the pieces and the glow need, so
  // the end of the routine does not mean the tweens are over.
  while (opacity_ < 1) {
    opacity_ += engine::Time::deltaTime * colorSpeed;
    PaintBackground(tempColor);
    co_await engine::NextFrame{};
  }
}

engine::Routine SceneTransition_Script::TransitionOut() {
  opacity_ = 1;
  if (auto* bg = background.get()) PaintBackground(bg->color);
  co_await engine::NextFrame{};

  for (auto& piece : ballPieces)
    if (auto* p = piece.get()) p->transform().localScale = Vec3::one();
  // The wait is fixed at 2 s, so a glowSpeed above that would have the next sweep restart the glow
  // before it arrives. With glowRepeat 0 the closing follows at once.
  for (int r = 0; r < glowRepeat; ++r) {
    if (auto* g = glow.get()) {
      g->transform().localPosition = movePoints[0];
      Tween::MoveLocal(g->gameObject(), movePoints[1], glowSpeed);
    }
    co_await engine::WaitForSeconds(2);
  }

  opacity_ = 1;
  if (auto* bg = background.get()) PaintBackground(bg->color);
  const size_t n = ballPieces.size();
  // Counts from the back, so the pieces vanish in the reverse of their order of appearance: of
  // eight, piece 7 goes first.
  for (size_t k = 0; k < n; ++k)
    if (auto* p = ballPieces[n - 1 - k].get())
      Tween::Scale(p->gameObject(), Vec3::zero(), 0.4f).SetDelay(static_cast<float>(k) * delay);

  // Fades in the colour the last transition-in remembered (black before any).
  while (opacity_ > 0) {
    opacity_ -= engine::Time::deltaTime * colorSpeed;
    PaintBackground(tempColor);
    co_await engine::NextFrame{};
  }
}

void SceneTransition_Script::Loading() {
  if (auto* g = glow.get()) {
    g->transform().localPosition = movePoints[0];
    Tween::MoveLocal(g->gameObject(), movePoints[1], glowSpeed);
  }
  if (!pulsingPieces) return;
  const size_t n = ballPieces.size();
  const Vec3 pulse{loadingScaleAmount, loadingScaleAmount, loadingScaleAmount};
  for (size_t i = 0; i < n; ++i)
    if (auto* p = ballPieces[i].get())
      Tween::Scale(p->gameObject(), pulse, loadingScaleTime)
          .SetDelay(static_cast<float>(i) * delay2);
  // The return to full size queues behind the growth. With eight pieces and the default times,
  // piece 0 grows from 0 to 0.25 s and shrinks from 0.4 s; the last is back at 1 s, before the
  // next pulse. n * delay2 must stay at or above loadingScaleTime, or the two tweens of a piece
  // overlap.
  for (size_t j = 0; j < n; ++j)
    if (auto* p = ballPieces[j].get())
      Tween::Scale(p->gameObject(), Vec3::one(), loadingScaleTime)
          .SetDelay(static_cast<float>(n + j) * delay2);
}

SceneTransition_Script* SceneTransition_Script::Create(GameObject* canvas) {
  GameObject* root = GameObject::Create("SceneTransition", canvas);
  auto* bgObject = GameObject::Create("TransitionBackground", root);
  auto* bg = bgObject->AddComponent<engine::Image>();
  bg->sprite = "TransitionBackground";
  bg->size = {4000, 4000};
  bg->color = {0.04f, 0.22f, 0.12f, 0};
  bg->raycastTarget = false;  // the overlay never takes the screen's touches

  auto* t = root->AddComponent<SceneTransition_Script>();
  t->background = bg;
  constexpr int kPieces = 8;
  constexpr float kRadius = 70;
  for (int i = 0; i < kPieces; ++i) {
    // Spaces the pieces 45 degrees apart, with falling angles: piece 0 lies at (0, 70), piece 2 at
    // (70, 0).
    float angle = engine::kDeg2Rad * (90.0f - 360.0f * i / kPieces);
    auto* pieceObject = GameObject::Create("BallPiece" + std::to_string(i + 1), root);
    pieceObject->transform().localPosition = {kRadius * std::cos(angle), kRadius * std::sin(angle),
                                              0};
    pieceObject->transform().localScale = Vec3::zero();
    auto* piece = pieceObject->AddComponent<engine::Image>();
    piece->sprite = i % 2 == 0 ? "TransitionBallPieceDark" : "TransitionBallPieceLight";
    piece->size = {64, 64};
    piece->raycastTarget = false;
    t->ballPieces.push_back(piece);
  }
  auto* glowObject = GameObject::Create("TransitionGlow", root);
  auto* glow = glowObject->AddComponent<engine::Image>();
  glow->sprite = "TransitionGlow";
  glow->size = {60, 260};
  glow->raycastTarget = false;
  t->glow = glow;
  t->movePoints = {Vec3{-200, 0, 0}, Vec3{200, 0, 0}};
  glowObject->transform().localPosition = Vec3{-2000, 0, 0};  // off screen until it sweeps
  return t;
}
