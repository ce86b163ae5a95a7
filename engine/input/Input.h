#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Math.h"

namespace engine {

enum class KeyCode {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Backspace, Tab, Delete,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

const char* KeyName(KeyCode k);
KeyCode KeyFromName(std::string_view name);  // None when unknown

enum class PointerPhase { Down, Move, Up };
struct PointerEvent {
  PointerPhase phase;
  Vec2 position;    // screen pixels, origin bottom-left
  int pointer = 0;  // which finger: 0 is the mouse or the first finger down
};

// Keyboard and pointer state of the current frame. Back ends and input scripts queue events;
// the frame loop applies them at the start of the frame. Each finger is a pointer of its own;
// the mouse state follows pointer 0.
class Input {
 public:
  static constexpr int kMaxPointers = 10;  // pointers 0 .. kMaxPointers - 1

  static bool GetKey(KeyCode k);
  static bool GetKeyDown(KeyCode k);
  static bool GetKeyUp(KeyCode k);
  static bool anyKeyDown();

  static Vec2 mousePosition();
  static bool GetMouseButton(int button = 0);
  static bool GetMouseButtonDown(int button = 0);
  static bool GetMouseButtonUp(int button = 0);
  static const std::vector<PointerEvent>& pointerEvents();  // this frame, in order
  static const std::string& textTyped();                     // UTF-8 typed this frame

  // While a text field has focus, game key handlers see no keys; the field reads them raw.
  static void SetTextFocus(bool focused);
  static bool textFocus();
  static bool RawKeyDown(KeyCode k);

  static void QueueKey(KeyCode k, bool down);
  static void QueuePointer(PointerPhase phase, Vec2 screenPos, int pointer = 0);  // others dropped
  static void QueueText(std::string utf8);

  static void BeginFrame();  // frame loop
  static void Reset();
};

}  // namespace engine
