/*
 * Builds the objects of the ball phase from run/ball.json: the Penalty object, a canvas with the
 * distance meter and the shooting bar, and two templates for the goal and the rival. The templates
 * are closures that build a fresh object when they are called, long after the loaded data has left
 * scope, so they hold their own copies of it. BuildBallPhase sets the order: the tuning values are
 * read first because the bar takes its foul zone width from them, and the first target position is
 * set once the bar's target exists. Text strings given to objects here, such as tags and the name
 * "TackleArea", are what the player's body compares on contact.
 */
#include "run/Penalty_ScriptScene.h"

#include <algorithm>
#include <string>

#include "engine/physics/Collider2D.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIElement.h"
#include "run/GameLogic.h"
#include "run/Gate_Script.h"
#include "run/LayerOrder_Script.h"
#include "run/ObstacleSpawner_Script.h"
#include "run/Penalty_Script.h"
#include "run/Penalty_ScriptAmbience.h"
#include "run/Player_Script.h"
#include "run/RivalPlayerOutfit.h"
#include "run/Rival_Script.h"
#include "run/RunData.h"
#include "run/ShootingBarSweep.h"

using namespace engine;
using namespace rundata;

namespace ballscene {

namespace {

// The image does not take touches, so decorations laid over the canvas cannot block the shoot
// button. BuildBar turns raycasting back on for the one image that needs it.
GameObject* UiImage(const std::string& name, GameObject* parent, const std::string& sprite, Vec2 size,
                    Vec2 pos = {}) {
  GameObject* g = GameObject::Create(name, parent);
  g->transform().localPosition = {pos.x, pos.y, 0};
  auto* img = g->AddComponent<Image>();
  img->sprite = sprite;
  img->size = size;
  img->raycastTarget = false;
  return g;
}

// The label starts with empty text in a fixed 220 by 48 box, and its direction is forced to left
// to right whatever the label's own default is.
Label* UiLabel(const std::string& name, GameObject* parent, Vec2 pos, float fontSize) {
  GameObject* g = GameObject::Create(name, parent);
  g->transform().localPosition = {pos.x, pos.y, 0};
  auto* l = g->AddComponent<Label>("", fontSize);
  l->size = {220, 48};
  l->rightToLeft = false;
  return l;
}

// Reuses the three-number reader by padding the default with a zero z, then drops z again. A
// refused entry therefore comes back as the caller's default.
Vec2 Pair(const Json& a, Vec2 def) {
  const Vec3 v = engine::data::V3(a, Vec3{def.x, def.y, 0});  // anything but [x, y] is refused
  return {v.x, v.y};
}

// A row of marks centred on the holder, as objects and their images.
void MarkRow(GameObject* holder, const std::string& prefix, int count, const std::string& sprite,
             Vec2 size, float spacing, std::vector<Handle<GameObject>>& marks,
             std::vector<Handle<Image>>& images) {
  for (int i = 0; i < count; ++i) {
    // Subtracting half of the last index puts the middle of the row at x = 0. Four marks with
    // spacing 42 land at -63, -21, 21 and 63, and a single mark lands at 0.
    const float x = (i - (count - 1) / 2.0f) * spacing;
    GameObject* m = UiImage(prefix + std::to_string(i), holder, sprite, size, {x, 0});
    // Both lists grow together, so index i names the same mark in each. SettingYellowCardsOnAndOff
    // relies on this when it switches an object by one list and its sprite by the other.
    marks.push_back(m);
    images.push_back(m->GetComponent<Image>());
  }
}

// Creates two bare marker objects for the ends of the meter's travel and then the visible meter,
// whose fill and labels are children placed relative to it. It ends with the meter hidden.
void BuildMeter(Penalty_Script& p, GameObject* canvas, const Json& m) {
  GameObject* start = GameObject::Create("DistanceMeterStartPoint", canvas);
  const Vec2 s = V2(m, "startPoint", {0, 60});
  start->transform().localPosition = {s.x, s.y, 0};
  GameObject* target = GameObject::Create("DistanceMeterTarget", canvas);
  const Vec2 t = V2(m, "target", {0, 236});
  target->transform().localPosition = {t.x, t.y, 0};
  p.distanceMeterStartPoint = start;
  p.distanceMeterTarget = target;

  // The meter is created at the target's position, so it already rests at the end point of its
  // travel and not at the start point.
  GameObject* meter = UiImage("DistanceMeter", canvas, "DistanceMeter", V2(m, "size", {300, 64}), t);
  GameObject* fill = UiImage("DistanceLeftImage", meter, "DistanceMeterFill", V2(m, "fillSize", {280, 18}),
                             V2(m, "fillOffset", {0, -16}));
  auto* img = fill->GetComponent<Image>();
  img->fillMethod = Image::FillMethod::Horizontal;
  img->fillAmount = 0;
  p.distanceLeftImage = img;
  p.distanceText = UiLabel("DistanceText", meter, V2(m, "textOffset", {0, 10}), 30);
  Label* discount = UiLabel("DiscountedDistanceText", meter, V2(m, "discountOffset", {190, 0}), 30);
  discount->color = {1, 0.92f, 0.2f, 1};
  // Hidden separately from the meter, so showing the meter later does not bring up an empty
  // discount text with it.
  discount->gameObject()->SetActive(false);
  p.discountedDistanceText = discount;
  meter->SetActive(false);
  p.distanceMeter = meter;
}

// Needs the values of ReadPenaltyValues to be in place, and the first sprite of the score, try and
// card sets, which the mark rows use as their starting look. The bar and the shoot button both end
// hidden.
void BuildBar(Penalty_Script& p, GameLogic& gl, GameObject* canvas, const Json& b) {
  GameObject* bar = UiImage("ShootingBar", canvas, "ShootingBar", V2(b, "size", {520, 56}),
                            V2(b, "position", {0, -170}));
  p.shootingBar = bar;
  p.penaltyBarAnim = bar->AddComponent<Animator>();

  // This object's local x is the centre of the target on the bar. The icon and both sweet spot
  // images hang below it and move along with it, and SetFoulArea reads the same x through
  // triggers[0].
  GameObject* targetObj = GameObject::Create("BarTarget", bar);
  p.triggers = {targetObj};
  GameObject* icon = GameObject::Create("GateIcon", targetObj);
  p.gateIcon = icon;
  const Vec2 sweet = V2(b, "sweetSpotSize", {100, 50});
  p.sweetspotImages[0] = UiImage("SweetSpotPenalty", icon, "SweetSpotPenalty", sweet);
  p.sweetspotImages[1] = UiImage("SweetSpotTackle", icon, "SweetSpotTackle", sweet);

  // The limit is a half width, so the image is twice as wide: a limit of 14 gives 28 units. That
  // matches the range SetFoulArea judges, which runs from x - 14 to x + 14, so what the player
  // sees is what counts.
  GameObject* foul = UiImage("FoulArea", bar, "FoulArea", {2 * p.foulAreaLimit, sweet.y});
  foul->SetActive(false);
  p.foulArea = foul;

  GameObject* h = UiImage("Handle", bar, "ShootingBarHandle", V2(b, "handleSize", {12, 84}));
  p.handle = h->GetComponent<Image>();
  auto* sweep = h->AddComponent<ShootingBarSweep>();
  sweep->levelSource = p.penaltyBarAnim;
  sweep->halfRange = Float(b, "halfRange", 250);
  const std::vector<float> crossing = Floats(b, "crossingSeconds");
  // An empty or absent list leaves the sweep's own crossing times in force instead of wiping them.
  if (!crossing.empty()) sweep->crossingSeconds = crossing;

  const float marksY = Float(b, "marksY", 62);
  const Vec2 markSize = V2(b, "markSize", {34, 34});
  const float spacing = Float(b, "markSpacing", 42);
  GameObject* scores = GameObject::Create("ScoresMarks", bar);
  scores->transform().localPosition = {-120, marksY, 0};
  MarkRow(scores, "ScoreMark", Within(Int(b, "scoreMarks", 4), 4, 100, "ball.scoreMarks"), p.scoresSprites[0], markSize,
          spacing, p.scoresMarks, p.scoresRenderers);
  p.scoresMarksObj = scores;
  GameObject* tries = GameObject::Create("TriesSigns", bar);
  tries->transform().localPosition = {140, marksY, 0};
  MarkRow(tries, "MissMark", Within(Int(b, "missMarks", 2), 2, 100, "ball.missMarks"), p.triesSprites[0], markSize, spacing,
          p.triesMarks, p.triesRenderers);
  p.triesSignsObj = tries;
  GameObject* cards = GameObject::Create("YellowCardsSigns", bar);
  // Same place as the row of misses, so the two rows would overlap if both were shown. The cards
  // start hidden and the misses visible.
  cards->transform().localPosition = {140, marksY, 0};
  // At least as many marks as cards end the run, so the newest card always has its mark.
  MarkRow(cards, "YellowCardMark", std::max(Int(b, "yellowCardMarks", 3), gl.yellowCardsLimit),
          p.yellowCardsSprites[0], markSize, spacing, p.yellowCardsMarks, p.yellowCardsRenderers);
  p.yellowCardsSignsObj = cards;
  cards->SetActive(false);
  bar->SetActive(false);

  // A child of the canvas and not of the bar, so hiding the bar leaves it on screen. Code that
  // closes the bar has to hide this button as well, as TackleResultRoutine does.
  GameObject* button = UiImage("ShootButton", canvas, "ShootButton", V2(b, "shootButtonSize", {170, 170}),
                               V2(b, "shootButton", {520, -200}));
  button->GetComponent<Image>()->raycastTarget = true;
  auto* btn = button->AddComponent<Button>();
  // Read from the same key as the image size, so the area that reacts to a press stays equal to
  // the picture.
  btn->size = V2(b, "shootButtonSize", {170, 170});
  // The listener holds a handle and not the raw reference, so a press after the Penalty_Script is
  // gone finds null and does nothing.
  Handle<Penalty_Script> self(&p);
  btn->AddListener([self] {
    if (Penalty_Script* pen = self.get()) pen->BarMiniGameButton();
  });
  button->SetActive(false);
  p.miniGameButton = button;
}

// Most reads pass the member's present value as the default, so a key missing from the data leaves
// the built-in tuning alone.
void ReadPenaltyValues(Penalty_Script& p, const Json& v) {
  p.obsHitPenalty = Float(v, "obsHitPenalty", p.obsHitPenalty);
  p.distanceBonus = Float(v, "distanceBonus", p.distanceBonus);
  p.doubleTakeBackPercentage = Float(v, "doubleTakeBackPercentage", p.doubleTakeBackPercentage);
  const std::vector<float> d = engine::data::Floats(v, "distanceToGate");
  // The table is replaced as a whole or not at all. A list of another length is logged and
  // dropped, while a missing key keeps the built-in table without a message.
  if (d.size() == 5) {
    p.distanceToGate.clear();
    // Converting a float outside the range of int is undefined in C++, so the value is limited
    // first; one billion still fits a 32-bit int. The cast then cuts the fraction, so 250.9
    // becomes 250.
    for (const float e : d) p.distanceToGate.push_back(static_cast<int>(std::clamp(e, -1e9f, 1e9f)));
  } else if (engine::data::Has(v, "distanceToGate")) {
    Log::Error("Ball scene data: distanceToGate needs 5 entries; keeping the built-in table");
  }
  p.gateIconSize = Positive(Float(v, "gateIconSize", 1), 1, "gateIconSize");
  p.chaseTimerAmount = Positive(Float(v, "chaseTimerAmount", p.chaseTimerAmount), 14, "chaseTimerAmount");
  p.tackleAreaLeaveTime = Float(v, "tackleAreaLeaveTime", p.tackleAreaLeaveTime);
  p.tackleMeterRate = Positive(Float(v, "tackleMeterRate", p.tackleMeterRate), 0.9f, "tackleMeterRate");
  p.foulAreaLimit = Positive(Float(v, "foulAreaLimit", p.foulAreaLimit), 14, "foulAreaLimit");
  const Json& sections = List(v, "barSections");
  // Sections are taken only as a full set of three. Inside such a set, an entry that is not a pair
  // falls back to the built-in section of the same index.
  if (sections.is_array() && sections.size() == 3)
    for (int i = 0; i < 3; ++i) {
      Vec2 s = Pair(sections[i], p.barSections[i]);
      // Keeps x as the lower end and y as the upper end, so a section written as [30, -30] is
      // stored as [-30, 30].
      if (s.x > s.y) std::swap(s.x, s.y);
      p.barSections[i] = s;
    }
}

// Returns a builder and not a keeper. The sprite name is captured by value because the string it
// came from is gone when the builder runs.
Prefab KeeperTemplate(const std::string& sprite) {
  return [sprite] {
    GameObject* k = GameObject::Create("Gatekeeper");
    auto* a = k->AddComponent<Animator>();
    a->AddState("Idle", 1, true);
    a->AddState("DiveLeft", 0.8f);
    a->AddTriggerTransition("DiveLeft", "DiveLeft");
    a->Play("Idle");
    GameObject* body = GameObject::Create("KeeperBody", k);
    // Raised by 1.3, half of the sprite's 2.6 height, which puts the feet of a sprite drawn about
    // its centre at the keeper's origin.
    body->transform().localPosition = {0, 1.3f, 0};
    body->AddComponent<SpriteRenderer>(sprite, Vec2{1.0f, 2.6f}, 8);
    return k;
  };
}

// One rival character: body parts in kit colours, an animator with its three parameters.
Prefab RivalCharacter(const Json& c, const Json& kit) {
  // Both Json values are copied into the closure. They belong to the document loaded in
  // BuildBallPhase, which is destroyed when that function returns, while rivals are built during
  // the run.
  return [c, kit] {
    GameObject* ch = GameObject::Create("RivalCharacter");
    ch->AddComponent<SortingGroup>(11);
    auto* a = ch->AddComponent<Animator>();
    a->AddState("Run", 0.5f, true);
    a->AddState("Slide", 0.6f, true);
    a->AddTriggerTransition("Slide", "Slide");
    a->Play("Run");
    auto* outfit = ch->AddComponent<RivalPlayerOutfit>();
    // Makes one body part as a child of the character and returns a handle to its renderer, so the
    // outfit can find the part again for later changes. Head and hair are not handed to the
    // outfit.
    auto part = [ch](const std::string& name, const std::string& sprite, Vec2 pos, Vec2 size,
                     Color color, int order) {
      GameObject* g = GameObject::Create(name, ch);
      g->transform().localPosition = {pos.x, pos.y, 0};
      auto* r = g->AddComponent<SpriteRenderer>(sprite, size, order);
      r->color = color;
      return Handle<SpriteRenderer>(r);
    };
    const Color skin = ColorAt(c, "skin", {0.9f, 0.7f, 0.55f, 1});
    const Color hair = ColorAt(c, "hair", {0.2f, 0.15f, 0.1f, 1});
    const Color shirtC = ColorAt(kit, "shirt", {0.85f, 0.2f, 0.2f, 1});
    const Color pantsC = ColorAt(kit, "pants", {1, 1, 1, 1});
    // The shirt colour is the fallback, so it must be worked out before this line. A kit that
    // names only a shirt gets matching socks.
    const Color socksC = ColorAt(kit, "socks", shirtC);
    part("Head", "RivalHead", {0, 2.55f}, {0.7f, 0.7f}, skin, 4);
    part("Hair", "RivalHair", {0, 2.8f}, {0.72f, 0.3f}, hair, 5);
    outfit->shirt = {part("Shirt", "RivalShirt", {0, 1.75f}, {0.85f, 1.0f}, shirtC, 3)};
    outfit->Pants = {part("Pants", "RivalPants", {0, 1.05f}, {0.8f, 0.5f}, pantsC, 2)};
    outfit->socks = {part("SockL", "RivalSock", {-0.2f, 0.45f}, {0.22f, 0.55f}, socksC, 1),
                     part("SockR", "RivalSock", {0.2f, 0.45f}, {0.22f, 0.55f}, socksC, 1)};
    // Shoes start white with one fixed sprite. The list of other shoe sprites is added to the
    // outfit by the wrapper in RivalTemplate.
    outfit->shoes = {part("ShoeL", "RivalShoesA", {-0.22f, 0.1f}, {0.34f, 0.2f}, Color::white(), 2),
                     part("ShoeR", "RivalShoesA", {0.22f, 0.1f}, {0.34f, 0.2f}, Color::white(), 2)};
    return ch;
  };
}

}  // namespace

// Each call of the returned builder makes a complete new goal from its own copy of the data,
// including a new list of keeper builders.
Prefab GateTemplate(const Json& g) {
  return [g] {
    GameObject* gate = GameObject::Create("BallGate");
    auto* layer = gate->AddComponent<LayerOrder_Script>();
    layer->allLanesInvolved = true;
    layer->activeLaneSensitive = false;  // its triggers meet the player in whatever lane
    layer->autoMove = true;
    layer->speed = 1;
    layer->endPoint = Float(g, "endPoint", -30);
    gate->AddComponent<SpriteRenderer>(Str(g, "sprite", "GoalGate"), V2(g, "size", {1.6f, 3.2f}), 9);
    auto* anim = gate->AddComponent<Animator>();
    anim->SetInteger("ShootResult", 0);
    auto* gs = gate->AddComponent<Gate_Script>();
    for (const std::string& s : Strings(g, "gatekeepers")) gs->gatekeepers.push_back(KeeperTemplate(s));
    // Guarantees at least one keeper, so data without a gatekeepers list still gives a goal that
    // has one to place.
    if (gs->gatekeepers.empty()) gs->gatekeepers.push_back(KeeperTemplate("Gatekeeper0"));
    GameObject* loc = GameObject::Create("GatekeeperLocation", gate);
    loc->transform().localPosition = {0, -1.2f, 0};
    gs->gatekeeperLocation = loc;
    GameObject* pfx = GameObject::Create("PfxSpawnPoint", gate);
    pfx->transform().localPosition = {0, 1, 0};
    gs->pfxSpawnPoint = pfx;
    const Vec2 size = V2(g, "triggerSize", {0.8f, 8});
    auto trigger = [&](const char* name, float x) {
      GameObject* t = GameObject::Create(name, gate);
      // OnTriggerEnter2D of the player's body chooses its action by this tag, so the names passed
      // below must stay exactly as they are there.
      t->tag = name;
      t->transform().localPosition = {x, 0, 0};
      t->AddComponent<BoxCollider2D>(size);
    };
    // With the defaults this trigger lies 12 units to the left of the goal and the shoot point 7,
    // a gap of 5 units. The first contact opens the shooting bar and the second settles the shot,
    // so data that changes these values must keep this one the farther out.
    trigger("PenaltyArea", Float(g, "penaltyAreaX", -12));
    trigger("ShootPoint", Float(g, "shootPointX", -7));
    return gate;
  };
}

Prefab RivalTemplate(const Json& r) {
  // The data is copied for the same reason as in RivalCharacter: the spawner calls the builder
  // after the loaded document is gone.
  return [r] {
    GameObject* root = GameObject::Create("Rival");
    // Contact with an object tagged this way is what makes the player lose the ball in
    // RivalTakesTheBall.
    root->tag = "Rival";
    // The scroller moves the rival before the rival's own frame holds it inside the chase limits.
    auto* layer = root->AddComponent<LayerOrder_Script>();
    auto* rs = root->AddComponent<Rival_Script>();
    rs->speed = Float(r, "speed", rs->speed);
    rs->speedDuringPlayerDash = Float(r, "speedDuringPlayerDash", rs->speedDuringPlayerDash);
    rs->laneChangeTimeRange = V2(r, "laneChangeTimeRange", rs->laneChangeTimeRange);
    rs->laneChangeTimeRange.x =
        Positive(rs->laneChangeTimeRange.x, 2.2f, "the rival's laneChangeTimeRange start");
    const Json& offsets = List(r, "colliderOffsets");
    // Offsets are accepted only as a full set of four, and a refused pair keeps the built-in value
    // at its index.
    if (offsets.is_array() && offsets.size() == 4)
      for (int i = 0; i < 4; ++i) rs->colliderOffsets[i] = Pair(offsets[i], rs->colliderOffsets[i]);
    rs->emojiSprites = Strings(r, "emojiSprites");

    layer->autoMove = true;
    layer->speed = -3;
    layer->sortingG = root->AddComponent<SortingGroup>(Int(r, "sortingOrder", 11));
    // Entry 2 is used as the size and entry 0 as the offset, so the data has to be read into the
    // array before the box is made. The scroller and the rival share this one box, and a change
    // through either shows in both.
    auto* box = root->AddComponent<BoxCollider2D>(rs->colliderOffsets[2], rs->colliderOffsets[0]);
    layer->boxCol = box;
    rs->boxCol = box;
    rs->layerOrder_Script = layer;

    GameObject* body = GameObject::Create("Body", root);
    rs->body = body;
    GameObject* spawn = GameObject::Create("CharacterSpawnPoint", body);
    const Vec2 sp = V2(r, "characterSpawnPoint", {0, 0});
    spawn->transform().localPosition = {sp.x, sp.y, 0};
    rs->characterSpawnPoint = spawn;
    const Json& kit = Child(r, "kit");
    for (const Json& c : Child(r, "characters")) rs->characters.push_back(RivalCharacter(c, kit));
    // Without characters in the data, one is built from an empty object, which gives default skin
    // and hair but still wears the kit.
    if (rs->characters.empty()) rs->characters.push_back(RivalCharacter(Json::object(), kit));
    const std::vector<std::string> shoes = Strings(r, "shoesSprites");
    for (auto& c : rs->characters) {
      // The original builder is copied before the list entry is overwritten. The new closure calls
      // that copy; calling the entry itself would make it call itself without end.
      Prefab inner = c;
      c = [inner, shoes] {
        GameObject* ch = inner();
        if (auto* o = ch->GetComponent<RivalPlayerOutfit>()) o->shoesSprites = shoes;
        return ch;
      };
    }

    GameObject* ball = GameObject::Create("RivalBall", root);
    const Vec2 bo = V2(r, "ballOffset", {0.55f, 0.18f});
    ball->transform().localPosition = {bo.x, bo.y, 0};
    rs->ballAnim = ball->AddComponent<Animator>();
    GameObject* shadow = GameObject::Create("RivalBallShadow", ball);
    shadow->transform().localPosition = {0, -0.15f, 0};
    rs->ballSprites[0] = ball->AddComponent<SpriteRenderer>("DribbledBall", Vec2{0.45f, 0.45f}, 6);
    rs->ballSprites[1] = shadow->AddComponent<SpriteRenderer>("BallShadow", Vec2{0.45f, 0.12f}, 5);
    // Only the renderers are switched off. The ball object stays active with its animator, and it
    // can be made visible without activating anything.
    rs->ballSprites[0]->SetEnabled(false);
    rs->ballSprites[1]->SetEnabled(false);

    GameObject* area = GameObject::Create("TackleArea", root);
    const Json& ta = Child(r, "tackleArea");
    // With the defaults the box reaches from 11 units left of the rival to 1 unit right of it (-5
    // - 6 and -5 + 6), so a player chasing from the left is inside well before touching the rival.
    auto* tc = area->AddComponent<BoxCollider2D>(V2(ta, "size", {12, 1.4f}), V2(ta, "offset", {-5, 0.7f}));
    tc->SetEnabled(false);
    rs->tackleCollider = tc;
    // The player's body recognises this object by its name "TackleArea" and not by a tag. The
    // collider is disabled and the object inactive, so both must be switched on before contacts
    // are reported.
    rs->tackleArea = area;
    area->SetActive(false);

    GameObject* canvas = GameObject::Create("RivalCanvas", root);
    const Vec2 co = V2(r, "canvasOffset", {0, 1.8f});
    canvas->transform().localPosition = {co.x, co.y, 0};
    canvas->AddComponent<SpriteRenderer>("TackleMeterBack", Vec2{1.2f, 0.18f}, 30);
    GameObject* juice = GameObject::Create("TackleMeterJuice", canvas);
    juice->AddComponent<SpriteRenderer>("TackleMeterJuice", Vec2{1.2f, 0.14f}, 31);
    auto* juiceImg = juice->AddComponent<Image>();
    juiceImg->fillMethod = Image::FillMethod::Horizontal;
    juiceImg->fillAmount = 0;
    juiceImg->raycastTarget = false;
    rs->tackleBarJuice = juiceImg;
    rs->rivalCanvas = canvas;
    canvas->SetActive(false);

    GameObject* bubble = GameObject::Create("EmojiBubble", root);
    const Vec2 eo = V2(r, "emojiOffset", {0.2f, 2.1f});
    bubble->transform().localPosition = {eo.x, eo.y, 0};
    rs->emojiRenderer = bubble->AddComponent<SpriteRenderer>("RivalTaunt1", Vec2{0.8f, 0.8f}, 32);
    rs->emojiBubble = bubble;
    bubble->SetActive(false);
    return root;
  };
}

// Creates the Penalty object first and fills it step by step, so the builders below can store
// handles in it. The goal is kept as a template here and is not placed yet.
Penalty_Script* BuildBallPhase(GameLogic& gl) {
  const Json doc = Load("run/ball.json");
  GameObject* go = GameObject::Create("Penalty");
  auto* p = go->AddComponent<Penalty_Script>();
  gl.penalty_Script = p;
  ReadPenaltyValues(*p, Child(doc, "penalty"));
  p->pauseButton = gl.pauseBtn;
  // The ball at the player's feet is the player's dribbled ball.
  if (gl.theBallSprite.empty())
    if (Player_Script* ps = gl.player_Script.get()) gl.theBallSprite = {ps->ballRot};
  p->theGate = GateTemplate(Child(doc, "gate"));

  const Json& amb = Child(doc, "ambience");
  GameObject* ambGo = GameObject::Create("StadiumAmbience", go);
  auto* a = ambGo->AddComponent<AmbienceSource>();
  a->clip = Str(amb, "clip", "CrowdAmbience");
  a->volume = Float(amb, "volume", 0.2f);
  p->stadiumAmbience = a;

  // A root object of its own and not a child of the Penalty object, so hiding or moving that
  // object does not touch the meter and the bar.
  GameObject* canvas = GameObject::Create("BallCanvas");
  canvas->AddComponent<Canvas>()->sortingOrder = 12;
  BuildMeter(*p, canvas, Child(doc, "meter"));
  BuildBar(*p, gl, canvas, Child(doc, "bar"));
  // Comes after BuildBar, which creates the target and the gate icon and puts the target into
  // triggers.
  p->TriggerPositionChange();

  // The spawner places the rival template and says which kind it placed, before the rival starts.
  if (ObstacleSpawner_Script* spawner = gl.obsSpawnerScript.get()) {
    spawner->rivalPrefab = RivalTemplate(Child(doc, "rival"));
    spawner->onRivalPlaced = [](GameObject* placed, bool withBall, bool sliding) {
      // Tolerates a null object and one without a Rival_Script, and leaves both alone. The lane is
      // copied from the scroller, so the rival's own lane number agrees with the lane it was
      // placed in.
      Rival_Script* r = placed ? placed->GetComponent<Rival_Script>() : nullptr;
      if (!r) return;
      r->hasTheBall = withBall;
      r->isSliding = sliding;
      if (LayerOrder_Script* layer = placed->GetComponent<LayerOrder_Script>()) r->laneID = layer->laneID;
    };
  }
  return p;
}

}  // namespace ballscene
