/*
 * Draws a player's picture from sprites and four coloured stripes, and fills the board rows those
 * pictures come from. A fetch starts in GetPlayerData; its reply reaches OnData, which puts the
 * raw strings into the shared record SaveSystem::dailyGoalBoardList, parses them into the row's
 * number cells, saves, and repaints if that board is on show. UpdateProfilePic goes the other way,
 * from the local save or a row's cells to the images. Replies write to the row that profileIndex
 * names when they arrive, so it must be set before the fetch and kept until the reply.
 */
#include "core/ProfilePic_Script.h"

#include "core/ProfileFormats.h"
#include "core/SaveSystem.h"
#include "core/TeamFormation.h"
#include "engine/platform/Json.h"
#include "engine/scene/DataValues.h"
#include "engine/platform/Log.h"
#include "engine/ui/UiKit.h"
#include "services/backend/BackendClient.h"

using engine::GameObject;
using engine::Handle;
using engine::Image;
using engine::Log;

namespace {
// Pictures are laid out at this size and scaled to the size asked for, so the sprites' native
// sizes (the frame's and the centre sign's) fit every picture.
constexpr float kReference = 100.0f;
// The stripes and the pattern fill this square in reference units, so each of the four stripes is
// 16 high.
constexpr float kStripeArea = 64.0f;

std::string RowText(int row) {
  return "Player <" + std::to_string(row) + ">";
}
}  // namespace

// ---------------------------------------------------------------- art

ProfilePicArt ProfilePicArt::FromJson(const engine::Json& j) {
  using namespace engine::data;
  ProfilePicArt a;
  a.frameSprites = Strings(j, "frameSprites");
  a.centerSignSprites = Strings(j, "centerSignSprites");
  a.bgPatternSprites = Strings(j, "bgPatternSprites");
  for (const std::string& hex : Strings(j, "colors"))
    a.colors.push_back(ColorOf(hex, engine::Color::white()));
  a.stripeSprite = Str(j, "stripeSprite", a.stripeSprite);
  a.backgroundSprite = Str(j, "backgroundSprite", a.backgroundSprite);
  return a;
}

// The JSON is loaded on the first call and kept for the program's run; later calls return the same
// object.
const ProfilePicArt& ProfilePicArt::Shipped() {
  static const ProfilePicArt art = FromJson(engine::data::Load("profilepics.json"));
  return art;
}

// ---------------------------------------------------------------- drawing

void ProfilePic_Script::SetSprite(Handle<Image>& image, const std::vector<std::string>& sprites,
                                  int id) {
  // Ids can come from another player's string, where any int is valid, so one outside the list
  // leaves the image with the sprite it has.
  Image* img = image.get();
  if (!img || id < 0 || id >= static_cast<int>(sprites.size())) return;
  img->sprite = sprites[id];
}

// Spreads up to three colour ids over the four stripes. With a=4, b=7, c=2, one colour gives
// 4,4,4,4, two give 4,4,7,7 and three give 4,7,7,2.
void ProfilePic_Script::PaintStripes(int colorCount, int a, int b, int c) {
  int ids[4];
  switch (colorCount) {
    case 1:
      ids[0] = ids[1] = ids[2] = ids[3] = a;
      break;
    case 2:
      ids[0] = ids[1] = a, ids[2] = ids[3] = b;
      break;
    case 3:
      ids[0] = a, ids[1] = ids[2] = b, ids[3] = c;
      break;
    default:
      return;  // the stripes keep their colours
  }
  for (int i = 0; i < 4; ++i) {
    Image* stripe = color[i].get();
    // Tested per stripe: a bad id leaves that stripe's old colour while the others are painted.
    if (!stripe || ids[i] < 0 || ids[i] >= static_cast<int>(colors.size())) continue;
    stripe->color = colors[ids[i]];
  }
}

void ProfilePic_Script::ColorNumbersManager_A(int colorCount) {
  const GameData& d = *SaveSystem::saveData;
  PaintStripes(colorCount, d.ppColors[0], d.ppColors[1], d.ppColors[2]);
}

void ProfilePic_Script::ColorNumbersManager_B(int colorCount, int index) {
  const auto& r = *SaveSystem::dailyGoalBoardList;
  const BoardGroup& g = DailyGoalGroup();
  PaintStripes(colorCount, IntCell(r, g.colorA, index), IntCell(r, g.colorB, index),
               IntCell(r, g.colorC, index));
}

void ProfilePic_Script::ColorNumbersManager_DB(int colorCount, int index) {
  const auto& r = *SaveSystem::dailyGoalBoardList;
  const BoardGroup& g = DailyBreaksGroup();
  PaintStripes(colorCount, IntCell(r, g.colorA, index), IntCell(r, g.colorB, index),
               IntCell(r, g.colorC, index));
}

void ProfilePic_Script::ColorNumbersManager_WM(int colorCount, int index) {
  const auto& r = *SaveSystem::dailyGoalBoardList;
  const BoardGroup& g = WeeklyMetersGroup();
  PaintStripes(colorCount, IntCell(r, g.colorA, index), IntCell(r, g.colorB, index),
               IntCell(r, g.colorC, index));
}

// Copies a row's cells to the images. The vertical and pattern flags are only stored here;
// PatternState and ChangeVerticalState act on them, so UpdateProfilePic calls those afterwards.
void ProfilePic_Script::LoadRow(const BoardGroup& g, int id) {
  const auto& r = *SaveSystem::dailyGoalBoardList;
  SetSprite(frame, frameSprites, IntCell(r, g.frame, id));
  SetSprite(centerSign, centerSignSprites, IntCell(r, g.centerSign, id));
  vertColors = IntCell(r, g.vertical, id);
  SetSprite(pattern, bgPatternSprites, IntCell(r, g.pattern, id));
  enabledPattern = IntCell(r, g.hasPattern, id);
  const int count = IntCell(r, g.colorCount, id);
  // The board is recognised by the address of its group, so g must be the object the group
  // function returns, not a copy; any other group is painted as weekly meters.
  if (&g == &DailyGoalGroup())
    ColorNumbersManager_B(count, id);
  else if (&g == &DailyBreaksGroup())
    ColorNumbersManager_DB(count, id);
  else
    ColorNumbersManager_WM(count, id);
}

void ProfilePic_Script::DailygoalsLeaderboard(int id) {
  LoadRow(DailyGoalGroup(), id);
}
void ProfilePic_Script::DailyBreaksLeaderboard(int id) {
  LoadRow(DailyBreaksGroup(), id);
}
void ProfilePic_Script::WeeklyMetersLeaderboard(int id) {
  LoadRow(WeeklyMetersGroup(), id);
}

// Loads the picture from the first source whose flag is set, then applies the stored flags. A
// manual picture shows the local save and ignores index.
void ProfilePic_Script::UpdateProfilePic(int index) {
  if (manual) {
    const GameData& d = *SaveSystem::saveData;
    SetSprite(frame, frameSprites, d.ppFrame);
    SetSprite(centerSign, centerSignSprites, d.ppCenterSign);
    vertColors = d.verticalPp;
    SetSprite(pattern, bgPatternSprites, d.patternID);
    enabledPattern = d.hasPattern;
    ColorNumbersManager_A(d.numberOfColors);
  } else if (dailyGoal) {
    DailygoalsLeaderboard(index);
  } else if (weeklyGoals) {
    // No weekly-goals group in the record: nothing to load.
  } else if (dailyBreaks) {
    DailyBreaksLeaderboard(index);
  } else if (weeklyMeters) {
    WeeklyMetersLeaderboard(index);
  }
  // These run after loading because they use the flags and sprites just set. ChangeVerticalState
  // is called again since PatternState calls it only when the pattern is on.
  PatternState();
  ChangeVerticalState();
  SetNativeSize();
}

// Only the value 1 shows the pattern; 0 or any other number from a remote string hides it.
void ProfilePic_Script::PatternState() {
  Image* p = pattern.get();
  if (enabledPattern == 1) {
    if (p) p->gameObject()->SetActive(true);
    ChangeVerticalState();
  } else if (p) {
    p->gameObject()->SetActive(false);
  }
}

// Turns the stripes alone, since only they sit under colorsPivot. Any value but 1 sets the angle
// back to 0, which matters when a picture is reused for another row.
void ProfilePic_Script::ChangeVerticalState() {
  if (GameObject* pivot = colorsPivot.get())
    pivot->transform().SetRotationZ(vertColors == 1 ? -90.0f : 0.0f);
}

// A new sprite may differ in size from the one before, so frame and sign are resized after each
// load; stripes and pattern keep their laid-out size.
void ProfilePic_Script::SetNativeSize() {
  if (Image* f = frame.get()) f->SetNativeSize();
  if (Image* c = centerSign.get()) c->SetNativeSize();
}

// ---------------------------------------------------------------- remote profiles

std::vector<int>& ProfilePic_Script::ProfileKept(const BoardGroup& g) {
  return g.boardIndex == 0   ? profileFieldsTofill
         : g.boardIndex == 1 ? profileFieldsTofill_DB
                             : profileFieldsTofill_WM;
}
std::vector<int>& ProfilePic_Script::AchievementsKept(const BoardGroup& g) {
  return g.boardIndex == 0   ? achievementfields
         : g.boardIndex == 1 ? achievementfields_DB
                             : achievementfields_WM;
}

// Asks the backend for the strings of this row's player. An unknown board code or a missing client
// ends the call with no request made.
void ProfilePic_Script::GetPlayerData(const std::string& playFabId,
                                      const std::string& leaderboardID) {
  const BoardGroup* g = GroupByCode(leaderboardID);
  backend::BackendClient* client = backend::CurrentClient();
  if (!g || !client) return;
  // The reply may come after this component is destroyed, so the callback holds a handle it can
  // test instead of a bare this.
  Handle<ProfilePic_Script> self(this);
  const int board = g->boardIndex;
  // The daily-goal rows also carry the player's squad, the rivals of matchmaking.
  std::vector<std::string> keys = {"ProfilePic", "Achievements"};
  if (board == 0) keys.push_back("TeamFormation");
  client->GetUserData(
      playFabId, keys,
      [self, board](const backend::UserDataResult& result) {
        // A reply for a picture that is gone (the scene was left) is dropped.
        ProfilePic_Script* s = self.get();
        if (!s) return;
        if (board == 0) s->OnDataSuccess(result);
        if (board == 1) s->OnDataSuccess_DB(result);
        if (board == 2) s->OnDataSuccess_WM(result);
      },
      &ProfilePic_Script::OnDataError);
  // Rows from 20 up hold the previous winners, and their names are looked up by a second request.
  // The two replies may arrive in either order; each writes its own cells.
  if (profileIndex >= 20) GetPlayersDisplayname(playFabId, leaderboardID);
}

void ProfilePic_Script::GetPlayersDisplayname(const std::string& pfId, const std::string& lbID) {
  const BoardGroup* g = GroupByCode(lbID);
  backend::BackendClient* client = backend::CurrentClient();
  if (!g || !client) return;
  Handle<ProfilePic_Script> self(this);
  const int board = g->boardIndex;
  client->GetAccountInfo(
      pfId,
      [self, board](const backend::AccountInfoResult& result) {
        ProfilePic_Script* s = self.get();
        if (!s) return;
        if (board == 0) s->onInfoSuccess_DG(result);
        if (board == 1) s->onInfoSuccess_DB(result);
        if (board == 2) s->onInfoSuccess_WM(result);
      },
      &ProfilePic_Script::OnError);
}

// A key the reply lacks leaves that part of the row as it was; the picture and the achievements
// are handled independently.
void ProfilePic_Script::OnData(const BoardGroup& g, const backend::UserDataResult& result) {
  auto& r = *SaveSystem::dailyGoalBoardList;
  if (auto it = result.data.find("ProfilePic"); it != result.data.end()) {
    // The string goes into the record before parsing because the parse methods read it back from
    // there, at the same profileIndex.
    SetText(r, g.profileStrings, profileIndex, it->second.value);
    Log::Info(RowText(profileIndex) + " profile string received");
    if (g.boardIndex == 0) ParseDataAndUpdateProfile();
    if (g.boardIndex == 1) ParseDataAndUpdateProfile_DB();
    if (g.boardIndex == 2) ParseDataAndUpdateProfile_WM();
  } else {
    Log::Info("No data found for this player.");
  }
  if (auto it = result.data.find("Achievements"); it != result.data.end()) {
    SetText(r, g.achievementStrings, profileIndex, it->second.value);
    Log::Info(RowText(profileIndex) + " achievement string received");
    if (g.boardIndex == 0) ParseAchievementData();
    if (g.boardIndex == 1) ParseAchievementData_DB();
    if (g.boardIndex == 2) ParseAchievementData_WM();
  } else {
    Log::Info("No data found for this player.");
  }
  if (g.boardIndex == 0) TakeTeamFormation(result);
  // Every board keeps what its reply brought, so a revisit inside the refresh window (which
  // reads the stored record instead of fetching) shows every row's picture and achievements.
  SaveSystem::SaveDailyGoalLearderboard();
  // A row of the board on show takes its picture as soon as it arrives.
  const bool shown = (g.boardIndex == 0 && dailyGoal) || (g.boardIndex == 1 && dailyBreaks) ||
                     (g.boardIndex == 2 && weeklyMeters);
  if (shown && dynamic_cast<LeaderboardRowsLink*>(leaderboarSceneManager.get()))
    UpdateProfilePic(profileIndex);
}

void ProfilePic_Script::TakeTeamFormation(const backend::UserDataResult& result) {
  // The row's squad is the one its player published, or none: a row taken over by another
  // player must not keep the squad of the one before. Only a readable string is kept.
  std::optional<std::string> squad;
  if (auto it = result.data.find("TeamFormation"); it != result.data.end()) {
    // ParseFormation serves only as a test here: its result is dropped and the text itself is
    // stored.
    if (team::ParseFormation(it->second.value))
      squad = it->second.value;
    else
      Log::Warning(RowText(profileIndex) + " team formation is not 45 integers; not kept");
  }
  SetText(*SaveSystem::dailyGoalBoardList, &LeaderboardList_Script::dlyGlTeamFormationString,
          profileIndex, std::move(squad));
  SaveSystem::SaveDailyGoalLearderboard();
}

void ProfilePic_Script::OnDataSuccess(const backend::UserDataResult& result) {
  OnData(DailyGoalGroup(), result);
}
void ProfilePic_Script::OnDataSuccess_DB(const backend::UserDataResult& result) {
  OnData(DailyBreaksGroup(), result);
}
void ProfilePic_Script::OnDataSuccess_WM(const backend::UserDataResult& result) {
  OnData(WeeklyMetersGroup(), result);
}

// All nine values are checked before the first cell is written, so a row never mixes an old
// picture with a new one. "2,5,3,4,7,2,1,1,0" sets frame 2, sign 5, three colours 4, 7 and 2,
// pattern 1, vertical 1 and hasPattern 0.
void ProfilePic_Script::ParseProfile(const BoardGroup& g, std::vector<int>& kept) {
  auto& r = *SaveSystem::dailyGoalBoardList;
  const auto raw = TextCell(r, g.profileStrings, profileIndex);
  const auto values = raw ? ParseProfileString(*raw) : std::nullopt;
  if (!values) {
    // Another player's data: only a whole valid string is taken; the row keeps its picture.
    Log::Warning(RowText(profileIndex) + " profile string is not nine integers; row kept");
    return;
  }
  kept.assign(values->begin(), values->end());
  namespace pos = profile_pos;
  const int row = profileIndex;
  SetInt(r, g.frame, row, (*values)[pos::frame]);
  SetInt(r, g.centerSign, row, (*values)[pos::centerSign]);
  SetInt(r, g.colorCount, row, (*values)[pos::colorCount]);
  SetInt(r, g.colorA, row, (*values)[pos::colorA]);
  SetInt(r, g.colorB, row, (*values)[pos::colorB]);
  SetInt(r, g.colorC, row, (*values)[pos::colorC]);
  SetInt(r, g.pattern, row, (*values)[pos::pattern]);
  SetInt(r, g.vertical, row, (*values)[pos::vertical]);
  SetInt(r, g.hasPattern, row, (*values)[pos::hasPattern]);
  Log::Info(RowText(row) + " data parsed");
}

// The daily-goal reply can also open the board: one that finds the link's flag unset sets it and
// presents its row at once. Later ones rely on the repaint in OnData.
void ProfilePic_Script::ParseDataAndUpdateProfile() {
  ParseProfile(DailyGoalGroup(), profileFieldsTofill);
  SaveSystem::SaveDailyGoalLearderboard();
  auto* link = dynamic_cast<LeaderboardRowsLink*>(leaderboarSceneManager.get());
  if (link && !link->DefaultLbShowed()) {
    link->SetDefaultLbShowed();
    PresentParsedDataInUI_DG();
  }
}
// Nothing is saved or drawn here; OnData does both after the achievements are parsed too.
void ProfilePic_Script::ParseDataAndUpdateProfile_DB() {
  ParseProfile(DailyBreaksGroup(), profileFieldsTofill_DB);
}
void ProfilePic_Script::ParseDataAndUpdateProfile_WM() {
  ParseProfile(WeeklyMetersGroup(), profileFieldsTofill_WM);
}

// Takes four integers by position: "120,8,3,5" gives 120 total goals, 8 snowy goals, 3 gold
// trophies and 5 gold medals. Anything less than a whole valid list leaves the cells alone.
void ProfilePic_Script::ParseAchievements(const BoardGroup& g, std::vector<int>& kept) {
  auto& r = *SaveSystem::dailyGoalBoardList;
  const auto raw = TextCell(r, g.achievementStrings, profileIndex);
  const auto values = raw ? ParseAchievementsString(*raw) : std::nullopt;
  if (!values) {
    Log::Warning(RowText(profileIndex) + " achievement string is not four integers; row kept");
    return;
  }
  kept.assign(values->begin(), values->end());
  SetInt(r, g.totalGoals, profileIndex, (*values)[0]);
  SetInt(r, g.snowyGoals, profileIndex, (*values)[1]);
  SetInt(r, g.goldTrophies, profileIndex, (*values)[2]);
  SetInt(r, g.goldMedals, profileIndex, (*values)[3]);
}

void ProfilePic_Script::ParseAchievementData() {
  ParseAchievements(DailyGoalGroup(), achievementfields);
}
void ProfilePic_Script::ParseAchievementData_DB() {
  ParseAchievements(DailyBreaksGroup(), achievementfields_DB);
}
void ProfilePic_Script::ParseAchievementData_WM() {
  ParseAchievements(WeeklyMetersGroup(), achievementfields_WM);
}

// The name was chosen by another player, so it passes PlainRemoteName before it is stored; Present
// then shows the stored text without filtering it again.
void ProfilePic_Script::OnName(const BoardGroup& g, const backend::AccountInfoResult& result) {
  SetText(*SaveSystem::dailyGoalBoardList, g.names, profileIndex,
          PlainRemoteName(result.titleDisplayName));
  SaveSystem::SaveDailyGoalLearderboard();
}
void ProfilePic_Script::onInfoSuccess_DG(const backend::AccountInfoResult& result) {
  OnName(DailyGoalGroup(), result);
}
void ProfilePic_Script::onInfoSuccess_DB(const backend::AccountInfoResult& result) {
  OnName(DailyBreaksGroup(), result);
}
void ProfilePic_Script::onInfoSuccess_WM(const backend::AccountInfoResult& result) {
  OnName(WeeklyMetersGroup(), result);
}

void ProfilePic_Script::Present(const BoardGroup& g) {
  // Only the board on show is presented: a daily-goal profile that arrives after the player
  // opened another tab must not write its name and score into that tab's row.
  const bool shown = (g.boardIndex == 0 && dailyGoal) || (g.boardIndex == 1 && dailyBreaks) ||
                     (g.boardIndex == 2 && weeklyMeters);
  if (!shown) return;
  // The picture and the texts below come from the row's cells, so the reply must be parsed before
  // this runs.
  UpdateProfilePic(profileIndex);
  auto* link = dynamic_cast<LeaderboardRowsLink*>(leaderboarSceneManager.get());
  if (!link) return;
  const auto& r = *SaveSystem::dailyGoalBoardList;
  link->SetRowTexts(profileIndex, TextCell(r, g.names, profileIndex).value_or(""),
                    IntCell(r, g.score, profileIndex));
  link->SingleListEntryPopup(profileIndex);
}
void ProfilePic_Script::PresentParsedDataInUI_DG() {
  Present(DailyGoalGroup());
}
void ProfilePic_Script::PresentParsedDataInUI_DB() {
  Present(DailyBreaksGroup());
}
void ProfilePic_Script::PresentParsedDataInUI_WM() {
  Present(WeeklyMetersGroup());
}

// A failed request is only logged; the row keeps what it held.
void ProfilePic_Script::OnDataError(const backend::BackendError& error) {
  Log::Error("Error retrieving player data: " + error.report);
}
void ProfilePic_Script::OnError(const backend::BackendError& error) {
  Log::Error("Error fetching PlayFab TitleData: " + error.report);
}

// ---------------------------------------------------------------- building

namespace {

// The picture's parts under `host`, laid out at the reference size and scaled to `size`.
void Compose(ProfilePic_Script& pic, GameObject& host, engine::Vec2 size, bool manual) {
  using engine::ui::MakeImage;
  const ProfilePicArt& art = ProfilePicArt::Shipped();
  pic.manual = manual;
  pic.frameSprites = art.frameSprites;
  pic.centerSignSprites = art.centerSignSprites;
  pic.bgPatternSprites = art.bgPatternSprites;
  pic.colors = art.colors;
  GameObject* body = GameObject::Create("PictureBody", &host);
  // The scale goes on the body, not the host, whose own transform stays as the caller set it. A
  // size of 50 by 50 gives a scale of 0.5, so the 100-unit frame is drawn 50 wide.
  body->transform().localScale = {size.x / kReference, size.y / kReference, 1};
  GameObject* pivot = GameObject::Create("ColorsPivot", body);
  pic.colorsPivot = pivot;
  const float h = kStripeArea / 4;
  for (int i = 0; i < 4; ++i) {
    // Stripe centres lie at y 24, 8, -8 and -24, which fills the 64 units evenly around the pivot,
    // so a quarter turn covers the same square.
    Image* stripe = MakeImage("Color" + std::to_string(i), pivot, {0, (1.5f - i) * h, 0},
                              {kStripeArea, h}, art.stripeSprite);
    // A starting colour until a load paints the stripes: the second of the list, or the first if
    // there is only one. An empty list leaves the image's own colour.
    if (!art.colors.empty()) stripe->color = art.colors[art.colors.size() > 1 ? 1 : 0];
    pic.color[i] = stripe;
  }
  Image* pattern = MakeImage("Pattern", body, {0, 0, 0}, {kStripeArea, kStripeArea},
                             art.bgPatternSprites.empty() ? "PpPattern0" : art.bgPatternSprites[0]);
  pattern->gameObject()->SetActive(false);
  pic.pattern = pattern;
  pic.frame = MakeImage("Frame", body, {0, 0, 0}, {kReference, kReference},
                        art.frameSprites.empty() ? "PpFrame0" : art.frameSprites[0]);
  pic.centerSign = MakeImage("CenterSign", body, {0, 0, 0}, {46, 46},
                             art.centerSignSprites.empty() ? "PpSign0" : art.centerSignSprites[0]);
}

}  // namespace

// Creates the object and its parts but loads no profile; the caller sets profileIndex and the
// board flag, then calls UpdateProfilePic or GetPlayerData.
ProfilePic_Script* ProfilePic_Script::Build(GameObject* parent, engine::Vec2 size, bool manual,
                                            const std::string& name) {
  GameObject* root = GameObject::Create(name, parent);
  auto* pic = root->AddComponent<ProfilePic_Script>();
  Compose(*pic, *root, size, manual);
  return pic;
}

void ProfilePic_Script::RegisterUiKind() {
  engine::ui::Screen::RegisterKind("profilepic", [](GameObject& g, const engine::Json& e) {
    // The element is a picture, not a control: touches go to what lies under it.
    if (auto* img = g.GetComponent<Image>()) {
      img->raycastTarget = false;
      // The shipped background is used only if the element names no sprite of its own.
      if (engine::data::Str(e, "sprite", "").empty())
        img->sprite = ProfilePicArt::Shipped().backgroundSprite;
    }
    if (auto* b = g.GetComponent<engine::Button>()) {
      b->raycastTarget = false;
      b->interactable = false;
    }
    auto* pic = g.AddComponent<ProfilePic_Script>();
    pic->profileIndex = engine::data::Int(e, "profileIndex", 0);
    // An element with no size gets 100 by 100, a scale of 1.
    Compose(*pic, g, engine::data::V2(e, "size", {kReference, kReference}),
            engine::data::Bool(e, "manual", false));
  });
}
