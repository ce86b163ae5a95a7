// Builder of the matchmaking scene: the screen and its points and picture lists from
// data/matchmaking/matchmaking.json.
#include "matchmaking/MatchmakingScenes.h"

#include "core/AudioManager_Script.h"
#include "core/GameTimer_Script.h"
#include "engine/platform/Json.h"
#include "engine/scene/DataValues.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiKit.h"
#include "matchmaking/Matchmaking_Script.h"

using engine::GameObject;
using engine::Json;
namespace data = engine::data;
namespace ui = engine::ui;

namespace {

// Fills at most two points from the array under key. A missing key or a value that is no array
// leaves both points at their defaults, a shorter array leaves the rest so, and entries past the
// second are ignored.
Matchmaking_Script::Points ReadPoints(const Json& v, const char* key) {
  Matchmaking_Script::Points out{};
  const Json& a = v.contains(key) ? v.at(key) : Json();
  for (size_t k = 0; k < out.size() && a.is_array() && k < a.size(); ++k)
    out[k] = data::V3(a[k], {});
  return out;
}

// Builds each element name from side, "Slot", index and part: "Player", 3 and "Icon" look for
// "PlayerSlot3Icon". The index runs from 0 to 6, so the names in the JSON must count from 0 as
// well.
template <class T>
void BindSide(const ui::Screen& s, const std::string& side,
              std::array<engine::Handle<T>, Matchmaking_Script::kSlots>& field,
              const std::string& part) {
  for (int k = 0; k < Matchmaking_Script::kSlots; ++k)
    s.Bind(field[k], side + "Slot" + std::to_string(k) + part);
}

void BuildMatchmakingScene() {
  AudioManager_Script::CreateObject();
  GameTimer_Script::CreateObject();
  const Json v = data::Load("matchmaking/matchmaking.json");

  GameObject* canvas = ui::MakeCanvas("MatchmakingCanvas");
  GameObject* controller = GameObject::Create("Matchmaking");
  // Matchmaking_Script::Start uses the points and handles filled in below, so this function has to
  // complete before the component's Start runs.
  auto* m = controller->AddComponent<Matchmaking_Script>();
  const ui::Screen s =
      ui::Screen::Build(data::Child(v, "elements"), canvas, "matchmaking/matchmaking.json");
  // The ids in a formation string index these two lists directly, so the order of the JSON entries
  // matters: id 3 shows the fourth picture, and an id past the end stops that side's parse.
  m->charactersSprites = data::Strings(v, "charactersSprites");
  m->gatekeepersSprites = data::Strings(v, "gatekeepersSprites");
  m->outsidePosHorizontal = ReadPoints(v, "outsidePosHorizontal");
  m->insidePos = ReadPoints(v, "insidePos");
  m->outsidePosUpward = ReadPoints(v, "outsidePosUpward");
  m->outsidePosDown = ReadPoints(v, "outsidePosDown");

  // The split background: "Open" shows it whole, "Start" turns it behind the squads.
  if (GameObject* rb = s.Need("RedBlue")) {
    auto* anim = rb->AddComponent<engine::Animator>();
    anim->AddState("Closed", 1, true);
    anim->AddState("Opened", 1, true);
    anim->AddState("Started", 1, true);
    // The trigger names are shared with Matchmaking_Script: Start fires "Open" and RivalFound
    // fires "Start". A rename here needs the same rename there.
    anim->AddTriggerTransition("Open", "Opened");
    anim->AddTriggerTransition("Start", "Started");
    anim->Play("Closed");
    m->redBlueAnim = anim;
  }
  s.Bind(m->searchingIcon, "SearchingIcon");
  // One loop is exactly a full turn, so it ends at the angle it began with and the repeat shows no
  // jump.
  if (GameObject* spin = s.Obj("SearchingSpinner"))
    engine::Tween::RotateAround(spin, -360, 1.2f).SetLoops(-1);
  s.Bind(m->ballPiecesBg, "BallPiecesBg");
  s.Bind(m->playerInfo, "PlayerInfo");
  s.Bind(m->rivalInfo, "RivalInfo");
  s.Bind(m->playerProfilePic, "PlayerProfilePic");
  s.Bind(m->rivalProfilePic, "RivalProfilePic");
  if (auto* p = m->playerProfilePic.get()) p->manual = true;
  if (auto* p = m->rivalProfilePic.get()) {
    p->manual = false;
    p->dailyGoal = true;
  }
  // Two labels carry each name, and the script writes both in one loop; entry 0 of the rival's
  // pair is also read back for the match.
  s.Bind(m->playersName[0], "PlayersName");
  s.Bind(m->playersName[1], "PlayersNameOutline");
  s.Bind(m->rivalsName[0], "RivalsName");
  s.Bind(m->rivalsName[1], "RivalsNameOutline");
  s.Bind(m->playersTrophies, "PlayersTrophies");
  s.Bind(m->rivalsTrophies, "RivalsTrophies");
  s.Bind(m->playersFormation, "PlayersFormation");
  s.Bind(m->rivalsFormation, "RivalsFormation");

  // An empty part binds the slot object itself, which is what the script scales up when the squad
  // appears.
  BindSide(s, "Player", m->playersCharacters, "");
  BindSide(s, "Rival", m->rivalsCharacters, "");
  BindSide(s, "Player", m->playersChIcons, "Icon");
  BindSide(s, "Rival", m->rivalsChIcons, "Icon");
  BindSide(s, "Player", m->playersChLevel, "Level");
  BindSide(s, "Rival", m->rivalsChLevel, "Level");
  BindSide(s, "Player", m->playersChEnergyBar, "Energy");
  BindSide(s, "Rival", m->rivalsChEnergyBar, "Energy");
  BindSide(s, "Player", m->playersChReadinessBar, "Readiness");
  BindSide(s, "Rival", m->rivalsChReadinessBar, "Readiness");
  BindSide(s, "Player", m->playersChInjury, "Injury");
  BindSide(s, "Rival", m->rivalsChInjury, "Injury");
  BindSide(s, "Player", m->playersChPenalty, "Penalty");
  BindSide(s, "Rival", m->rivalsChPenalty, "Penalty");
  s.Bind(m->playerGatekeeper, "PlayerGk");
  s.Bind(m->rivalsGatekeeper, "RivalGk");
  s.Bind(m->playerGkIcon, "PlayerGkIcon");
  s.Bind(m->rivalsGkIcon, "RivalGkIcon");
  s.Bind(m->playerGkLvl, "PlayerGkLevel");
  s.Bind(m->rivalsGkLvl, "RivalGkLevel");
  s.Bind(m->playerGkEnergyBar, "PlayerGkEnergy");
  s.Bind(m->rivalsGkEnergyBar, "RivalGkEnergy");

  s.Bind(m->nextButton, "NextButton");
  s.Bind(m->noRivalMessage, "NoRivalMessage");
  s.Bind(m->noRivalButton, "NoRivalBackButton");
  m->backScene = data::Str(v, "backScene", m->backScene);
  // The click handlers hold a handle instead of the raw pointer, so a click after the component is
  // gone does nothing.
  engine::Handle<Matchmaking_Script> h(m);
  s.OnClick("NextButton", [h] {
    if (auto* mm = h.get()) mm->NextButtonMethod();
  });
  s.OnClick("NoRivalBackButton", [h] {
    if (auto* mm = h.get()) mm->NoRivalBackButton();
  });
}

}  // namespace

// Hands over the builder function, not a built scene, so it must run before the scene is first
// loaded by name.
void RegisterMatchmakingScenes() {
  engine::SceneManager::Register(kMatchMakingSceneName, BuildMatchmakingScene);
}
