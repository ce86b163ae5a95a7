/*
 * Sets up a gate with its gatekeeper and plays the gate's effects on request. Start creates the
 * gatekeeper and keeps handles to it and its animator, which Update and the dive then use. The
 * effect methods pass flashes and shakes on to GameLogic and send sounds straight to runsound.
 * Missing scene objects are skipped, so a gate can carry just some of the parts.
 */
#include "run/Gate_Script.h"

#include "core/SaveSystem.h"
#include "run/RunSound.h"
#include "engine/platform/Log.h"
#include "run/GameLogic.h"
#include "run/Snowball_Script.h"

using namespace engine;

void Gate_Script::Start() {
  const int id = SaveSystem::saveData2->gatekeeperID;
  int pick = id;
  // A saved ID outside the list falls back to entry 0; an empty list also lands here, and the next
  // check then creates nothing.
  if (id < 0 || id >= static_cast<int>(gatekeepers.size())) {
    Log::Warning("Gate: no gatekeeper template " + std::to_string(id) + ", using the first");
    pick = 0;
  }
  if (!gatekeepers.empty() && gatekeepers[pick]) {
    GameObject* k = Instantiate(gatekeepers[pick], {}, &transform());
    if (k) {
      k->transform().localScale = {0.55f, 0.55f, 0.55f};
      // This is a world position, and Update replaces it once gatekeeperLocation is set.
      k->transform().SetPosition({20, 1.4f, 0});
      theGatekeeper = k;
      gatekeeperAnim = k->GetComponentInChildren<Animator>();
    }
  }
  if (GameObject* pivot = ballSizePivot.get()) {
    GameLogic* gl = GameLogic::instance;
    Snowball_Script* snow = gl ? gl->snowballScript.get() : nullptr;
    if (snow) {
      // Levels count from 1 and the sizes from 0, so level 3 reads targetSize[2].
      const int i = snow->difficultyLevel - 1;
      // The zone level is 0 until the first snowy zone: keep the pivot's own size then.
      if (i >= 0 && i < static_cast<int>(snow->targetSize.size())) {
        const float s = snow->targetSize[i];
        pivot->transform().localScale = {s, s, s};
      }
    }
  }
}

void Gate_Script::Update() {
  GameObject* k = theGatekeeper.get();
  GameObject* loc = gatekeeperLocation.get();
  // Copying the marker's position every frame makes the gatekeeper follow it without being its
  // child.
  if (k && loc) k->transform().SetPosition(loc->transform().position());
}

void Gate_Script::GatekeeperDiveLeft() {
  if (Animator* a = gatekeeperAnim.get()) a->SetTrigger("DiveLeft");
}

void Gate_Script::RepositionTheGatekeeper() {
  if (GameObject* k = theGatekeeper.get()) k->transform().localPosition = {0, 1.4f, 0};
}

void Gate_Script::SFX(const std::string& name) {
  // The last argument is the volume: this one sound plays at 0.3, others at full.
  runsound::Play(name, 1, name == "DaDaaaa" ? 0.3f : 1.0f);
}

void Gate_Script::CreatePFX() {
  GameObject* at = pfxSpawnPoint.get();
  if (shootPfx && at) {
    GameObject* fx = Instantiate(shootPfx, at->transform().position());
    // The effect is removed after 2 seconds, so repeated shots do not pile up objects.
    if (fx) Destroy(fx, 2);
  }
  runsound::Play("Shoot3", 1, 0.8f);
  if (GameLogic* gl = GameLogic::instance) gl->FlashingScreen(4, true);
}

void Gate_Script::BreakTheIce() {
  if (Animator* a = pileOfIce.get()) a->SetTrigger("Boom");
}

void Gate_Script::CameraShake(const std::string& shakeType) {
  if (GameLogic* gl = GameLogic::instance) gl->CameraShake(shakeType);
}
