/*
 * Spins a giant ball at a steady rate and, when DustParticle is called, raises dust and plays a
 * sound if soundFX is set.
 */
#include "run/GiantBall_Script.h"

#include "run/RunSound.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"

using namespace engine;

void GiantBall_Script::Start() {
  if (Animator* a = anim.get()) a->SetInteger("Animation", rotationVariant);
}

void GiantBall_Script::Update() {
  // Scaling by deltaTime keeps the spin independent of frame rate.
  if (GameObject* p = rotationPivot.get()) p->transform().RotateZ(-270 * Time::deltaTime);
}

void GiantBall_Script::DustParticle() {
  if (ParticleEffect* d = impactDust.get()) d->Play();
  if (soundFX) runsound::Play(sfxName, 1, sfxVolume);
}
