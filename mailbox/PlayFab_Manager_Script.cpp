/*
 * Fetches the mailbox messages, keeps them in preferences and picture files, and shows an opened
 * message from that local copy alone. CheckServerForMails asks for each slot's title, and only a
 * title that differs from the stored one leads to requests for text, link and picture. A new
 * picture passes through DownloadAndCache and OnPictureDownloaded, which marks the message unread
 * once the file is written. SelectMessage sets the read flag, and CheckMailAlarms derives the
 * alert signs from those flags. Title data and picture replies come back through a handle, so they
 * are dropped if the component no longer exists.
 */
#include "mailbox/PlayFab_Manager_Script.h"
#include "core/Sfx.h"

#include <memory>

#include "core/AudioManager_Script.h"
#include "core/MailMessage.h"
#include "core/PlayFab_Login_Script.h"
#include "core/SaveSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/OpenLink.h"
#include "engine/platform/Png.h"
#include "engine/platform/Prefs.h"
#include "services/backend/BackendClient.h"

using engine::Handle;
using engine::Input;
using engine::KeyCode;
using engine::Log;
using engine::PlayerPrefs;

namespace {


// A picture view shows its texture, or is hidden to let the default under it show.
void ShowPicture(const Handle<engine::RawImage>& view,
                 std::shared_ptr<const engine::ImageRGBA> texture) {
  engine::RawImage* raw = view.get();
  if (!raw) return;
  // The texture is tested here, before the next line moves it away and leaves the pointer empty.
  raw->gameObject()->SetActive(texture != nullptr);
  raw->texture = std::move(texture);
}

}  // namespace

void PlayFab_Manager_Script::Start() {
  // Both views start hidden, so their default pictures show until a texture arrives.
  ShowPicture(selectedMessageImage, nullptr);
  ShowPicture(showDownloadedImage, nullptr);
  CheckMailAlarms();
}

void PlayFab_Manager_Script::Update() {
  // Clearing the login flag makes the next PlayFabStarter log in again. This key works only with
  // developer tools switched on.
  if (Input::GetKeyDown(KeyCode::Z) && SaveSystem::saveData2->developerTools) {
    SaveSystem::saveData2->playfabInitialized = false;
    SaveSystem::saveData->playerPrefsSet = false;
    Log::Info("Mailbox: login flag and mailbox preferences cleared");
  }
  if (Input::GetKeyDown(KeyCode::Q)) {
    Log::Info(std::string("playfabInitialized: ") +
              (SaveSystem::saveData2->playfabInitialized ? "True" : "False"));
    CheckServerForMails();
  }
}

// ---------------------------------------------------------------------------------------------
// The screen

void PlayFab_Manager_Script::OpenMailScreen() {
  Show(mailScreen, true);
  Show(messageView, false);
  // Forgets the message opened last time, so OpenMessageLink does nothing until a new one is
  // selected.
  openSlot_ = -1;
  PlayFabStarter();
  // Captions come from the preferences first, so the buttons have their last known titles while
  // the server is being asked.
  SetMailButtonsTexts();
  CheckServerForMails();
}

void PlayFab_Manager_Script::CloseMailScreen() {
  Sfx("Button1");
  Show(mailScreen, false);
  // SelectMessage hides only the dot of its own button; the alert on the menu icon is brought up
  // to date here.
  CheckMailAlarms();
}

void PlayFab_Manager_Script::CheckMailAlarms() {
  for (int slot = 0; slot < kMailSlotCount; ++slot) {
    // A visited value of 0 means unread. The menu icon below depends on slots 0 and 1 only.
    const bool unread = PlayerPrefs::GetInt(MailKeysFor(slot).visited) == 0;
    // A and B follow their flags both ways; C and D are only hidden by theirs.
    if (slot < kFetchedMailSlots || !unread) Show(messageButtonsAlerts[slot], unread);
  }
  Show(mailIconAlert, PlayerPrefs::GetInt(MailKeysFor(0).visited) == 0 ||
                          PlayerPrefs::GetInt(MailKeysFor(1).visited) == 0);
}

void PlayFab_Manager_Script::SetCaption(int slot, const std::string& text) {
  engine::SetText(messageBtnTxt[slot], text);
  engine::SetText(messageBtnTxtOutline[slot], text);
}

void PlayFab_Manager_Script::SetMailButtonsTexts() {
  for (int slot = 0; slot < kMailSlotCount; ++slot)
    SetCaption(slot, PlayerPrefs::GetString(MailKeysFor(slot).title));
}

// ---------------------------------------------------------------------------------------------
// Fetch

void PlayFab_Manager_Script::OnMailError(const backend::BackendError& error) {
  Log::Error("Error fetching Title Data: " + error.report);
}

void PlayFab_Manager_Script::RequestTitleData(
    int slot, void (PlayFab_Manager_Script::*step)(int, const TitleData&)) {
  backend::BackendClient* client = backend::CurrentClient();
  if (!client) {
    Log::Warning("Mailbox: no backend client");
    return;
  }
  // A reply that arrives after the menu is left is dropped.
  Handle<PlayFab_Manager_Script> self(this);
  // Every request carries its slot and the step to run on the reply, so one function serves all
  // four steps. The handle, not the raw pointer, is captured because the reply may outlive the
  // component.
  client->GetTitleData(
      {},
      [self, slot, step](const backend::TitleDataResult& r) {
        if (auto* s = self.get()) (s->*step)(slot, r.data);
      },
      OnMailError);
}

void PlayFab_Manager_Script::CheckServerForMails() {
  for (int slot = 0; slot < kFetchedMailSlots; ++slot)
    RequestTitleData(slot, &PlayFab_Manager_Script::TitleStep);
}

void PlayFab_Manager_Script::TitleStep(int slot, const TitleData& data) {
  const MailKeys keys = MailKeysFor(slot);
  const MailMessage m = ReadMailMessage(data, slot);
  // A missing title leaves the stored message as it is, so the slot goes on showing the last one.
  if (!m.title) {
    Log::Warning("Title data has no key " + keys.title);
    return;
  }
  const std::string stored = PlayerPrefs::GetString(keys.title);
  // The title alone decides whether a message is new. A text, link or picture changed under the
  // same title is not requested, so a new message needs a new title.
  if (*m.title == stored) {
    SetCaption(slot, stored);
    return;
  }
  SetCaption(slot, *m.title);
  Show(messageButtonsAlerts[slot], true);
  PlayerPrefs::SetInt("MailCount", PlayerPrefs::GetInt("MailCount") + 1);
  // Stored before the further requests go out, so another check made while they are under way
  // finds the title equal and does not count or fetch the message twice.
  PlayerPrefs::SetString(keys.title, *m.title);
  RequestTitleData(slot, &PlayFab_Manager_Script::TextStep);
  RequestTitleData(slot, &PlayFab_Manager_Script::LinkStep);
  RequestTitleData(slot, &PlayFab_Manager_Script::PictureStep);
}

void PlayFab_Manager_Script::TextStep(int slot, const TitleData& data) {
  const MailKeys keys = MailKeysFor(slot);
  const MailMessage m = ReadMailMessage(data, slot);
  if (!m.text) {
    Log::Warning("Title data has no key " + keys.text);
    return;
  }
  // Writes only on a difference; LinkStep follows the same rule.
  if (*m.text != PlayerPrefs::GetString(keys.text)) PlayerPrefs::SetString(keys.text, *m.text);
}

void PlayFab_Manager_Script::LinkStep(int slot, const TitleData& data) {
  const MailKeys keys = MailKeysFor(slot);
  const MailMessage m = ReadMailMessage(data, slot);
  if (!m.link) {
    Log::Warning("Title data has no key " + keys.link);
    return;
  }
  if (*m.link != PlayerPrefs::GetString(keys.link)) PlayerPrefs::SetString(keys.link, *m.link);
}

void PlayFab_Manager_Script::PictureStep(int slot, const TitleData& data) {
  const MailKeys keys = MailKeysFor(slot);
  // A missing key is told apart from an unusable address here, because both would leave m.image
  // empty after the parse.
  if (!data.count(keys.image)) {
    Log::Warning("Title data has no key " + keys.image);
    return;
  }
  bool bad = false;
  const MailMessage m = ReadMailMessage(data, slot, &bad);
  if (!m.image) {
    // Only http(s) addresses are fetched; anything else keeps the cached picture.
    Log::Error("Failed to download image: " + keys.image + " is not an http or https address");
    return;
  }
  std::error_code ec;
  // The error_code form does not throw; a path that cannot be examined counts as not cached.
  const bool cached = std::filesystem::exists(CachePath(slot), ec);
  // An unchanged address is downloaded again if its cache file has gone, and a new address
  // replaces a file that is still there.
  if (!cached || *m.image != PlayerPrefs::GetString(keys.image)) DownloadAndCache(slot, *m.image);
}

// Writing, reading and the existence test all take the path from here, so they agree on one file.
// A path set on the login object wins; if it is empty or there is no such object, the slot's file
// in the data folder is used.
std::string PlayFab_Manager_Script::CachePath(int slot) const {
  if (auto* c = PlayFab_Login_Script::instance) {
    const std::string* paths[] = {&c->localImagePath_A, &c->localImagePath_B, &c->localImagePath_C,
                                  &c->localImagePath_D};
    if (slot >= 0 && slot < kMailSlotCount && !paths[slot]->empty()) return *paths[slot];
  }
  return engine::DataFolder::File(MailKeysFor(slot).cacheFile).string();
}

// ---------------------------------------------------------------------------------------------
// Download and cache

void PlayFab_Manager_Script::DownloadAndCache(int slot, const std::string& address) {
  engine::HttpOptions options = downloadOptions;
  // Zero counts as unset here and becomes the maximum, as does any larger value; a smaller limit
  // is kept.
  if (options.maxBytes == 0 || options.maxBytes > kMaxMailPictureBytes)
    options.maxBytes = kMaxMailPictureBytes;
  // Counted before the request starts, so the count is right even if the reply comes at once.
  ++downloads_;
  Handle<PlayFab_Manager_Script> self(this);
  engine::HttpGetAsync(address, options, [self, slot, address](engine::HttpResult reply) {
    // The download dies with the menu: a picture that arrives later is not kept.
    if (auto* s = self.get()) s->OnPictureDownloaded(slot, address, reply);
  });
}

void PlayFab_Manager_Script::OnPictureDownloaded(int slot, const std::string& address,
                                                 const engine::HttpResult& reply) {
  // Lowered before the checks, so every early return below still counts the download as finished.
  --downloads_;
  const MailKeys keys = MailKeysFor(slot);
  if (!reply.ok) {
    Log::Error("Failed to download image: " + reply.error);
    return;
  }
  std::string error;
  // The bytes must pass as a picture before anything is shown or written, so a bad reply leaves
  // the old cache file and its stored address untouched.
  auto image = CheckMailPicture(reply.body, &error);
  if (!image) {
    Log::Error("Failed to download image: " + error);
    return;
  }
  auto texture = std::make_shared<engine::ImageRGBA>(std::move(*image));
  ShowPicture(showDownloadedImage, texture);
  // The decoded picture is encoded anew, so the cache holds a PNG whatever form the download had.
  auto png = engine::EncodePng(*texture);
  if (!png) {
    Log::Error("Failed to download image: the picture cannot be encoded");
    return;
  }
  if (!engine::WriteFileAtomic(CachePath(slot), *png, &error)) {
    Log::Error("Failed to cache image " + keys.cacheFile + ": " + error);
    return;
  }
  // A failed write returns above without storing the address, so PictureStep still sees a
  // difference and can try again when it next runs.
  PlayerPrefs::SetString(keys.image, address);
  PlayerPrefs::Save();
  Log::Info("New image downloaded and cached.");
  // Marks the message unread again, so the next CheckMailAlarms turns on its dot and the menu
  // icon's alert.
  PlayerPrefs::SetInt(keys.visited, 0);
}

// ---------------------------------------------------------------------------------------------
// Open a message

void PlayFab_Manager_Script::SelectMessageButton_A() {
  SelectMessage(0);
}
void PlayFab_Manager_Script::SelectMessageButton_B() {
  SelectMessage(1);
}

// Shows the message from preferences and the cache file, without asking the server, so it also
// works offline. Opening it is what marks it read.
void PlayFab_Manager_Script::SelectMessage(int slot) {
  const MailKeys keys = MailKeysFor(slot);
  Sfx("Button2");
  openSlot_ = slot;
  Show(messageView, true);
  const std::string title = PlayerPrefs::GetString(keys.title);
  for (const auto& label : selectedMessageTitle) engine::SetText(label, title);
  engine::SetText(selectedMessageText, PlayerPrefs::GetString(keys.text));
  PlayerPrefs::SetInt(keys.visited, 1);
  Show(messageButtonsAlerts[slot], false);
  // A stored link equal to kNoMailLink means the message has none, and the button is hidden.
  Show(selectedMessageLinkBtn, PlayerPrefs::GetString(keys.link) != kNoMailLink);

  engine::ReadStatus status;
  std::string error;
  // The limit is four times that of a download, because the cached PNG can be larger than the
  // compressed picture it was made from.
  auto bytes = engine::ReadWholeFile(CachePath(slot), kMaxMailPictureBytes * 4, &status, &error);
  if (!bytes) {
    // No picture of this message: the view shows its own default, never another message's.
    ShowPicture(selectedMessageImage, nullptr);
    // A file that does not exist is an ordinary case, such as a picture not yet downloaded, and is
    // not logged; other read failures are.
    if (status != engine::ReadStatus::Missing)
      Log::Warning("Cached image " + keys.cacheFile + " cannot be read: " + error);
    return;
  }
  // The file is checked again on each opening, since it may have been damaged after it was
  // written. A damaged one falls back to the default picture.
  auto image = CheckMailPicture(*bytes, &error);
  if (!image) {
    ShowPicture(selectedMessageImage, nullptr);
    Log::Warning("Cached image " + keys.cacheFile + " is damaged: " + error);
    return;
  }
  ShowPicture(selectedMessageImage, std::make_shared<engine::ImageRGBA>(std::move(*image)));
  Log::Info("Loaded cached image.");
}

void PlayFab_Manager_Script::OpenMessageLink() {
  // The value -1 means that no message has been opened since the screen was last opened.
  if (openSlot_ < 0) return;
  Sfx("Button1");
  const std::string link = PlayerPrefs::GetString(MailKeysFor(openSlot_).link);
  if (!engine::OpenExternalLink(link)) Log::Warning("Mailbox: the message's link is not a web address");
}

// ---------------------------------------------------------------------------------------------
// Login

void PlayFab_Manager_Script::PlayFabStarter() {
  // The flag is shared through the save data, so a login recorded there spares this one.
  if (SaveSystem::saveData2->playfabInitialized) return;
  backend::BackendClient* client = backend::CurrentClient();
  if (!client) {
    Log::Warning("Mailbox: no backend client, no login");
    return;
  }
  // The connection's own login already on its way does the same; a second one is not sent.
  if (auto* c = PlayFab_Login_Script::instance; c && c->IsLoginInFlight()) return;
  // The callbacks touch only the log and the static save data, not this component, so a login that
  // completes after the menu is left still sets the flag. A failure leaves it unset, and the next
  // call tries again.
  client->LoginWithCustomId(
      engine::SystemInfo::deviceUniqueIdentifier(), true,
      [](const backend::LoginResult&) {
        Log::Info("Mailbox: PlayFab login successful");
        SaveSystem::saveData2->playfabInitialized = true;
      },
      [](const backend::BackendError& error) {
        Log::Error("Mailbox: PlayFab login failed: " + error.report);
      });
}
