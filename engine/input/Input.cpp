/*
 * Turns queued key, pointer and text events into input state that holds still for a whole frame.
 * The Queue calls append to queues in one shared state that the getters never look at; BeginFrame
 * moves those events into the per-frame fields that the getters read. An event queued after
 * BeginFrame is therefore seen only from the next one on, which also ends the current down and up
 * edges.
 */
#include "engine/input/Input.h"

#include <array>
#include <cstring>

namespace engine {

namespace {
constexpr int kKeys = static_cast<int>(KeyCode::Count);
struct QueuedKey {
  KeyCode key;
  bool down;
};
struct InputState {
  std::array<bool, kKeys> held{}, down{}, up{};
  std::vector<QueuedKey> keyQueue;
  std::vector<PointerEvent> pointerQueue, pointerFrame;
  std::string textQueue, textFrame;
  Vec2 mouse{};
  bool mouseHeld = false, mouseDown = false, mouseUp = false;
  bool textFocus = false;
};
InputState& TheInput() {
  static InputState s;
  return s;
}
// Indexed by KeyCode, so the order must match the enum; the assert below checks only the number of
// names, not their order.
const char* kNames[] = {
    "None", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P",
    "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "Alpha0", "Alpha1", "Alpha2", "Alpha3",
    "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9", "Space", "Return", "Escape",
    "Backspace", "Tab", "Delete", "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt", "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "F1", "F2", "F3", "F4", "F5",
    "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == kKeys);
int Idx(KeyCode k) { return static_cast<int>(k); }
}  // namespace

const char* KeyName(KeyCode k) { return kNames[Idx(k)]; }

// Exact names are tried first, then one-character shorthands: "7" gives Alpha0 + 7, which is
// Alpha7, and "c" gives A + 2, which is C. This relies on digits and letters being contiguous in
// KeyCode.
KeyCode KeyFromName(std::string_view name) {
  for (int i = 1; i < kKeys; ++i)
    if (name == kNames[i]) return static_cast<KeyCode>(i);
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
    return static_cast<KeyCode>(Idx(KeyCode::Alpha0) + (name[0] - '0'));
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
    return static_cast<KeyCode>(Idx(KeyCode::A) + (name[0] - 'a'));
  return KeyCode::None;
}

bool Input::GetKey(KeyCode k) { return !TheInput().textFocus && TheInput().held[Idx(k)]; }
bool Input::GetKeyDown(KeyCode k) { return !TheInput().textFocus && TheInput().down[Idx(k)]; }
bool Input::GetKeyUp(KeyCode k) { return !TheInput().textFocus && TheInput().up[Idx(k)]; }
bool Input::RawKeyDown(KeyCode k) { return TheInput().down[Idx(k)]; }
// A press of pointer 0 counts here as well, and text focus hides that press too.
bool Input::anyKeyDown() {
  if (TheInput().textFocus) return false;
  for (bool b : TheInput().down)
    if (b) return true;
  return TheInput().mouseDown;
}

Vec2 Input::mousePosition() { return TheInput().mouse; }
bool Input::GetMouseButton(int b) { return b == 0 && TheInput().mouseHeld; }
bool Input::GetMouseButtonDown(int b) { return b == 0 && TheInput().mouseDown; }
bool Input::GetMouseButtonUp(int b) { return b == 0 && TheInput().mouseUp; }
const std::vector<PointerEvent>& Input::pointerEvents() { return TheInput().pointerFrame; }
const std::string& Input::textTyped() { return TheInput().textFrame; }

void Input::SetTextFocus(bool f) { TheInput().textFocus = f; }
bool Input::textFocus() { return TheInput().textFocus; }

void Input::QueueKey(KeyCode k, bool down) {
  if (k != KeyCode::None) TheInput().keyQueue.push_back({k, down});
}
void Input::QueuePointer(PointerPhase phase, Vec2 p, int pointer) {
  if (pointer >= 0 && pointer < kMaxPointers) TheInput().pointerQueue.push_back({phase, p, pointer});
}
void Input::QueueText(std::string utf8) { TheInput().textQueue += utf8; }

void Input::BeginFrame() {
  InputState& s = TheInput();
  s.down.fill(false);
  s.up.fill(false);
  for (const QueuedKey& q : s.keyQueue) {
    int i = Idx(q.key);
    // Only a change of state makes an edge, so a repeated down for a held key is ignored. Down and
    // up queued for the same frame set both edges and leave held false, so a quick tap is not
    // lost.
    if (q.down && !s.held[i]) {
      s.held[i] = true;
      s.down[i] = true;
    } else if (!q.down && s.held[i]) {
      s.held[i] = false;
      s.up[i] = true;
    }
  }
  s.keyQueue.clear();
  s.mouseDown = s.mouseUp = false;
  s.pointerFrame = std::move(s.pointerQueue);
  // A moved-from vector has unspecified contents, so it is emptied explicitly before new events
  // are queued.
  s.pointerQueue.clear();
  for (const PointerEvent& e : s.pointerFrame) {
    if (e.pointer != 0) continue;
    s.mouse = e.position;
    if (e.phase == PointerPhase::Down) {
      s.mouseHeld = true;
      s.mouseDown = true;
    } else if (e.phase == PointerPhase::Up) {
      s.mouseHeld = false;
      s.mouseUp = true;
    }
  }
  s.textFrame = std::move(s.textQueue);
  s.textQueue.clear();
}

// Drops queued events and text focus along with the frame state.
void Input::Reset() { TheInput() = InputState{}; }

}  // namespace engine
