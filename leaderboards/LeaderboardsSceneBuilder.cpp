// Builds "LeaderboardsScene" from data/leaderboards/leaderboards.json: the screen's element
// list, the row template placed for each of the 23 rows and the prize table template placed for
// each prize kind, then binds the controller's fields and buttons by element name.
#include <algorithm>
#include <functional>
#include <string>

#include "core/AudioManager_Script.h"
#include "core/GameTimer_Script.h"
#include "core/ProfilePic_Script.h"
#include "engine/platform/Json.h"
#include "engine/scene/DataValues.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiKit.h"
#include "leaderboards/LeaderboardsScene_Script.h"
#include "leaderboards/LeaderboardsScenes.h"

using engine::GameObject;
using engine::Handle;
using engine::Json;
using engine::ui::Screen;
namespace data = engine::data;

namespace {

constexpr const char* kFile = "leaderboards/leaderboards.json";

using Lb = LeaderboardsScene_Script;

// Wraps a button action so that it holds a handle and not a bare pointer: a press that comes after
// the controller is gone finds no object and does nothing.
template <class F>
std::function<void()> On(Lb* lb, F f) {
  Handle<Lb> h(lb);
  return [h, f] {
    if (Lb* s = h.get()) f(*s);
  };
}

// Missing places stay zero and extra ones are ignored: [500, 20] gives {500, 20, 0}.
std::array<int, 3> Triple(const Json& j, const char* key) {
  std::array<int, 3> out{};
  const std::vector<int> list = data::Ints(j, key);  // an entry of the wrong kind is refused
  for (size_t i = 0; i < 3 && i < list.size(); ++i) out[i] = list[i];
  return out;
}

void BuildRows(Lb& lb, const Json& doc, const Screen& screen) {
  const Json& templ = data::Child(doc, "rowTemplate");
  const Json& layout = data::Child(doc, "rows");
  const engine::Vec2 first = data::V2(layout, "firstRow", {175, 206});
  const float step = data::Float(layout, "rowStep", -46);
  // At least one row per column, because this number divides the row index below and a zero in the
  // data would break the division.
  const int perColumn = std::max(1, data::Int(layout, "rowsPerColumn", 10));
  const float columnStep = data::Float(layout, "columnStep", -350);
  const Json& winners = data::Child(layout, "winnerRows");
  GameObject* top = screen.Obj("TopList");
  GameObject* previous = screen.Obj("WinnersList");
  for (int r = 0; r < Lb::kRows; ++r) {
    const bool winner = r >= Lb::kTopRows;
    GameObject* row = GameObject::Create("Row" + std::to_string(r), winner ? previous : top);
    if (!winner) {
      // Rows fill one column, then the next. With the default layout, row 13 is in column 1 at
      // place 3: x is 175 - 350 = -175 and y is 206 - 46 * 3 = 68.
      row->transform().localPosition = {first.x + columnStep * (r / perColumn),
                                        first.y + step * (r % perColumn), 0};
    } else {
      const int w = r - Lb::kTopRows;
      // Winner rows count from zero again and by default stand at y 120, 30 and -60. An entry in
      // winnerRows replaces the default for its row.
      engine::Vec3 p{0, 120.0f - 90.0f * w, 0};
      if (winners.is_array() && w < static_cast<int>(winners.size())) p = data::V3(winners[w], p);
      row->transform().localPosition = p;
    }
    Screen cells = Screen::Build(templ, row, std::string(kFile) + " row");
    lb.listEntries[r] = row;
    // The winners' ranks start over: row kTopRows shows 1, just as row 0 does in the top list.
    if (auto* rank = cells.Get<engine::Label>("Rank"))
      rank->SetText(std::to_string(winner ? r - Lb::kTopRows + 1 : r + 1));
    // Other players' names are plain text, never markup.
    for (const char* n : {"Name", "NameOutline"})
      if (auto* l = cells.Get<engine::Label>(n)) l->richText = false;
    // The controller's row arrays share the index r, so name, score, picture and the row object of
    // one player are found under the same number.
    lb.playersName[r] = cells.Get<engine::Label>("Name");
    lb.playersNameOutline[r] = cells.Get<engine::Label>("NameOutline");
    lb.numberOfGoals[r] = cells.Get<engine::Label>("Score");
    // This list grows by push_back, so its order matches the other row arrays only because the
    // rows are built once and in order.
    lb.entriesBg.push_back(cells.Get<engine::Image>("Bg"));
    if (auto* pic = cells.Get<ProfilePic_Script>("Pic")) {
      // The picture needs its row number and the controller to know whose data it shows, so both
      // are set as soon as it is found.
      pic->profileIndex = r;
      pic->leaderboarSceneManager = &lb;
      lb.profilePics[r] = pic;
    }
    // The row number is captured by value, because the loop variable is gone when the button is
    // pressed.
    cells.OnClick("Bg", On(&lb, [r](Lb& s) { s.ViewProfileButton(r); }));
  }
}

void BuildPrizeTables(Lb& lb, const Json& doc, const Screen& screen) {
  const Json& templ = data::Child(doc, "prizeTableTemplate");
  const Json& kinds = data::Child(doc, "prizeKinds");
  GameObject* holder = screen.Obj("PrizeScreen");
  const auto sprites = data::Strings(doc, "prizeSprites");
  for (int k = 0; k < 4; ++k) {
    // A kind that is absent from the data becomes an empty value, so its table is still built with
    // the defaults below.
    const Json& kind = kinds.is_array() && k < static_cast<int>(kinds.size()) ? kinds[k] : Json();
    GameObject* table = GameObject::Create("PrizeTable" + std::to_string(k), holder);
    // The default places are 310 apart: 465, 155, -155 and -465 for kinds 0 to 3.
    table->transform().localPosition = {data::Float(kind, "x", 465.0f - 310.0f * k), 0, 0};
    table->SetActive(false);
    Screen parts = Screen::Build(templ, table, std::string(kFile) + " prize table");
    if (auto* title = parts.Get<engine::Label>("Title"))
      title->SetText(data::Str(kind, "title", ""));
    lb.prizeTables[k] = table;
    lb.trophyParticles[k] = parts.Obj("Particles");
    // Kind returns a bundle of pointers into the controller, so although pk is a local copy, what
    // is written through it lands in the controller's own fields.
    Lb::PrizeKind pk = lb.Kind(k);
    *pk.amounts[0] = Triple(kind, "first");
    *pk.amounts[1] = Triple(kind, "second");
    *pk.amounts[2] = Triple(kind, "third");
    for (const char* n :
         {"Title", "PlaceIcon", "RankOutline", "CoinItem", "GemItem", "TokenItem", "ClaimButton"})
      if (GameObject* g = parts.Obj(n)) pk.tableElements->push_back(g);
    *pk.prizeIcon = parts.Get<engine::Image>("PlaceIcon");
    for (int s = 0; s < 3 && s < static_cast<int>(sprites.size()); ++s)
      (*pk.prizeSprites)[s] = sprites[s];
    (*pk.rank)[0] = parts.Get<engine::Label>("Rank");
    (*pk.rank)[1] = parts.Get<engine::Label>("RankOutline");
    (*pk.prizeAmounts)[0] = parts.Get<engine::Label>("CoinAmount");
    (*pk.prizeAmounts)[1] = parts.Get<engine::Label>("GemAmount");
    (*pk.prizeAmounts)[2] = parts.Get<engine::Label>("TokenAmount");
    // Unlike tableElements above, this list takes an entry even when the element is absent, so
    // coin, gem and token stay at places 0, 1 and 2, in line with prizeAmounts.
    for (const char* n : {"CoinItem", "GemItem", "TokenItem"})
      pk.uiObjects->push_back(parts.Obj(n));
    // The order must follow the prize kinds: place k here claims the prize that Kind(k) describes
    // and table k shows.
    static void (Lb::*const claims[4])() = {&Lb::ReceiveDG_Prize, &Lb::ReceiveWG_Prize,
                                            &Lb::ReceiveDB_Prize, &Lb::ReceiveWM_Prize};
    // The method pointer is copied out first so that the button's action carries it by value and
    // does not depend on k.
    auto claim = claims[k];
    parts.OnClick("ClaimButton", On(&lb, [claim](Lb& s) { (s.*claim)(); }));
  }
}

// The order matters: the controller and the screen's elements must exist before the rows and prize
// tables, which are attached to elements found by name and store pointers in the controller.
void BuildLeaderboardsScene() {
  const Json doc = data::Load(kFile);
  AudioManager_Script::CreateObject();
  GameTimer_Script::CreateObject();
  GameObject* canvas = engine::ui::MakeCanvas("LeaderboardsCanvas");
  auto* lb = GameObject::Create("LeaderboardsScene")->AddComponent<Lb>();
  const Screen screen = Screen::Build(data::Child(doc, "elements"), canvas, kFile);

  lb->leaderboardsUpdateTime = data::Float(doc, "leaderboardsUpdateTime", 60);
  lb->canSave = data::Bool(doc, "canSave", true);
  lb->topListY = data::Float(doc, "topListY", 0);
  const auto initial = Triple(doc, "winnersCount");
  // Counts from the data are held within 0 to 3, so a 5 becomes 3 and a -1 becomes 0.
  for (int i = 0; i < 3; ++i) lb->winnersCount[i] = std::clamp(initial[i], 0, 3);
  // The pair is taken only when both sprites are given; with fewer, the controller keeps what it
  // had.
  if (auto s = data::Strings(doc, "entryBgSprites"); s.size() >= 2)
    lb->entryBgSprites = {s[0], s[1]};
  if (auto s = data::Strings(doc, "sideButtonsSprites"); s.size() >= 2)
    lb->sideButtonsSprites = {s[0], s[1]};

  BuildRows(*lb, doc, screen);
  BuildPrizeTables(*lb, doc, screen);

  screen.Bind(lb->messageOnTheList, "ListMessage");
  // Same board order as in the controller: 0 is DG, 1 is DB and 2 is WM. The prize tables have
  // four kinds and an order of their own, so the two indexes must not be mixed.
  const char* codes[3] = {"DG", "DB", "WM"};
  for (int i = 0; i < 3; ++i) screen.Bind(lb->lbButtonsAlerts[i], std::string(codes[i]) + "Alert");
  lb->glowBehindIcons.push_back(screen.Obj("ScoreGlow"));
  screen.Bind(lb->dailyGoalsTimer, "DGTimer");
  screen.Bind(lb->dailyBreaksTimer, "DBTimer");
  screen.Bind(lb->weeklyMetersTimer, "WMTimer");
  screen.Bind(lb->scoreBoxContent, "ScoreBoxContent");
  screen.Bind(lb->BanNote, "BanNote");
  screen.Bind(lb->playerScoreBox, "PlayerScoreBox");
  screen.Bind(lb->playerScore, "PlayerScore");
  screen.Bind(lb->weeklyLbNote, "WeeklyNote");
  // Index 0 is the top list and 1 the winners, for the screens, the side buttons and the argument
  // of SideButtonsMethod below.
  screen.Bind(lb->listsScreens[0], "TopList");
  screen.Bind(lb->listsScreens[1], "WinnersList");
  screen.Bind(lb->mainHeaderText[0], "Header");
  screen.Bind(lb->mainHeaderText[1], "HeaderOutline");
  screen.Bind(lb->sideButtons[0], "TopListButton");
  screen.Bind(lb->sideButtons[1], "WinnersButton");
  screen.Bind(lb->winnersAlert, "WinnersAlert");
  screen.Bind(lb->profileViewer, "ProfileViewer");
  for (const std::string& n : data::Strings(doc, "viewerElements"))
    lb->profileViewerElements.push_back(screen.Obj(n));
  lb->sp_ProfilePic = screen.Get<ProfilePic_Script>("ViewerPicture");
  screen.Bind(lb->sp_Name[0], "ViewerName");
  screen.Bind(lb->sp_Name[1], "ViewerNameOutline");
  // As in the rows, another player's name is shown without markup. The test covers a label that
  // the data does not provide.
  for (auto& l : lb->sp_Name)
    if (l.get()) l->richText = false;
  screen.Bind(lb->sp_TotalGoals, "ViewerTotalGoals");
  screen.Bind(lb->sp_TotalSnowyGoals, "ViewerSnowyGoals");
  screen.Bind(lb->sp_GoldTrophies, "ViewerGoldTrophies");
  screen.Bind(lb->sp_GoldMedals, "ViewerGoldMedals");
  screen.Bind(lb->reportScreenElements[0], "ReportScreen");
  screen.Bind(lb->reportScreenElements[1], "ReportBox");
  screen.Bind(lb->popupMessageBox, "PopupBox");
  screen.Bind(lb->popupMessageTxt, "PopupText");
  screen.Bind(lb->prizeScreen, "PrizeScreen");

  // The button actions go through On, so they reach the controller only while it exists.
  screen.OnClick("BackButton", On(lb, [](Lb& s) { s.BackButton(); }));
  screen.OnClick("DGTab", On(lb, [](Lb& s) { s.DailygoalsEventButton(); }));
  screen.OnClick("DBTab", On(lb, [](Lb& s) { s.DailybreaksEventButton(); }));
  screen.OnClick("WMTab", On(lb, [](Lb& s) { s.WeeklyMetersEventButton(); }));
  screen.OnClick("TopListButton", On(lb, [](Lb& s) { s.SideButtonsMethod(0); }));
  screen.OnClick("WinnersButton", On(lb, [](Lb& s) { s.SideButtonsMethod(1); }));
  screen.OnClick("ViewerCloseButton", On(lb, [](Lb& s) { s.CloseProfileViewer(); }));
  screen.OnClick("ReportPlayerButton", On(lb, [](Lb& s) { s.ReportButton(); }));
  screen.OnClick("ReportYesButton", On(lb, [](Lb& s) { s.ReportSelectedPlayer(); }));
  screen.OnClick("ReportNoButton", On(lb, [](Lb& s) { s.CloseReportScreen(); }));
}

}  // namespace

// Nothing is built here: the builder is handed over under the scene's name.
void RegisterLeaderboardsScenes() {
  engine::SceneManager::Register(kLeaderboardsSceneName, BuildLeaderboardsScene);
}
