// Builder of "TeamMatchScene": the pitch, the sixteen players, the ball and the camera from
// data/teammatch/teammatch.json, the screen from the same file's elements, and the squads that
// matchmaking hands over with the load.
#include "teammatch/TeammatchScenes.h"

#include <algorithm>

#include "core/AudioManager_Script.h"
#include "core/GameTimer_Script.h"
#include "core/SaveSystem.h"
#include "core/TeamMatchLink.h"
#include "engine/platform/Json.h"
#include "engine/scene/DataValues.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiKit.h"
#include "teammatch/FieldPlayer_Script.h"
#include "teammatch/PitchSpace.h"
#include "teammatch/TeamMatch_Script.h"
#include "teammatch/TheBall_Script.h"

using engine::GameObject;
using engine::Json;
using engine::SpriteRenderer;
using engine::Vec2;
using engine::Vec3;
namespace data = engine::data;
namespace ui = engine::ui;

namespace {

constexpr const char* kFile = "teammatch/teammatch.json";

// The order argument layers the scene: pitch parts use -20 to -17, ball shadows 9, player parts 10
// to 12, the trail 21, the flying ball 22 and a shot ball 23. A new sprite needs a value that fits
// between these.
SpriteRenderer* Sprite(GameObject* g, const std::string& sprite, Vec2 size, int order,
                       engine::Color color = {1, 1, 1, 1}) {
  auto* r = g->AddComponent<SpriteRenderer>(sprite, size, order);
  r->color = color;
  return r;
}

GameObject* Thing(const std::string& name, GameObject* parent, Vec3 pos) {
  GameObject* g = GameObject::Create(name, parent);
  g->transform().SetPosition(pos);
  return g;
}

// Fractions are cut towards zero, so 2.9 in the data becomes 2.
std::vector<int> Ints(const Json& v, const char* key) {
  std::vector<int> out;
  for (float f : data::Floats(v, key)) out.push_back(static_cast<int>(f));
  return out;
}

// A pitch point from [x, z] or [x, y, z].
Vec3 PitchPoint(const Json& a) {
  // Anything but two or three numbers is refused (the scene does not start).
  const Vec3 p = data::V3(a, Vec3{});
  // A value that is no array becomes the centre of the pitch.
  if (!a.is_array()) return {};
  // With two numbers the second one arrives in y but means depth, so it moves to z: [3, -2]
  // becomes x 3, y 0, z -2.
  return a.size() >= 3 ? p : Vec3{p.x, 0, p.y};
}

// Always yields N points. Missing entries, or a missing key, stay at the pitch centre, and entries
// beyond N are ignored.
template <size_t N>
std::array<Vec3, N> PitchPoints(const Json& v, const char* key) {
  std::array<Vec3, N> out{};
  const Json& a = v.contains(key) ? v.at(key) : Json();
  for (size_t k = 0; k < N && a.is_array() && k < a.size(); ++k) out[k] = PitchPoint(a[k]);
  return out;
}

// Draws in screen axes, where the pitch's depth runs along y. Lines and boxes are derived from
// pitchSize, but the goals stand at goalX, so the two values have to be changed together; the
// defaults agree, as 10.5 is half of 21.
void BuildPitch(const Json& v) {
  const Vec2 size = data::V2(v, "pitchSize", {21, 10.6f});
  const float goalX = data::Float(v, "goalX", 10.5f);
  GameObject* pitch = Thing("Pitch", nullptr, {0, 0, 0});
  // The grass reaches past the lines, 4 units at each end and 2 at each side, so green still shows
  // beyond the pitch.
  Sprite(Thing("Grass", pitch, {0, 0, 0}), "TmGrass", {size.x + 8, size.y + 4}, -20);
  // k takes -3, -1, 1 and 3, giving four stripes an eighth of the pitch wide with equal gaps
  // between them. At width 21 each is 2.625 wide, centred at -7.875, -2.625, 2.625 and 7.875.
  for (int k = -3; k <= 3; k += 2)
    Sprite(Thing("Stripe", pitch, {k * size.x / 8, 0, 0}), "TmGrassStripe",
           {size.x / 8, size.y}, -19);
  const float w = 0.06f;
  Sprite(Thing("HalfwayLine", pitch, {0, 0, 0}), "TmLine", {w, size.y}, -18);
  Sprite(Thing("TopLine", pitch, {0, size.y / 2, 0}), "TmLine", {size.x, w}, -18);
  Sprite(Thing("BottomLine", pitch, {0, -size.y / 2, 0}), "TmLine", {size.x, w}, -18);
  Sprite(Thing("LeftLine", pitch, {-size.x / 2, 0, 0}), "TmLine", {w, size.y}, -18);
  Sprite(Thing("RightLine", pitch, {size.x / 2, 0, 0}), "TmLine", {w, size.y}, -18);
  Sprite(Thing("CentreCircle", pitch, {0, 0, 0}), "TmCentreCircle", {2.6f, 2.6f}, -18);
  // The sign mirrors one penalty box to both ends. At width 21 the front line stands at 9.1, and
  // the 1.4 long side lines are centred at 9.8, so they run from 9.1 to the goal line at 10.5.
  for (float s : {-1.0f, 1.0f}) {
    Sprite(Thing("Box", pitch, {s * (size.x / 2 - 1.4f), 0, 0}), "TmLine", {w, 4.4f}, -18);
    Sprite(Thing("BoxTop", pitch, {s * (size.x / 2 - 0.7f), 2.2f, 0}), "TmLine", {1.4f, w}, -18);
    Sprite(Thing("BoxBottom", pitch, {s * (size.x / 2 - 0.7f), -2.2f, 0}), "TmLine", {1.4f, w},
           -18);
    Sprite(Thing(s < 0 ? "PlayersGate" : "RivalsGate", pitch, {s * goalX, 0, 0}), "TmGoal",
           {0.3f, 2.4f}, -17);
  }
}

// Creates one player at its home point and fills in its settings from the shared data, so both
// sides use the same speeds, ranges and substitutes. They differ in home, name, side flag and
// circle colour.
FieldPlayer_Script* BuildPlayer(TeamMatch_Script* m, const Json& v, bool rival, int position,
                                Vec3 home) {
  const std::string name = std::string(rival ? "Rival" : "Team") + "Player" +
                           std::to_string(position);
  // Pitch z becomes screen y here, the same mapping the camera uses.
  GameObject* g = Thing(name, nullptr, {home.x, home.z, 0});
  g->transform().localScale = {0.8f, 0.8f, 0.8f};
  auto* p = g->AddComponent<FieldPlayer_Script>();
  p->manager = m;
  p->rivalPlayer = rival;
  p->position = position;
  const std::vector<int> subs = Ints(v, "substitutes");
  // A position missing from the list stands for itself, and listed values are held within 0 to 7
  // so they remain valid positions.
  p->substitute = position < static_cast<int>(subs.size()) ? std::clamp(subs[position], 0, 7)
                                                            : position;
  // The floor of 0.1 keeps a zero or negative setting from leaving a running player stuck or
  // moving backwards.
  p->runSpeed = std::max(0.1f, data::Float(v, "runSpeed", 4));
  const std::vector<std::string> colors = data::Strings(v, "colors");
  for (size_t k = 0; k < p->colors.size() && k < colors.size(); ++k)
    p->colors[k] = data::ColorOf(colors[k], {1, 1, 1, 1});
  const Vec2 wander = data::V2(v, "wanderRange", {1, 0.8f});
  // The limits are centred on the home point: home x 3 with a range of 1 allows 2 to 4.
  p->limitX = {home.x - wander.x, home.x + wander.x};
  p->limitZ = {home.z - wander.y, home.z + wander.y};
  std::vector<int> keeperLine;
  for (int k : Ints(v, "keeperNextLine"))
    if (k >= 0 && k < 7) keeperLine.push_back(k);
  // Only positions 0 to 6 pass the filter, which leaves out the keeper's own slot. If nothing
  // remains, the component keeps its default line.
  if (!keeperLine.empty()) p->keeperNextLine = keeperLine;

  // Uses colour 0 for the player's side and 1 for the rivals, so it has to come after the colours
  // are read.
  p->baseCirle = Sprite(g, "TmPlayerCircle", {1.0f, 1.0f}, 10, p->colors[rival ? 1 : 0]);
  GameObject* pic = Thing("Picture", g, {0, 0, 0});
  pic->transform().localPosition = {0, 0.05f, 0};
  // This picture is only a starting value; the manager paints over it through its icon arrays.
  p->picture = Sprite(pic, "TeamPlayerIcon01", {0.78f, 0.78f}, 11);
  GameObject* icon = Thing("BallIcon", g, {0, 0, 0});
  icon->transform().localPosition = {0.5f, -0.45f, 0};
  p->ballIcon = Sprite(icon, "TmBallIcon", {0.38f, 0.38f}, 12);
  p->SetLineGraph();
  return p;
}

// The manager is created before the players and the ball because each of them stores a pointer to
// it. The links back, from manager to players, ball and labels, are filled in as those objects
// appear.
void BuildTeamMatchScene() {
  AudioManager_Script::CreateObject();
  GameTimer_Script::CreateObject();
  const Json v = data::Load(kFile);

  GameObject* camObject = Thing("Main Camera", nullptr, {0, 0, -10});
  auto* cam = camObject->AddComponent<engine::Camera>();
  cam->orthographicSize = data::Float(v, "cameraSize", 5.6f);
  BuildPitch(v);

  GameObject* controller = GameObject::Create("TeamMatch");
  auto* m = controller->AddComponent<TeamMatch_Script>();
  m->cam = cam;
  m->manualTimeScale = std::max(0.0f, data::Float(v, "manualTimeScale", 0.6f));
  m->samelinePassChance = data::Int(v, "samelinePassChance", 30);
  m->passtest = data::Bool(v, "passtest", false);
  m->distancePercent = data::Float(v, "distancePercent", 50);
  m->speedMultiplier = data::Float(v, "speedMultiplier", 2);
  // Held within 0 to 7 so that it is a valid position for PlayerAt.
  m->startingPlayer = std::clamp(data::Int(v, "startingPlayer", 7), 0, 7);
  m->startingRival = data::Bool(v, "startingRival", false);
  m->followTarget = data::Bool(v, "followTarget", true);
  m->camSpeed = data::Float(v, "camSpeed", 2);
  // At least one second, so the clock's division by the match length is well defined.
  m->matchSeconds = std::max(1.0f, data::Float(v, "matchSeconds", 150));
  m->matchMinutes = std::max(1, data::Int(v, "matchMinutes", 90));
  m->afterMatchScene = data::Str(v, "afterMatchScene", "TeamManagementScene");
  m->charactersSprites = data::Strings(v, "charactersSprites");
  m->gatekeepersSprites = data::Strings(v, "gatekeepersSprites");

  // The squads come with the load from matchmaking; a match opened on its own draws pictures.
  if (auto squads = engine::SceneManager::TakeHandOver<TeamMatchSquads>()) {
    m->playersString = squads->playersString;
    m->rivalsString = squads->rivalsString;
    m->playersName = squads->playersName;
    m->rivalsName = squads->rivalsName;
  } else {
    // Without a save or a stored name, the player's name stays empty.
    if (SaveSystem::saveData) m->playersName = SaveSystem::saveData->playerName.value_or("");
    m->rivalsName = "حریف";
  }

  const auto teamHomes = PitchPoints<8>(v, "teamHomes");
  const auto rivalHomes = PitchPoints<8>(v, "rivalHomes");
  for (int k = 0; k < TeamMatch_Script::kPositions; ++k) {
    m->teamPlayers[k] = BuildPlayer(m, v, false, k, teamHomes[k]);
    m->rivalPlayers[k] = BuildPlayer(m, v, true, k, rivalHomes[k]);
    // The icon arrays point at the same renderers as the players' own pictures, so painting an
    // icon changes the figure on the pitch.
    m->teamCharactersIcons[k] = m->teamPlayers[k]->picture;
    m->rivalCharactersIcons[k] = m->rivalPlayers[k]->picture;
  }

  GameObject* ballObject = GameObject::Create("TheBall");
  auto* ball = ballObject->AddComponent<TheBall_Script>();
  ball->manager = m;
  m->theBall = ball;
  GameObject* flying = Thing("Ball", nullptr, {0, 0, 0});
  Sprite(flying, "TmBall", {0.32f, 0.32f}, 22);
  // The flying ball and both shadows start hidden.
  flying->SetActive(false);
  ball->theBall = flying;
  GameObject* shadow = Thing("BallShadow", nullptr, {0, 0, 0});
  Sprite(shadow, "TmShadow", {0.34f, 0.18f}, 9);
  shadow->SetActive(false);
  ball->ballShadow = shadow;
  // As a child of the flying ball, the trail moves and hides with it, and its lower order keeps it
  // beneath the ball.
  GameObject* trail = Thing("BallTrail", flying, {0, 0, 0});
  Sprite(trail, "TmTrail", {0.42f, 0.42f}, 21);
  ball->trail = trail;
  GameObject* shadow2 = Thing("ShotBallShadow", nullptr, {0, 0, 0});
  Sprite(shadow2, "TmShadow", {0.34f, 0.18f}, 9);
  shadow2->SetActive(false);
  ball->ballShadow2 = shadow2;
  // A factory rather than a finished object: each call creates a fresh shot ball, and it captures
  // nothing from this function.
  ball->shootingBallPrefab = [] {
    GameObject* g = GameObject::Create("ShootingBall");
    Sprite(g, "TmShotBall", {0.34f, 0.34f}, 23);
    return g;
  };
  ball->ballSpeed = std::max(0.1f, data::Float(v, "ballSpeed", 9));
  ball->rotSpeed = data::Float(v, "rotSpeed", 720);
  const std::vector<float> speeds = data::Floats(v, "shootSpeeds");
  // Speeds missing from the data keep the ball's defaults, and surplus ones are ignored.
  for (size_t k = 0; k < ball->shootSpeeds.size() && k < speeds.size(); ++k)
    ball->shootSpeeds[k] = std::max(0.1f, speeds[k]);  // a shot that never moves never ends
  ball->rivalsShootingTargets = PitchPoints<8>(v, "rivalsShootingTargets");
  ball->playersShootingTargets = PitchPoints<8>(v, "playersShootingTargets");

  GameObject* canvas = ui::MakeCanvas("TeamMatchCanvas", 10);
  const ui::Screen s = ui::Screen::Build(data::Child(v, "elements"), canvas, kFile);
  if (GameObject* rb = s.Need("RedBlue")) {
    auto* anim = rb->AddComponent<engine::Animator>();
    anim->AddState("Shown", 1, true);
    anim->AddState("Ended", 1, true);
    // The manager's opening coroutine fires the End trigger by this name, so the two strings must
    // match.
    anim->AddTriggerTransition("End", "Ended");
    anim->Play("Shown");
    m->redblueAnim = anim;
    m->redBlueScreen = rb;
  }
  s.Bind(m->scoresTxt[0], "PlayersScores");
  s.Bind(m->scoresTxt[1], "RivalsScores");
  s.Bind(m->onscreenMessage, "OnscreenMessage");
  s.Bind(m->message, "MessageText");
  s.Bind(m->clockTxt, "Clock");
  s.Bind(m->playersGoalsTxt, "PlayersGoals");
  s.Bind(m->rivalsGoalsTxt, "RivalsGoals");
  s.Bind(m->playersNameTxt, "PlayersName");
  s.Bind(m->rivalsNameTxt, "RivalsName");
  engine::SetText(s.Get<engine::Label>("OpeningPlayersName"), m->playersName);
  if (auto* l = s.Get<engine::Label>("OpeningRivalsName")) {
    // The opening screen has its own rival label, so markup in that name is switched off here as
    // well as in the manager's Awake.
    l->richText = false;
    l->SetText(m->rivalsName);
  }
}

}  // namespace

// Only ties the scene name to its builder. It has to run before anything loads the scene by that
// name.
void RegisterTeammatchScenes() {
  engine::SceneManager::Register(kTeamMatchSceneName, BuildTeamMatchScene);
}
