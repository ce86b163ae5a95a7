// The main menu's screens, bound by element name: prompt box, update and what's-new screens,
// ban notice, board-prize screen, poll, save-file choice, cloud-saving circle, the profile panel
// and the name change. Their objects are data/menu/screens/{prompt,dialogs,profile}.json.
#include <functional>
#include <string>

#include "menu/CurrenciesAddup_Script.h"
#include "menu/MainMenuSceneParts.h"
#include "menu/MainMenu_Script.h"
#include "menu/MenuProfilePics.h"

using engine::GameObject;
using engine::Handle;
using engine::ui::Screen;

namespace {

// Both fields belong to the companion, and this is the one group read from the prompt screen; the
// other groups here come from the dialogs screen.
void BindPrompt(CurrenciesAddup_Script& c, const Screen& s) {
  s.Bind(c.promptBox, "PromptBox");
  s.Bind(c.promptMessage, "PromptMessage");
}

void BindUpdateScreens(MainMenu_Script& m, const Screen& s) {
  // The same text is drawn twice, as label and shadow, so CheckForUpdates loops over this pair;
  // writing to one alone would leave the two out of step.
  m.updateDetails = {s.Need<engine::Label>("UpdateDetails"),
                     s.Need<engine::Label>("UpdateDetailsShadow")};
  // The page numbers run against the element names: the first button asks for page 1 and the
  // second for page 0.
  s.OnClick("FirstStoreButton", OnMenu(m, [](MainMenu_Script& x) { x.OpenGameStorePage(1); }));
  s.OnClick("SecondStoreButton", OnMenu(m, [](MainMenu_Script& x) { x.OpenGameStorePage(0); }));
  s.OnClick("CloseUpdateScreenBtn", OnMenu(m, [](MainMenu_Script& x) { x.CloseUpdateScreen(); }));
  s.Bind(m.updateScreen, "UpdateScreen");
  s.Bind(m.updateTable, "UpdateTable");
  // The button is bound as an object besides having a click handler, because CheckForUpdates holds
  // it at scale 0 and grows it in after four seconds.
  s.Bind(m.closeUpdateScreenBtn, "CloseUpdateScreenBtn");

  s.OnClick("NewVersionCloseBtn", OnMenu(m, [](MainMenu_Script& x) { x.CloseNewVersionScreen(); }));
  s.Bind(m.newVersionScreen, "NewVersionScreen");
  s.Bind(m.newVersionTable, "NewVersionTable");
  s.Bind(m.newVersionCloseBtn, "NewVersionCloseBtn");
}

void BindBanNotice(MainMenu_Script& m, const Screen& s) {
  // Argument 1 is the dismissing branch of BanNoticeButton; the start-up sequence calls the same
  // method with 0 to open the notice.
  s.OnClick("BanNoticeButton", OnMenu(m, [](MainMenu_Script& x) { x.BanNoticeButton(1); }));
  s.Bind(m.banNotice, "BanNotice");
}

void BindPrizeScreen(MainMenu_Script& m, const Screen& s) {
  // Places 0 to 3 must follow the board order of CheckForLeaderboardPrizes: daily goals, weekly
  // goals, daily breaks, weekly meters. Place 4 is the close button, which that method reveals
  // last.
  for (int i = 0; i < 4; ++i) s.Bind(m.lbScreenElements[i], "LbPrizeElement" + std::to_string(i));
  s.OnClick("LbPrizeCloseElement",
            OnMenu(m, [](MainMenu_Script& x) { x.CloseLeaderboardPrizeScreen(); }));
  s.Bind(m.lbScreenElements[4], "LbPrizeCloseElement");
  s.Bind(m.lbPrizeScreen, "LbPrizeScreen");
  s.Bind(m.lbPrizeTable, "LbPrizeTable");
}

void BindPoll(CurrenciesAddup_Script& c, const Screen& s) {
  // The candidates' sprites when not picked and picked; the list starts them unpicked.
  c.buttonsSprites = {"PollCandidate", "PollCandidateSelected"};
  for (int i = 0; i < 6; ++i) {
    const std::string n = std::to_string(i);
    // The index is captured by value, since the click comes long after the loop variable is gone.
    s.OnClick("CandidateButton" + n,
              OnCompanion(c, [i](CurrenciesAddup_Script& x) { x.CandidateButton(i); }));
    s.Bind(c.candidatesNamesTxtB[i], "CandidateNameB" + n);
    s.Bind(c.candidatesNamesTxt[i], "CandidateName" + n);
    s.Bind(c.candidateBtns[i], "CandidateButton" + n);
  }
  s.OnClick("PollConfirmButton",
            OnCompanion(c, [](CurrenciesAddup_Script& x) { x.PollConfirmButton(); }));
  s.Bind(c.confirmBtn, "PollConfirmButton");
  s.OnClick("PollCloseButton",
            OnCompanion(c, [](CurrenciesAddup_Script& x) { x.ClosePollingScreen(); }));
  s.Bind(c.closeBtn, "PollCloseButton");
  s.Bind(c.pollingScreen, "PollingScreen");
  s.Bind(c.pollingTable, "PollingTable");
}

void BindSaveChoice(CurrenciesAddup_Script& c, const Screen& s) {
  // Table 0 shows the cloud's save, table 1 this device's.
  for (int t = 0; t < 2; ++t) {
    const std::string n = std::to_string(t);
    // A reference is needed here, so that binding fills the companion's own labels and not a local
    // copy.
    auto& labels = t == 0 ? c.previousVariables : c.currentVariables;
    for (int i = 0; i < 6; ++i) s.Bind(labels[i], "SaveTableLine" + n + std::to_string(i));
    // The table number is fixed in the handler when it is bound, so table 0 keeps the previous
    // file and table 1 the current one.
    s.OnClick("ChooseSaveButton" + n, OnCompanion(c, [t](CurrenciesAddup_Script& x) {
                if (t == 0)
                  x.ChoosePreviousFile();
                else
                  x.ChooseCurrentFile();
              }));
    s.Bind(c.tables[t], "SaveTable" + n);
  }
  s.Bind(c.saveFilesScreen, "SaveFilesScreen");
}

void BindCloudCircle(CurrenciesAddup_Script& c, const Screen& s) {
  s.Bind(c.cloudsavingScreen, "CloudSavingScreen");
  s.Bind(c.savingCircle, "SavingCircle");
}

}  // namespace

// Controller and companion each own part of these screens, so both are passed on; a handler must
// go through OnMenu or OnCompanion according to whose method it calls.
void BindMenuScreens(MainMenu_Script& m, CurrenciesAddup_Script& c, const Screen& prompt,
                     const Screen& dialogs) {
  BindPrompt(c, prompt);
  BindCloudCircle(c, dialogs);
  BindUpdateScreens(m, dialogs);
  BindBanNotice(m, dialogs);
  BindPrizeScreen(m, dialogs);
  BindPoll(c, dialogs);
  BindSaveChoice(c, dialogs);
}

void BindProfileScreens(MainMenu_Script& m, const Screen& s) {
  s.Bind(m.profilePanel, "ProfilePanel");
  // Title and second title label are kept as a pair in this order.
  m.titleText = {s.Need<engine::Label>("ProfileTitle"), s.Need<engine::Label>("ProfileTitleB")};
  // The tabs' sprites when their page is shown and when it is not.
  m.sideBtnsSprites = {"ProfileTabActive", "ProfileTabInactive"};
  s.OnClick("ProfileTab0", OnMenu(m, [](MainMenu_Script& x) { x.ShowProfileInfo(); }));
  s.OnClick("ProfileTab1", OnMenu(m, [](MainMenu_Script& x) { x.UpdatePlayerStats(); }));
  // The button numbers match the click handlers above: 0 for the profile page, 1 for the
  // statistics page.
  for (int i = 0; i < 2; ++i) s.Bind(m.sideButtons[i], "ProfileTab" + std::to_string(i));
  s.OnClick("ProfileCloseButton", OnMenu(m, [](MainMenu_Script& x) { x.CloseProfilePanel(); }));

  // Profile page.
  s.Bind(m.playerName, "PlayerName");
  s.OnClick("ChangeNameButton", OnMenu(m, [](MainMenu_Script& x) { x.OpenNameChangeScreen(); }));
  // These three are kept together as one group of page elements, although the name and the picture
  // are also reached through fields of their own.
  m.profileMenuElements = {s.Need("ProfilePagePicture"), s.Need("PlayerName"),
                           s.Need("ChangeNameButton")};
  s.Bind(m.profileMenu, "ProfileMenu");
  // The view goes into place 1 of the list that UpdateProfilePics walks at start-up, so it has to
  // be bound before that step to be redrawn by it.
  m.playerProfilepics[1] = AddMenuProfilePic(s.Need("ProfilePagePicture"), {128, 128});

  // Statistics page: a caption and its value on each row.
  struct Row {
    const char* name;
    // A pointer to member lets the table say which label of the controller a row fills, so one
    // loop can bind them all.
    Handle<engine::Label> MainMenu_Script::*label;
  };
  const Row rows[] = {{"GoalsRow", &MainMenu_Script::goalCounter},
                      {"SnowyGoalsRow", &MainMenu_Script::snowyGoalCounter},
                      {"PlayTimeRow", &MainMenu_Script::totalPlayTime},
                      {"SessionsRow", &MainMenu_Script::sessionsCounter},
                      {"HighestGoalRow", &MainMenu_Script::highestGoal},
                      {"LongestRunRow", &MainMenu_Script::longestRunTime},
                      {"PlayfabIdRow", &MainMenu_Script::playfabID}};
  for (const Row& r : rows) {
    // Rows are appended in table order, followed by trophies and medals. Binding the same
    // controller twice would therefore append them all again.
    m.fields.push_back(s.Need(r.name));
    // The value's element name is the row name plus "Value", such as "GoalsRowValue"; a new row
    // needs both elements in the screen data.
    s.Bind(m.*r.label, std::string(r.name) + "Value");
  }
  // Trophies and medals: gold, silver, bronze.
  for (const char* row : {"TrophiesRow", "MedalsRow"}) {
    // The name is turned into a string first because comparing two char pointers would compare
    // addresses, not text.
    auto& labels = std::string(row) == "TrophiesRow" ? m.trophies : m.medals;
    // The last digit is the metal, so "MedalsRowValue2" is the bronze medal count.
    for (int k = 0; k < 3; ++k) s.Bind(labels[k], std::string(row) + "Value" + std::to_string(k));
    m.fields.push_back(s.Need(row));
  }
  s.Bind(m.statsMenu, "StatsMenu");

  // Name change.
  s.Bind(m.nameInputfield, "NameInputfield");
  // The price label and input field are bound on the controller because ConfirmNameChange, also a
  // controller method, is what the confirm button runs.
  s.Bind(m.namePriceTex, "NamePriceText");
  s.OnClick("ConfirmNameButton", OnMenu(m, [](MainMenu_Script& x) { x.ConfirmNameChange(); }));
  s.OnClick("NameCloseButton", OnMenu(m, [](MainMenu_Script& x) { x.CloseNameChangeScreen(); }));
  s.Bind(m.nameChangingScreen, "NameChangingScreen");
}
