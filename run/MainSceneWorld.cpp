// The world of the run scene: camera, the two sceneries (the stadium and the snowy land, each with
// its ground tiles, background layers and gap filler), grass and rain, the goal gate and the giant
// balls of the chasing danger.
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "run/Camera_Script.h"
#include "run/ChasingDanger_Script.h"
#include "run/Environment_Script.h"
#include "run/Gate_Script.h"
#include "run/GameLogic.h"
#include "run/GiantBall_Script.h"
#include "run/Ground_Script.h"
#include "run/MainSceneParts.h"
#include "run/ParalexLayers_Script.h"
#include "run/RunData.h"

using namespace engine;
using namespace rundata;

namespace mainscene {

namespace {

// Returns the camera object because the ground tiles and the layers keep it as their `cam`; it has
// to exist before either is built.
GameObject* BuildCamera(const Json& c) {
  GameObject* go = GameObject::Create("Main Camera");
  go->tag = "MainCamera";
  go->transform().localPosition = V3(c, "position", {0, 0.9f, -10});
  auto* cam = go->AddComponent<Camera>();
  cam->backgroundColor = ColorAt(c, "background", cam->backgroundColor);
  auto* cs = go->AddComponent<Camera_Script>();
  cs->speed = Float(c, "speed", 3);
  const std::vector<float> ys = Floats(c, "cameraPos_Y");
  // Copies at most four heights: three entries fill slots 0 to 2 and leave slot 3 at its default,
  // a fifth entry is ignored, and either length is reported.
  for (size_t i = 0; i < 4 && i < ys.size(); ++i) cs->cameraPos_Y[i] = ys[i];
  if (ys.size() != 4) Log::Error("Run scene data: camera.cameraPos_Y needs 4 heights");
  return go;
}

// Ground tiles of one scenery under `root`. The stadium's grass patches go to the environment
// (`env`), which switches their textures; another scenery's lanes keep their own sprite.
void BuildGround(GameLogic& gl, const Json& g, GameObject* cam, GameObject* root,
                 Environment_Script* env) {
  // Lays the tiles edge to edge and hangs the lane decorations on them, so these scroll along with
  // their tile. Runs once per scenery, after `gl.lanesPos` is filled.
  const int count = Within(Int(g, "count", 4), 1, 1000, "ground.count");
  const float width = Float(g, "width", 16);
  const float y = Float(g, "y", -0.95f);
  const Vec2 size = {width, Float(g, "height", 4.6f)};
  std::vector<std::string> sprites = Strings(g, "sprites");
  bool changing = Bool(g, "changingSprite", true);
  if (changing && sprites.size() < 2) {
    Log::Error("Run scene data: ground.changingSprite needs at least two sprites; keeping one");
    changing = false;
  }
  if (sprites.empty()) sprites.push_back("GroundTile1");
  // By default the strip is centred on zero: 4 tiles of 16 give a start of 32 and an end of -32.
  // `width` is a float, so an odd count is not cut by the division.
  const float startPoint = Float(g, "startPoint", width * count / 2);
  const float endPoint = Float(g, "endPoint", -width * count / 2);
  const std::string grass = Str(g, "grassSprite", "Grass1");
  const std::string line = Str(g, "lineSprite", "LaneLine");
  const std::string marker = Str(g, "markerSprite", "LaneMarker");
  for (int i = 0; i < count; ++i) {
    GameObject* tile = GameObject::Create("GroundTile", root);
    // Counted from `endPoint`, with half a width added to reach the tile's centre: from -32 the
    // centres are -24, -8, 8 and 24. A custom `startPoint` does not shift this first layout.
    tile->transform().localPosition = {endPoint + width * (i + 0.5f), y, 0};
    auto* r = tile->AddComponent<SpriteRenderer>(sprites[0], size, Int(g, "order", -12));
    auto* gs = tile->AddComponent<Ground_Script>();
    gs->nearOrFar = Bool(g, "nearOrFar", false);
    gs->customSpeed = Positive(Float(g, "customSpeed", 1), 1, "ground.customSpeed");
    gs->startPoint = startPoint;
    gs->endPoint = endPoint;
    gs->yAxisAdjust = Bool(g, "yAxisAdjust", false);
    gs->cam = cam;
    gs->distance = Positive(Float(g, "distance", 10), 10, "ground.distance");
    gs->adjustSpeed = Float(g, "adjustSpeed", 2);
    gs->changingSprite = changing;
    gs->spRenderer = r;
    gs->sprites = sprites;
    gs->flipable = Bool(g, "flipable", true);
    // The grass of the three lanes, the lines between them and a marker per lane on each tile.
    GameObject* patch = GameObject::Create("GrassPatch", tile);
    // The tile already stands at `y`, so `y` is taken off again to land on the lane's scene
    // height. A lane at -1 with the default -0.95 gives a local height of 0.1.
    patch->transform().localPosition = {0, gl.lanesPos[1].y + 0.15f - y, 0};
    // Spans the distance between the outer lanes plus 1.3, so lanes at 0 and -2 give 3.3; the
    // absolute value makes it independent of which lane is higher.
    auto* grassRenderer = patch->AddComponent<SpriteRenderer>(
        grass, Vec2{width, std::abs(gl.lanesPos[0].y - gl.lanesPos[2].y) + 1.3f}, -11);
    if (env) env->grassPatches.push_back(grassRenderer);
    for (int k = 0; k < 2; ++k) {
      GameObject* l = GameObject::Create("LaneLine", tile);
      l->transform().localPosition = {0, (gl.lanesPos[k].y + gl.lanesPos[k + 1].y) / 2 + 0.15f - y, 0};
      l->AddComponent<SpriteRenderer>(line, Vec2{width, 0.06f}, -10);
    }
    for (int k = 0; k < 3; ++k) {
      GameObject* m = GameObject::Create("LaneMarker", tile);
      m->transform().localPosition = {0, gl.lanesPos[k].y + 0.1f - y, 0};
      m->AddComponent<SpriteRenderer>(marker, Vec2{0.8f, 0.08f}, -10);
    }
  }
}

void BuildLayers(const Json& layers, GameObject* cam, GameObject* scenery) {
  for (const Json& l : layers) {
    GameObject* root = GameObject::Create(Str(l, "name", "Layer"), scenery);
    root->transform().localPosition = {0, Float(l, "y", 4), 0};
    auto* pl = root->AddComponent<ParalexLayers_Script>();
    pl->yAxisAdjust = Bool(l, "yAxisAdjust", false);
    pl->loop = Bool(l, "loop", true);
    pl->cam = cam;
    pl->adjustSpeed = Float(l, "adjustSpeed", 2);
    pl->moveSpeed = Positive(Float(l, "moveSpeed", 4), 4, "layers.moveSpeed");
    pl->distance = Positive(Float(l, "distance", 10), 10, "layers.distance");
    // The layer repeats every 16 units, the distance it jumps back by.
    const Vec2 size = V2(l, "size", {16, 3});
    const int segments = Within(Int(l, "segments", 4), 1, 1000, "a stands layer's segments");
    const std::string sprite = Str(l, "sprite", "Stands");
    for (int i = 0; i < segments; ++i) {
      GameObject* seg = GameObject::Create("Segment", root);
      // Centres the row on the root: 4 segments land at -24, -8, 8 and 24, a single one at 0. The
      // step stays 16 whatever `size` says, so a narrower sprite leaves gaps and a wider one
      // overlaps.
      seg->transform().localPosition = {16.0f * (i - (segments - 1) / 2.0f), 0, 0};
      seg->AddComponent<SpriteRenderer>(sprite, size, Int(l, "order", -40));
    }
  }
}

// The strip between the pitch and the layers behind it, one per scenery.
SpriteRenderer* BuildGapFiller(const Json& e, GameObject* root, const std::string& sprite) {
  GameObject* gap = GameObject::Create("GapFiller", root);
  gap->transform().localPosition = V3(e, "gapFillerPosition", {0, 1.6f, 0});
  return gap->AddComponent<SpriteRenderer>(sprite, V2(e, "gapFillerSize", {60, 0.7f}), -20);
}

void BuildEnvironment(GameLogic& gl, const Json& e, GameObject* stadium, Environment_Script* env) {
  env->grassTextures = Strings(e, "grassTextures");
  env->gapFillerTextures = Strings(e, "gapFillerTextures");
  if (env->grassTextures.size() != env->gapFillerTextures.size()) {
    Log::Error("Run scene data: grassTextures and gapFillerTextures differ in length; cutting both");
    // The two lists are treated as pairs, so they are cut to the shorter length: 3 grass and 2 gap
    // textures leave 2 of each.
    const size_t n = std::min(env->grassTextures.size(), env->gapFillerTextures.size());
    env->grassTextures.resize(n);
    env->gapFillerTextures.resize(n);
  }
  env->gapFiller = BuildGapFiller(
      e, stadium, env->gapFillerTextures.empty() ? "GapFiller1" : env->gapFillerTextures[0]);

  GameObject* rain = GameObject::Create("Rain");
  rain->transform().localPosition = {0, 3, 0};
  rain->AddComponent<SpriteRenderer>(Str(e, "rainSprite", "RainOverlay"), Vec2{60, 14}, 50);
  for (const char* n : {"RainStanding", "RainMoving", "DropsStanding", "DropsMoving"}) {
    GameObject* p = GameObject::Create(n, rain);
    auto* fx = p->AddComponent<ParticleEffect>();
    fx->loop = true;
    // The search may match at position 0 alone, which makes it a prefix test: the two Rain names
    // go to `rainParticle`, the two Drops names to `rainDropParticle`.
    std::string name = n;
    (name.rfind("Rain", 0) == 0 ? env->rainParticle : env->rainDropParticle).push_back(fx);
  }
  rain->SetActive(false);
  env->rain = rain;

  // Wind and speed lines blow in from the right edge of the view.
  GameObject* wind = GameObject::Create("WindParticle");
  wind->transform().localPosition = V3(e, "windPosition", {12, 4, 0});
  gl.windParticle = wind->AddComponent<ParticleEffect>();
  gl.windParticle->loop = true;
  GameObject* speed = GameObject::Create("SpeedParticle");
  speed->transform().localPosition = V3(e, "speedLinesPosition", {12, -1, 0});
  gl.speedParticle = speed->AddComponent<ParticleEffect>();
  gl.speedParticle->loop = true;
}

// The closure copies the sprite name, because BuildGate builds these from a temporary list that is
// gone once its loop ends. DiveLeft is a single run started by the trigger of the same name; Idle
// loops until then.
Prefab KeeperTemplate(const std::string& sprite) {
  return [sprite] {
    GameObject* k = GameObject::Create("Gatekeeper");
    auto* a = k->AddComponent<Animator>();
    a->AddState("Idle", 1, true);
    a->AddState("DiveLeft", 0.8f);
    a->AddTriggerTransition("DiveLeft", "DiveLeft");
    a->Play("Idle");
    GameObject* body = GameObject::Create("KeeperBody", k);
    body->transform().localPosition = {0, 1.3f, 0};
    body->AddComponent<SpriteRenderer>(sprite, Vec2{1.0f, 2.6f}, 8);
    return k;
  };
}

void BuildGate(const Json& g) {
  GameObject* gate = GameObject::Create("Gate");
  gate->transform().localPosition = V3(g, "position", {40, -0.8f, 0});
  gate->AddComponent<SpriteRenderer>(Str(g, "sprite", "GoalGate"), V2(g, "size", {1.6f, 3.2f}), 9);
  auto* gs = gate->AddComponent<Gate_Script>();
  for (const std::string& s : Strings(g, "gatekeepers")) gs->gatekeepers.push_back(KeeperTemplate(s));
  // Keeps the list from being empty, so a pick from it has a candidate.
  if (gs->gatekeepers.empty()) gs->gatekeepers.push_back(KeeperTemplate("Gatekeeper0"));
  GameObject* loc = GameObject::Create("GatekeeperLocation", gate);
  // Both marker objects are children of the gate, so their positions are relative to it and move
  // with it.
  loc->transform().localPosition = V3(g, "gatekeeperLocation", {0, -1.2f, 0});
  gs->gatekeeperLocation = loc;
  GameObject* pfx = GameObject::Create("PfxSpawnPoint", gate);
  pfx->transform().localPosition = V3(g, "pfxSpawnPoint", {0, 1, 0});
  gs->pfxSpawnPoint = pfx;
  const std::string shot = Str(g, "shootPfx", "ShootPfx");
  gs->shootPfx = [shot] {
    GameObject* fx = GameObject::Create("ShootPfx");
    fx->AddComponent<SpriteRenderer>(shot, Vec2{1.5f, 1.5f}, 40);
    fx->AddComponent<ParticleEffect>()->playOnAwake = true;
    return fx;
  };
}

void BuildGiantBalls(GameLogic& gl, const Json& c) {
  GameObject* root = GameObject::Create("ChasingDanger");
  root->transform().localPosition = V3(c, "position", {-15, 0, 0});
  auto* chase = root->AddComponent<ChasingDanger_Script>();
  gl.chasingDanger_Script = chase;
  chase->theDanger = root;
  // Read back from the transform so that the start equals the configured position; this has to
  // stay after the placement above.
  chase->startPoint = root->transform().localPosition.x;
  chase->stepSize = Positive(Float(c, "stepSize", 20), 20, "chasingDanger.stepSize");
  int lane = 0;
  for (const Json& b : Child(c, "balls")) {
    GameObject* ball = GameObject::Create("GiantBall", root);
    // A ball without a lane takes its place in the list: the first gets 0, the second 1, the third
    // 2. A fourth would ask for 3, outside the range given to Within.
    const int l = Within(Int(b, "lane", lane), 0, 2, "a giant ball's lane");
    ball->transform().localPosition = {Float(b, "x", 0), gl.lanesPos[l].y + 1.0f, 0};
    auto* gb = ball->AddComponent<GiantBall_Script>();
    chase->giantBalls_Script.emplace_back(gb);
    gb->soundFX = Bool(b, "soundFX", false);
    gb->sfxName = Str(b, "sfxName", "BallBounce");
    gb->rotationVariant = Int(b, "rotationVariant", 0);
    gb->anim = ball->AddComponent<Animator>();
    GameObject* pivot = GameObject::Create("RotationPivot", ball);
    // The lane sets the drawing order as 5, 10 or 15, and the sprite sits on a pivot of its own so
    // it can turn without turning the ball object or its dust.
    pivot->AddComponent<SpriteRenderer>(Str(b, "sprite", "GiantBall"), Vec2{2.2f, 2.2f}, 5 + l * 5);
    gb->rotationPivot = pivot;
    GameObject* dust = GameObject::Create("ImpactDust", ball);
    gb->impactDust = dust->AddComponent<ParticleEffect>();
    // A bounce every second: the clip's one event.
    gb->anim->AddState("Bounce", 1.0f, true);
    // Fires halfway through the one-second loop. The captured `gb` sits on the same object as the
    // animator that holds this callback, so the two share a lifetime.
    gb->anim->AddEvent("Bounce", 0.5f, [gb] { gb->DustParticle(); });
    gb->anim->Play("Bounce");
    ++lane;
  }
}

}  // namespace

// Builds in dependency order: the camera first, as tiles and layers store it, and the environment
// script before the stadium ground, which adds its grass patches to it. `gl.lanesPos` must be
// filled beforehand, since the ground and the giant balls read it.
void BuildWorld(GameLogic& gl, const Json& doc) {
  GameObject* cam = BuildCamera(Child(doc, "camera"));
  gl.camera_Script = cam->GetComponent<Camera_Script>();
  GameObject* envGo = GameObject::Create("Environment");
  auto* env = envGo->AddComponent<Environment_Script>();
  gl.environmentScript = env;
  // The stadium: its pitch, its stands and its gap filler; the rain and the wind blow over both.
  GameObject* stadium = GameObject::Create("StadiumScenery");
  BuildGround(gl, Child(doc, "ground"), cam, stadium, env);
  BuildLayers(Child(doc, "layers"), cam, stadium);
  BuildEnvironment(gl, Child(doc, "environment"), stadium, env);
  // The snowy land of the snowy zone, hidden until the scenery change shows it.
  const Json& snowy = Child(doc, "snowyLand");
  if (snowy.empty()) {
    // Without its own land the zone runs on the stadium rather than on an empty screen.
    Log::Error("Run scene data: no snowyLand; the snowy zone keeps the stadium");
    // `gl.environments` has two entries on either path, 0 for the stadium and 1 for the snowy
    // zone. Here both name one object, so hiding one hides the other.
    gl.environments = {stadium, stadium};
  } else {
    GameObject* snowLand = GameObject::Create("SnowyScenery");
    BuildGround(gl, Child(snowy, "ground"), cam, snowLand, nullptr);
    BuildLayers(Child(snowy, "layers"), cam, snowLand);
    const Json& e = Child(snowy, "environment");
    BuildGapFiller(e, snowLand, Str(e, "gapFillerSprite", "SnowGapFiller"));
    snowLand->SetActive(false);
    gl.environments = {stadium, snowLand};
  }
  BuildGate(Child(doc, "gate"));
  BuildGiantBalls(gl, Child(doc, "chasingDanger"));
}

}  // namespace mainscene
