// The footballer of the run scene: Player (lanes, dribble, metres) with its body (jump, slide,
// contacts), the character roster, the dribbled ball and the emoji bubble.
#include "core/ChangeOutfit_Script.h"
#include "run/FootballerOutfit.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "run/Character_Script.h"
#include "run/EmojiBubble_Script.h"
#include "run/GameLogic.h"
#include "run/LayerOrder_Script.h"
#include "run/MainSceneParts.h"
#include "run/PlayerBody_Script.h"
#include "run/Player_Script.h"
#include "run/RunData.h"

using namespace engine;
using namespace rundata;

namespace mainscene {

namespace {

// Adds a LayerOrder_Script with its movement, loop and lane switches turned off, and returns it so
// the caller can attach what it sorts: a list of renderers for a character, a SortingGroup for the
// player and the ball.
LayerOrder_Script* StillLayer(GameObject* g, bool split) {
  auto* lo = g->AddComponent<LayerOrder_Script>();
  lo->autoMove = false;
  lo->loopRemoveSensetive = false;
  lo->activeLaneSensitive = false;
  lo->splitItem = split;
  return lo;
}

// Clips without art: each state is a length; triggers switch to their state at once.
void CharacterClips(Animator* a) {
  a->AddState("Run", 0.5f, true);
  a->AddState("Jump", 0.7f);
  a->AddState("Slide", 0.8f);
  a->AddState("Fail", 1.0f);
  a->AddState("Revive", 1.0f);
  // Trigger and state share one name, so a further one-shot state needs adding both above and to
  // this list.
  for (const char* t : {"Jump", "Slide", "Fail", "Revive"}) a->AddTriggerTransition(t, t);
  a->Play("Run");
}

// Returns a closure rather than an object. It holds copies of the name, sprite and index, so it
// still works once the JSON is gone, and each call builds a fresh figure with its shield and hand
// magnet switched off.
Prefab CharacterTemplate(const Json& c, int index) {
  const std::string name = Str(c, "name", "Character" + std::to_string(index));
  const std::string sprite = Str(c, "sprite", "Character00");
  return [name, sprite, index] {
    GameObject* root = GameObject::Create(name);
    auto* cs = root->AddComponent<Character_Script>();
    auto* lo = StillLayer(root, true);
    auto* anim = root->AddComponent<Animator>();
    CharacterClips(anim);
    GameObject* body = GameObject::Create("Body", root);
    body->transform().localPosition = {0, 1.2f, 0};
    auto* br = body->AddComponent<SpriteRenderer>(sprite, Vec2{0.8f, 2.4f}, 3);
    GameObject* head = GameObject::Create("Head", root);
    head->transform().localPosition = {0, 2.75f, 0};
    auto* hr = head->AddComponent<SpriteRenderer>("CharacterHead", Vec2{0.7f, 0.7f}, 4);
    // The same two renderers go to both scripts, so a renderer added to the figure has to be
    // listed in both to be handled like these.
    cs->sptRenderers = {br, hr};
    lo->spRenderer = {br, hr};
    // The saved outfit, drawn on the body's own figure: the outfit component keeps which kit
    // each part shows (its part boxes stay hidden) and the body is drawn in those colours.
    if (index != 0) {
      // The roster's first entry, index 0, does not get here, so its `outfitScript` is not set by
      // this template and it carries no FootballerOutfit.
      ChangeOutfit_Script* outfit =
          AddOutfitFigure(root, index, false, {1.0f, 2.4f}, {0, 1.2f}, 4);
      cs->outfitScript = outfit;
      if (GameObject* kit = root->FindChild("Kit")) kit->SetActive(false);
      auto* dress = root->AddComponent<FootballerOutfit>();
      dress->body = br;
      dress->outfit = outfit;
      dress->figureSprite = sprite;
    }
    GameObject* shield = GameObject::Create("Shield", root);
    shield->transform().localPosition = {0, 1.4f, 0};
    shield->AddComponent<SpriteRenderer>("ShieldBubble", Vec2{2.4f, 3.4f}, 6);
    shield->SetActive(false);
    GameObject* magnet = GameObject::Create("MagnetInHand", root);
    magnet->transform().localPosition = {0.5f, 1.4f, 0};
    magnet->AddComponent<SpriteRenderer>("MagnetInHand", Vec2{0.5f, 0.5f}, 5);
    magnet->SetActive(false);
    cs->shield = shield;
    cs->magnetInhand = magnet;
    return root;
  };
}

}  // namespace

// Builds the player tree and the free ball objects, then hands the parts to each other and to
// `gl`. `gl.lanesPos` must already hold its three lanes; entry 1, the middle one, gives the start
// position of both the player and the ball.
void BuildPlayer(GameLogic& gl, const Json& doc) {
  const Json& p = Child(doc, "player");
  const Json& b = Child(doc, "body");
  const Json& e = Child(doc, "emoji");

  GameObject* player = GameObject::Create("Player");
  player->tag = "Player";
  player->transform().localPosition = {gl.lanesPos[1].x, gl.lanesPos[1].y, 0};
  auto* ps = player->AddComponent<Player_Script>();
  ps->meterScale = Positive(Float(p, "meterScale", 1), 1, "player.meterScale");
  ps->meterScoreValue = Int(p, "meterScoreValue", 10);
  ps->penaltySpot = Float(p, "penaltySpot", -4);
  ps->laneSwitchSpeed = Float(p, "laneSwitchSpeed", 10);
  for (int i = 0; i < 3; ++i) ps->lanesPos[i] = gl.lanesPos[i];
  auto* lo = StillLayer(player, false);
  lo->sortingG = player->AddComponent<SortingGroup>(Int(p, "sortingOrder", 11));
  ps->layerOrder = lo;
  gl.player_Script = ps;

  // An empty holder: the character itself is not built here, since the body receives this object
  // together with the roster of templates.
  GameObject* base = GameObject::Create("CharacterBase", player);
  GameObject* shadow = GameObject::Create("Shadow", player);
  shadow->AddComponent<SpriteRenderer>("PlayerShadow", Vec2{1.0f, 0.25f}, 1);

  // The magnet's pickup zone follows the footballer across the lanes. It is a body of its own, so
  // what it overlaps never reaches the footballer's contact table.
  GameObject* magnetZone = GameObject::Create("MagnetZone", player);
  magnetZone->tag = "Magnet";
  magnetZone->transform().localPosition = {0, 0.6f, 0};
  magnetZone->AddComponent<Rigidbody2D>();
  magnetZone->AddComponent<BoxCollider2D>(V2(b, "magnetZoneSize", {4.5f, 8.0f}));
  magnetZone->SetActive(false);
  gl.magnet = magnetZone;

  GameObject* bodyGo = GameObject::Create("PlayerBody", player);
  bodyGo->tag = "Player";
  bodyGo->AddComponent<Rigidbody2D>();
  // The box starts from the body script's own standing constants, so the collider and the script
  // agree on the upright shape.
  auto* box = bodyGo->AddComponent<BoxCollider2D>(PlayerBody_Script::standingSize,
                                                  PlayerBody_Script::standingOffset);
  auto* body = bodyGo->AddComponent<PlayerBody_Script>();
  body->boxCol = box;
  body->player_Script = ps;
  body->characterBase = base;
  body->heatRate = Float(b, "heatRate", 0.5f);
  body->heightDifference = Float(b, "heightDifference", 0);
  body->footstepRate = Float(b, "footstepRate", 0.3f);
  body->slideDuration_inTenth = Int(b, "slideDuration_inTenth", 7);
  GameObject* landing = GameObject::Create("LandingDust", bodyGo);
  body->landingDust = landing->AddComponent<ParticleEffect>();
  body->landingDust->duration = 0.3f;
  GameObject* dust = GameObject::Create("RunningDust", bodyGo);
  dust->transform().localPosition = {-0.5f, 0, 0};
  body->runnigDust = dust->AddComponent<ParticleEffect>();
  body->runnigDust->loop = true;
  // `gl` and the body refer to the same effect, so stopping it through one is seen through the
  // other.
  gl.runningDust = body->runnigDust;
  const std::string breakSprite = Str(b, "breakPfx", "BreakPfx");
  body->breakPfx = [breakSprite] {
    GameObject* fx = GameObject::Create("BreakPfx");
    fx->AddComponent<SpriteRenderer>(breakSprite, Vec2{1.2f, 1.2f}, 40);
    fx->AddComponent<ParticleEffect>()->playOnAwake = true;
    // Each spawned effect is destroyed after half a second, so callers need not remove it and must
    // not keep the pointer longer than that.
    Destroy(fx, 0.5f);
    return fx;
  };
  int index = 0;
  const Json& roster = Child(doc, "characters");
  // The index supplies the default name, Character0, Character1 and so on, and marks the first
  // entry as the one without an outfit figure, so reordering the roster moves that exception to
  // another character.
  for (const Json& c : roster) body->characters.push_back(CharacterTemplate(c, index++));
  if (body->characters.empty()) {
    Log::Error("Run scene data: no characters; using a stand-in");
    // An empty object makes the settings fall back, giving a figure named Character0 with sprite
    // Character00 and no outfit. The roster therefore has at least one entry from here on.
    body->characters.push_back(CharacterTemplate(Json::object(), 0));
  }
  ps->playerBody_Script = body;
  gl.playerScript_A = body;

  // The dribbled ball runs between the footballer and a point ahead of it; both are free objects
  // so the dribble and the lane moves drive them directly.
  const float ahead = Float(p, "ballAhead", 2.2f);
  GameObject* dest = GameObject::Create("BallDestination");
  // With a middle lane at x 0 and the default distance, the ball starts at 0 and its destination
  // at 2.2, both on the lane's height.
  dest->transform().localPosition = {gl.lanesPos[1].x + ahead, gl.lanesPos[1].y, 0};
  GameObject* ball = GameObject::Create("DribbledBall");
  ball->transform().localPosition = {gl.lanesPos[1].x, gl.lanesPos[1].y, 0};
  auto* ballLayer = StillLayer(ball, false);
  ballLayer->sortingG = ball->AddComponent<SortingGroup>(Int(p, "ballSortingOrder", 12));
  // The sprite is a child so that it can be turned or hidden without touching the object that
  // carries the position. Its offset of 0.25 is half the 0.5 sprite height, which lets a centred
  // sprite rest on the ball's origin.
  GameObject* spin = GameObject::Create("BallSprite", ball);
  spin->transform().localPosition = {0, 0.25f, 0};
  spin->AddComponent<SpriteRenderer>("DribbledBall", Vec2{0.5f, 0.5f}, 1);
  // Shown by the ball phase while the footballer carries the ball.
  spin->SetActive(Bool(p, "ballShownAtStart", false));
  ps->ballPos = ball;
  ps->ballRot = spin;
  ps->ballDestination = dest;
  ps->ballLayerSript = ballLayer;

  GameObject* bubble = GameObject::Create("EmojiBubble", player);
  bubble->transform().localPosition = V3(e, "position", {0.4f, 2.6f, 0});
  auto* emoji = bubble->AddComponent<EmojiBubble_Script>();
  emoji->sortingG = bubble->AddComponent<SortingGroup>(7);
  emoji->anim = bubble->AddComponent<Animator>();
  emoji->root = bubble;
  bubble->AddComponent<SpriteRenderer>("EmojiBubble", Vec2{1.1f, 1.1f}, 0);
  GameObject* icon = GameObject::Create("Emoji", bubble);
  emoji->emojiRenderer = icon->AddComponent<SpriteRenderer>("Emoji01", Vec2{0.8f, 0.8f}, 1);
  emoji->duration = Float(e, "duration", 1.2f);
  emoji->allEmojis = Strings(e, "allEmojis");
  emoji->happyEmojis = Strings(e, "happyEmojis");
  emoji->sadEmojis = Strings(e, "sadEmojis");
  emoji->angryEmojis = Strings(e, "angryEmojis");
  emoji->surprisedEmojis = Strings(e, "surprisedEmojis");
  emoji->mockingEmojis = Strings(e, "mockingEmojis");
  emoji->emotion = Str(e, "emotion", "Happy");
  emoji->specifiedEmoji = Int(e, "specifiedEmoji", 1);
  emoji->specifiedAnimation = Int(e, "specifiedAnimation", 1);
  // The highest index checked is 17, so 18 entries are enough for silence. A list of 11 reports
  // just 17, a list of 10 reports both 10 and 17. The messages do not stop the build.
  for (int need : {1, 10, 17})
    if (static_cast<int>(emoji->allEmojis.size()) <= need)
      Log::Error("Run scene data: emoji.allEmojis needs entry " + std::to_string(need));
  ps->emojiScript = emoji;
}

}  // namespace mainscene
