#pragma once
// The profile-picture renderer: one component per picture in a scene (the menu's and the run's
// own pictures, the leaderboards' row pictures and viewer). A picture is a frame, a centre sign,
// four colour stripes under a pivot that turns them a quarter turn, and a pattern overlay.
// Nothing is drawn by itself: every drawing is a caller's UpdateProfilePic.
//
// The row pictures of the leaderboards scene also fetch their row's remote profile (the other
// player's public "ProfilePic" and "Achievements", and for the winners rows the display name)
// into the cached leaderboard record.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/LeaderboardGroups.h"
#include "engine/platform/JsonFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIElement.h"
#include "services/backend/BackendTypes.h"

// What a row picture needs of the leaderboards scene's controller (which derives from it).
class LeaderboardRowsLink {
 public:
  virtual ~LeaderboardRowsLink() = default;
  // The scene's `defaultLbShowed`: a freshly fetched board's first daily-goal row was drawn.
  virtual bool DefaultLbShowed() const = 0;
  virtual void SetDefaultLbShowed() = 0;
  // Both name labels and the score label of a row.
  virtual void SetRowTexts(int row, const std::string& name, int score) = 0;
  virtual void SingleListEntryPopup(int id) = 0;
};

// The sprite lists and palette every picture draws from (data/profilepics.json).
struct ProfilePicArt {
  std::vector<std::string> frameSprites, centerSignSprites, bgPatternSprites;
  std::vector<engine::Color> colors;
  std::string stripeSprite = "PpStripe";
  std::string backgroundSprite = "PpBackground";
  static const ProfilePicArt& Shipped();
  static ProfilePicArt FromJson(const engine::Json& j);
};

class ProfilePic_Script : public engine::Component {
 public:
  // Set by the scene.
  engine::Handle<engine::Component> leaderboarSceneManager;  // a LeaderboardRowsLink
  int profileIndex = 0;
  bool manual = false;
  bool dailyGoal = false, weeklyGoals = false, dailyBreaks = false, weeklyMeters = false;
  engine::Handle<engine::Image> frame, centerSign, pattern;
  std::array<engine::Handle<engine::Image>, 4> color;
  engine::Handle<engine::GameObject> colorsPivot;
  std::vector<std::string> frameSprites, centerSignSprites, bgPatternSprites;
  std::vector<engine::Color> colors;

  // Kept by the component.
  int vertColors = 0;
  int enabledPattern = 0;
  int numberOfColors = 0;  // the editor's preview only
  std::vector<int> profileFieldsTofill = std::vector<int>(9);
  std::vector<int> achievementfields = std::vector<int>(4);
  std::vector<int> profileFieldsTofill_DB = std::vector<int>(9);
  std::vector<int> achievementfields_DB = std::vector<int>(4);
  std::vector<int> profileFieldsTofill_WM = std::vector<int>(9);
  std::vector<int> achievementfields_WM = std::vector<int>(4);

  // Draws the own picture (manual) or row `index` of the board whose flag is set, by the
  // priority manual > dailyGoal > weeklyGoals (nothing to load) > dailyBreaks > weeklyMeters;
  // then the pattern, the stripes' turn and the native sizes. An id outside its sprite list or
  // palette leaves that image as it was.
  void UpdateProfilePic(int index);
  void PatternState();
  void ChangeVerticalState();
  void SetNativeSize();
  void DailygoalsLeaderboard(int id);
  void DailyBreaksLeaderboard(int id);
  void WeeklyMetersLeaderboard(int id);
  void ColorNumbersManager_A(int colorCount);
  void ColorNumbersManager_B(int colorCount, int index);
  void ColorNumbersManager_DB(int colorCount, int index);
  void ColorNumbersManager_WM(int colorCount, int index);
  // Paints the four stripes from a count and colours A, B, C (the editor's preview uses it).
  void PaintStripes(int colorCount, int a, int b, int c);

  // ---- Remote profiles (row pictures of the leaderboards scene) ----
  // Asks for the player's public data; "DG", "DB" or "WM" chooses the group written. Rows 20 and
  // up also ask for the display name. Another code sends nothing.
  void GetPlayerData(const std::string& playFabId, const std::string& leaderboardID);
  void GetPlayersDisplayname(const std::string& pfId, const std::string& lbID);
  void OnDataSuccess(const backend::UserDataResult& result);
  void OnDataSuccess_DB(const backend::UserDataResult& result);
  void OnDataSuccess_WM(const backend::UserDataResult& result);
  void ParseDataAndUpdateProfile();
  void ParseDataAndUpdateProfile_DB();
  void ParseDataAndUpdateProfile_WM();
  void ParseAchievementData();
  void ParseAchievementData_DB();
  void ParseAchievementData_WM();
  void onInfoSuccess_DG(const backend::AccountInfoResult& result);
  void onInfoSuccess_DB(const backend::AccountInfoResult& result);
  void onInfoSuccess_WM(const backend::AccountInfoResult& result);
  void PresentParsedDataInUI_DG();
  void PresentParsedDataInUI_DB();
  void PresentParsedDataInUI_WM();
  static void OnDataError(const backend::BackendError& error);
  static void OnError(const backend::BackendError& error);

  // Builds a picture under `parent`: the stripes under their pivot, the pattern, the frame and
  // the centre sign, sized to `size`, with the shipped art.
  static ProfilePic_Script* Build(engine::GameObject* parent, engine::Vec2 size, bool manual,
                                  const std::string& name = "ProfilePic");
  // Lets element lists use kind "profilepic" (members "manual", "profileIndex"); the program
  // calls it once before any scene is built.
  static void RegisterUiKind();

 private:
  void LoadRow(const BoardGroup& g, int id);
  void SetSprite(engine::Handle<engine::Image>& image, const std::vector<std::string>& sprites,
                 int id);
  void OnData(const BoardGroup& g, const backend::UserDataResult& result);
  // A daily-goal row's published squad into dlyGlTeamFormationString (none when absent).
  void TakeTeamFormation(const backend::UserDataResult& result);
  void ParseProfile(const BoardGroup& g, std::vector<int>& kept);
  void ParseAchievements(const BoardGroup& g, std::vector<int>& kept);
  void OnName(const BoardGroup& g, const backend::AccountInfoResult& result);
  void Present(const BoardGroup& g);
  std::vector<int>& ProfileKept(const BoardGroup& g);
  std::vector<int>& AchievementsKept(const BoardGroup& g);
};
