/*
 * Runs the matchmaking screen as a chain of coroutines. Start sets the opening look, loads the
 * saves and starts RivalFound, which waits, draws a board row, reveals the rival and starts a
 * formation parse for each side. ShowTeamsFormations then slides the squads in, and
 * NextButtonPressed slides them out and loads the team match. Both parses share ParseFormation,
 * which reaches one side's fields through a Side full of pointers. The stages are kept in order by
 * fixed pauses, not by waiting for one another, so changing one duration can affect the next
 * stage.
 */
#include "matchmaking/Matchmaking_Script.h"
#include "core/Sfx.h"

#include <charconv>

#include "core/AudioManager_Script.h"
#include "core/LeaderboardGroups.h"
#include "core/SaveSystem.h"
#include "core/TeamMatchLink.h"
#include "core/TeamFormation.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"

using engine::Ease;
using engine::GameObject;
using engine::Handle;
using engine::Log;
using engine::Tween;
using engine::Vec3;

namespace {

constexpr int kRivalRows = 20;  // the current rows; 20-22 hold the previous period's winners


// Together with the overload below, lets component handles and object handles go to the same
// helpers. Those skip null, so an unbound element loses its effect without stopping the sequence.
template <class T>
GameObject* Go(const Handle<T>& h) {
  T* c = h.get();
  return c ? c->gameObject() : nullptr;
}
GameObject* Go(const Handle<GameObject>& h) {
  return h.get();
}

void ScaleNow(GameObject* g, float s) {
  if (g) g->transform().localScale = {s, s, s};
}
void PlaceNow(GameObject* g, Vec3 at) {
  if (g) g->transform().localPosition = at;
}
// Only the end scale is given, so a pop-in needs ScaleNow(g, 0) beforehand.
void ScaleTo(GameObject* g, float s, float seconds, Ease ease, float delay = 0) {
  if (g) Tween::Scale(g, {s, s, s}, seconds).SetDelay(delay).SetEase(ease);
}
// Works in local space, so the points from the JSON are relative to the moved object's parent.
void MoveTo(GameObject* g, Vec3 to, float seconds, Ease ease, float delay = 0) {
  if (g) Tween::MoveLocal(g, to, seconds).SetDelay(delay).SetEase(ease);
}

// A remote name is shown as it stands: a name holding markup must not restyle the screen.
void SetPlain(const Handle<engine::Label>& label, const std::string& text) {
  if (engine::Label* l = label.get()) {
    l->richText = false;
    l->SetText(text);
  }
}

// Splits at "," and reads every piece as a whole number; false at the first piece that is not.
bool SplitWhole(const std::string& text, std::vector<int>& out) {
  // On failure out keeps the pieces read so far, so callers must go by the result. "4,-1,07" gives
  // 4, -1 and 7.
  out.clear();
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    const std::string_view piece(text.data() + start,
                                 (comma == std::string::npos ? text.size() : comma) - start);
    int v = 0;
    const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
    // from_chars skips no blanks and takes no plus sign, so " 5" and "+5" fail. The end check
    // refuses "5x", the error code refuses a number too large for int, and the empty check refuses
    // "3,,5" and a trailing comma.
    if (piece.empty() || ec != std::errc() || end != piece.data() + piece.size()) return false;
    out.push_back(v);
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

}  // namespace

std::optional<engine::Color> Matchmaking_Script::InjuryColor(int injury) {
  if (injury <= 0) return engine::Color{0, 0, 0, 0};
  if (injury == 1 || injury == 3 || injury == 5)
    return engine::Color{1, 0.92156863f, 0.015686275f, 1};
  // 1, 3 and 5 have already returned, so this test is left with 2, 4, 6 and 7.
  if (injury <= 7) return engine::Color{1, 0, 0, 1};
  return std::nullopt;
}

void Matchmaking_Script::Start() {
  // What the screen looks like before anything is found.
  if (auto* a = redBlueAnim.get()) a->SetTrigger("Open");
  ScaleNow(Go(playerInfo), 0);
  ScaleNow(Go(rivalInfo), 0);
  ScaleNow(Go(searchingIcon), 0);
  ScaleNow(Go(nextButton), 0);
  PlaceNow(Go(playersFormation), outsidePosHorizontal[0]);
  PlaceNow(Go(rivalsFormation), outsidePosHorizontal[1]);

  // Both loads come before anything that reads the save data or the board: the copy of the
  // formation string below, ShowVeryFirstItems and DrawRivalRow.
  SaveSystem::LoadTheGame();
  SaveSystem::LoadDailyGoalLeadeboard();
  // The delayed call goes through a handle, so it does nothing if the scene has been left in the
  // meantime.
  Handle<Matchmaking_Script> self(this);
  Invoke(
      "ShowVeryFirstItems",
      [self] {
        if (auto* s = self.get()) s->ShowVeryFirstItems();
      },
      0.1f);
  // The draw happens after the search wait; the player's string is needed only by then.
  playersString = SaveSystem::saveData->teamFormation;
  StartCoroutine(RivalFound(), "RivalFound");
}

void Matchmaking_Script::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::R)) SceneRestart();
  if (engine::Input::GetKeyDown(engine::KeyCode::S)) SaveSystem::SaveTheGame();
}

// Loading the active scene again builds a new component, so the search starts over with rivalRow
// at -1 and nextBtnPressed false.
void Matchmaking_Script::SceneRestart() {
  engine::SceneManager::LoadScene(engine::SceneManager::activeSceneName());
}

void Matchmaking_Script::ShowVeryFirstItems() {
  const GameData& d = *SaveSystem::saveData;
  const std::string name = d.playerName.value_or("");
  for (auto& l : playersName) engine::SetText(l, name);
  if (auto* p = playerProfilePic.get()) p->UpdateProfilePic(0);
  engine::SetText(playersTrophies, std::to_string(d.cups));
  // The delays count from this call, about 0.1 s after Start. The search icon is fully grown after
  // some 2.1 s, well before the shortest search wait of 4 s ends.
  ScaleTo(Go(playerInfo), 1, 0.5f, Ease::OutBack, 1.0f);
  ScaleTo(Go(searchingIcon), 1, 0.5f, Ease::OutBack, 1.5f);
  Log::Info("Very First Method");
}

// The same coroutine is started by the timeout in ShowTeamsFormations; its own flag lets only the
// first of them through.
void Matchmaking_Script::NextButtonMethod() {
  StartCoroutine(NextButtonPressed(), "NextButtonPressed");
}

// Collects the qualifying rows first and draws once among them, so each has the same chance and no
// redraw is needed. With rows 2, 5 and 9 in the list, Range(0, 3) picks index 0, 1 or 2, and index
// 1 gives row 5.
int Matchmaking_Script::DrawRivalRow() const {
  const LeaderboardList_Script& board = *SaveSystem::dailyGoalBoardList;
  const BoardGroup& g = DailyGoalGroup();
  const std::optional<std::string>& own = SaveSystem::saveData->playersPlayfabID;
  const auto ownRow = [&](int row) {
    // An unset or empty own id matches no row, so in that case nothing is left out as the player's
    // own.
    const auto id = TextCell(board, g.ids, row);
    return own && !own->empty() && id && *id == *own;
  };
  std::vector<int> readable;
  for (int row = 0; row < kRivalRows; ++row) {
    if (ownRow(row)) continue;
    const auto text = TextCell(board, &LeaderboardList_Script::dlyGlTeamFormationString, row);
    if (text && team::ParseFormation(*text)) readable.push_back(row);
  }
  // Leaves before Range could be asked for a number from an empty range; RivalFound takes any
  // negative row as no rival.
  if (readable.empty()) return -1;
  return readable[engine::Random::Range(0, static_cast<int>(readable.size()))];
}

void Matchmaking_Script::NoRivalBackButton() {
  engine::SceneManager::LoadScene(backScene);
}

engine::Routine Matchmaking_Script::RivalFound() {
  // The upper bound is exclusive, as the index draw in DrawRivalRow relies on too, so the wait is
  // 4 or 5 seconds.
  co_await engine::WaitForSeconds(static_cast<float>(engine::Random::Range(4, 6)));

  rivalRow = DrawRivalRow();
  const LeaderboardList_Script& board = *SaveSystem::dailyGoalBoardList;
  Sfx("Ding1");
  ScaleTo(Go(searchingIcon), 0, 0.4f, Ease::InBack);
  if (rivalRow < 0) {
    // Nobody on the board has published a squad: no match against an empty one.
    Log::Info("No rival with a readable squad on the board");
    if (GameObject* m = Go(noRivalMessage)) m->SetActive(true);
    if (GameObject* b = Go(noRivalButton)) {
      b->SetActive(true);
      ScaleTo(b, 1, 0.5f, Ease::OutBack, 0.4f);
    }
    // The chain ends here: no parse starts, the next button stays at scale 0, and the way on is
    // NoRivalBackButton.
    co_return;
  }
  if (GameObject* card = Go(rivalInfo)) card->SetActive(true);
  if (auto* p = rivalProfilePic.get()) p->UpdateProfilePic(rivalRow);
  const std::string name =
      TextCell(board, &LeaderboardList_Script::dlyGlRnkNms, rivalRow).value_or("");
  for (auto& l : rivalsName) SetPlain(l, name);
  // DrawRivalRow returns only the row, so the cell is read again; it has already passed
  // team::ParseFormation there.
  rivalsString = TextCell(board, &LeaderboardList_Script::dlyGlTeamFormationString, rivalRow);
  // The trophy count is a random number from 135 to 265, not a value from the board, and it is not
  // handed to the match.
  engine::SetText(rivalsTrophies, std::to_string(engine::Random::Range(135, 266)));
  co_await engine::WaitForSeconds(0.8f);

  Sfx("Boink1");
  ScaleTo(Go(rivalInfo), 1, 0.6f, Ease::OutElastic);
  co_await engine::WaitForSeconds(1.0f);

  if (auto* a = redBlueAnim.get()) a->SetTrigger("Start");
  // Both parses run side by side with this routine. Each needs only a few frames, and the two
  // one-second waits below give them that time before the squads are shown.
  StartCoroutine(ParsePlayersFormation(), "ParsePlayersFormation");
  StartCoroutine(ParseRivalsFormation(), "ParseRivalsFormation");
  co_await engine::WaitForSeconds(1.0f);

  if (GameObject* bg = Go(ballPiecesBg)) bg->SetActive(false);
  co_await engine::WaitForSeconds(1.0f);

  StartCoroutine(ShowTeamsFormations(), "ShowTeamsFormations");
}

// The initialisers are positional and must follow the member order of Side. Many neighbours share
// a type, so two swapped entries would still compile and fill the wrong fields. The pointers lead
// into this component, so a Side must not outlive it.
Matchmaking_Script::Side Matchmaking_Script::PlayerSide() {
  return {"Player",
          "Players String Parsed",
          &playersString,
          &playersRaw,
          &playersChIds,
          &playersChLevels,
          &playersChInjuries,
          &playersChPenalties,
          &playersChEnergy,
          &playersChReadiness,
          &playerGkId,
          &playerGkLevel,
          &playerGkEnergy,
          &playersChIcons,
          &playersChEnergyBar,
          &playersChReadinessBar,
          &playersChInjury,
          &playersChPenalty,
          &playersChLevel,
          &playerGkIcon,
          &playerGkEnergyBar,
          &playerGkLvl};
}

// Has to list the rival's fields in the same order as PlayerSide lists the player's.
Matchmaking_Script::Side Matchmaking_Script::RivalSide() {
  return {"Rival",
          "Rivals String Parsed",
          &rivalsString,
          &rivalsRaw,
          &rivalsChIds,
          &rivalsChLevels,
          &rivalsChInjuries,
          &rivalsChPenalties,
          &rivalsChEnergy,
          &rivalsChReadiness,
          &rivalGkId,
          &rivalGkLevel,
          &rivalGkEnergy,
          &rivalsChIcons,
          &rivalsChEnergyBar,
          &rivalsChReadinessBar,
          &rivalsChInjury,
          &rivalsChPenalty,
          &rivalsChLevel,
          &rivalsGkIcon,
          &rivalsGkEnergyBar,
          &rivalsGkLvl};
}

engine::Routine Matchmaking_Script::ParsePlayersFormation() {
  return ParseFormation(PlayerSide());
}
engine::Routine Matchmaking_Script::ParseRivalsFormation() {
  return ParseFormation(RivalSide());
}

// Side is taken by value on purpose: the callers pass a temporary that is gone once they return,
// while this coroutine goes on for several frames and needs its own copy. A failed step ends the
// parse, and what earlier steps have shown stays on the screen.
engine::Routine Matchmaking_Script::ParseFormation(Side s) {
  // 1. The pieces.
  if (!ReadPieces(s)) co_return;
  co_await engine::NextFrame();
  // 2. Ids and pictures.
  if (!ShowCharacters(s)) co_return;
  co_await engine::NextFrame();
  // 3. Levels, shown counted from 1.
  ShowLevels(s);
  co_await engine::NextFrame();
  // 4. Injuries.
  ShowInjuries(s);
  co_await engine::NextFrame();
  // 5. Penalties.
  ShowPenalties(s);
  co_await engine::NextFrame();
  // 6. Energy.
  FillBars(*s.raw, team::kEnergyAt, *s.energy, *s.energyBars);
  co_await engine::NextFrame();
  // 7. Readiness, then the gatekeeper.
  FillBars(*s.raw, team::kReadinessAt, *s.readiness, *s.readinessBars);
  if (!ShowKeeper(s)) co_return;
  Log::Info(s.done);
}

// Later steps index raw without a bounds check of their own, so they may run only after this has
// returned true.
bool Matchmaking_Script::ReadPieces(const Side& s) {
  const std::string who = s.who;
  if (!s.text->has_value()) {
    Log::Warning(who + " string is missing");
    return false;
  }
  // The first star follows the Side's pointer, the second opens the optional, which the test above
  // has shown to hold a value.
  const std::string text = **s.text;
  // SplitWhole would refuse an empty text as well; testing it here gives it its own message,
  // logged as information instead of a warning.
  if (text.empty()) {
    Log::Info(who + " string is empty");
    return false;
  }
  if (!SplitWhole(text, *s.raw)) {
    Log::Warning(who + " string holds a piece that is not a whole number");
    return false;
  }
  // Only too few values are refused; extra ones at the end pass and are ignored.
  if (static_cast<int>(s.raw->size()) < team::kFormationValues) {
    Log::Warning(who + " string holds " + std::to_string(s.raw->size()) + " values, not " +
                 std::to_string(team::kFormationValues));
    return false;
  }
  return true;
}

bool Matchmaking_Script::ShowCharacters(const Side& s) const {
  const std::vector<int>& raw = *s.raw;
  for (int k = 0; k < kSlots; ++k) {
    const int id = raw[team::kIdsAt + k];
    // With 10 pictures, ids 0 to 9 are accepted and 10 is refused. Slots before the bad one keep
    // the id and picture they have just been given.
    if (id < 0 || id >= static_cast<int>(charactersSprites.size())) {
      Log::Warning(std::string(s.who) + " string names character " + std::to_string(id) +
                   ", which has no picture");
      return false;
    }
    (*s.ids)[k] = id;
    if (auto* img = (*s.icons)[k].get()) {
      img->sprite = charactersSprites[id];
      // Comes after the sprite is set, because the native size is that of the current sprite.
      img->SetNativeSize();
    }
  }
  return true;
}

void Matchmaking_Script::ShowLevels(const Side& s) {
  for (int k = 0; k < kSlots; ++k) {
    (*s.levels)[k] = (*s.raw)[team::kLevelsAt + k];
    // The stored level stays as it was in the string; only the label adds 1, so 4 reads "5".
    engine::SetText((*s.levelLabels)[k], std::to_string((*s.levels)[k] + 1));
  }
}

void Matchmaking_Script::ShowInjuries(const Side& s) {
  for (int k = 0; k < kSlots; ++k) {
    const int injury = (*s.raw)[team::kInjuriesAt + k];
    (*s.injuries)[k] = injury;
    engine::Image* mark = (*s.injuryMarks)[k].get();
    if (!mark) continue;
    // Tested before InjuryColor is asked, since that returns a transparent colour for 0 and the
    // marker would be switched on for it. Above 7 there is no colour, and neither branch touches
    // the marker.
    if (injury <= 0) {
      mark->gameObject()->SetActive(false);
    } else if (const auto c = InjuryColor(injury)) {
      mark->gameObject()->SetActive(true);
      mark->color = *c;
    }
  }
}

void Matchmaking_Script::ShowPenalties(const Side& s) {
  for (int k = 0; k < kSlots; ++k) {
    (*s.penalties)[k] = (*s.raw)[team::kPenaltiesAt + k];
    if (auto* mark = (*s.penaltyMarks)[k].get())
      mark->gameObject()->SetActive((*s.penalties)[k] > 0);
  }
}

// Values out of 100 from raw[at ...], each shown as its bar's fill.
void Matchmaking_Script::FillBars(const std::vector<int>& raw, int at,
                                  std::array<int, kSlots>& values, const Slots<engine::Image>& bars) {
  for (int k = 0; k < kSlots; ++k) {
    values[k] = raw[at + k];
    // The float divisor keeps the fraction: 85 fills 0.85 of the bar, where whole-number division
    // would give 0.
    if (auto* bar = bars[k].get()) bar->SetFill(values[k] / 100.0f);
  }
}

// The gatekeeper's id is checked against his own picture list, not the characters' list. A refusal
// here comes after the seven slots are filled, and it skips only his fields and the closing log
// line.
bool Matchmaking_Script::ShowKeeper(const Side& s) const {
  const std::vector<int>& raw = *s.raw;
  const int gk = raw[team::kKeeperIdAt];
  if (gk < 0 || gk >= static_cast<int>(gatekeepersSprites.size())) {
    Log::Warning(std::string(s.who) + " string names gatekeeper " + std::to_string(gk) +
                 ", who has no picture");
    return false;
  }
  *s.gkId = gk;
  if (auto* img = s.gkIcon->get()) {
    img->sprite = gatekeepersSprites[gk];
    img->SetNativeSize();
  }
  *s.gkLevel = raw[team::kKeeperLevelAt];
  engine::SetText(*s.gkLevelLabel, std::to_string(*s.gkLevel + 1));
  *s.gkEnergy = raw[team::kKeeperEnergyAt];
  if (auto* bar = s.gkEnergyBar->get()) bar->SetFill(*s.gkEnergy / 100.0f);
  return true;
}

void Matchmaking_Script::PopIn(const Handle<GameObject>& slot, float delay) {
  ScaleTo(slot.get(), 1, 0.5f, Ease::OutElastic, delay);
}

engine::Routine Matchmaking_Script::ShowTeamsFormations() {
  float playerDelay = 0, rivalDelay = 0;
  co_await engine::NextFrame();

  MoveTo(Go(playerInfo), outsidePosHorizontal[0], 0.5f, Ease::InBack);
  MoveTo(Go(rivalInfo), outsidePosHorizontal[1], 0.5f, Ease::InBack, 0.2f);
  // The squads are placed outside and every member shrunk to 0 before the slide, so the formations
  // come in empty and the members can pop up in place.
  PlaceNow(Go(playersFormation), outsidePosHorizontal[0]);
  PlaceNow(Go(rivalsFormation), outsidePosHorizontal[1]);
  for (int k = 0; k < kSlots; ++k) {
    ScaleNow(playersCharacters[k].get(), 0);
    ScaleNow(rivalsCharacters[k].get(), 0);
  }
  ScaleNow(playerGatekeeper.get(), 0);
  ScaleNow(rivalsGatekeeper.get(), 0);
  // Covers the cards' exit, whose later half ends after 0.2 + 0.5 = 0.7 s.
  co_await engine::WaitForSeconds(1.0f);

  MoveTo(Go(playersFormation), insidePos[0], 0.5f, Ease::OutBack);
  MoveTo(Go(rivalsFormation), insidePos[1], 0.5f, Ease::OutBack);
  Sfx("Swoosh1");
  co_await engine::WaitForSeconds(0.2f);
  Sfx("Swoosh2");
  co_await engine::WaitForSeconds(0.8f);

  // The gatekeeper first, then the seven, a tenth of a second apart on both sides.
  PopIn(playerGatekeeper, playerDelay);
  PopIn(rivalsGatekeeper, rivalDelay);
  for (int k = 0; k < kSlots; ++k) {
    // Raised before use, so slot 0 starts at 0.1 s, just after the gatekeeper at 0, and slot 6 at
    // 0.7 s.
    playerDelay += 0.1f;
    rivalDelay += 0.1f;
    PopIn(playersCharacters[k], playerDelay);
    PopIn(rivalsCharacters[k], rivalDelay);
  }
  // Eight sounds, one for the gatekeeper and one for each slot, at the same 0.1 s spacing as the
  // delays above; the pitch climbs from 1.0 to 1.35.
  for (int pop = 0; pop < kSlots + 1; ++pop) {
    Sfx("Pop1", 1.0f + 0.05f * pop);
    co_await engine::WaitForSeconds(0.1f);
  }
  co_await engine::WaitForSeconds(2.0f);

  Sfx("Pop1");
  ScaleTo(Go(nextButton), 1, 0.5f, Ease::OutBack);
  co_await engine::WaitForSeconds(5.0f);

  // Five seconds after the button appears the match goes ahead by itself, unless the button was
  // pressed.
  if (!nextBtnPressed) StartCoroutine(NextButtonPressed(), "NextButtonPressed");
}

engine::Routine Matchmaking_Script::NextButtonPressed() {
  // The squads leave once, however next was reached.
  if (nextBtnPressed) co_return;
  // Set before the first co_await, so a second start of this coroutine finds it true and leaves at
  // once.
  nextBtnPressed = true;
  if (GameObject* b = Go(nextButton)) b->SetActive(false);
  MoveTo(Go(playersFormation), outsidePosUpward[0], 0.5f, Ease::InBack);
  MoveTo(Go(rivalsFormation), outsidePosDown[1], 0.5f, Ease::InBack, 0.2f);
  co_await engine::WaitForSeconds(0.2f);
  Sfx("Swoosh1");
  co_await engine::WaitForSeconds(0.2f);
  Sfx("Swoosh2");
  // With the squads off the screen the match starts, and both squads go with it.
  co_await engine::WaitForSeconds(1.5f);
  TeamMatchSquads squads;
  squads.playersString = playersString;
  squads.rivalsString = rivalsString;
  squads.playersName = SaveSystem::saveData->playerName.value_or("");
  // The rival's name has no field of its own, so it is read back from the label RivalFound filled.
  if (const engine::Label* l = rivalsName[0].get()) squads.rivalsName = l->text();
  squads.rivalRow = rivalRow;
  // By now 1.9 s have passed, while the later slide ended after 0.7 s. The squads are moved into
  // the call and must not be used afterwards.
  engine::SceneManager::LoadScene(kTeamMatchSceneName, std::move(squads));
}
