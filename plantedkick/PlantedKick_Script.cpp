// The planted-kick flow: scene start, the season's mission, the start menu, the event state and
// its timer, the entry fee, prompts, the daily-mission banner, the finish screens and the
// scene's buttons.
#include "engine/text/NumberText.h"
#include "plantedkick/PlantedKick_Script.h"

#include <algorithm>
#include <cmath>

#include "core/AudioManager_Script.h"
#include "core/MissionManager_Script.h"
#include "core/SaveSystem.h"
#include "engine/loop/Time.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "plantedkick/PlantedKickCommon.h"
#include "services/analytics/AnalyticsClient.h"

using engine::Ease;
using engine::GameObject;
using engine::Tween;
using engine::Vec3;
using engine::WaitForSeconds;
using Log = engine::Log;

// Compares the whole text with kKinds, so an empty or unlisted name gives -1. MissionSelect and
// UpdateStartMenu test for 0 or more before they index a sprite, title or description with the
// result.
int PlantedKick_Script::KindIndex(const std::string& kind) {
  for (int i = 0; i < 3; ++i)
    if (kind == kKinds[i]) return i;
  return -1;
}

void PlantedKick_Script::Awake() { instance = this; }

// Clears the pointer only if it still names this object. Should a new controller's Awake run
// before the old one is destroyed, as a scene reload may order it, the new instance stays in
// place.
void PlantedKick_Script::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// Loading comes first because the ticket count, the character, the tries and the mission are all
// read from the record. MissionSelect runs before UpdateStartMenu is started, as the menu shows
// the kind of the mission chosen there.
void PlantedKick_Script::Start() {
  SaveSystem::LoadTheGame();
  kickPowerChangeRate = kickPowerIncreaseSpeed;
  SetText(ticketAmountTxt, std::to_string(pk::D().plantedKickTicket));
  SetSelectedCharacter(pk::D().characterID, pk::D().skinID);
  if (MissionManager_Script* m = MissionManager_Script::instance) m->plantedKickScript = this;
  GameData& d = pk::D();
  // Brings the saved count into 3 to 5, then talentID 18 adds one, so triesMax ends between 3 and
  // 6. A saved 2 with that talent gives 3 + 1 = 4, and ball icons 0 to 3 are shown.
  if (d.plantedKickTrieMax <= 2) d.plantedKickTrieMax = 3;
  if (d.plantedKickTrieMax > 5) d.plantedKickTrieMax = 5;
  triesMax = d.plantedKickTrieMax + (d.talentID == 18 ? 1 : 0);
  for (int k = 0; k < static_cast<int>(ballIcons.size()); ++k) Show(ballIcons[k], k < triesMax);
  if (PlantedBall_Script* b = ballScript.get()) {
    LinkBall(b->gameObject());
    // Both heights begin at the ball's own position, so the first HeightChecker call sees no rise
    // or fall unless the ball has really moved.
    ballHeight = b->transform().position().y;
    previousYPos = ballHeight;
  }
  for (auto& g : rewardsGlow)
    if (GameObject* o = g.get()) Tween::RotateAround(o, -360, 10).SetLoops(-1);
  if (GameObject* o = chestGlow.get()) Tween::RotateAround(o, -360, 10).SetLoops(-1);
  MissionSelect();
  StartCoroutine(UpdateStartMenu(), "UpdateStartMenu");
  CheckEventState();
  // The first tick comes after 0.3 seconds and the rest one second apart. A tick rewrites the text
  // and nothing else; the start button is set by CheckEventState.
  InvokeRepeating("TimerUpdate", [this] { TimerUpdate(); }, 0.3f, 1);
  AspectRatioManager();
  Show(bypassButton, pk::S().developerTools);
  Show(developerPanel, pk::S().developerTools);
}

// Replaces the figure on the field. The animator and transform handles are cleared before the old
// object is destroyed because they point into it. A bad skin falls back to skin 0, while a bad
// character id leaves no figure at all, so users of theCharacter must accept an empty handle.
void PlantedKick_Script::SetSelectedCharacter(int charID, int sknID) {
  if (GameObject* old = theCharacter.get()) {
    characterAnim = nullptr;
    characterTransform = nullptr;
    engine::Destroy(old);
  }
  theCharacter = nullptr;
  // Ids come from the save record: a character or skin this scene has no figure for is skipped.
  if (sknID < 0 || sknID >= kSkins) {
    Log::Warning("Planted kick: no skin " + std::to_string(sknID) + "; skin 0 kicks");
    sknID = 0;
  }
  const auto& list = characters[sknID];
  if (charID < 0 || charID >= static_cast<int>(list.size()) || !list[charID]) {
    Log::Warning("Planted kick: no figure for character " + std::to_string(charID));
    return;
  }
  GameObject* g = engine::Instantiate(list[charID], characterSpawn);
  g->transform().localRotationZ = 0;
  g->transform().localScale = {0.6f, 0.6f, 0.6f};
  theCharacter = g;
  characterTransform = g;
  characterAnim = g->GetComponent<engine::Animator>();
}

// Keeps the saved mission while newMissionSelected is set, so a reload brings back the same one.
// Otherwise it picks in three passes: the first mission not visited, then the first not completed,
// then a cleared record starting at 0. With three templates and missions 0 and 1 visited, the
// first pass gives 2.
void PlantedKick_Script::MissionSelect() {
  GameData& d = pk::D();
  // Bounds ids by both the record's arrays and the scene's templates. With no templates count is
  // 0, each slot reads as done, and the choice falls through to id 0, which the range test before
  // Instantiate then rejects.
  const int count = std::min<int>(kMissionSlots, static_cast<int>(missions.size()));
  // Ids past the scene's templates count as played and done, so they are never chosen.
  auto visited = [&](int i) { return i >= count || d.plantedKickMissionVisited[i]; };
  auto completed = [&](int i) { return i >= count || d.plantedKickMissionCompleted[i]; };
  if (d.newMissionSelected && (d.missionID < 0 || d.missionID >= count)) {
    Log::Warning("Planted kick: saved mission " + std::to_string(d.missionID) +
                 " is not in this scene; choosing again");
    // Dropping the flag sends the code into the choosing branch below, so an id saved for a larger
    // set of missions is replaced before it indexes the templates.
    d.newMissionSelected = false;
  }
  if (!d.newMissionSelected) {
    int id = -1;
    for (int i = 0; i < kMissionSlots && id < 0; ++i)
      if (!visited(i)) id = i;
    if (id < 0) {
      for (int i = 0; i < kMissionSlots && id < 0; ++i)
        if (!completed(i)) id = i;
      // A mission picked in this second pass is marked completed as it is chosen, so the next
      // choice moves on. If all are visited and only 0 is completed, this takes 1 and the
      // following choice takes 2.
      if (id >= 0) d.plantedKickMissionCompleted[id] = true;
    }
    if (id < 0) {
      // Reached when each mission is both visited and completed. Both lists are cleared together;
      // clearing just one would leave the passes above with stale marks.
      for (int i = 0; i < kMissionSlots; ++i) {
        d.plantedKickMissionVisited[i] = false;
        d.plantedKickMissionCompleted[i] = false;
      }
      id = 0;
    }
    d.missionID = id;
    d.newMissionSelected = true;
  }
  if (d.missionID >= 0 && d.missionID < count && missions[d.missionID]) {
    engine::Instantiate(missions[d.missionID], Vec3{0, 0, 0});
  } else {
    Log::Warning("Planted kick: the scene has no mission templates");
  }
  const int kind = KindIndex(gameObjective);
  if (kind >= 0)
    if (engine::Image* icon = objectiveIcon.get()) icon->sprite = objectiveIconSprites[kind];
  Show(objectiveIconObj, true);
  // Stores the choice at once, so leaving before a game starts does not lose it. The visited mark
  // is set later, in StartTheGame.
  SaveSystem::SaveTheGame();
}

// Looks the kind up again after the wait, so a gameObjective that was not yet set during
// MissionSelect still gets its icon here. An unknown kind leaves title, descriptions and reward
// icons as they were, but the menu still opens.
engine::Routine PlantedKick_Script::UpdateStartMenu() {
  co_await WaitForSeconds(0.2f);
  StartCoroutine(ClaimeUnlockedRewards(), "ClaimeUnlockedRewards");
  Show(startMenu, true);
  const int kind = KindIndex(gameObjective);
  if (kind >= 0) {
    SetText(missionTitle, kTitles[kind]);
    if (engine::Image* icon = objectiveIcon.get()) icon->sprite = objectiveIconSprites[kind];
    for (auto& l : missionDescription) SetText(l, missionsDescriptions[kind]);
    ShowStartMenuRewards();
  }
  const GameData& d = pk::D();
  // A check mark needs both flags: a level that was reached but whose reward has not been received
  // stays unmarked.
  for (int i = 0; i < 3; ++i)
    if (d.plantedKickLevelCompleted[i] && d.plantedKickRewardReceived[i])
      Show(levelCheckMarks[i], true);
}

// Hides the start button in two cases: the clock has run out, or all three levels are reached.
// Expiry is tested first, so plantedKickCompleted is set just when the levels are done while time
// remains.
void PlantedKick_Script::CheckEventState() {
  GameData& d = pk::D();
  const bool allLevels =
      d.plantedKickLevelCompleted[0] && d.plantedKickLevelCompleted[1] &&
      d.plantedKickLevelCompleted[2];
  if (engine::DeviceClock::Now() >= d.plantedKickClock) {
    Show(startButton, false);
    Show(timerBG, true);
  } else if (allLevels) {
    Show(startButton, false);
    Show(timerBG, true);
    d.plantedKickCompleted = true;
  } else {
    Show(startButton, true);
    Show(timerBG, false);
  }
}

std::string pk::RemainingText(const engine::DateTime& now, const engine::DateTime& end) {
  // An end equal to or before now gives the zero text, so no negative count reaches ClockText.
  // Otherwise part seconds are cut: 90.7 seconds left is passed on as 90.
  if (!(end > now)) return "00:00:00";
  const int64_t total = static_cast<int64_t>(std::floor(end.TotalSecondsSince(now)));
  return engine::ClockText(total);
}

void PlantedKick_Script::TimerUpdate() {
  SetText(timerTxt, pk::RemainingText(engine::DeviceClock::Now(), pk::D().plantedKickClock));
}

// Refusals come before any cost: no ticket, a mission that uses up all tries, then a menu already
// hidden. The last test relies on StartTheGame hiding the menu before its first wait.
void PlantedKick_Script::StartButton() {
  if (pk::D().plantedKickTicket <= 0) {
    Sfx("Error1");
    ShowPrompt("بلیت کافی نداری");
    Log::Info(">> NOT ENOUGH TICKETS <<");
    return;
  }
  // A game whose objective takes every try away could never kick: no ticket is taken for it.
  if (PlantedBallObjective_Script* o = objectiveScript.get(); o && o->reduceTries >= triesMax) {
    Log::Warning("Planted kick: the mission leaves no kick; the game does not start");
    return;
  }
  // The start menu hides as a game starts: a second press of the same game does nothing.
  if (GameObject* m = startMenu.get(); m && !m->activeSelf()) return;
  Sfx("Button1");
  StartCoroutine(StartTheGame(), "StartTheGame");
  Show(bypassButton, false);
}

// Takes the ticket, then opens the field in stages: the camera starts out to the middle point, any
// try reduction starts after two seconds, and the buttons appear one second later. Call it through
// StartButton, which checks that there is a ticket to take; the subtraction here has no test of
// its own.
engine::Routine PlantedKick_Script::StartTheGame() {
  pk::D().plantedKickTicket -= 1;
  // Paid for good: a game left half-played (the program closed) does not give the ticket back.
  SaveSystem::SaveTheGame();
  SetText(ticketAmountTxt, std::to_string(pk::D().plantedKickTicket));
  if (MissionManager_Script* m = MissionManager_Script::instance) m->PlantedkickTriggeredMissions();
  analytics::Client().NewResourceEvent(analytics::ResourceFlowType::Sink, "Ticket", 1,
                                       "EnteranceFee", "PlantedKick");
  Show(startMenu, false);
  SwitchCameraTarget(2);
  co_await WaitForSeconds(2);
  if (PlantedBallObjective_Script* o = objectiveScript.get(); o && o->reduceTries > 0)
    o->StartCoroutine(o->ReduceTries(), "ReduceTries");
  co_await WaitForSeconds(1);
  Show(shootButton, true);
  Show(zoomInButton, true);
  if (!directionButtons.empty()) Show(directionButtons[0], true);
  GameData& d = pk::D();
  // The mission counts as visited once play opens, three seconds after the ticket was taken. The
  // range test guards the array, since missionID comes from the record.
  if (d.missionID >= 0 && d.missionID < kMissionSlots) d.plantedKickMissionVisited[d.missionID] = true;
  SaveSystem::SaveTheGame();
  // Defensive: a game left with no kick still ends.
  if (tries >= triesMax) StartGameEndCheck();
}

void PlantedKick_Script::ShowPrompt(const std::string& message) {
  StartCoroutine(PromptMessage(message), "PromptMessage");
}

engine::Routine PlantedKick_Script::PromptMessage(std::string message) {
  for (auto& l : promptMessageTxt) SetText(l, message);
  if (GameObject* box = promptMessage.get()) {
    // Tweens left from an earlier prompt are stopped first, so an old delayed shrink cannot close
    // the new message early. The box grows for half a second and starts to shrink at one second.
    Tween::Kill(box);
    Tween::Scale(box, Vec3::one(), 0.5f).SetEase(Ease::OutElastic);
    Tween::Scale(box, Vec3::zero(), 0.5f).SetDelay(1).SetEase(Ease::InBack);
  }
  if (engine::Label* t = ticketAmountTxt.get()) {
    Tween::Kill(t->gameObject());
    Tween::Scale(t->gameObject(), {1.5f, 1.5f, 1.5f}, 0.5f).SetEase(Ease::OutElastic);
    Tween::Scale(t->gameObject(), Vec3::one(), 0.5f).SetDelay(1).SetEase(Ease::OutElastic);
    t->color = {1, 0, 0, 1};
  }
  co_await WaitForSeconds(1);
  if (engine::Label* t = ticketAmountTxt.get()) t->color = {1, 1, 1, 1};
}

// Slides the banner in and back with two tweens queued at once: it arrives after 0.75 seconds,
// leaves at 2.5 and is home at 3. Killing older tweens and resetting the position lets a second
// message restart the slide cleanly. Without a banner object the sounds are skipped too.
void PlantedKick_Script::MissionCompleteMessage(const std::string& message) {
  GameObject* banner = missionMessage.get();
  if (!banner) return;
  Tween::Kill(banner);
  banner->transform().localPosition = missionTxtPos[0];
  for (auto& l : missionText) SetText(l, message);
  if (GameObject* c = missionCheckmark.get()) {
    Tween::Kill(c);
    c->transform().localScale = Vec3::zero();
    Tween::Scale(c, Vec3::one(), 0.5f).SetDelay(1).SetEase(Ease::OutElastic);
  }
  Sfx("Heal2");
  Tween::MoveLocal(banner, missionTxtPos[1], 0.75f).SetEase(Ease::OutElastic);
  Tween::MoveLocal(banner, missionTxtPos[0], 0.5f).SetDelay(2.5f).SetEase(Ease::InBack);
  if (AudioManager_Script* a = AudioManager_Script::instance)
    StartCoroutine(a->PlayB("Pickup1", 1, 1, 1));
}

void PlantedKick_Script::TestMissionMessage() {
  MissionCompleteMessage(testMessage + "\n+\n <size=60>50</size> <color=yellow>سکه</color>");
}

// Ends a game in one of three ways: a win that beats the record's threshold, a win below it, or a
// loss. Both wins reload the scene by themselves; the loss leaves its box open and returns.
engine::Routine PlantedKick_Script::ShowFinishScreen(bool win) {
  co_await WaitForSeconds(2);
  if (GameObject* b = boxBG.get()) b->transform().localScale = Vec3::zero();
  Show(finishScreen, true);
  if (win) {
    Sfx("Victory4");
    GameData& d = pk::D();
    // minimumScore is the lowest score that still earns something new. After a win with 1 it
    // becomes 2, so another 1 lands here and shows the no-reward screen for three seconds.
    if (finalScore < d.minimumScore) {
      if (GameObject* n = noRewardScreen.get()) {
        n->SetActive(true);
        n->transform().localScale = Vec3::zero();
        Tween::Scale(n, Vec3::one(), 0.5f).SetEase(Ease::OutBack);
      }
      co_await WaitForSeconds(3);
      SceneRestart();
      co_return;
    }
    for (auto& e : winBoxElements)
      if (GameObject* g = e.get()) g->transform().localScale = Vec3::zero();
    Show(winBox, true);
    // Raises the threshold past the score just made: 2 gives 3. A score of 3 leaves it alone,
    // since there is no level 4 to ask for.
    if (finalScore <= 2) d.minimumScore = finalScore + 1;
    const float delays[2] = {0.2f, 0.5f};
    for (int k = 0; k < 2 && k < static_cast<int>(winBoxElements.size()); ++k)
      if (GameObject* g = winBoxElements[k].get())
        Tween::Scale(g, Vec3::one(), 0.5f).SetDelay(delays[k]).SetEase(Ease::OutElastic);
    int shown = 0;
    for (int i = 0; i < 3; ++i) {
      // Shows a chest for each level reached but not yet received. The received flag is left
      // untouched here; after the reload, UpdateStartMenu starts ClaimeUnlockedRewards.
      if (!d.plantedKickLevelCompleted[i] || d.plantedKickRewardReceived[i]) continue;
      if (GameObject* c = chests[i].get()) {
        c->SetActive(true);
        c->transform().localScale = Vec3::zero();
        Tween::Scale(c, Vec3::one(), 0.5f).SetDelay(2 + 0.4f * shown).SetEase(Ease::OutElastic);
      }
      Sfx("Upgrade1");
      ++shown;
    }
    SaveSystem::SaveTheGame();
    // The wait grows with the chests, because they open one after another at 2, 2.4 and 2.8
    // seconds. Two chests give 3 + 2 = 5 seconds before the reload.
    co_await WaitForSeconds(3 + 1.0f * shown);
    SceneRestart();
    co_return;
  }
  Sfx("Fail2");
  if (GameObject* b = boxBG.get()) {
    b->SetActive(true);
    Tween::Scale(b, Vec3::one(), 0.6f).SetEase(Ease::OutBack);
  }
  for (auto& e : loseBoxElements)
    if (GameObject* g = e.get()) g->transform().localScale = Vec3::zero();
  Show(loseBox, true);
  for (int k = 0; k < static_cast<int>(loseBoxElements.size()); ++k)
    if (GameObject* g = loseBoxElements[k].get())
      Tween::Scale(g, Vec3::one(), 0.6f).SetDelay(0.2f + 0.2f * k).SetEase(Ease::OutElastic);
}

void PlantedKick_Script::SceneRestart() {
  engine::SceneManager::LoadScene(engine::SceneManager::activeSceneName());
}

// Saves before the reload, because Start loads the record again.
void PlantedKick_Script::RetryButton() {
  SaveSystem::SaveTheGame();
  SceneRestart();
}

// The save happens before the scene name is checked, so progress is stored even when the name is
// unknown and the player stays here.
void PlantedKick_Script::GoToSceneButton(const std::string& sceneName) {
  Sfx("Button1");
  SaveSystem::SaveTheGame();
  if (!engine::SceneManager::IsRegistered(sceneName)) {
    Log::Warning("Scene \"" + sceneName + "\" is not in this build");
    return;
  }
  engine::SceneManager::LoadScene(sceneName);
}

void PlantedKick_Script::SaveButton() {
  if (GameObject* g = saveButtonObj.get()) {
    g->transform().localScale = Vec3::zero();
    Tween::Scale(g, {2, 2, 2}, 0.5f).SetEase(Ease::OutElastic);
  }
  SaveSystem::SaveTheGame();
  ShowPrompt("تغییرات ذخیره شد");
}

// The settings flag is tested here as well as in Start, so a call that does not come from the
// hidden panel still does nothing. The new ticket is in the record at once but is written out by a
// later save.
void PlantedKick_Script::FreeTicket() {
  if (!pk::S().developerTools) return;
  pk::D().plantedKickTicket += 1;
  if (GameObject* g = ticketButtonObj.get()) {
    g->transform().localScale = Vec3::zero();
    Tween::Scale(g, {2, 2, 2}, 0.5f).SetEase(Ease::OutElastic);
  }
  SetText(ticketAmountTxt, std::to_string(pk::D().plantedKickTicket));
  ShowPrompt("بلیت + 1");
}

void PlantedKick_Script::FastForwardEventTimer() {
  if (!pk::S().developerTools) return;
  // Sets the end ten seconds from now, whatever was left. The text follows at the next TimerUpdate
  // tick.
  pk::D().plantedKickClock = engine::DeviceClock::Now().AddSeconds(10);
  if (GameObject* g = fastForwardButton.get()) {
    g->transform().localScale = Vec3::zero();
    Tween::Scale(g, {1.5f, 1.5f, 1.5f}, 0.5f).SetEase(Ease::OutElastic);
  }
  ShowPrompt("زمان ایونت کم شد");
}

// Puts missions, levels and threshold back together. With minimumScore at 1 the first level counts
// as new again, and with newMissionSelected off the next MissionSelect starts at mission 0.
// Tickets and the clock are not touched.
void PlantedKick_Script::ResetEventData() {
  GameData& d = pk::D();
  for (int i = 0; i < kMissionSlots; ++i) {
    d.plantedKickMissionCompleted[i] = false;
    d.plantedKickMissionVisited[i] = false;
  }
  d.newMissionSelected = false;
  for (int i = 0; i < 3; ++i) {
    d.plantedKickLevelCompleted[i] = false;
    d.plantedKickRewardReceived[i] = false;
  }
  d.minimumScore = 1;
  SaveSystem::SaveTheGame();
}
