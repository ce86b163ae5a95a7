#pragma once
// What the main menu needs of its profile-picture editor and its mailbox, and the hooks through
// which the menu's scene builder adds them. The profiles and mailbox folders fill the hooks when
// their scenes are registered; a build without them leaves the hooks empty and the menu runs
// without the editor (it plays the editor's pop series itself) and without the mailbox.
#include <functional>
#include <string>

#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

// The profile-picture editor of the main menu.
class ProfilePicEditor {
 public:
  virtual ~ProfilePicEditor() = default;
  // "Pop1" `repeats` times (at most 10), `delay` seconds apart, the pitch starting at 1 and
  // rising by 0.05 after each pop while below 1.5. A routine of the editor.
  virtual engine::Routine RapidPopupSFX(int repeats, float delay) = 0;
  // Opens the editor's screen over the profile panel.
  virtual void OpenEditor() = 0;
};

// The mailbox of server messages.
class MailboxLink {
 public:
  virtual ~MailboxLink() = default;
  // Opens the mail screen (the menu's mail button).
  virtual void OpenMailScreen() = 0;
};

// Calls into the main menu; the menu's scene builder fills them. Unset ones do nothing.
struct MenuSocialLink {
  // The menu's prompt box: the message, scaled in and out, "Error1" when error, else "Upgrade1".
  std::function<void(const std::string& message, bool error)> PromptMessagePopup;
  // Redraws the menu's own pictures from the save record.
  std::function<void()> UpdateProfilePics;
  // Shows the coin, gem and character-token totals on the menu's counters.
  std::function<void()> UpdateCurrencyTexts;
};

struct MenuSocialParts {
  // The editor (a ProfilePicEditor) with its screen under `canvas`.
  static inline std::function<engine::Component*(engine::GameObject* canvas, MenuSocialLink link)>
      addProfilePicManager;
  // The mailbox (a MailboxLink) with its screen under `canvas`; `mailIconAlert` is the alert
  // sign on the menu's mail button (may be null).
  static inline std::function<engine::Component*(engine::GameObject* canvas,
                                                 engine::GameObject* mailIconAlert)>
      addMailbox;
};
