// The main menu's screens: prompt box, update and what's-new screens, ban notice, board-prize
// screen, poll, save-file choice, cloud-saving circle, the profile panel and the name change.
#include <functional>
#include <string>

#include "engine/ui/UiKit.h"
#include "menu/CurrenciesAddup_Script.h"
#include "menu/MainMenuSceneParts.h"
#include "menu/MainMenu_Script.h"

using engine::GameObject;
using engine::Handle;
using engine::Vec2;
using engine::Vec3;
using namespace engine::ui;

namespace {

std::function<void()> OnMenu(MainMenu_Script& m, std::function<void(MainMenu_Script&)> fn) {
  return [h = Handle<MainMenu_Script>(&m), fn] {
    if (auto* s = h.get()) fn(*s);
  };
}

std::function<void()> OnCompanion(CurrenciesAddup_Script& c,
                                  std::function<void(CurrenciesAddup_Script&)> fn) {
  return [h = Handle<CurrenciesAddup_Script>(&c), fn] {
    if (auto* s = h.get()) fn(*s);
  };
}

engine::Button* TextButton(const std::string& name, GameObject* parent, Vec3 pos, Vec2 size,
                           const std::string& sprite, const std::string& text, float fontSize,
                           std::function<void()> onClick) {
  engine::Button* b = MakeButton(name, parent, pos, size, sprite);
  MakeLabel(name + "Caption", b->gameObject(), {0, 0, 0}, size, text, fontSize);
  b->AddListener(std::move(onClick));
  return b;
}

GameObject* DimmedScreen(const std::string& name, GameObject* canvas) {
  GameObject* screen = MakePanel(name, canvas, {0, 0, 0}, {4000, 4000}, "ScreenDimmer");
  screen->GetComponent<engine::Image>()->raycastTarget = true;
  screen->SetActive(false);
  return screen;
}

GameObject* Table(const std::string& name, GameObject* parent, Vec3 pos, Vec2 size) {
  GameObject* t = MakePanel(name, parent, pos, size, "MenuPanel");
  t->GetComponent<engine::Image>()->raycastTarget = true;
  return t;
}

// A caption and its value on one row of a page; returns the row and sets `value`.
GameObject* StatRow(const std::string& name, GameObject* parent, float y, const std::string& text,
                    engine::Label** value) {
  GameObject* row = MakePanel(name, parent, {0, y, 0}, {560, 40}, "MenuStatRow");
  MakeLabel(name + "Caption", row, {120, 0, 0}, {300, 36}, text, 22)->alignment =
      engine::Label::Align::Right;
  engine::Label* v = MakeLabel(name + "Value", row, {-150, 0, 0}, {240, 36}, "", 22);
  v->alignment = engine::Label::Align::Left;
  *value = v;
  return row;
}

void BuildPrompt(CurrenciesAddup_Script& c, GameObject* promptCanvas) {
  GameObject* box = MakePanel("PromptBox", promptCanvas, {0, 40, 0}, {560, 110}, "MenuPromptBox");
  box->transform().localScale = {0, 0, 0};
  c.promptBox = box;
  c.promptMessage = MakeLabel("PromptMessage", box, {0, 0, 0}, {520, 90}, "", 28);
}

void BuildUpdateScreens(MainMenu_Script& m, GameObject* canvas) {
  GameObject* screen = DimmedScreen("UpdateScreen", canvas);
  GameObject* table = Table("UpdateTable", screen, {0, 0, 0}, {640, 380});
  MakeLabel("UpdateTitle", table, {0, 145, 0}, {560, 44}, "نسخه جدید بازی آماده است", 30);
  engine::Label* shadow = MakeLabel("UpdateDetailsShadow", table, {2, 28, 0}, {560, 160}, "", 22);
  shadow->color = {0, 0, 0, 0.5f};
  m.updateDetails = {MakeLabel("UpdateDetails", table, {0, 30, 0}, {560, 160}, "", 22), shadow};
  TextButton("FirstStoreButton", table, {130, -130, 0}, {200, 60}, "MenuStoreButton", "کافه بازار",
             22, OnMenu(m, [](MainMenu_Script& s) { s.OpenGameStorePage(1); }));
  TextButton("SecondStoreButton", table, {-130, -130, 0}, {200, 60}, "MenuStoreButton", "مایکت", 22,
             OnMenu(m, [](MainMenu_Script& s) { s.OpenGameStorePage(0); }));
  engine::Button* close =
      MakeButton("CloseUpdateScreenBtn", table, {300, 170, 0}, {56, 56}, "CloseButton");
  close->AddListener(OnMenu(m, [](MainMenu_Script& s) { s.CloseUpdateScreen(); }));
  m.updateScreen = screen;
  m.updateTable = table;
  m.closeUpdateScreenBtn = close->gameObject();

  GameObject* news = DimmedScreen("NewVersionScreen", canvas);
  GameObject* newsTable = Table("NewVersionTable", news, {0, 0, 0}, {640, 380});
  MakeLabel("NewVersionTitle", newsTable, {0, 145, 0}, {560, 44}, "تازه های این نسخه", 30);
  MakeLabel("NewVersionText", newsTable, {0, 10, 0}, {560, 200},
            "رویداد روزانه، جشنواره گل و مسابقه های تیمی به بازی اضافه شدند", 24);
  engine::Button* newsClose =
      MakeButton("NewVersionCloseBtn", newsTable, {300, 170, 0}, {56, 56}, "CloseButton");
  newsClose->AddListener(OnMenu(m, [](MainMenu_Script& s) { s.CloseNewVersionScreen(); }));
  m.newVersionScreen = news;
  m.newVersionTable = newsTable;
  m.newVersionCloseBtn = newsClose->gameObject();
}

void BuildBanNotice(MainMenu_Script& m, GameObject* canvas) {
  GameObject* notice = MakePanel("BanNotice", canvas, {0, 0, 0}, {600, 300}, "MenuBanPanel");
  notice->GetComponent<engine::Image>()->raycastTarget = true;
  MakeLabel("BanNoticeText", notice, {0, 40, 0}, {540, 150},
            "به دلیل گزارش بازیکنان، حساب شما برای مدتی از جدول امتیازات کنار گذاشته شده است", 24);
  TextButton("BanNoticeButton", notice, {0, -100, 0}, {200, 60}, "MenuConfirmButton", "متوجه شدم",
             24, OnMenu(m, [](MainMenu_Script& s) { s.BanNoticeButton(1); }));
  notice->SetActive(false);
  m.banNotice = notice;
}

void BuildPrizeScreen(MainMenu_Script& m, GameObject* canvas) {
  GameObject* screen = DimmedScreen("LbPrizeScreen", canvas);
  GameObject* table = Table("LbPrizeTable", screen, {0, 0, 0}, {620, 420});
  MakeLabel("LbPrizeTitle", table, {0, 165, 0}, {560, 44}, "جایزه جدول امتیازات", 30);
  const char* boards[4] = {"جدول گل روزانه", "جدول گل هفتگی", "جدول موانع روزانه",
                           "جدول متر هفتگی"};
  for (int i = 0; i < 4; ++i) {
    GameObject* e =
        MakePanel("LbPrizeElement" + std::to_string(i), table,
                  {0, 95.0f - 60.0f * static_cast<float>(i), 0}, {500, 50}, "MenuStatRow");
    MakeLabel("LbPrizeElementText" + std::to_string(i), e, {0, 0, 0}, {480, 44}, boards[i], 24);
    m.lbScreenElements[i] = e;
  }
  engine::Button* close =
      TextButton("LbPrizeCloseElement", table, {0, -160, 0}, {300, 60}, "MenuConfirmButton",
                 "دریافت در جدول امتیازات", 22,
                 OnMenu(m, [](MainMenu_Script& s) { s.CloseLeaderboardPrizeScreen(); }));
  m.lbScreenElements[4] = close->gameObject();
  m.lbPrizeScreen = screen;
  m.lbPrizeTable = table;
}

void BuildPoll(CurrenciesAddup_Script& c, GameObject* canvas) {
  GameObject* screen = DimmedScreen("PollingScreen", canvas);
  GameObject* table = Table("PollingTable", screen, {0, 0, 0}, {700, 440});
  MakeLabel("PollingTitle", table, {0, 180, 0}, {640, 44}, "بازیکن بعدی بازی رو انتخاب کن", 28);
  c.buttonsSprites = {"PollCandidate", "PollCandidateSelected"};
  for (int i = 0; i < 6; ++i) {
    const float x = 200.0f - 200.0f * static_cast<float>(i % 3);
    const float y = i < 3 ? 80.0f : -40.0f;
    engine::Button* b = MakeButton("CandidateButton" + std::to_string(i), table, {x, y, 0},
                                   {180, 90}, c.buttonsSprites[0]);
    b->AddListener(OnCompanion(c, [i](CurrenciesAddup_Script& s) { s.CandidateButton(i); }));
    engine::Label* shadow = MakeLabel("CandidateNameB" + std::to_string(i), b->gameObject(),
                                      {2, -2, 0}, {170, 80}, "", 24);
    shadow->color = {0, 0, 0, 0.5f};
    c.candidatesNamesTxtB[i] = shadow;
    c.candidatesNamesTxt[i] = MakeLabel("CandidateName" + std::to_string(i), b->gameObject(),
                                        {0, 0, 0}, {170, 80}, "", 24);
    c.candidateBtns[i] = b->GetComponent<engine::Image>();
  }
  engine::Button* confirm =
      TextButton("PollConfirmButton", table, {0, -160, 0}, {220, 64}, c.buttonsSprites[0], "ثبت",
                 26, OnCompanion(c, [](CurrenciesAddup_Script& s) { s.PollConfirmButton(); }));
  c.confirmBtn = confirm->GetComponent<engine::Image>();
  engine::Button* close =
      MakeButton("PollCloseButton", table, {330, 200, 0}, {56, 56}, "CloseButton");
  close->AddListener(OnCompanion(c, [](CurrenciesAddup_Script& s) { s.ClosePollingScreen(); }));
  c.closeBtn = close->gameObject();
  c.pollingScreen = screen;
  c.pollingTable = table;
}

void BuildSaveChoice(CurrenciesAddup_Script& c, GameObject* canvas) {
  GameObject* screen = DimmedScreen("SaveFilesScreen", canvas);
  MakeLabel("SaveFilesTitle", screen, {0, 230, 0}, {800, 44},
            "یک ذخیره دیگر از بازی شما پیدا شد. کدام را نگه داریم؟", 28);
  const char* titles[2] = {"ذخیره ابری", "این دستگاه"};
  for (int t = 0; t < 2; ++t) {
    GameObject* table = Table("SaveTable" + std::to_string(t), screen,
                              {t == 0 ? 250.0f : -250.0f, -10, 0}, {420, 400});
    MakeLabel("SaveTableTitle" + std::to_string(t), table, {0, 165, 0}, {380, 40}, titles[t], 28);
    auto& labels = t == 0 ? c.previousVariables : c.currentVariables;
    for (int i = 0; i < 6; ++i)
      labels[i] = MakeLabel("SaveTableLine" + std::to_string(t) + std::to_string(i), table,
                            {0, 110.0f - 42.0f * static_cast<float>(i), 0}, {380, 38}, "", 22);
    TextButton("ChooseSaveButton" + std::to_string(t), table, {0, -160, 0}, {200, 56},
               "MenuConfirmButton", "انتخاب", 24, OnCompanion(c, [t](CurrenciesAddup_Script& s) {
                 if (t == 0)
                   s.ChoosePreviousFile();
                 else
                   s.ChooseCurrentFile();
               }));
    c.tables[t] = table;
  }
  c.saveFilesScreen = screen;
}

void BuildCloudCircle(CurrenciesAddup_Script& c, GameObject* canvas) {
  GameObject* screen =
      MakePanel("CloudSavingScreen", canvas, {540, -240, 0}, {180, 70}, "MenuSmallPanel");
  engine::Image* circle = MakeImage("SavingCircle", screen, {60, 0, 0}, {46, 46}, "SavingCircle");
  circle->fillMethod = engine::Image::FillMethod::Radial360;
  circle->fillAmount = 0;
  MakeLabel("CloudSavingText", screen, {-20, 0, 0}, {110, 40}, "ذخیره ابری", 18);
  screen->SetActive(false);
  c.cloudsavingScreen = screen;
  c.savingCircle = circle;
}

}  // namespace

void BuildMenuScreens(MainMenu_Script& m, CurrenciesAddup_Script& c, GameObject* canvas,
                      GameObject* promptCanvas) {
  BuildPrompt(c, promptCanvas);
  BuildCloudCircle(c, canvas);
  BuildUpdateScreens(m, canvas);
  BuildBanNotice(m, canvas);
  BuildPrizeScreen(m, canvas);
  BuildPoll(c, canvas);
  BuildSaveChoice(c, canvas);
}

void BuildProfileScreens(MainMenu_Script& m, CurrenciesAddup_Script& /*c*/, GameObject* canvas) {
  GameObject* panel = DimmedScreen("ProfilePanel", canvas);
  GameObject* table = Table("ProfileTable", panel, {0, 0, 0}, {820, 480});
  m.profilePanel = panel;
  engine::Label* titleShadow = MakeLabel("ProfileTitleB", table, {52, 198, 0}, {500, 44}, "", 30);
  titleShadow->color = {0, 0, 0, 0.5f};
  m.titleText = {MakeLabel("ProfileTitle", table, {50, 200, 0}, {500, 44}, "", 30), titleShadow};
  m.sideBtnsSprites = {"ProfileTabActive", "ProfileTabInactive"};
  const char* tabs[2] = {"پروفایل", "امتیازات"};
  for (int i = 0; i < 2; ++i) {
    engine::Button* tab = TextButton(
        "ProfileTab" + std::to_string(i), table, {350, 110.0f - 90.0f * static_cast<float>(i), 0},
        {110, 80}, m.sideBtnsSprites[i], tabs[i], 22, OnMenu(m, [i](MainMenu_Script& s) {
          if (i == 0)
            s.ShowProfileInfo();
          else
            s.UpdatePlayerStats();
        }));
    m.sideButtons[i] = tab->GetComponent<engine::Image>();
  }
  MakeButton("ProfileCloseButton", table, {390, 220, 0}, {56, 56}, "CloseButton")
      ->AddListener(OnMenu(m, [](MainMenu_Script& s) { s.CloseProfilePanel(); }));

  // Profile page.
  GameObject* profile = GameObject::Create("ProfileMenu", table);
  profile->transform().localPosition = {-60, -10, 0};
  GameObject* picture =
      MakePanel("ProfilePagePicture", profile, {0, 90, 0}, {140, 140}, "ProfilePicFrame");
  engine::Label* name = MakeLabel("PlayerName", profile, {0, -20, 0}, {500, 50}, "", 32);
  // Names are shown as typed: markup in a name is text, never formatting.
  name->richText = false;
  m.playerName = name;
  engine::Button* change =
      TextButton("ChangeNameButton", profile, {0, -110, 0}, {220, 60}, "MenuConfirmButton",
                 "تغییر نام", 24, OnMenu(m, [](MainMenu_Script& s) { s.OpenNameChangeScreen(); }));
  m.profileMenuElements = {picture, name->gameObject(), change->gameObject()};
  m.profileMenu = profile;

  // Statistics page.
  GameObject* stats = GameObject::Create("StatsMenu", table);
  stats->transform().localPosition = {-60, -20, 0};
  struct Row {
    const char* name;
    const char* text;
    Handle<engine::Label> MainMenu_Script::*label;
  };
  const Row rows[] = {{"GoalsRow", "گل های زده", &MainMenu_Script::goalCounter},
                      {"SnowyGoalsRow", "گل های برفی", &MainMenu_Script::snowyGoalCounter},
                      {"PlayTimeRow", "زمان بازی", &MainMenu_Script::totalPlayTime},
                      {"SessionsRow", "تعداد بازی ها", &MainMenu_Script::sessionsCounter},
                      {"HighestGoalRow", "بیشترین گل در یک بازی", &MainMenu_Script::highestGoal},
                      {"LongestRunRow", "طولانی ترین بازی", &MainMenu_Script::longestRunTime},
                      {"PlayfabIdRow", "شناسه بازیکن", &MainMenu_Script::playfabID}};
  float y = 170;
  for (const Row& r : rows) {
    engine::Label* value = nullptr;
    m.fields.push_back(StatRow(r.name, stats, y, r.text, &value));
    m.*r.label = value;
    y -= 46;
  }
  for (int kind = 0; kind < 2; ++kind) {
    GameObject* row = MakePanel(kind == 0 ? "TrophiesRow" : "MedalsRow", stats, {0, y, 0},
                                {560, 40}, "MenuStatRow");
    MakeLabel(std::string(row->name) + "Caption", row, {120, 0, 0}, {300, 36},
              kind == 0 ? "جام ها (طلا، نقره، برنز)" : "مدال ها (طلا، نقره، برنز)", 22)
        ->alignment = engine::Label::Align::Right;
    auto& labels = kind == 0 ? m.trophies : m.medals;
    for (int k = 0; k < 3; ++k)
      labels[k] = MakeLabel(std::string(row->name) + "Value" + std::to_string(k), row,
                            {-80.0f - 70.0f * static_cast<float>(k), 0, 0}, {60, 36}, "0", 22);
    m.fields.push_back(row);
    y -= 46;
  }
  stats->SetActive(false);
  m.statsMenu = stats;

  // Name change.
  GameObject* nameScreen = DimmedScreen("NameChangingScreen", canvas);
  GameObject* nameTable = Table("NameChangingTable", nameScreen, {0, 0, 0}, {560, 320});
  MakeLabel("NameChangingTitle", nameTable, {0, 120, 0}, {500, 44}, "نام جدید رو بنویس", 28);
  GameObject* fieldObject =
      MakePanel("NameInputfield", nameTable, {0, 40, 0}, {440, 60}, "NameInputField");
  fieldObject->GetComponent<engine::Image>()->raycastTarget = true;
  auto* field = fieldObject->AddComponent<engine::InputField>();
  field->size = {440, 60};
  field->placeholder = "نام";
  m.nameInputfield = field;
  MakeImage("NamePriceGem", nameTable, {60, -40, 0}, {36, 36}, "GemIcon");
  m.namePriceTex = MakeLabel("NamePriceText", nameTable, {-10, -40, 0}, {100, 40}, "0", 26);
  TextButton("ConfirmNameButton", nameTable, {0, -115, 0}, {200, 60}, "MenuConfirmButton", "تایید",
             26, OnMenu(m, [](MainMenu_Script& s) { s.ConfirmNameChange(); }));
  MakeButton("NameCloseButton", nameTable, {270, 150, 0}, {56, 56}, "CloseButton")
      ->AddListener(OnMenu(m, [](MainMenu_Script& s) { s.CloseNameChangeScreen(); }));
  m.nameChangingScreen = nameScreen;
}
