// The in-run display's part of the run scene: wires UI_Manager, the mission banner and the goal
// feedback to the elements of the scene data's "ui" list, and applies the "display" values
// (prompt icons, card sprites, the alert's and the banner's positions).
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIElement.h"
#include "run/GameLogic.h"
#include "run/MainSceneParts.h"
#include "run/PostGoalEffects_Script.h"
#include "run/RunData.h"
#include "run/UI_Manager.h"

using namespace engine;
using namespace rundata;

namespace mainscene {

namespace {

// Finds a component on the named element or below it, and logs a name that is absent from the
// scene data. An element that exists but lacks a T gives an empty handle with no warning.
template <class T>
Handle<T> Part(const Named& n, const std::string& name) {
  auto it = n.find(name);
  if (it == n.end()) {
    Log::Warning("Run scene data: no display element \"" + name + "\"");
    return {};
  }
  T* c = it->second->GetComponent<T>();
  if (!c) c = it->second->GetComponentInChildren<T>(true);
  return c;
}

Handle<GameObject> Element(const Named& n, const std::string& name) {
  auto it = n.find(name);
  if (it == n.end()) {
    Log::Warning("Run scene data: no display element \"" + name + "\"");
    return {};
  }
  return it->second;
}

// Hides by scale and not by SetActive, so the object itself stays active.
void Shrink(const Handle<GameObject>& h) {
  if (GameObject* g = h.get()) g->transform().localScale = {0, 0, 0};
}

// Fireworks without art: a burst sprite that the goal feedback drives left with the world.
Prefab Firework(const std::string& sprite, float size) {
  // Nothing is created here: the returned function copies the sprite name and size and makes a new
  // object at each call.
  return [sprite, size] {
    GameObject* g = GameObject::Create("Firework");
    g->AddComponent<SpriteRenderer>(sprite, Vec2{size, size}, 40);
    auto* p = g->AddComponent<ParticleEffect>();
    p->loop = true;
    p->playOnAwake = true;
    return g;
  };
}

}  // namespace

// Shows the goal and fail feedback of the animator's two clips: each label is up while its clip
// plays.
class GoalFeedbackView : public Component {
 public:
  Handle<GameObject> goalLabel, failLabel;
  // These lengths repeat those of the "Goal" and "Fail" states added in WireInRunDisplay; change
  // them together, or a label goes off before or after its clip.
  float goalLength = 1.2f, failLength = 1.0f;
  void LateUpdate() override {
    Animator* a = gameObject()->GetComponent<Animator>();
    if (!a) return;
    // The time test hides the label even if the animator remains in the state: at 1.1 s into
    // "Goal" the label is up, at 1.2 s it is not. Only one state is current, so the two labels are
    // not shown together.
    const bool goal = a->currentState() == "Goal" && a->stateTime() < goalLength;
    const bool fail = a->currentState() == "Fail" && a->stateTime() < failLength;
    if (GameObject* g = goalLabel.get(); g && g->activeSelf() != goal) g->SetActive(goal);
    if (GameObject* f = failLabel.get(); f && f->activeSelf() != fail) f->SetActive(fail);
  }
};

// Needs the UI_Manager and the name map that BuildDisplay makes. Without a UI_Manager it returns
// at once, which leaves the mission banner and goal feedback unwired as well.
void WireInRunDisplay(GameLogic& gl, const Named& named, const Json& doc) {
  UI_Manager* ui = gl.uiManager.get();
  if (!ui) return;
  const Json& d = Child(doc, "display");

  ui->lives = Element(named, "LivesDisplay");
  ui->hearts = {Part<Image>(named, "Heart1"), Part<Image>(named, "Heart2"),
                Part<Image>(named, "Heart3")};
  ui->playerProfilePic = Element(named, "PlayerProfilePic");
  ui->scoreboardProfilepic = Element(named, "ScoreboardProfilePic");
  ui->playerNameText = Part<Label>(named, "PlayerNameText");
  ui->stadiumTransition = Element(named, "StadiumTransition");
  ui->snowTransition = Element(named, "SnowTransition");

  ui->reviveScreen = Element(named, "ReviveScreen");
  // Emptied first so that the list holds just the elements named here, in this order.
  ui->reviveScreenElements.clear();
  for (const char* n :
       {"ReviveTitle", "ReviveLineTop", "ReviveHeartIcon", "ReviveOneHeartButton",
        "ReviveTwoHeartsButton", "ReviveTimer", "ReviveHeartsBadge", "ReviveLineBottom"})
    ui->reviveScreenElements.push_back(Element(named, n));

  ui->promptBox = Element(named, "PromptBox");
  ui->spinningGlow = Element(named, "PromptGlow");
  ui->promptIcon = Part<Image>(named, "PromptIcon");
  ui->shieldBreakSign = Element(named, "ShieldBreakSign");
  ui->promptText = Part<Label>(named, "PromptText");
  ui->promptIconSprites = Strings(d, "promptIconSprites");
  // A short list is logged but does not stop the wiring; the sprites that were read stay in place.
  if (ui->promptIconSprites.size() < 10)
    Log::Error("Run scene data: display.promptIconSprites needs 10 icons");
  // The prompt box starts at zero scale, so it is invisible until something scales it up.
  Shrink(ui->promptBox);

  ui->cardMessageBox = Element(named, "CardMessageBox");
  ui->cardImage = Part<Image>(named, "CardImage");
  ui->ballIcon = Element(named, "BallIcon");
  ui->cardMessage = Part<Label>(named, "CardMessage");
  ui->cardsSprites = Strings(d, "cardsSprites");
  ui->_TargetPosition = V3(d, "cardTargetPosition", {0, 200, 0});

  ui->gravityText = Part<Label>(named, "GravityText");
  ui->jumpPowerText = Part<Label>(named, "JumpPowerText");
  ui->totalCurrencies = Element(named, "CurrencyPanel");
  ui->totalCoinsCounter = Element(named, "TotalCoinsCounter");
  ui->totalGemsCounter = Element(named, "TotalGemsCounter");
  ui->collectedCoinsCounter = Element(named, "CoinsPanel");
  ui->scoreCounter = Element(named, "ScoreText");
  ui->goalCounter = Element(named, "GoalsText");
  ui->dashCoinCounter = Element(named, "DashCoinCounter");
  ui->counterFill = Part<Image>(named, "DashCoinFill");
  ui->dashCoinTxt = Part<Label>(named, "DashCoinText");

  // The name label's clip tells the display to show the player's name and pictures as it opens.
  if (GameObject* name = Element(named, "PlayerNameText").get()) {
    auto* a = name->AddComponent<Animator>();
    a->AddState("Open", 0.5f);
    UI_Manager* display = ui;
    Handle<UI_Manager> target(display);
    // Fires 0.1 s into the 0.5 s clip. The handle is resolved at that moment, so the event does
    // nothing if the UI_Manager is gone by then.
    a->AddEvent("Open", 0.1f, [target] {
      if (UI_Manager* u = target.get())
        u->StartCoroutine(u->UpdatePlayerProfile(), "UpdatePlayerProfile");
    });
    a->Play("Open");
  }

  // The revive buttons: one heart, or two for a shield, an empty chase meter and a ready dash.
  GameLogic* g = &gl;
  // Type 0 is the one-heart revive and type 1 the two-heart one. The handler makes its own copy of
  // the type, since the loop's binding ends with each pass.
  for (auto [name, type] :
       {std::pair{"ReviveOneHeartButton", 0}, std::pair{"ReviveTwoHeartsButton", 1}})
    if (auto b = Part<Button>(named, name); b.get())
      b->AddListener([g, type = type] { g->ReviveButton(type); });
  // BuildDisplay has already given this button a listener that pauses the run and opens the menu;
  // this one is added to it.
  if (auto b = Part<Button>(named, "PauseButton"); b.get())
    b->AddListener([g] { g->CheckCriticalMomentStatus(); });

  // The mission banner.
  gl.missionMessage = Element(named, "MissionMessage");
  gl.missionCheckmark = Element(named, "MissionCheckmark");
  // The shadow is entry 0 and the front text entry 1, so both need the same words to line up.
  gl.missionText = {Part<Label>(named, "MissionTextShadow"), Part<Label>(named, "MissionText")};
  const Json& pos = List(d, "missionTxtPos");
  // Each position falls back on its own: with a list of one entry, the first comes from the data
  // and the second is {0, 190, 0}. Without a list, the banner starts at {0, 420, 0}.
  for (size_t i = 0; i < 2; ++i)
    gl.missionTxtPos[i] = V3(pos.is_array() && pos.size() > i ? pos[i] : Json(),
                             i == 0 ? Vec3{0, 420, 0} : Vec3{0, 190, 0});
  if (GameObject* banner = gl.missionMessage.get())
    banner->transform().localPosition = gl.missionTxtPos[0];

  // Goal feedback.
  auto* fx = GameObject::Create("PostGoalEffects")->AddComponent<PostGoalEffects_Script>();
  fx->testNumber = Int(d, "testNumber", 1);
  // Three burst factories, ordered from small to large.
  fx->postGoalFireworks = {Firework("FireworkSmall", 3), Firework("FireworkMedium", 4.5f),
                           Firework("FireworkLarge", 6)};
  fx->talentGoalReward = Element(named, "TalentReward");
  fx->talentCoinIcon = Element(named, "TalentCoinIcon");
  fx->talentScoreIcon = Element(named, "TalentScoreIcon");
  fx->talentRewardAmount = Part<Label>(named, "TalentRewardAmount");
  // Without a "GoalFeedback" element the fireworks and talent reward stay wired, but there is no
  // animator or label view.
  if (GameObject* view = Element(named, "GoalFeedback").get()) {
    auto* a = view->AddComponent<Animator>();
    a->AddState("Idle", 1, true);
    a->AddState("Goal", 1.2f);
    a->AddState("Fail", 1.0f);
    // Only the ways into "Goal" and "Fail" are added, none back to "Idle", which is why
    // GoalFeedbackView also checks the state's time.
    a->AddTriggerTransition("Goal", "Goal");
    a->AddTriggerTransition("Fail", "Fail");
    a->Play("Idle");
    auto* v = view->AddComponent<GoalFeedbackView>();
    v->goalLabel = Element(named, "GoalText");
    v->failLabel = Element(named, "FailText");
    // The effects script and GoalFeedbackView share this animator: the view just reads its state
    // and time, so a label appears when "Goal" or "Fail" is triggered on it.
    fx->uiAnimator = a;
  }
}

}  // namespace mainscene
