// Builds the mailbox's screen from data/mailbox/mailbox.json (its "elements") and binds the
// component's fields and the screen's buttons by element name.
#include "mailbox/MailboxScenes.h"

#include <functional>
#include <string>

#include "core/MailMessage.h"
#include "core/MenuSocialLink.h"
#include "engine/scene/DataValues.h"
#include "engine/platform/Json.h"
#include "engine/ui/UiKit.h"
#include "mailbox/PlayFab_Manager_Script.h"

using engine::GameObject;
using engine::Handle;
using engine::ui::Screen;
namespace data = engine::data;

namespace {

constexpr const char* kFile = "mailbox/mailbox.json";

// Wraps a button action around a handle instead of the raw pointer, so a click that comes after
// the component is gone does nothing.
template <class F>
std::function<void()> On(PlayFab_Manager_Script* m, F f) {
  Handle<PlayFab_Manager_Script> h(m);
  return [h, f] {
    if (auto* s = h.get()) f(*s);
  };
}

// A raw image over the element, which shows while there is no picture (the message pictures
// are downloaded textures, not sprites).
Handle<engine::RawImage> RawOn(const Screen& s, const std::string& name) {
  GameObject* g = s.Need(name);
  // A missing element gives an empty handle, which ShowPicture accepts, so the mailbox still works
  // without that picture.
  if (!g) return {};
  GameObject* child = GameObject::Create(name + "Raw", g);
  auto* raw = child->AddComponent<engine::RawImage>();
  // The new child takes the size of the image it covers, if there is one. It ignores raycasts so
  // that it does not take clicks meant for what lies under it.
  if (auto* img = g->GetComponent<engine::Image>()) raw->size = img->size;
  raw->raycastTarget = false;
  return Handle<engine::RawImage>(raw);
}

}  // namespace

// The component sits on its own object under the canvas, not inside the mail screen, so hiding
// that screen does not switch the component off. The icon alert belongs to the menu and is handed
// in.
static engine::Component* AddMailbox(GameObject* canvas, GameObject* mailIconAlert) {
  const engine::Json doc = data::Load(kFile);
  GameObject* go = GameObject::Create("PlayFab_Manager", canvas);
  auto* m = go->AddComponent<PlayFab_Manager_Script>();
  const Screen s = Screen::Build(data::Child(doc, "elements"), canvas, kFile);
  m->mailIconAlert = mailIconAlert;
  s.Bind(m->mailScreen, "MailScreen");
  s.Bind(m->messageView, "MessageView");
  for (int slot = 0; slot < kMailSlotCount; ++slot) {
    // Builds element names from the slot letter: slot 0 gives "MessageButton_AText",
    // "MessageButton_AOutline" and "MessageButton_AAlert". The data file must use exactly these
    // names.
    const std::string x(1, MailSlotLetter(slot));
    s.Bind(m->messageBtnTxt[slot], "MessageButton_" + x + "Text");
    s.Bind(m->messageBtnTxtOutline[slot], "MessageButton_" + x + "Outline");
    s.Bind(m->messageButtonsAlerts[slot], "MessageButton_" + x + "Alert");
  }
  s.Bind(m->selectedMessageTitle[0], "SelectedMessageTitle");
  s.Bind(m->selectedMessageTitle[1], "SelectedMessageTitleOutline");
  s.Bind(m->selectedMessageText, "SelectedMessageText");
  s.Bind(m->selectedMessageLinkBtn, "SelectedMessageLinkButton");
  m->selectedMessageImage = RawOn(s, "SelectedMessageImage");
  m->showDownloadedImage = RawOn(s, "DownloadedImage");

  const engine::Json& dl = data::Child(doc, "download");
  m->downloadOptions.connectTimeoutMs = data::Int(dl, "connectTimeoutMs", 5000);
  m->downloadOptions.totalTimeoutMs = data::Int(dl, "totalTimeoutMs", 15000);
  m->downloadOptions.maxRedirects = data::Int(dl, "maxRedirects", 3);
  // The time-outs and redirects can be set in the data file, with defaults if absent; the size
  // limit is fixed in code.
  m->downloadOptions.maxBytes = kMaxMailPictureBytes;

  s.OnClick("MessageButton_A", On(m, [](PlayFab_Manager_Script& p) { p.SelectMessageButton_A(); }));
  s.OnClick("MessageButton_B", On(m, [](PlayFab_Manager_Script& p) { p.SelectMessageButton_B(); }));
  // PlayFabStarter comes first so that a lost login is renewed; it returns at once when the login
  // flag is set.
  s.OnClick("MailRefreshButton", On(m, [](PlayFab_Manager_Script& p) {
              p.PlayFabStarter();
              p.CheckServerForMails();
            }));
  s.OnClick("MailCloseButton", On(m, [](PlayFab_Manager_Script& p) { p.CloseMailScreen(); }));
  s.OnClick("SelectedMessageLinkButton",
            On(m, [](PlayFab_Manager_Script& p) { p.OpenMessageLink(); }));
  return m;
}

// Only stores the function; nothing is built until the menu calls it, so this has to run before
// the menu is built.
void RegisterMailboxScenes() {
  MenuSocialParts::addMailbox = AddMailbox;
}
