/*
 * Maps each leaderboard to its columns in the cached record through pointers to members, so one
 * piece of code can serve all three boards. A caller picks a group by index or code, then passes
 * its members with a record and a row to the Cell helpers. The groups hold no row data themselves,
 * and the same group works with any LeaderboardList_Script.
 */
#include "core/LeaderboardGroups.h"

using L = LeaderboardList_Script;

const BoardGroup& DailyGoalGroup() {
  // The values are matched to BoardGroup by position. Swapping a text column with a number column
  // fails to compile, but swapping two number columns compiles and reads the wrong data. In this
  // group the colour count, isVertical and hasPattern columns carry no board prefix in their
  // names.
  static const BoardGroup g{"DG",
                            0,
                            &L::dlyGlRnkNms,
                            &L::dlyGlPlyrID,
                            &L::dlyGlProfileString,
                            &L::dlyGlAchievementString,
                            &L::dlyGlPpFrm,
                            &L::dlyGlCntrSgn,
                            &L::nmbOfClrs,
                            &L::dlyGlClrA,
                            &L::dlyGlClrB,
                            &L::dlyGlClrC,
                            &L::isVertical,
                            &L::dlyGlPtrn,
                            &L::hasPattern,
                            &L::dlyGlGoals,
                            &L::dlyGlTtlGoal,
                            &L::dlyGlSnwGoal,
                            &L::dlyGlGldTrphy,
                            &L::dlyGlGldMdl};
  return g;
}

const BoardGroup& DailyBreaksGroup() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference. The score column here is dlyBrkBreaks.
  static const BoardGroup g{"DB",
                            1,
                            &L::dlyBrkRnkNms,
                            &L::dlyBrkPlyrID,
                            &L::dlyBrkProfileString,
                            &L::dlyBrkAchievementString,
                            &L::dlyBrkPpFrm,
                            &L::dlyBrkCntrSgn,
                            &L::dlyBrkNmbOfClrs,
                            &L::dlyBrkClrA,
                            &L::dlyBrkClrB,
                            &L::dlyBrkClrC,
                            &L::dlyBrkIsVertical,
                            &L::dlyBrkPtrn,
                            &L::dlyBrkHasPattern,
                            &L::dlyBrkBreaks,
                            &L::dlyBrkTtlGoal,
                            &L::dlyBrkSnwGoal,
                            &L::dlyBrkGldTrphy,
                            &L::dlyBrkGldMdl};
  return g;
}

const BoardGroup& WeeklyMetersGroup() {
  // Same order of columns as the other two groups, with wklyMtrMeters as the score. A new field in
  // BoardGroup needs its entry at the same place in all three lists.
  static const BoardGroup g{"WM",
                            2,
                            &L::wklyMtrRnkNms,
                            &L::wklyMtrPlyrID,
                            &L::wklyMtrProfileString,
                            &L::wklyMtrAchievementString,
                            &L::wklyMtrPpFrm,
                            &L::wklyMtrCntrSgn,
                            &L::wklyMtrNmbOfClrs,
                            &L::wklyMtrClrA,
                            &L::wklyMtrClrB,
                            &L::wklyMtrClrC,
                            &L::wklyMtrIsVertical,
                            &L::wklyMtrPtrn,
                            &L::wklyMtrHasPattern,
                            &L::wklyMtrMeters,
                            &L::wklyMtrTtlGoal,
                            &L::wklyMtrSnwGoal,
                            &L::wklyMtrGldTrphy,
                            &L::wklyMtrGldMdl};
  return g;
}

const BoardGroup* GroupAt(int boardIndex) {
  // The cases must agree with the boardIndex stored in each group. The order DG, DB, WM is also
  // the one GameTimer_Script uses for its preference keys.
  switch (boardIndex) {
    case 0:
      return &DailyGoalGroup();
    case 1:
      return &DailyBreaksGroup();
    case 2:
      return &WeeklyMetersGroup();
    default:
      return nullptr;
  }
}

const BoardGroup* GroupByCode(std::string_view code) {
  // The match is exact, so "dg" gives null just as an unknown code does.
  if (code == "DG") return &DailyGoalGroup();
  if (code == "DB") return &DailyBreaksGroup();
  if (code == "WM") return &WeeklyMetersGroup();
  return nullptr;
}
