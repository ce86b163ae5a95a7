/*
 * Runs the same steps for three boards and four kinds of prize through one controller. Board and
 * Kind turn an index into a struct of pointers to that board's or kind's fields; the shared
 * private methods work through those pointers, and the winners and prize methods named per board
 * or kind just pass in the index. Winners replies fill the id, name and score vectors and the
 * cached record, from which FeedWinners later draws the rows. Prizes follow a fixed order:
 * CheckInventory finds them, BringUpPrizeTable shows them and then permits the claim, and
 * ReceivePrize pays them out.
 */
#pragma once
// The leaderboards scene's controller: three boards of the backend (daily goals "DG", daily
// obstacle breaks "DB", weekly meters "WM") with their countdowns, cached in the leaderboard
// record between refreshes; the tabs, the top-20 list and the previous period's winners, the
// profile viewer and reporting, and the prize tables of the top three.
//
// Board index 0, 1, 2 = DG, DB, WM. Prize-kind index 0 daily goals, 1 weekly goals, 2 daily
// breaks, 3 weekly meters.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/GameData.h"
#include "core/ProfilePic_Script.h"
#include "engine/loop/Routine.h"
#include "engine/platform/DateTime.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIElement.h"
#include "services/backend/BackendTypes.h"

class LeaderboardsScene_Script : public engine::Component, public LeaderboardRowsLink {
 public:
  // Rows 0 to 19 belong to the top list and rows 20 to 22 to the previous winners, so winner i
  // sits in row kTopRows + i. Room for a fourth winner would need a larger kRows, because the row
  // arrays are sized by it and indexed without a bounds check.
  static constexpr int kRows = 23;
  static constexpr int kTopRows = 20;
  static constexpr const char* offlineText = "اتصال به اینترنت را بررسی کنید!";
  static constexpr const char* requestErrorText = "اتصال به اینترنت را بررسی کنید";
  static constexpr const char* noScoreText = "هنوز امتیازی ثبت نشده";
  static constexpr const char* winnersOfflineText = "مشکل در اتصال به اینترنت";
  static constexpr const char* censoredName = "کاربر گزارش شده";
  static constexpr const char* alreadyReportedText = "قبلا گزارش شده";
  static constexpr const char* reportListFullText = "امکان ارسال گزارش نیست";
  static constexpr const char* reportedText = "کاربر گزارش شد";

  // ---- Core (scene values and state) ----
  std::string selectedLbName = "DG";
  float leaderboardsUpdateTime = 60;
  engine::Handle<engine::Label> messageOnTheList;
  std::array<engine::Handle<engine::GameObject>, 3> lbButtonsAlerts;
  std::vector<engine::Handle<engine::GameObject>> glowBehindIcons;
  std::array<engine::Handle<engine::GameObject>, kRows> listEntries;
  std::array<engine::Handle<ProfilePic_Script>, kRows> profilePics;
  engine::Handle<ProfilePic_Script> sp_ProfilePic;
  engine::Handle<engine::GameObject> scoreBoxContent;
  engine::Handle<engine::GameObject> BanNote;
  bool testMode = false;
  // Indexed by board. OnWinners sets it after a good reply, and FeedWinners reads it to decide
  // between winner rows and a message; a count of 0 gives the message.
  std::array<int, 3> winnersCount{0, 0, 0};
  // Indexed by prize kind. An entry turns true only once that kind's table has finished popping
  // up, and ReceivePrize refuses the claim until then.
  std::array<bool, 4> canReceive{false, false, false, false};
  // Keys under which OnWinners looks up each board's winners list in the title data reply. A key
  // absent from the reply leaves that board's winners as they were.
  std::string dg_TitleDataKey = "DailyTop3List";
  std::string db_TitleDataKey = "DailyBreaksTop3";
  std::string wm_TitleDataKey = "WeeklyMetersTop3";
  int listEntriesCount = 0, db_ListEntriesCount = 0, wm_ListEntriesCount = 0;
  bool canSeeDailygoals = false, canSeeDailyBreaks = false, canSeeWeeklyMeters = false;
  std::vector<backend::LeaderboardEntry> LeaderboardEntries, dailyBreaksLBEntries,
      weeklyMetersLBEntries;
  engine::DateTime dg_nextReset, db_nextReset, wm_nextReset;
  int64_t dg_timeLeft = 0, db_timeLeft = 0, wm_timeLeft = 0;  // ticks
  bool dg_TimerAvilable = false, db_TimerAvilable = false, wm_TimerAvilable = false;
  engine::Handle<engine::Label> dailyGoalsTimer, dailyBreaksTimer, weeklyMetersTimer;
  bool defaultLbShowed = false;

  // ---- Board view, viewer, reporting ----
  std::array<engine::Handle<engine::Label>, kRows> playersName, playersNameOutline, numberOfGoals;
  std::vector<engine::Handle<engine::Image>> entriesBg;
  std::array<std::string, 2> entryBgSprites{"LbRowOther", "LbRowOwn"};
  engine::Handle<engine::GameObject> playerScoreBox;
  engine::Handle<engine::Label> playerScore;
  engine::Handle<engine::GameObject> weeklyLbNote;
  std::array<engine::Handle<engine::GameObject>, 2> listsScreens;
  std::array<engine::Handle<engine::Label>, 2> mainHeaderText;
  std::array<engine::Handle<engine::Image>, 2> sideButtons;
  std::array<std::string, 2> sideButtonsSprites{"LbSideButton", "LbSideButtonOn"};
  engine::Handle<engine::GameObject> winnersAlert;
  engine::Handle<engine::GameObject> profileViewer;
  std::vector<engine::Handle<engine::GameObject>> profileViewerElements;
  std::array<engine::Handle<engine::Label>, 2> sp_Name;
  engine::Handle<engine::Label> sp_TotalGoals, sp_TotalSnowyGoals, sp_GoldTrophies, sp_GoldMedals;
  std::optional<std::string> sp_PlayfabID;
  std::array<engine::Handle<engine::GameObject>, 2> reportScreenElements;
  engine::Handle<engine::GameObject> popupMessageBox;
  engine::Handle<engine::Label> popupMessageTxt;
  bool canSave = true;
  float topListY = 0;  // the top-20 list's local height when it comes up (scene layout)

  // ---- Previous winners ----
  std::vector<std::optional<std::string>> dg_PlayFabIds, dg_DisplayNames, db_PlayFabIds,
      db_DisplayNames, wm_PlayFabIds, wm_DisplayNames;
  // Parallel to the id and name vectors of the same board: OnWinners sizes the three together, so
  // index i means the same winner in each.
  std::vector<int> dg_Scores, db_Scores, wm_Scores;

  // ---- Prizes ----
  std::array<int, 3> dg_FirstPlaceAmounts{}, dg_SecondPlaceAmounts{}, dg_ThirdPlaceAmounts{};
  // The slots of an amounts array have a fixed meaning: 0 is coins, 1 is gems and 2 is character
  // tokens. ReceivePrize credits them by position, so changing the order changes what the player
  // is paid.
  std::array<int, 3> wg_FirstPlaceAmounts{}, wg_SecondPlaceAmounts{}, wg_ThirdPlaceAmounts{};
  std::array<int, 3> db_FirstPlaceAmounts{}, db_SecondPlaceAmounts{}, db_ThirdPlaceAmounts{};
  std::array<int, 3> wm_FirstPlaceAmounts{}, wm_SecondPlaceAmounts{}, wm_ThirdPlaceAmounts{};
  // True from the moment CheckInventory finds a prize of that kind until ReceivePrize pays it. The
  // prize screen stays up while one of these is still true.
  bool hasDailyGoalPrize = false, hasWeeklyGoalPrize = false, hasDailyBreaksPrize = false,
       hasWeeklyMetersPrize = false;
  // These hold the place won, counted from zero: 0 is first, 2 is third. Since 0 is also the
  // starting value, read one only when the matching has flag is true.
  int dailyGoalPrizeId = 0, weeklyGoalPrizeId = 0, dailyBreaksPrizeId = 0, weeklyMetersPrizeId = 0;
  // Indexed by prize kind, like canReceive and trophyParticles.
  std::array<engine::Handle<engine::GameObject>, 4> prizeTables;
  // The order of the elements is the order in which they pop up, 0.1 s apart, so a longer list
  // also delays the moment the prize can be claimed.
  std::vector<engine::Handle<engine::GameObject>> dg_TableElements, wg_TableElements,
      db_TableElements, wm_TableElements;
  engine::Handle<engine::Image> dg_PrizeIcon, wg_PrizeIcon, db_PrizeIcon, wm_PrizeIcon;
  // Indexed by place, 0 to 2, to pick the icon for the place won.
  std::array<std::string, 3> dg_PrizeSprites, wg_PrizeSprites, db_PrizeSprites, wm_PrizeSprites;
  std::array<engine::Handle<engine::Label>, 2> dg_Rank, wg_Rank, db_Rank, wm_Rank;
  // Label a shows slot a of the amounts array, so these labels must be arranged as coins, gems,
  // tokens.
  std::array<engine::Handle<engine::Label>, 3> dg_PrizeAmounts, wg_PrizeAmounts, db_PrizeAmounts,
      wm_PrizeAmounts;
  // Shown for a first place only.
  std::array<engine::Handle<engine::GameObject>, 4> trophyParticles;
  // In the daily goals list, elements 1 and 2 are hidden when the prize is for third place, so
  // their positions matter.
  std::vector<engine::Handle<engine::GameObject>> dg_PrizeUiObjects, wg_PrizeUiObjects,
      db_PrizeUiObjects, wm_PrizeUiObjects;
  engine::Handle<engine::GameObject> prizeScreen;
  // Number of kinds with a prize, at most one per kind for each CheckInventory run. It chooses the
  // music and is not lowered when a prize is claimed.
  int prizeCount = 0;
  // Lets the first table that comes up start the music and keeps the later ones from starting it
  // again.
  bool prizeMusicPlayed = false;

  void Awake() override;
  void Start() override;
  void Update() override;

  // ---- Core ----
  void SetLeaderboardsTimers();
  void CheckOnAlerts();
  void GetDataFromServer();
  void TimersMethod();
  void GetDailyGoalsLeaderboard();
  void GetDailyBreaksLeaderboard();
  void GetWeeklyMetersLeaderboard();
  void OnLeaderboardSuccess(const backend::LeaderboardResult& result);
  void OnDB_LeaderboardSuccess(const backend::LeaderboardResult& result);
  void OnWM_LeaderboardSuccess(const backend::LeaderboardResult& result);
  void PopulatePlayerIdsArray();
  void PopulatePlayerIdsArray_DB();
  void PopulatePlayerIdsArray_WM();
  void OnLeaderboardUpdateError(const backend::BackendError& error);
  void SceneRestart();
  // The countdown texts (DG and DB "s:m:h", WM days, hours and minutes) of a time span.
  static std::string ShortCountdown(int64_t ticks);
  static std::string WeeklyCountdown(int64_t ticks);

  // ---- Board view, viewer, reporting ----
  void DailygoalsEventButton();
  void DailybreaksEventButton();
  void WeeklyMetersEventButton();
  void SideButtonsMethod(int id);
  void ViewProfileButton(int profileID);
  void CloseProfileViewer();
  void ReportButton();
  void CloseReportScreen();
  void ReportSelectedPlayer();
  void BackButton();
  void PlaySFX(const std::string& sfxName);
  void UpdatePlayerScore();
  void EntriesBackgroundCheck();
  void SetProfilePicsToSelectedLB();
  void PopupAllEntries(int itemsCount);
  void SingleListEntryPopup(int id) override;
  void CensorReportedPlayers(bool dg, bool db, bool wm);
  void ShowPopupMessage(const std::string& message, bool error);
  void SendReport(const std::string& playfabID, int score);
  void UpdateProfileViewer(int id);
  void PulsingAlertSigns();
  engine::Routine RapidPopupSFX(int count, float delay, float pause);
  engine::Routine DelayedElementsPopup();
  engine::Routine ReportAndRefresh();

  // ---- Previous winners ----
  void FetchDailyGoalsTop3Players();
  void FetchDailyBreaksTop3Players();
  void FetchWeeklyMetersTop3Players();
  void OnDailyGoalsWinners(const backend::TitleDataResult& result);
  void OnDailyBreaksWinners(const backend::TitleDataResult& result);
  void OnWeeklyMetersWinners(const backend::TitleDataResult& result);
  void FeedWinnersData_DG();
  void FeedWinnersData_DB();
  void FeedWinnersData_WM();

  // ---- Prizes ----
  engine::Routine CheckInventory();
  engine::Routine BringUpDGPrizeTable();
  engine::Routine BringUpWGPrizeTable();
  engine::Routine BringUpDBPrizeTable();
  engine::Routine BringUpWMPrizeTable();
  void ReceiveDG_Prize();
  void ReceiveWG_Prize();
  void ReceiveDB_Prize();
  void ReceiveWM_Prize();
  void PlayPrizeMusic();

  // LeaderboardRowsLink.
  bool DefaultLbShowed() const override { return defaultLbShowed; }
  void SetDefaultLbShowed() override { defaultLbShowed = true; }
  void SetRowTexts(int row, const std::string& name, int score) override;

  // The per-board and per-kind fields, addressed by index.
  struct BoardState {
    // The members are pointers, so a write through a BoardState lands in the field it points to,
    // even though the struct itself is passed by value.
    int* count;
    bool* canSee;
    std::vector<backend::LeaderboardEntry>* entries;
    engine::DateTime* nextReset;
    int64_t* timeLeft;
    bool* timerAvailable;
    engine::Handle<engine::Label>* timer;
    std::string* titleDataKey;
    std::vector<std::optional<std::string>>* winnerIds;
    std::vector<std::optional<std::string>>* winnerNames;
    std::vector<int>* winnerScores;
  };
  // Expects 0 to 2. The result is a set of pointers, so don't keep it beyond the life of the
  // objects they point to.
  BoardState Board(int i);
  // Kind fills this by position, so the order of the members is part of the contract.
  // tableElements and uiObjects have the same type, and swapping them would still compile.
  struct PrizeKind {
    // A pointer to a member of GameData, not to a vector. It is applied to the current save data
    // at each use, so the struct holds no address inside the save.
    std::vector<int> GameData::*flagField;
    bool* has;
    int* placeFound;
    // Indexed first by place and then by slot: (*amounts[1])[0] is the coins for second place.
    std::array<std::array<int, 3>*, 3> amounts;
    std::vector<engine::Handle<engine::GameObject>>* tableElements;
    engine::Handle<engine::Image>* prizeIcon;
    std::array<std::string, 3>* prizeSprites;
    std::array<engine::Handle<engine::Label>, 2>* rank;
    std::array<engine::Handle<engine::Label>, 3>* prizeAmounts;
    std::vector<engine::Handle<engine::GameObject>>* uiObjects;
    const char* noPrizeLog;
    const char* claimWithoutPrizeLog;
    // Indexed by place, like amounts.
    const char* claimLogs[3];
  };
  PrizeKind Kind(int k);

 private:
  void Fetch(int board);
  void OnBoardSuccess(int board, const backend::LeaderboardResult& result);
  void Populate(int board);
  void BoardTab(int board);
  void FetchWinners(int board);
  void OnWinners(int board, const backend::TitleDataResult& result);
  void FeedWinners(int board);
  engine::Routine BringUpPrizeTable(int kind);
  void ReceivePrize(int kind);
  int BoardIndexOfSelected() const;
  // Looks at the four has flags, not at the saved flags, so a second prize of a kind that is still
  // in the save doesn't hold the screen open.
  bool AnyPrizeLeft();
  bool CanReportViewed() const;
  // A reply that arrives after the scene was left finds no controller and is dropped.
  template <class T, class F>
  backend::ResultCallback<T> Reply(F f) {
    // The callback holds a handle instead of this and passes the live controller to f as a
    // reference. Callables given to Reply should use that parameter and not capture this, or they
    // would bypass the check.
    engine::Handle<LeaderboardsScene_Script> self(this);
    return [self, f](const T& value) {
      if (auto* s = self.get()) f(*s, value);
    };
  }
  backend::ErrorCallback ErrorReply();
};
