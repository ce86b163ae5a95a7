/*
 * Gives record tests the values they expect, the isolated surroundings they run in and a way to
 * fill a record with test data. The two tables hold plain text, so a test has to interpret the
 * type and value columns itself. SetUp points the engine at a new temporary folder and replaces
 * the state in SaveSystem, which the whole process shares, so tests of this fixture can't run side
 * by side in one process. Relaunch moves the files to another folder in mid-test, and TearDown
 * deletes whichever folder is current. FillFullRecord derives its values from a running counter,
 * so the same seed yields the same record again for comparison.
 */
#pragma once

// Shared by the record tests: the first-run tables of both records, transcribed from the design
// tables (name, type, value), a fixture with a fresh data folder, and a filler that puts a
// distinct non-empty value into every field of a record.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <type_traits>

#include "core/SaveSystem.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Log.h"
#include "engine/platform/Network.h"
#include "engine/platform/Random.h"
#include "engine/platform/SaveFile.h"

// Value notation: JSON for one value; arrays as comma-separated entries, "v*n" for n copies;
// "min" is the minimum date-time; "?" is checked by its own test (random draws, the roster names,
// the clock).
struct FirstRunRow {
  // The three columns point at string literals, which live as long as the program, so a copied row
  // stays valid.
  const char* name;
  // One of int, float, bool, text or date-time, with a length in brackets for an array: bool[100]
  // is a hundred bools. The length has to equal the expanded length of the value column, so change
  // the two together. The type is also what tells numbers apart, because a float may be written 0
  // just like an int, or 100.0.
  const char* type;
  // Splitting at commas applies to array types alone: profilePicString is a single text whose
  // quoted value contains eight commas. In an array, a count belongs to the entry right before it,
  // so 1,2*3,3*17,4*9 expands to 1 + 3 + 17 + 9 = 30 entries. An unquoted null is an absent text,
  // not the word itself. The raw string literals let JSON quotes stand without escapes.
  const char* value;
};

// Being inline, the table can be included by several test sources of one program and still be a
// single object. Its length comes from the rows, so adding one needs no count elsewhere. Three
// rows hold "?" (playerName and the two goalFest reward amounts) and must be passed over before a
// value is parsed. Not all first-run values are zero or false: dailyEventCanStart and onboarding
// begin true, and numberOfColors begins at 1, so a zeroed record doesn't match.
inline const FirstRunRow gameDataRows[] = {
    {"reports", "int", R"(0)"},
    {"banLiftTime", "date-time", R"(min)"},
    {"reported", "bool", R"(false)"},
    {"reportsLBVersion", "int", R"(0)"},
    {"dailyLeaderboardVersion", "int", R"(0)"},
    {"dailyBreakLBVersion", "int", R"(0)"},
    {"weeklyMetersLBVersion", "int", R"(0)"},
    {"dailyGoal", "int", R"(0)"},
    {"totalBrokenObs", "int", R"(0)"},
    {"brokenObs", "int", R"(0)"},
    {"totalMetersRun", "int", R"(0)"},
    {"weeklyMetersScore", "int", R"(0)"},
    {"dailyGoalTrophies", "int[3]", R"(0*3)"},
    {"weeklyGoalTrophies", "int[3]", R"(0*3)"},
    {"dailyBreaksTrophies", "int[3]", R"(0*3)"},
    {"weeklyMetersTrophies", "int[3]", R"(0*3)"},
    {"dailyGoalPrize", "int[3]", R"(0*3)"},
    {"weeklyGoalPrize", "int[3]", R"(0*3)"},
    {"dailyBreaksPrize", "int[3]", R"(0*3)"},
    {"weeklyMetersPrize", "int[3]", R"(0*3)"},
    {"saveFileID", "text", R"(null)"},
    {"saveFileIdCreated", "bool", R"(false)"},
    {"conflictingFiles", "bool", R"(false)"},
    {"cloudFileOverwritePermit", "bool", R"(false)"},
    {"cloudSaveComplete", "bool", R"(false)"},
    {"newVersionAvailable", "bool", R"(false)"},
    {"newVersionAnnounced", "bool", R"(false)"},
    {"newVersionDetails", "text", R"(null)"},
    {"initialDataSet", "bool", R"(false)"},
    {"shopLockKey", "text", R"(null)"},
    {"shopPrices", "text", R"(null)"},
    {"nameUploaded", "bool", R"(false)"},
    {"playerName", "text", R"(?)"},
    {"nameVersion", "int", R"(0)"},
    {"ppFrame", "int", R"(0)"},
    {"ppCenterSign", "int", R"(0)"},
    {"ppColors", "int[3]", R"(0*3)"},
    {"verticalPp", "int", R"(0)"},
    {"numberOfColors", "int", R"(1)"},
    {"patternID", "int", R"(0)"},
    {"hasPattern", "int", R"(0)"},
    {"frameUnlocked", "bool[100]", R"(true*6,false*94)"},
    {"signUnlocked", "bool[100]", R"(true*5,false*95)"},
    {"patternUnlocked", "bool[100]", R"(true*3,false*97)"},
    {"profilePicString", "text", R"("0,0,1,1,1,1,0,0,0")"},
    {"profilePicUpdated", "bool", R"(false)"},
    {"achievementsUpdated", "bool", R"(false)"},
    {"achievementsString", "text", R"("0,0,0,0")"},
    {"updateNo1Introduced", "bool", R"(false)"},
    {"updateNo1ValuesSet", "bool", R"(false)"},
    {"updateNo2ValuesSet", "bool", R"(false)"},
    {"updateNo3ValuesSet", "bool", R"(false)"},
    {"updateNo4ValuesSet", "bool", R"(false)"},
    {"snowyTotalGoals", "int", R"(0)"},
    {"snowyTest", "bool", R"(false)"},
    {"snowyDiffLevel", "int", R"(1)"},
    {"bearDiffLevel", "int", R"(1)"},
    {"bearDefeats", "int", R"(0)"},
    {"tutorialPassed", "bool", R"(false)"},
    {"onboarding", "bool", R"(true)"},
    {"playingTime", "int", R"(0)"},
    {"gameSessions", "int", R"(0)"},
    {"selectedCharacterName", "text", R"(null)"},
    {"talentID", "int", R"(0)"},
    {"pollingTimeArrived", "bool", R"(false)"},
    {"pollScreenShowed", "bool", R"(false)"},
    {"pollingCompleted", "bool", R"(false)"},
    {"playersPlayfabID", "text", R"(null)"},
    {"deviceUniqueID", "text", R"(null)"},
    {"highestGoalsInARun", "int", R"(0)"},
    {"longestRunTime", "int", R"(0)"},
    {"adLimitClock", "date-time", R"(min)"},
    {"playerPrefsSet", "bool", R"(false)"},
    {"totalGoalsTenByTen", "bool[10]", R"(false*10)"},
    {"totalSnowyGoalsTenByTen", "bool[10]", R"(false*10)"},
    {"snowyTipsRepeat", "int", R"(0)"},
    {"gameIsRunning", "bool", R"(false)"},
    {"eventTimeup", "bool", R"(false)"},
    {"testMode", "bool", R"(false)"},
    {"dashMeterMax", "int", R"(18)"},
    {"bearLevelsIntroduced", "bool[3]", R"(false*3)"},
    {"bearIntroComplete", "bool", R"(false)"},
    {"snowyPermited", "bool", R"(false)"},
    {"snowyIntroduced", "bool", R"(false)"},
    {"snowyTutorialDone", "bool", R"(false)"},
    {"bombTutorialDone", "bool", R"(false)"},
    {"snowyTimeTutDone", "bool", R"(false)"},
    {"totalCoin", "int", R"(0)"},
    {"medKit", "int", R"(0)"},
    {"energyDrink", "int", R"(0)"},
    {"adToken", "int", R"(0)"},
    {"totalGem", "int", R"(0)"},
    {"totalEventToken", "int", R"(0)"},
    {"totalCharacterToken", "int", R"(0)"},
    {"lastCoinAmount", "int", R"(0)"},
    {"lastGemAmount", "int", R"(0)"},
    {"timedBear", "bool", R"(true)"},
    {"scoreLastChance", "bool", R"(false)"},
    {"activeEventName", "text", R"(null)"},
    {"activeEventCurrentScore", "int", R"(0)"},
    {"currentRunScore", "int", R"(0)"},
    {"targetScore", "int", R"(0)"},
    {"totalGoals", "int", R"(0)"},
    {"totalBallRetrieves", "int", R"(0)"},
    {"luckyWheelOpen", "bool", R"(true)"},
    {"luckyWheelAdPoints", "int", R"(1)"},
    {"luckyWheelClock", "date-time", R"(min)"},
    {"noTargetScore", "bool", R"(false)"},
    {"dailyEventTotalScore", "int", R"(0)"},
    {"dailyEventLevelsScore", "int[10]", R"(0*10)"},
    {"dailyEventLevelCompleted", "bool[10]", R"(false*10)"},
    {"dailyEventFinished", "bool", R"(false)"},
    {"dailyEventCompleted", "bool", R"(false)"},
    {"dailyEventStarted", "bool", R"(false)"},
    {"dailyEventCanStart", "bool", R"(true)"},
    {"dailyEventLevelRewardReceived", "bool[10]", R"(false*10)"},
    {"dailyEventAlerts", "int", R"(0)"},
    {"DailyEventUnclaimedRewards", "bool", R"(false)"},
    {"unclaimedCoin", "int", R"(0)"},
    {"unclaimedGem", "int", R"(0)"},
    {"unclaimedWatch", "int", R"(0)"},
    {"unclaimedMultiplier", "int", R"(0)"},
    {"unclaimedHeart", "int", R"(0)"},
    {"unclaimedTicket", "int", R"(0)"},
    {"unclaimedToken", "int", R"(0)"},
    {"dailyEventClock", "date-time", R"(min)"},
    {"matchEventAutoActivate", "bool", R"(false)"},
    {"matchEventIntroduced", "bool", R"(false)"},
    {"matchEventStarted", "bool", R"(false)"},
    {"matchEventFinished", "bool", R"(false)"},
    {"matchEventCompleted", "bool", R"(false)"},
    {"matchEventCanStart", "bool", R"(true)"},
    {"matchEventPlace", "int", R"(0)"},
    {"matchEventAlerts", "int", R"(0)"},
    {"matchEventPlayersPlaceText", "text", R"(null)"},
    {"matchEventRoundsFinished", "int", R"(0)"},
    {"matchEventUnclaimedReward", "bool", R"(false)"},
    {"matchEventEndCeremonyFinished", "bool", R"(true)"},
    {"matchEventMatchID", "int", R"(0)"},
    {"matchEventCredit", "int", R"(0)"},
    {"matchEventMatchesFinished", "int", R"(0)"},
    {"matchEventMatchScore", "int[3]", R"(0*3)"},
    {"matchEventMatchGoals", "int[3]", R"(0*3)"},
    {"matchEventTemporaryGoals", "int", R"(0)"},
    {"matchEventMatchReqScore", "int[3]", R"(0*3)"},
    {"matchEventMatchReqGoal", "int[3]", R"(0*3)"},
    {"matchEventMatchResult", "int[3]", R"(0*3)"},
    {"matchEventMatchCondition", "bool[3]", R"(false*3)"},
    {"matchEventPlayerPoints", "int", R"(0)"},
    {"matchEventRivalGoals", "int[3]", R"(0,1,2)"},
    {"matchEventRivalTemporaryGoals", "int", R"(0)"},
    {"matchEventRewardsAmount", "int[4]", R"(0*4)"},
    {"rivalsFlagsIDMultiplier", "int", R"(0)"},
    {"rivalTeamsFlagID", "int[3]", R"(0*3)"},
    {"matchEventClock", "date-time", R"(min)"},
    {"matchEventNewRoundTime", "date-time", R"(min)"},
    {"nextRoundClockActivated", "bool", R"(false)"},
    {"matchEventMatchNews", "bool", R"(false)"},
    {"matchEventGuideShown", "bool", R"(false)"},
    {"goldTrophies", "int", R"(0)"},
    {"silverTrophies", "int", R"(0)"},
    {"bronzeTrophies", "int", R"(0)"},
    {"finalPrizeQualified", "bool", R"(false)"},
    {"finalPrizeReceived", "bool", R"(false)"},
    {"finalPrizeType", "int", R"(0)"},
    {"goalFestVIPaccess", "bool", R"(false)"},
    {"goalFestStarted", "bool", R"(false)"},
    {"goalFestCanStart", "bool", R"(true)"},
    {"goalFestFinished", "bool", R"(true)"},
    {"goalFestCompleted", "bool", R"(false)"},
    {"goalFestUnclaimedReward", "bool", R"(false)"},
    {"goalFestIntro", "bool", R"(false)"},
    {"goalFestTutorial", "bool", R"(false)"},
    {"goalFestOutro", "bool", R"(false)"},
    {"goalFestFinalVisit", "bool", R"(false)"},
    {"goalFestSeason", "int", R"(0)"},
    {"goalFestMainMenuGoalCounter", "int", R"(0)"},
    {"goalFestAlerts", "int", R"(0)"},
    {"goalFestAlerBarAmnt", "int", R"(0)"},
    {"goalFestAlertBarMaxAmnt", "int", R"(0)"},
    {"goalFestAlertRewardsUnlocked", "int", R"(0)"},
    {"goalFestAlertBarNextAmnt", "int[30]", R"(1,2*3,3*17,4*9)"},
    {"goalFestNormalRewardUnlocked", "bool[30]", R"(false*30)"},
    {"goalFestNormalRewardReceived", "bool[30]", R"(false*30)"},
    {"goalFestVipRewardUnlocked", "bool[30]", R"(false*30)"},
    {"goalFestVipRewardReceived", "bool[30]", R"(false*30)"},
    {"goalFestLastVisitTotalGoal", "int", R"(0)"},
    {"goalFestNewGoals", "int", R"(0)"},
    {"goalFestCurrentTrgtReqScore", "int", R"(1)"},
    {"goalFestCurrentTrgtAmnt", "int", R"(0)"},
    {"goalFestUnlockedRewards", "int", R"(0)"},
    {"goalFestProgressCredit", "int", R"(0)"},
    {"goalFestUnlockingLimit", "int", R"(0)"},
    {"goalFestVipRewardAmount", "int[30]", R"(?)"},
    {"goalFestNormalRewardAmount", "int[30]", R"(?)"},
    {"goalFestFinalPrizeScore", "int", R"(0)"},
    {"goalFestUnclaimedRewardsStash", "int[8]", R"(0*8)"},
    {"goalFestivalClock", "date-time", R"(min)"},
    {"goalFestivalRestartTime", "date-time", R"(min)"},
    {"goalFestivalTimeSecond", "int", R"(0)"},
    {"goalFestivalTimeMinute", "int", R"(0)"},
    {"goalFestivalTimeHour", "int", R"(6)"},
    {"goalFestivalTimeDay", "int", R"(15)"},
    {"goalFestRestartMinute", "int", R"(0)"},
    {"goalFestRestartSecond", "int", R"(15)"},
    {"goalfestVipTicketsBought", "int", R"(0)"},
    {"plantedKickTrieMax", "int", R"(4)"},
    {"plantedKickStarted", "bool", R"(false)"},
    {"plantedKickCanStart", "bool", R"(true)"},
    {"plantedKickFinished", "bool", R"(true)"},
    {"plantedKickCompleted", "bool", R"(false)"},
    {"plantedKickIntro", "bool", R"(false)"},
    {"plantedKickOutro", "bool", R"(false)"},
    {"plantedKickSeason", "int", R"(0)"},
    {"minimumScore", "int", R"(0)"},
    {"plantedKickTicket", "int", R"(3)"},
    {"missionsDone", "int", R"(0)"},
    {"missionsCount", "int", R"(0)"},
    {"missionsPerDay", "int", R"(0)"},
    {"newMissionSelected", "bool", R"(false)"},
    {"missionID", "int", R"(0)"},
    {"plantedKickLevelCompleted", "bool[3]", R"(false*3)"},
    {"plantedKickRewardReceived", "bool[3]", R"(false*3)"},
    {"plantedKickMissionVisited", "bool[29]", R"(false*29)"},
    {"plantedKickMissionCompleted", "bool[29]", R"(false*29)"},
    {"plantedKickClock", "date-time", R"(min)"},
    {"plantedKickRestartTime", "date-time", R"(min)"},
    {"goldMedals", "int", R"(0)"},
    {"silverMedals", "int", R"(0)"},
    {"bronzeMedals", "int", R"(0)"},
    {"selectedEvent", "text", R"(null)"},
    {"dailyEventBarStartingValue", "float", R"(0)"},
    {"powerupLevel", "int[10]", R"(0*10)"},
    {"powerupMaxDuration", "int[10]", R"(7*10)"},
    {"specialUPG_Level", "int[10]", R"(0*10)"},
    {"consumableAmount", "int[10]", R"(0*10)"},
    {"characterID", "int", R"(0)"},
    {"selectedChID", "int", R"(0)"},
    {"skinID", "int", R"(0)"},
    {"charactersCount", "int", R"(0)"},
    {"character_AUnlocked", "bool[100]", R"(true,false*99)"},
    {"character_BUnlocked", "bool[100]", R"(false*100)"},
    {"character_CUnlocked", "bool[100]", R"(false*100)"},
    {"character_A_Exists", "bool[100]", R"(true*100)"},
    {"ch_costumskin", "int[50]", R"(0*50)"},
    {"ch_teamSkin", "int[50]", R"(0*50)"},
    {"ch_skinString", "text[50]", R"(null*50)"},
    {"ch_Cards", "int[50]", R"(0*50)"},
    {"ch_Level", "int[50]", R"(0*50)"},
    {"ch_Injury", "int[50]", R"(0*50)"},
    {"ch_Energy", "float[50]", R"(100.0*50)"},
    {"ch_Penalties", "int[50]", R"(0*50)"},
    {"ch_Readiness", "int[50]", R"(100*50)"},
    {"ch_PnltySessions", "int[50]", R"(0*50)"},
    {"ch_InjurySessions", "int[50]", R"(0*50)"},
    {"ch_HasPnlty", "int[50]", R"(0*50)"},
    {"ch_HasInjury", "int[50]", R"(0*50)"},
    {"charactersGoals", "int[50]", R"(0*50)"},
    {"shirtsUnlocked", "int[75]", R"(0*75)"},
    {"pantsUnlocked", "int[75]", R"(0*75)"},
    {"socksUnlocked", "int[75]", R"(0*75)"},
    {"shoesUnlocked", "int[75]", R"(0*75)"},
    {"vipCharacterToken", "int", R"(0)"},
    {"vipCharactersTotal", "int", R"(0)"},
    {"vipTicketsWon", "int", R"(0)"},
    {"teamSkinString", "text", R"(null)"},
    {"tp_Set", "bool[7]", R"(false*7)"},
    {"tp_PlayerID", "int[7]", R"(0*7)"},
    {"gk_Set", "bool", R"(false)"},
    {"gk_ID", "int", R"(0)"},
    {"gk_Cards", "int[40]", R"(0*40)"},
    {"gk_Level", "int[40]", R"(0*40)"},
    {"gk_Energy", "float[40]", R"(0*40)"},
    {"gk_Readiness", "int[40]", R"(0*40)"},
    {"gk_Injuries", "int[40]", R"(0*40)"},
    {"gk_Penalties", "int[40]", R"(0*40)"},
    {"gk_unlocked", "bool[40]", R"(false*40)"},
    {"randomMissions", "bool", R"(false)"},
    {"teamFormation", "text", R"(null)"},
    {"matchesPlayed", "int", R"(0)"},
    {"matchesWon", "int", R"(0)"},
    {"cups", "int", R"(0)"},
    {"matchesLost", "int", R"(0)"},
    {"matchesTied", "int", R"(0)"},
    {"gymMaxSlot", "int", R"(2)"},
};

// Four rows hold "?" here: purgeReportListTime, the two goalFest reward IDs and characterName.
// character_A_Price and character_A_TokenType each spell out 21 entries and end with 0*79, making
// 100; inserting an entry means lowering that last count to 78. Lengths can't be inferred from a
// name's prefix: ch_LevelUpRate has 51 entries where the ch_ rows of gameDataRows have 50.
inline const FirstRunRow stableGameDataRows[] = {
    {"tp_Rented", "bool[7]", R"(false*7)"},
    {"tp_RentPaid", "bool[7]", R"(false*7)"},
    {"gk_Rented", "bool", R"(false)"},
    {"gk_RentPaid", "bool", R"(false)"},
    {"gymSlotTaken", "bool[6]", R"(false*6)"},
    {"gymSlotID", "int[6]", R"(0*6)"},
    {"ch_LevelUpRate", "float[51]", R"(0*51)"},
    {"gymEndTime", "date-time[6]", R"(min*6)"},
    {"gymStartTime", "date-time[6]", R"(min*6)"},
    {"dashReminderTip", "bool", R"(false)"},
    {"dashTipCount", "int", R"(0)"},
    {"dashTipMaxed", "bool", R"(false)"},
    {"updateNo2Introduced", "bool", R"(false)"},
    {"reportedPlyers", "text[100]", R"(null*100)"},
    {"stableDataIsSet", "bool", R"(false)"},
    {"purgeReportListTime", "date-time", R"(?)"},
    {"banNoticed", "bool", R"(false)"},
    {"lb_EndTimes", "date-time[3]", R"(min*3)"},
    {"talentExtraCoinChance", "int", R"(25)"},
    {"talentExtraCoinAmount", "int", R"(3)"},
    {"talentDashMeterDiscount", "int", R"(3)"},
    {"talentDashExtraCoinChance", "int", R"(50)"},
    {"talentDashExtraCoinAmount", "int", R"(3)"},
    {"talentExtraScoreMultiplier", "float", R"(10.0)"},
    {"talentDashExtraDistance", "float", R"(4.0)"},
    {"talentGoalRewardAmount", "int", R"(20)"},
    {"talentShieldBonusTime", "float", R"(2.0)"},
    {"talentMagnetBonusTime", "float", R"(2.0)"},
    {"talentCoinX2BonusTime", "float", R"(2.0)"},
    {"talentDistanceDiscount", "float", R"(20.0)"},
    {"talentGoalScoreReward", "float", R"(400.0)"},
    {"talentPowerupsChance", "int", R"(10)"},
    {"storeScorll", "int", R"(0)"},
    {"nextCharactersCandidates", "text[6]", R"(null*6)"},
    {"specialmessage", "text", R"(null)"},
    {"mainMenuMusic", "bool", R"(false)"},
    {"developerTools", "bool", R"(false)"},
    {"adLimit", "int", R"(10)"},
    {"adLimitMax", "int", R"(10)"},
    {"adLimitTimeLapse", "int", R"(2)"},
    {"dailyEventAdLimit", "int", R"(3)"},
    {"dailyEventRewardDoubler", "int", R"(5)"},
    {"finishSceneAdLimit", "int", R"(4)"},
    {"goalFestAdLimit", "int", R"(3)"},
    {"destinationScene", "text", R"(null)"},
    {"tipID", "int", R"(0)"},
    {"jumpPauseDuration", "float", R"(0.065)"},
    {"playfabInitialized", "bool", R"(false)"},
    {"chaseingBallsSpeedIncrease", "float", R"(0)"},
    {"fullSwipeControl", "bool", R"(false)"},
    {"autoPlay", "bool", R"(false)"},
    {"chasingDangerSpeed", "float", R"(1.44)"},
    {"yellowCardLimit", "int", R"(2)"},
    {"keyItemSpawnTime", "float", R"(12.0)"},
    {"keyItemAppearChance", "int", R"(70)"},
    {"rivalWithBallChance", "int", R"(2)"},
    {"boosterSpawnTime", "float", R"(20.0)"},
    {"boosterAppearChance", "int", R"(50)"},
    {"generalSpeedMax", "float", R"(19.0)"},
    {"generalSpeedMin", "float", R"(11.0)"},
    {"speedIncraseInterval", "float", R"(30.0)"},
    {"diffLevelSpeedIncrease", "float", R"(10.0)"},
    {"speedIncreaseAmount", "float", R"(1.6)"},
    {"obstacleRewardChance", "int", R"(55)"},
    {"health", "int", R"(2)"},
    {"reviveChance", "int", R"(1)"},
    {"laneSwitchSpeed", "float", R"(10.0)"},
    {"gravity", "float", R"(75.0)"},
    {"jumpPower", "float", R"(19.0)"},
    {"skipableAd", "bool", R"(false)"},
    {"collectedCoin", "int", R"(0)"},
    {"currenciesDelayUpdate", "bool", R"(false)"},
    {"coinsToAdd", "int", R"(0)"},
    {"gemsToAdd", "int", R"(0)"},
    {"characterTokenToAdd", "int", R"(0)"},
    {"ticketToAdd", "int", R"(0)"},
    {"bearGemReward", "int", R"(0)"},
    {"bearTokenReward", "int", R"(0)"},
    {"bearTicketReward", "int", R"(0)"},
    {"bearTimeShort", "float", R"(40.0)"},
    {"bearTimeLong", "float", R"(50.0)"},
    {"currentRunGoals", "int", R"(0)"},
    {"coinPackAmount", "int[3]", R"(5000,10000,20000)"},
    {"coinPackPrice", "int[3]", R"(75,140,275)"},
    {"gemPackAmount", "int[3]", R"(100,200,425)"},
    {"gemPackPrice", "int[3]", R"(5000,10000,20000)"},
    {"luckyWheelHours", "int", R"(4)"},
    {"consumablePrice", "int[10]", R"(500*10)"},
    {"dailyEventRequiredScore", "int", R"(35000)"},
    {"dailyEventRewardsID", "int[10]", R"(0,1,6,5,1,0,2,6,5,4)"},
    {"dailyEventRewardsAmount", "int[10]", R"(150,2,1,6,2,250,1,2,10,1)"},
    {"dailyEventTimeSecond", "int", R"(0)"},
    {"dailyEventTimeMinute", "int", R"(0)"},
    {"dailyEventTimeHour", "int", R"(24)"},
    {"matchEventTimeSecond", "int", R"(0)"},
    {"matchEventTimeMinute", "int", R"(0)"},
    {"matchEventTimeHour", "int", R"(3)"},
    {"matchEventNextRoundTimeHour", "int", R"(0)"},
    {"goalFestVipRewardID", "int[30]", R"(?)"},
    {"goalFestNormalRewardID", "int[30]", R"(?)"},
    {"goalFestFinalPrizeReqScore", "int", R"(30)"},
    {"specialChestContent", "int[5]", R"(500,10,50,7,3)"},
    {"plantedKickTutorial", "bool", R"(false)"},
    {"landingZoneRewardsID", "int[3]", R"(0,1,4)"},
    {"canKnockDownRewardsID", "int[3]", R"(0,2,5)"},
    {"hoopRewardsID", "int[3]", R"(0,2,6)"},
    {"landingZoneRewardsAmnt", "int[3]", R"(100,1*2)"},
    {"canKnockDownRewardsAmnt", "int[3]", R"(50,10,1)"},
    {"hoopRewardsAmnt", "int[3]", R"(50,10,1)"},
    {"plantedKickTimeHour", "int", R"(3)"},
    {"powerupMaxLevel", "int[10]", R"(5*10)"},
    {"powerupUpgradePrice", "int[10]", R"(1000,2000,5000,10000,15000,20000,25000,35000,45000,60000)"},
    {"specialUPG_Price", "int[10]", R"(250,500,0*8)"},
    {"gatekeeperID", "int", R"(0)"},
    {"character_A_Price", "int[100]", R"(0,5000,70,1*2,109,150,220,8000,175,130,12000,15000,180,220,200,1,200,12000,180,250,0*79)"},
    {"character_B_Price", "int[100]", R"(0*100)"},
    {"character_C_Price", "int[100]", R"(0*100)"},
    {"character_A_TokenType", "int[100]", R"(0*2,1,4*2,3,2*2,0,2,1,0*2,1,2,1,4,2,0,1,2,0*79)"},
    {"character_B_TokenType", "int[100]", R"(0*100)"},
    {"character_C_TokenType", "int[100]", R"(0*100)"},
    {"characterName", "text[100]", R"(?)"},
    {"character_B_Exists", "bool[100]", R"(false,true*2,false*97)"},
    {"character_C_Exists", "bool[100]", R"(false*2,true,false*97)"},
    {"cameraPlaySize", "float", R"(6.0)"},
    {"cameraMenuSize", "float", R"(3.0)"},
    {"cameraPlayXaxis", "float", R"(0)"},
    {"cameraPlayYaxis", "float", R"(0.9)"},
    {"cameraMenuXaxis", "float", R"(-4.0)"},
    {"cameraMenuYaxis", "float", R"(-0.3)"},
    {"activeMission", "bool[100]", R"(false*100)"},
    {"turnedOn", "bool[100]", R"(false*100)"},
    {"alreadySelected", "bool[100]", R"(false*100)"},
    {"missionWon", "bool[100]", R"(false*100)"},
    {"missionPrizeReceived", "bool[10]", R"(false*10)"},
    {"missionPrizeType", "int[10]", R"(0*10)"},
    {"missionPrizeAmount", "int[10]", R"(0*10)"},
    {"storageID", "int[100]", R"(0*100)"},
    {"missionCharID", "int[10]", R"(0*10)"},
    {"firstInt", "int[10]", R"(0*10)"},
    {"secondInt", "int[10]", R"(0*10)"},
    {"thirdInt", "int[10]", R"(0*10)"},
    {"fourthInt", "int[10]", R"(0*10)"},
    {"fifthInt", "int[10]", R"(0*10)"},
    {"firstFloat", "float[10]", R"(0*10)"},
    {"secondFloat", "float[10]", R"(0*10)"},
    {"thirdFloat", "float[10]", R"(0*10)"},
    {"fourthFloat", "float[10]", R"(0*10)"},
    {"fifthFloat", "float[10]", R"(0*10)"},
    {"firstString", "text[10]", R"(null*10)"},
    {"secondString", "text[10]", R"(null*10)"},
    {"thirdString", "text[10]", R"(null*10)"},
    {"fourthString", "text[10]", R"(null*10)"},
    {"fifthString", "text[10]", R"(null*10)"},
    {"firstBool", "bool[10]", R"(false*10)"},
    {"secondBool", "bool[10]", R"(false*10)"},
    {"thirdBool", "bool[10]", R"(false*10)"},
    {"fourthBool", "bool[10]", R"(false*10)"},
    {"fifthBool", "bool[10]", R"(false*10)"},
    {"oneDayAgo", "int[6]", R"(0*6)"},
    {"twoDaysAgo", "int[6]", R"(0*6)"},
    {"currentDayMissions", "int[6]", R"(0*6)"},
    {"missionsTimer", "date-time", R"(min)"},
    {"unclaimedMsnRewardType", "int[10]", R"(0*10)"},
    {"unclaimedMsnRewardAmount", "int[10]", R"(0*10)"},
    {"hasUnclmdMsnReward", "bool[10]", R"(false*10)"},
    {"missionRerollUsed", "bool[10]", R"(false*10)"},
    {"newMissionSigns", "bool[4]", R"(false*4)"},
    {"oneRun", "bool[10]", R"(false*10)"},
    {"tempMetersRun", "int", R"(0)"},
};

namespace record_test {

// Returns the whole file as raw bytes. A file that can't be opened gives an empty string, the same
// as an empty file, so a test that cares about the difference has to check that the path exists.
inline std::string ReadFile(const std::filesystem::path& path) {
  // Binary mode keeps line endings and other bytes as they are on disk, which exact comparisons of
  // saved data depend on.
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  // When there is nothing to copy, this sets the fail bit on ss, but str() still returns the empty
  // buffer, so no special case is needed.
  ss << in.rdbuf();
  return ss.str();
}

// Replaces the file's content, or creates the file. The parent folder has to exist already, since
// an output stream doesn't create folders. The stream is flushed and closed when it goes out of
// scope, so the bytes can be read back as soon as the call returns.
inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // Writes by the string's length, not up to a zero byte, so content with embedded zero bytes goes
  // out in full.
  out << bytes;
}

// Creates an empty folder under a name not used before by this process. Each call makes another
// one, so the caller has to keep the result and delete the folder. Failures to clear or create it
// throw, which ends the test rather than letting it run on a wrong path.
inline std::filesystem::path NewTempFolder() {
  // One counter serves the whole program, since a static inside an inline function is shared by
  // the sources that include it. With process id 4242 the first two names end in 4242-0 and
  // 4242-1. The process id separates test programs running at the same time, and the atomic
  // separates threads.
  static std::atomic<int> counter{0};
  auto dir = std::filesystem::temp_directory_path() /
             ("velkara-records-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // Process ids are reused, so a run that ended without TearDown may have left a folder of this
  // name. Removing it first keeps old save files out of a new test; a path that doesn't exist is
  // no error here.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// The records as a new launch finds them, a data folder of its own, a fixed clock and seed.
class RecordTest : public ::testing::Test {
 protected:
  // gtest calls this before each test body. It assigns the shared state instead of relying on what
  // the previous test left, so tests don't depend on their order.
  void SetUp() override {
    folder = NewTempFolder();
    engine::DataFolder::Set(folder);
    // Fresh objects replace those of the previous test, so changes made to the old records don't
    // carry over. saveData, cloudData and temporaryGameData get separate GameData objects; writing
    // to one doesn't alter the others.
    SaveSystem::saveData = std::make_shared<GameData>();
    SaveSystem::saveData2 = std::make_shared<StableGameData>();
    // The reset pointers start out null, unlike the records around them, so a test must assign
    // them before reading through them.
    SaveSystem::resetData = nullptr;
    SaveSystem::resetData2 = nullptr;
    SaveSystem::cloudData = std::make_shared<GameData>();
    SaveSystem::temporaryGameData = std::make_shared<GameData>();
    SaveSystem::dailyGoalBoardList = std::make_shared<LeaderboardList_Script>();
    SaveSystem::resetDailyGoalBoardList = nullptr;
    // Seeded after the records above are constructed, so this governs the draws made from here on.
    // A test that needs a known sequence for its own draws can seed again right before them.
    engine::Random::InitState(12345);
    // The time is 23:30:15.250, which is 29 minutes and 44.75 seconds before midnight. A test that
    // moves the clock forward by half an hour therefore also changes the day.
    engine::DeviceClock::SetFixed(engine::DateTime::FromParts(
        2026, 3, 20, 23, 30, 15, 250, engine::DateTimeKind::Local, 210));
    // Tests begin online; one that exercises the offline path has to switch this off itself, and
    // the next SetUp switches it on again.
    engine::Network::SetReachable(true);
    engine::Log::SetEcho(false);
    // Capture begins last, so what the earlier steps may log is not mixed with the messages a test
    // looks at.
    engine::Log::StartCapture();
  }
  // gtest runs this even when the test body stopped at a fatal assertion, so log capture, echo and
  // clock are put back for tests outside the fixture too. The SaveSystem pointers, the seed, the
  // network state and the data folder setting are not restored; the next SetUp assigns them anew.
  void TearDown() override {
    engine::Log::StopCapture();
    engine::Log::SetEcho(true);
    engine::DeviceClock::UseSystemClock();
    // Passing an error code makes remove_all report a failure there instead of throwing. The code
    // is not read, so a folder that can't be deleted doesn't turn a passing test into a failing
    // one.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  // A later launch: the same files, read again from disk.
  void Relaunch() {
    // Just the folder changes here. The records in SaveSystem, the clock and the seed stay as they
    // are, so a test that wants to see what was really saved has to replace the records and load
    // them again. Moving to a new path also means that code still using the old one finds nothing
    // there.
    auto next = NewTempFolder();
    for (auto& entry : std::filesystem::directory_iterator(folder)) {
      // The target folder is new and empty, so no name can clash; without options, copy would fail
      // on an existing file. For a subfolder this form of copy brings the files directly inside
      // it, but not folders nested deeper.
      std::filesystem::copy(entry.path(), next / entry.path().filename());
    }
    // Has to come after the copying and before folder is reassigned, because afterwards no member
    // remembers the old path and TearDown would leave it behind.
    std::filesystem::remove_all(folder);
    folder = next;
    // Without this the engine would go on using the folder that was just deleted.
    engine::DataFolder::Set(folder);
  }
  // Asks the engine on each call instead of keeping the path, because Relaunch changes the data
  // folder. Call it again after Relaunch rather than reusing an earlier result.
  std::filesystem::path SaveFilePath() const { return engine::SaveFile::Default().FilePath(); }

  // The current data folder, kept equal to the last path given to DataFolder::Set. The fixture
  // owns it: NewTempFolder creates it, Relaunch swaps it and TearDown deletes it, so a test
  // shouldn't point it at a folder that must survive.
  std::filesystem::path folder;
};

// Puts a distinct, non-empty value into every field: numbers from a running counter, texts in
// Persian and Latin with some null and some "", date-times of every kind.
template <class Record>
void FillFullRecord(Record& record, int seed = 1) {
  // The counter is raised before use, so the default seed of 1 makes the first k equal 2. Array
  // elements take one step apiece: an int[3] uses up three. Adding or moving a field therefore
  // shifts the values of those after it, and expected values shouldn't be hard-coded from here.
  int n = seed;
  auto next = [&n] { return ++n; };
  // Writes one value through the reference, choosing the branch from the static type. Whatever is
  // not int, float, bool or optional text falls to the last branch and is assigned a DateTime, so
  // a field of a new type normally fails to compile until it gets a branch of its own.
  auto fill = [&](auto& v) {
    using T = std::remove_cvref_t<decltype(v)>;
    // Taken once, before the branches, so a value uses up one step whatever its type is.
    int k = next();
    if constexpr (std::is_same_v<T, int>) {
      // k = 2 gives -926, k = 27 gives -1 and k = 28 gives 36, so both signs occur. The result
      // can't be 0, since 1000 is not a multiple of 37; a lost int that falls back to 0 is
      // therefore noticed.
      v = k * 37 - 1000;
    } else if constexpr (std::is_same_v<T, float>) {
      // k = 2 gives about -2.36, k = 8 about -0.14 and k = 9 about 0.23. Such fractions have no
      // exact binary form, so a save that writes too few digits changes the value.
      v = static_cast<float>(k) * 0.37f - 3.1f;
    } else if constexpr (std::is_same_v<T, bool>) {
      // False when k is a multiple of 3: k = 2, 3, 4 gives true, false, true. Longer arrays thus
      // hold both values, but two seeds that differ by a multiple of 3 produce the same bools.
      v = (k % 3) != 0;
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
      // The remainder picks the kind of text, so five elements in a row cover all of them. Null
      // and the empty string are separate cases because a record has to keep them apart after
      // loading. The others bring in non-ASCII letters, then a quote, newline and tab, which JSON
      // must escape, and last a comma list: k = 9 ends in 0,0,9.
      switch (k % 5) {
        case 0: v = std::nullopt; break;
        case 1: v = std::string(); break;
        case 2: v = "کاربر شماره " + std::to_string(k); break;
        case 3: v = "line \"" + std::to_string(k) + "\"\n\tend"; break;
        default: v = "0,0,1,1,1,1,0,0," + std::to_string(k); break;
      }
    } else {
      // Rotates through four kinds: a default-constructed value, a Local one that varies with k, a
      // Utc one and a fixed Local one. Four date-times in a row cover them all.
      switch (k % 4) {
        case 0: v = engine::DateTime{}; break;
        case 1:
          // The remainders keep the parts in range: month 1 to 12, hour 0 to 23, and day 1 to 28,
          // which exists in every month. k = 5 gives month 6, day 6, 05:05:05.005 plus 5 ticks.
          // The added ticks show whether a save keeps more than the whole parts.
          v = engine::DateTime::FromParts(2025, 1 + k % 12, 1 + k % 28, k % 24, k % 60, k % 60, k % 1000,
                                          engine::DateTimeKind::Local, 210).AddTicks(k % 10000);
          break;
        case 2:
          // A leap day in Utc, told apart by its ticks: k = 2 adds 2 and k = 6 adds 6. Losing the
          // kind or the ticks on the way through a file changes the value.
          v = engine::DateTime::FromParts(2024, 2, 29, 12, 0, 0, 0, engine::DateTimeKind::Utc).AddTicks(k);
          break;
        default:
          // The last millisecond of a year, so rounding up or a shift to a later time rolls over
          // into the next year. The final argument is negative here, in contrast to the 210 above,
          // so both signs are covered.
          v = engine::DateTime::FromParts(2030, 12, 31, 23, 59, 59, 999, engine::DateTimeKind::Local, -300);
          break;
      }
    }
  };
  // ForEachField hands over the fields by reference, so assignments land in the record itself. The
  // name is ignored; the order of the visits alone decides which k a field gets.
  record.ForEachField([&](const char*, auto& field) {
    using F = std::remove_cvref_t<decltype(field)>;
    // A field with size() and value_type counts as an array. An optional has value_type but no
    // size(), and the second condition excludes optional text explicitly. A plain std::string
    // field would pass this test and be treated as an array of characters, so texts have to stay
    // optional.
    if constexpr (requires { field.size(); typename F::value_type; } &&
                  !std::is_same_v<F, std::optional<std::string>>) {
      // Fills the elements that are already there and doesn't grow the container, so an empty one
      // stays empty and uses up no steps.
      for (size_t i = 0; i < field.size(); ++i) {
        // The element is filled as a local value and then assigned. This also works for a vector
        // of bool, whose operator[] returns a proxy that fill's auto& parameter could not bind to.
        typename F::value_type e{};
        fill(e);
        field[i] = e;
      }
    } else {
      fill(field);
    }
  });
}

}  // namespace record_test
