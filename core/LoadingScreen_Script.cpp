/*
 * Runs one visit to the loading scene. Start loads the records, fixes the destination, starts the
 * dots and the ball, shows one tip and leaves the scene change to a timed routine. The tip comes
 * either at random or in a stored order, and its counters live in the save records, so the
 * sequence carries on from visit to visit. ChooseTip picks the list, and the tip paths end in
 * ShowTip, which alone checks the index.
 */
#include "core/LoadingScreen_Script.h"
#include "core/Records.h"

#include "core/AudioManager_Script.h"
#include "core/SaveSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"

using engine::Log;

namespace {
int Count(const std::vector<engine::Prefab>& list) {
  return static_cast<int>(list.size());
}
}  // namespace

void LoadingScreen_Script::Start() {
  // Must come first: the destination, the tip counters and the developer switch are all read from
  // the records.
  SaveSystem::LoadTheGame();

  const std::optional<std::string>& wanted = records::S().destinationScene;
  if (wanted && !wanted->empty() && engine::SceneManager::IsRegistered(*wanted)) {
    // Copied, so the timed routine does not depend on the record still holding the same
    // destination later.
    destination_ = *wanted;
  } else {
    destination_ = "MainMenu_Scene";
    Log::Warning("Loading scene: no scene named \"" + wanted.value_or("") +
                 "\" to go to; opening MainMenu_Scene");
  }

  StartCoroutine(Dots(), "Dots");
  ChooseTip();
  if (auto* ball = loadingBall.get())
    engine::Tween::RotateAround(ball, -360, 10).SetEase(engine::Ease::Linear).SetLoops(-1);
  // Has to happen before GoToDestination starts, since that routine reads waitingTime for its
  // delay. With the default of 3 the menu opens after 2 seconds.
  if (destination_ == "MainMenu_Scene") waitingTime -= 1;
  StartCoroutine(GoToDestination(), "GoToDestination");
  Log::Info("dash tip:" + std::string(records::S().dashReminderTip ? "True" : "False") +
            "   tip count: " + std::to_string(records::S().dashTipCount) +
            "  Maxed: " + std::string(records::S().dashTipMaxed ? "True" : "False"));
}

void LoadingScreen_Script::Update() {
  // Test key: only with developer tools on.
  if (records::S().developerTools && engine::Input::GetKeyDown(engine::KeyCode::R))
    engine::SceneManager::ReloadScene();
}

engine::Routine LoadingScreen_Script::Dots() {
  static const char* const dots[] = {".", "..", "...", ".", "..", "...", ".", ".."};
  auto show = [this](const char* d) {
    for (auto& label : loadingText)
      if (auto* l = label.get()) l->SetText(std::string(loadingText_) + d);
  };
  // Eight steps of one second each; a longer wait keeps the final three dots. The scene may well
  // change before the list is through.
  for (const char* d : dots) {
    show(d);
    co_await engine::WaitForSeconds(1);
  }
  show("...");
}

engine::Routine LoadingScreen_Script::GoToDestination() {
  co_await engine::WaitForSeconds(waitingTime);
  if (destination_ == "MainScene") {
    if (auto* audio = AudioManager_Script::instance) audio->Stop("Music1");
    records::S().mainMenuMusic = false;
    // Stored now: the run scene reloads the records, and an exit from the run that skips the
    // results scene would otherwise bring the menu back without its music.
    SaveSystem::SaveTheGame();
  }
  engine::SceneManager::LoadScene(destination_);
}

void LoadingScreen_Script::ChooseTip() {
  GameData& d = records::D();
  if (randomTip) {
    if (!d.snowyIntroduced) {
      ShowTip(tipsPrefabs, engine::Random::Range(0, Count(tipsPrefabs)));
    } else if (d.snowyTipsRepeat < randomSnowyVisits) {
      // Counts the visits that draw from the short range; after 30 of them the whole of
      // tipsPrefabsB is used. The ordered mode below counts in the same field, with its own limit
      // of 8.
      d.snowyTipsRepeat += 1;
      ShowTip(tipsPrefabsB, engine::Random::Range(0, randomSnowyTipCount));
    } else {
      ShowTip(tipsPrefabsB, engine::Random::Range(0, Count(tipsPrefabsB)));
    }
  } else if (d.snowyIntroduced && d.snowyTipsRepeat < orderedSnowyVisits && !snowyTips.empty()) {
    d.snowyTipsRepeat += 1;
    StableGameData& s = records::S();
    // tipID is shared with the general tips, whose list may be longer, so it is brought into range
    // first. With 5 snowy tips a stored 9 becomes 4, the last card is shown and the next ID wraps
    // to 0.
    if (s.tipID >= Count(snowyTips)) {
      Log::Info("tip ID exceeds arrays length");
      s.tipID = Count(snowyTips) - 1;
    }
    if (s.tipID < 0) s.tipID = 0;
    ShowTip(snowyTips, s.tipID);
    s.tipID = s.tipID + 1 >= Count(snowyTips) ? 0 : s.tipID + 1;
  } else {
    OrderedTip();
  }
  // Stores the advanced counters now, so the next visit does not repeat this tip.
  SaveSystem::SaveTheGame();
}

void LoadingScreen_Script::OrderedTip() {
  StableGameData& s = records::S();
  if (!s.dashReminderTip) {
    NextGeneralTip();
    return;
  }
  // Used up whichever card is shown, so one setting of the flag affects one visit only.
  s.dashReminderTip = false;
  // Reminders come in cycles. Ten requests show the dash card and raise dashTipCount to 10, which
  // sets dashTipMaxed; the next ten requests show general tips and count back to 0, and then the
  // card may appear again.
  if (s.dashTipMaxed) {
    NextGeneralTip();
    s.dashTipCount -= 1;
    if (s.dashTipCount <= 0) {
      s.dashTipCount = 0;
      s.dashTipMaxed = false;
    }
  } else if (s.dashTipCount < dashTipLimit) {
    s.dashTipCount += 1;
    ShowTip(tipsPrefabs, dashTipIndex);
    if (s.dashTipCount >= dashTipLimit) s.dashTipMaxed = true;
  } else {
    NextGeneralTip();
  }
}

void LoadingScreen_Script::NextGeneralTip() {
  StableGameData& s = records::S();
  // ShowTip only logs a warning here. Going on instead would reset the stored tipID to 0, losing
  // the place in the sequence.
  if (tipsPrefabs.empty()) {
    ShowTip(tipsPrefabs, 0);
    return;
  }
  if (s.tipID >= Count(tipsPrefabs)) s.tipID = Count(tipsPrefabs) - 1;
  if (s.tipID < 0) s.tipID = 0;
  ShowTip(tipsPrefabs, s.tipID);
  s.tipID = s.tipID + 1 >= Count(tipsPrefabs) ? 0 : s.tipID + 1;
}

void LoadingScreen_Script::ShowTip(const std::vector<engine::Prefab>& list, int index) {
  // Tip lists are scene data; a short list shows no card rather than reading past its end.
  if (index < 0 || index >= Count(list) || !list[index]) {
    Log::Warning("Loading scene: no tip card " + std::to_string(index) + " in a list of " +
                 std::to_string(list.size()));
    return;
  }
  // Without a centred object the card is created with no parent. The position and scale are then
  // set relative to whatever parent it has, replacing those the prefab came with.
  engine::GameObject* parent = centeredObject.get();
  engine::GameObject* card =
      engine::Instantiate(list[index], {}, parent ? &parent->transform() : nullptr);
  card->transform().localPosition = {0, 0, 0};
  card->transform().localScale = {1, 1, 1};
  spawnedTip = card;
}
