#pragma once
// The main menu's mailbox: up to two server messages, A and B, published in the title data, each
// with a title, a text, a link and a picture. Fetched only on request (the mail screen, the Q
// key); the last message of each slot is kept in the preference store and its picture in the
// slot's cache file, so the mailbox shows them without the server. Unread dots on the message
// buttons and the alert on the menu's mail icon come from the read flags.
//
// A picture is downloaded with a size cap and time-outs, decoded before anything is kept, written
// to a temporary file and renamed over the cache file; its address is stored only after that, so
// a failed or interrupted download never leaves a cache file the address claims is good.
#include <array>
#include <map>
#include <string>

#include "core/MenuSocialLink.h"
#include "engine/loop/Routine.h"
#include "engine/platform/Http.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIElement.h"
#include "services/backend/BackendTypes.h"

class PlayFab_Manager_Script : public engine::Component, public MailboxLink {
 public:
  // ---- Scene values (set by the scene builder) ----
  engine::Handle<engine::GameObject> mailIconAlert;
  std::array<engine::Handle<engine::Label>, 4> messageBtnTxt, messageBtnTxtOutline;
  std::array<engine::Handle<engine::GameObject>, 4> messageButtonsAlerts;
  std::array<engine::Handle<engine::Label>, 2> selectedMessageTitle;  // title, outline
  engine::Handle<engine::Label> selectedMessageText;
  engine::Handle<engine::RawImage> selectedMessageImage;
  engine::Handle<engine::GameObject> selectedMessageLinkBtn;
  engine::Handle<engine::RawImage> showDownloadedImage;
  // The mail screen and the message view inside it.
  engine::Handle<engine::GameObject> mailScreen, messageView;
  // The picture download's limits (data/mailbox/mailbox.json).
  engine::HttpOptions downloadOptions;

  void Start() override;
  void Update() override;

  // ---- Handlers of the mail screen ----
  void OpenMailScreen() override;
  void CloseMailScreen();
  void CheckMailAlarms();
  void CheckServerForMails();
  void SetMailButtonsTexts();
  void SelectMessageButton_A();
  void SelectMessageButton_B();
  void PlayFabStarter();
  // Opens the open message's link in the browser (http and https only).
  void OpenMessageLink();

  // The slot (0 A, 1 B) whose message the view shows; -1 none.
  int openSlot() const { return openSlot_; }
  // Downloads under way (tests wait for them).
  int downloadsInFlight() const { return downloads_; }

 private:
  using TitleData = std::map<std::string, std::string>;
  void RequestTitleData(int slot, void (PlayFab_Manager_Script::*step)(int, const TitleData&));
  void TitleStep(int slot, const TitleData& data);
  void TextStep(int slot, const TitleData& data);
  void LinkStep(int slot, const TitleData& data);
  void PictureStep(int slot, const TitleData& data);
  void DownloadAndCache(int slot, const std::string& address);
  void OnPictureDownloaded(int slot, const std::string& address, const engine::HttpResult& reply);
  void SelectMessage(int slot);
  std::string CachePath(int slot) const;
  void SetCaption(int slot, const std::string& text);
  static void OnMailError(const backend::BackendError& error);

  int openSlot_ = -1;
  int downloads_ = 0;
};
