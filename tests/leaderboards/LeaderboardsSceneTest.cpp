// The leaderboards scene against the embedded backend with 35 other players.
#include "core/ProfileFormats.h"
#include "engine/input/Input.h"
#include "engine/platform/Json.h"
#include "tests/leaderboards/LeaderboardsTestSupport.h"
#include "engine/text/NumberText.h"

using engine::PlayerPrefs;

namespace {
int Count(const std::vector<std::optional<std::string>>& v) {
  int n = 0;
  for (const auto& s : v) n += s.has_value();
  return n;
}
}  // namespace

TEST_F(LeaderboardsTest, FirstVisitCachesTwentyRowsWithProfilesAndCountdowns) {
  SaveSystem::saveData->dailyGoal = 4;
  SaveSystem::SaveTheGame();
  LogIn();
  OpenBoards();
  LeaderboardsScene_Script& lb = Scene();
  LeaderboardList_Script& r = Record();
  for (const BoardGroup* g : {&DailyGoalGroup(), &DailyBreaksGroup(), &WeeklyMetersGroup()}) {
    SCOPED_TRACE(g->code);
    // 35 others and this player: 20 cached rows, each with its picture and achievements.
    for (int row = 0; row < 20; ++row) {
      ASSERT_TRUE(TextCell(r, g->ids, row).has_value()) << row;
      EXPECT_TRUE(TextCell(r, g->names, row).has_value());
      const auto raw = TextCell(r, g->profileStrings, row);
      ASSERT_TRUE(raw.has_value());
      const auto parsed = ParseProfileString(*raw);
      ASSERT_TRUE(parsed);
      EXPECT_EQ(IntCell(r, g->frame, row), (*parsed)[0]);
      EXPECT_EQ(IntCell(r, g->colorC, row), (*parsed)[5]);
      EXPECT_EQ(IntCell(r, g->hasPattern, row), (*parsed)[8]);
      EXPECT_GE(IntCell(r, g->totalGoals, row), 50);
    }
    EXPECT_FALSE(TextCell(r, g->ids, 20).has_value());
    for (int row = 1; row < 20; ++row)
      EXPECT_LE(IntCell(r, g->score, row), IntCell(r, g->score, row - 1));
  }
  EXPECT_EQ(PlayerPrefs::GetInt("DGListCount"), 20);
  EXPECT_EQ(PlayerPrefs::GetInt("GotWMData"), 1);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("UpdateTimeDB"), lb.leaderboardsUpdateTime - 2);
  EXPECT_EQ(lb.listEntriesCount, 20);
  EXPECT_TRUE(engine::Log::Contains("DG List received and replaced. list count: 20"));
  // The own score and the countdowns: the daily boards end at 00:00 UTC, 14 h after the start,
  // shown from a wall time 3 h 30 min later than the backend's (the game's fixed shift).
  EXPECT_EQ(lb.playerScore->text(), "4");
  EXPECT_EQ(PlayerPrefs::GetInt("GotDGTimer"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("DGNextResetH"), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("DGNextResetMin"), 30);
  const std::string dg = engine::WithoutDirectionMarks(lb.dailyGoalsTimer->text());
  EXPECT_NE(dg, "--:--:--");
  EXPECT_EQ(dg.substr(0, dg.find(':')), "13");  // 13 h 57 min and some seconds left
  EXPECT_NE(lb.weeklyMetersTimer->text().find(" روز و "), std::string::npos);
  // Only the first daily-goal row whose profile arrived is drawn before a tab is pressed.
  EXPECT_TRUE(lb.defaultLbShowed);
}

TEST_F(LeaderboardsTest, TabsDrawRowsHighlightTheOwnRowAndShowTheViewer) {
  SaveSystem::saveData->dailyGoal = 99;  // first place on the daily-goal board
  SaveSystem::SaveTheGame();
  LogIn();
  OpenBoards();
  LeaderboardsScene_Script& lb = Scene();
  lb.DailygoalsEventButton();
  engine::Engine::RunFrames(150);
  EXPECT_EQ(lb.mainHeaderText[0]->text(), "بیست نفر اول رقابت گلزنی روزانه");
  EXPECT_EQ(Record().dlyGlPlyrID[0], PlayerId());
  EXPECT_EQ(lb.entriesBg[0]->sprite, lb.entryBgSprites[1]);
  EXPECT_EQ(lb.entriesBg[1]->sprite, lb.entryBgSprites[0]);
  EXPECT_EQ(lb.numberOfGoals[0]->text(), "99");
  EXPECT_EQ(lb.playersName[3]->text(), Record().dlyGlRnkNms[3].value_or("?"));
  EXPECT_FALSE(lb.playersName[3]->richText);
  EXPECT_FLOAT_EQ(lb.listEntries[19]->transform().localScale.x, 1);
  EXPECT_EQ(lb.profilePics[4]->frame->sprite,
            lb.profilePics[4]->frameSprites[Record().dlyGlPpFrm[4]]);

  // The own row's viewer has no report button; another row's has.
  lb.ViewProfileButton(0);
  engine::Engine::RunFrames(90);
  EXPECT_TRUE(lb.profileViewer->activeSelf());
  EXPECT_FALSE(lb.profileViewerElements[10]->activeSelf());
  lb.ViewProfileButton(2);
  engine::Engine::RunFrames(90);
  EXPECT_TRUE(lb.profileViewerElements[10]->activeSelf());
  EXPECT_EQ(lb.sp_PlayfabID, Record().dlyGlPlyrID[2]);
  EXPECT_EQ(lb.sp_TotalGoals->text(), std::to_string(Record().dlyGlTtlGoal[2]));

  // The weekly board: its own score, the weekly note, its own highlight (none).
  lb.WeeklyMetersEventButton();
  engine::Engine::RunFrames(30);
  EXPECT_EQ(lb.selectedLbName, "WM");
  EXPECT_TRUE(lb.weeklyLbNote->activeSelf());
  EXPECT_EQ(lb.mainHeaderText[1]->text(), "بیست نفر اول رقابت دونده برتر");
  EXPECT_TRUE(lb.profilePics[0]->weeklyMeters);
  EXPECT_FALSE(lb.profilePics[0]->dailyGoal);
}

// The first visit of a launch shows the whole board as it arrives: the header and every row's
// name, score and picture, without a tab being pressed.
TEST_F(LeaderboardsTest, TheFirstVisitDrawsTheWholeBoardOnArrival) {
  LogIn();
  OpenBoards();
  LeaderboardsScene_Script& lb = Scene();
  EXPECT_EQ(lb.selectedLbName, "DG");
  EXPECT_EQ(lb.mainHeaderText[0]->text(), "بیست نفر اول رقابت گلزنی روزانه");
  for (int row = 0; row < 20; ++row) {
    SCOPED_TRACE(row);
    EXPECT_FLOAT_EQ(lb.listEntries[row]->transform().localScale.x, 1);
    EXPECT_EQ(lb.playersName[row]->text(), Record().dlyGlRnkNms[row].value_or("?"));
    EXPECT_EQ(lb.numberOfGoals[row]->text(), std::to_string(Record().dlyGlGoals[row]));
    EXPECT_EQ(lb.profilePics[row]->frame->sprite,
              lb.profilePics[row]->frameSprites[Record().dlyGlPpFrm[row]]);
  }
}

// A tab pressed while the boards are still on their way shows its own board only: the daily
// goals' profiles, which arrive later, do not write their names and scores into its rows.
TEST_F(LeaderboardsTest, ATabPressedBeforeTheRepliesKeepsItsOwnRows) {
  LogIn();
  engine::SceneManager::LoadScene(kLeaderboardsSceneName);
  engine::Engine::RunFrames(2);
  ASSERT_GT(client->PendingCount(), 0u) << "the boards are still on their way";
  Scene().WeeklyMetersEventButton();
  Settle();
  engine::Engine::RunFrames(150);
  LeaderboardsScene_Script& lb = Scene();
  EXPECT_EQ(lb.selectedLbName, "WM");
  EXPECT_TRUE(lb.defaultLbShowed);
  for (int row = 0; row < 20; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(lb.playersName[row]->text(), Record().wklyMtrRnkNms[row].value_or("?"));
    EXPECT_EQ(lb.numberOfGoals[row]->text(), std::to_string(Record().wklyMtrMeters[row]));
    EXPECT_EQ(lb.profilePics[row]->frame->sprite,
              lb.profilePics[row]->frameSprites[Record().wklyMtrPpFrm[row]]);
  }
}

// A revisit inside the refresh window reads the stored record: the weekly board, which has no
// previous winners yet, shows every row's picture and achievements as the first visit fetched.
TEST_F(LeaderboardsTest, AWeeklyMetersRevisitInsideTheRefreshWindowShowsEveryPicture) {
  LogIn();
  OpenBoards();
  const LeaderboardList_Script fetched = Record();
  engine::SceneManager::LoadScene("Empty");
  engine::Engine::RunFrames(2);
  // Nothing of the visit survives in memory but what was saved.
  SaveSystem::LoadDailyGoalLeadeboard();
  engine::SceneManager::LoadScene(kLeaderboardsSceneName);
  engine::Engine::RunFrames(2);
  EXPECT_EQ(client->PendingCount(), 0u);  // no request: the cached record is used
  LeaderboardsScene_Script& lb = Scene();
  lb.WeeklyMetersEventButton();
  engine::Engine::RunFrames(150);
  const LeaderboardList_Script& r = Record();
  for (int row = 0; row < 20; ++row) {
    SCOPED_TRACE(row);
    ASSERT_TRUE(fetched.wklyMtrProfileString[row].has_value());
    EXPECT_EQ(r.wklyMtrProfileString[row], fetched.wklyMtrProfileString[row]);
    EXPECT_EQ(r.wklyMtrPpFrm[row], fetched.wklyMtrPpFrm[row]);
    EXPECT_EQ(r.wklyMtrCntrSgn[row], fetched.wklyMtrCntrSgn[row]);
    EXPECT_EQ(r.wklyMtrTtlGoal[row], fetched.wklyMtrTtlGoal[row]);
    EXPECT_EQ(lb.profilePics[row]->frame->sprite,
              lb.profilePics[row]->frameSprites[fetched.wklyMtrPpFrm[row]]);
    EXPECT_EQ(lb.profilePics[row]->centerSign->sprite,
              lb.profilePics[row]->centerSignSprites[fetched.wklyMtrCntrSgn[row]]);
  }
}

TEST_F(LeaderboardsTest, SecondVisitWithinTheCoolDownUsesTheCache) {
  LogIn();
  OpenBoards();
  engine::SceneManager::LoadScene("Empty");
  engine::Engine::RunFrames(2);
  engine::Log::ClearCaptured();
  const size_t before = service->ListPeriods().size();
  (void)before;
  engine::SceneManager::LoadScene(kLeaderboardsSceneName);
  engine::Engine::RunFrames(2);
  EXPECT_EQ(client->PendingCount(), 0u);  // no request
  EXPECT_TRUE(engine::Log::Contains("DG Timer not zero yet"));
  LeaderboardsScene_Script& lb = Scene();
  EXPECT_EQ(lb.listEntriesCount, 20);
  EXPECT_EQ(lb.wm_ListEntriesCount, 20);
  EXPECT_TRUE(lb.canSeeDailyBreaks);
  engine::Engine::RunFrames(150);
  EXPECT_EQ(lb.playersName[0]->text(), Record().dlyGlRnkNms[0].value_or("?"));
  // The winners view works from the scene's initial count on a cached visit.
  lb.SideButtonsMethod(1);
  EXPECT_EQ(lb.messageOnTheList->text(), LeaderboardsScene_Script::noScoreText);
}

TEST_F(LeaderboardsTest, OfflineAndErrorPaths) {
  // Never logged in: the connection message, no rows, one re-login attempt 5 s later.
  engine::SceneManager::LoadSceneNow("LbTestStart");
  engine::Engine::RunFrames(1);
  client->SetOffline(true);
  OpenBoards(10);
  LeaderboardsScene_Script& lb = Scene();
  EXPECT_EQ(lb.messageOnTheList->text(), LeaderboardsScene_Script::offlineText);
  EXPECT_TRUE(lb.messageOnTheList->gameObject()->activeSelf());
  EXPECT_FALSE(lb.canSeeDailygoals);
  lb.SideButtonsMethod(1);
  EXPECT_EQ(lb.messageOnTheList->text(), LeaderboardsScene_Script::winnersOfflineText);

  // Logged in, the board request fails: the message without "!", the report logged.
  client->SetOffline(false);
  engine::Engine::RunFrames(400);
  Settle();
  ASSERT_TRUE(client->IsClientLoggedIn());
  client->FailNext(backend::BackendOperation::GetLeaderboard, 3);
  engine::SceneManager::LoadScene(kLeaderboardsSceneName);
  engine::Engine::RunFrames(3);
  Settle();
  EXPECT_EQ(Scene().messageOnTheList->text(), LeaderboardsScene_Script::requestErrorText);
  EXPECT_TRUE(engine::Log::Contains("Error Updating/receiving leaderboard: "));
  EXPECT_EQ(PlayerPrefs::GetInt("GotDGData"), 0);
}

TEST_F(LeaderboardsTest, RepliesAfterTheSceneIsLeftAreDropped) {
  LogIn();
  client->SetLatencyFrames(backend::BackendOperation::GetUserData, 20);
  engine::SceneManager::LoadScene(kLeaderboardsSceneName);
  engine::Engine::RunFrames(8);  // the boards are cached, the profiles still travelling
  ASSERT_TRUE(Record().dlyGlPlyrID[0].has_value());
  engine::SceneManager::LoadScene("Empty");
  engine::Engine::RunFrames(40);
  Settle();
  EXPECT_FALSE(Record().dlyGlProfileString[0].has_value());
  EXPECT_FALSE(engine::Log::Contains("profile string received"));
}

TEST_F(LeaderboardsTest, ReportReachesTheBackendOnceAndIsCensored) {
  // Only a player with a board score of his own from an earlier period (or day) is heard.
  SaveSystem::saveData->dailyGoal = 4;
  SaveSystem::SaveTheGame();
  LogIn();
  ASSERT_TRUE(service->SetStatistic(PlayerId(), "WeeklyMetersScores", 30).Ok());
  ASSERT_TRUE(service->RollPeriodNow("WeeklyMetersScores").Ok());
  OpenBoards();
  LeaderboardsScene_Script& lb = Scene();
  lb.DailygoalsEventButton();
  engine::Engine::RunFrames(60);
  const std::string target = Record().dlyGlPlyrID[1].value();
  lb.ViewProfileButton(1);
  engine::Engine::RunFrames(60);
  lb.ReportButton();
  lb.ReportSelectedPlayer();
  EXPECT_EQ(lb.popupMessageTxt->text(), LeaderboardsScene_Script::reportedText);
  EXPECT_FALSE(lb.profileViewer->activeSelf());
  Settle();
  engine::Engine::RunFrames(90);
  EXPECT_EQ(SaveSystem::saveData2->reportedPlyers[0], target);
  EXPECT_EQ(Record().dlyGlRnkNms[1], std::string(LeaderboardsScene_Script::censoredName));
  EXPECT_EQ(lb.playersName[1]->text(), LeaderboardsScene_Script::censoredName);
  EXPECT_TRUE(engine::Log::Contains("Report submitted successfully: "));
  auto details = service->GetPlayerDetails(target);
  ASSERT_TRUE(details.Ok());
  EXPECT_EQ(details.Value().readOnlyData["Reports"], "1");

  // Again: refused, nothing sent or saved.
  lb.ViewProfileButton(1);
  engine::Engine::RunFrames(30);
  lb.ReportSelectedPlayer();
  EXPECT_EQ(lb.popupMessageTxt->text(), LeaderboardsScene_Script::alreadyReportedText);
  EXPECT_EQ(client->PendingCount(), 0u);
  EXPECT_EQ(Count(SaveSystem::saveData2->reportedPlyers), 1);

  // Four more reporters: the fifth report gives the target the ban token.
  for (int i = 0; i < 4; ++i) {
    const std::string& reporter = others[others[i] == target ? 30 + i : i];
    ASSERT_TRUE(service
                    ->ExecuteCloudScript(reporter, "reportThePlayer",
                                         engine::Json{{"targetPlayerId", target}, {"score", 1}})
                    .Ok());
  }
  auto inventory = service->GetUserInventory(target);
  ASSERT_TRUE(inventory.Ok());
  EXPECT_EQ(inventory.Value().virtualCurrency["DS"], 1);
}

TEST_F(LeaderboardsTest, ReportsNeedARealOtherPlayer) {
  LogIn();
  OpenBoards();
  LeaderboardsScene_Script& lb = Scene();
  // A winners row of an empty record: no id.
  lb.ViewProfileButton(21);
  engine::Engine::RunFrames(90);
  EXPECT_FALSE(lb.profileViewerElements[10]->activeSelf());
  lb.ReportSelectedPlayer();
  EXPECT_EQ(Count(SaveSystem::saveData2->reportedPlyers), 0);
  EXPECT_EQ(client->PendingCount(), 0u);
  // The player himself.
  lb.sp_PlayfabID = PlayerId();
  lb.ReportSelectedPlayer();
  EXPECT_EQ(Count(SaveSystem::saveData2->reportedPlyers), 0);
  // The backend refuses self and unknown targets by itself too.
  for (const std::string& who : {PlayerId(), std::string("NOSUCHPLAYER")})
    EXPECT_FALSE(service
                     ->ExecuteCloudScript(PlayerId(), "reportThePlayer",
                                          engine::Json{{"targetPlayerId", who}, {"score", 1}})
                     .Ok());
}

TEST_F(LeaderboardsTest, WinnersAndAPrizeThatPaysOnce) {
  SaveSystem::saveData->dailyGoal = 99;
  SaveSystem::SaveTheGame();
  LogIn();
  ASSERT_TRUE(service->RollPeriodNow("DailyGoalScores").Ok());
  // The connection reads the inventory at its next login: here, asked directly.
  PlayFab_Login_Script::instance->RequestPlayerInventory();
  Settle();
  Settle();
  ASSERT_EQ(SaveSystem::saveData->dailyGoalPrize[0], 1);
  const int coins = SaveSystem::saveData->totalCoin;
  SaveSystem::SaveTheGame();

  OpenBoards(200);
  LeaderboardsScene_Script& lb = Scene();
  EXPECT_EQ(lb.winnersCount[0], 3);
  EXPECT_EQ(Record().dlyGlPlyrID[20], PlayerId());
  EXPECT_EQ(Record().dlyGlGoals[20], 99);
  EXPECT_EQ(Record().dlyGlRnkNms[20], std::string("بازیکن آزمون"));  // from the account reply
  EXPECT_TRUE(Record().dlyGlProfileString[21].has_value());
  lb.SideButtonsMethod(1);
  engine::Engine::RunFrames(60);
  EXPECT_TRUE(lb.listsScreens[1]->activeSelf());
  EXPECT_EQ(lb.mainHeaderText[0]->text(), "برندگان دور قبل گلزنی روزانه");
  EXPECT_EQ(lb.playersName[21]->text(), Record().dlyGlRnkNms[21].value_or("?"));
  EXPECT_FLOAT_EQ(lb.listEntries[22]->transform().localScale.x, 1);
  EXPECT_EQ(PlayerPrefs::GetInt("DGAlert"), 0);

  // The prize table came up; the claim pays once.
  EXPECT_TRUE(lb.hasDailyGoalPrize);
  EXPECT_TRUE(lb.canReceive[0]);
  EXPECT_TRUE(lb.prizeScreen->activeSelf());
  EXPECT_EQ(lb.dg_Rank[0]->text(), "مقام اول");
  EXPECT_TRUE(engine::Audio::Recorded().size() > 0);
  lb.ReceiveDG_Prize();
  EXPECT_EQ(SaveSystem::saveData->totalCoin, coins + lb.dg_FirstPlaceAmounts[0]);
  EXPECT_EQ(SaveSystem::saveData->dailyGoalPrize[0], 0);
  EXPECT_FALSE(lb.prizeScreen->activeSelf());
  lb.ReceiveDG_Prize();
  EXPECT_EQ(SaveSystem::saveData->totalCoin, coins + lb.dg_FirstPlaceAmounts[0]);
  EXPECT_TRUE(engine::Log::Contains("has no daily prize to receive"));
  SaveSystem::LoadTheGame();
  EXPECT_EQ(SaveSystem::saveData->totalCoin, coins + lb.dg_FirstPlaceAmounts[0]);
}

TEST_F(LeaderboardsTest, PrizeTablesByKindAndPlace) {
  GameData& d = *SaveSystem::saveData;
  d.dailyGoalPrize = {0, 0, 1};
  d.dailyBreaksPrize = {0, 1, 0};
  d.weeklyMetersPrize = {1, 0, 1};
  SaveSystem::SaveTheGame();
  engine::SceneManager::LoadScene(kLeaderboardsSceneName);
  engine::Engine::RunFrames(2);
  LeaderboardsScene_Script& lb = Scene();
  lb.ReceiveDG_Prize();  // before the table is up
  EXPECT_TRUE(engine::Log::Contains("cannot receive the prize yet"));
  EXPECT_EQ(SaveSystem::saveData->dailyGoalPrize[2], 1);
  engine::Engine::RunFrames(200);
  EXPECT_EQ(lb.prizeCount, 3);
  EXPECT_EQ(lb.dg_Rank[0]->text(), "مقام سوم");
  EXPECT_FALSE(lb.dg_PrizeUiObjects[1]->activeSelf());
  EXPECT_FALSE(lb.dg_PrizeUiObjects[2]->activeSelf());
  EXPECT_EQ(lb.db_Rank[1]->text(), "مقام دوم");
  EXPECT_EQ(lb.wm_Rank[0]->text(), "مقام اول");
  EXPECT_TRUE(lb.trophyParticles[3]->activeSelf());
  EXPECT_FALSE(lb.prizeTables[1]->activeSelf());
  EXPECT_TRUE(engine::Log::Contains("Has no weekly prize"));
  int victory2 = 0;
  for (const auto& s : engine::Audio::Recorded()) victory2 += s.name == "Victory2";
  EXPECT_EQ(victory2, 1);
  const int tokens = SaveSystem::saveData->totalCharacterToken;
  lb.ReceiveWM_Prize();
  lb.ReceiveDB_Prize();
  EXPECT_TRUE(lb.prizeScreen->activeSelf());
  lb.ReceiveDG_Prize();
  EXPECT_FALSE(lb.prizeScreen->activeSelf());
  EXPECT_EQ(SaveSystem::saveData->totalCharacterToken, tokens + lb.wm_FirstPlaceAmounts[2] +
                                                           lb.db_SecondPlaceAmounts[2] +
                                                           lb.dg_ThirdPlaceAmounts[2]);
  // Weekly meters' third place stays for the next visit.
  EXPECT_EQ(SaveSystem::saveData->weeklyMetersPrize, (std::vector<int>{0, 0, 1}));
}

TEST_F(LeaderboardsTest, BanNoteKeysAndCountdownTexts) {
  SaveSystem::saveData->reported = true;
  SaveSystem::saveData2->developerTools = true;  // R and Space are test keys
  SaveSystem::SaveTheGame();
  engine::SceneManager::LoadScene(kLeaderboardsSceneName);
  engine::Engine::RunFrames(3);
  LeaderboardsScene_Script& lb = Scene();
  EXPECT_TRUE(lb.BanNote->activeSelf());
  EXPECT_FALSE(lb.scoreBoxContent->activeSelf());
  EXPECT_EQ(lb.dailyGoalsTimer->text(), "--:--:--");

  engine::Input::QueueKey(engine::KeyCode::Space, true);
  engine::Engine::RunFrames(1);
  engine::Input::QueueKey(engine::KeyCode::Space, false);
  engine::Engine::RunFrames(1);
  EXPECT_TRUE(lb.testMode);
  EXPECT_EQ(lb.winnersCount, (std::array<int, 3>{3, 3, 3}));
  EXPECT_EQ(lb.db_ListEntriesCount, 20);

  using engine::DateTime;
  const int64_t h = DateTime::TicksPerHour, m = DateTime::TicksPerMinute,
                s = DateTime::TicksPerSecond;
  // Hours, minutes, seconds as read left to right; a passed end reads with its minus in front.
  auto plain = [](int64_t ticks) {
    return engine::WithoutDirectionMarks(LeaderboardsScene_Script::ShortCountdown(ticks));
  };
  EXPECT_EQ(plain(5 * h + 3 * m + 9 * s), "5:3:9");
  EXPECT_EQ(plain(23 * h + 59 * m + 59 * s), "23:59:59");
  EXPECT_EQ(plain(-5 * s), "-0:0:5");
  EXPECT_EQ(plain(-(4 * h)), "-4:0:0");
  EXPECT_EQ(LeaderboardsScene_Script::ShortCountdown(-5 * s), engine::ClockText(-5));
  EXPECT_EQ(LeaderboardsScene_Script::WeeklyCountdown(2 * DateTime::TicksPerDay + 5 * h + 7 * m),
            "2 روز و 5 ساعت و 7 دقیقه");
  EXPECT_EQ(LeaderboardsScene_Script::WeeklyCountdown(6 * DateTime::TicksPerDay),
            "6 روز و 0 ساعت و 0 دقیقه");

  const float coolDown = lb.leaderboardsUpdateTime;
  engine::Input::QueueKey(engine::KeyCode::R, true);
  engine::Engine::RunFrames(1);
  engine::Input::QueueKey(engine::KeyCode::R, false);
  engine::Engine::RunFrames(1);
  EXPECT_GE(PlayerPrefs::GetFloat("UpdateTimeWM"), coolDown - 1);
  EXPECT_FALSE(Scene().testMode);  // the scene was loaded again
}

// A squad is published as public player data when the team screen writes it, and every
// daily-goal row fetched carries the squad its player published: a string that is not a squad
// is not kept, and a row never keeps the squad of whoever held it before.
TEST_F(LeaderboardsTest, RowsCarryTheSquadsTheirPlayersPublished) {
  LogIn();
  const std::string own =
      "1,2,3,4,5,6,7,0,1,2,3,4,5,6,0,0,0,0,0,0,0,0,0,0,0,0,0,0,90,90,90,90,90,90,90,"
      "100,100,100,100,100,100,100,2,3,30";
  ASSERT_NE(PlayFab_Login_Script::instance, nullptr);
  PlayFab_Login_Script::instance->UpdateTeamFormation(own);
  Settle();
  const auto seen = service->GetUserData(others[0], PlayerId(), {"TeamFormation"});
  ASSERT_TRUE(seen.Ok());
  ASSERT_EQ(seen.Value().data.count("TeamFormation"), 1u) << "public: another player reads it";
  EXPECT_EQ(seen.Value().data.at("TeamFormation").value, own);

  // Every seeded player published one; make one of them unreadable, and leave stale squads in
  // the cached record before the board is fetched.
  ASSERT_TRUE(service
                  ->UpdateUserData(others[3], {{"TeamFormation", "1,2,3"}},
                                   backend::UserDataPermission::Public)
                  .Ok());
  SaveSystem::LoadDailyGoalLeadeboard();
  for (int row = 0; row < 23; ++row) Record().dlyGlTeamFormationString[row] = "stale";
  SaveSystem::SaveDailyGoalLearderboard();
  OpenBoards();
  SaveSystem::LoadDailyGoalLeadeboard();  // what was saved, not only what is in memory
  LeaderboardList_Script& r = Record();
  int squads = 0;
  for (int row = 0; row < 20; ++row) {
    const auto id = TextCell(r, DailyGoalGroup().ids, row);
    ASSERT_TRUE(id.has_value()) << row;
    const auto squad = r.dlyGlTeamFormationString[row];
    const auto published = service->GetUserData(others[0], *id, {"TeamFormation"});
    ASSERT_TRUE(published.Ok());
    const auto it = published.Value().data.find("TeamFormation");
    if (*id == others[3] || it == published.Value().data.end()) {
      EXPECT_FALSE(squad.has_value()) << row;
      continue;
    }
    ASSERT_TRUE(squad.has_value()) << row;
    EXPECT_EQ(*squad, it->second.value) << row;
    ++squads;
  }
  EXPECT_GE(squads, 18);
}
