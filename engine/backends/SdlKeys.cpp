/*
 * Translates SDL keys to the engine's codes, by the layout's character first and by physical
 * position when that is not a Latin letter or digit. The range mappings need letters, digits and
 * function keys to be consecutive in KeyCode.
 */
#include "engine/backends/SdlKeys.h"

namespace engine {

namespace {

KeyCode Offset(KeyCode first, int i) { return static_cast<KeyCode>(static_cast<int>(first) + i); }

KeyCode FromScancode(SDL_Scancode s) {
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return Offset(KeyCode::A, s - SDL_SCANCODE_A);
  // SDL's scancodes place 0 after 9, so 1 to 9 map as one run and 0 on its own.
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return Offset(KeyCode::Alpha1, s - SDL_SCANCODE_1);
  if (s == SDL_SCANCODE_0) return KeyCode::Alpha0;
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) return Offset(KeyCode::F1, s - SDL_SCANCODE_F1);
  switch (s) {
    case SDL_SCANCODE_SPACE: return KeyCode::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return KeyCode::Return;
    case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
    case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
    case SDL_SCANCODE_TAB: return KeyCode::Tab;
    case SDL_SCANCODE_DELETE: return KeyCode::Delete;
    case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
    case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
    case SDL_SCANCODE_UP: return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
    case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
    default: return KeyCode::None;
  }
}

}  // namespace

KeyCode KeyFromSdl(SDL_Keycode sym, SDL_Scancode scancode) {
  // On a French layout the key at the Q position types a, giving A, while the unshifted 1 key
  // types & and falls through to its scancode, giving Alpha1.
  if (sym >= SDLK_a && sym <= SDLK_z) return Offset(KeyCode::A, sym - SDLK_a);
  if (sym >= SDLK_0 && sym <= SDLK_9) return Offset(KeyCode::Alpha0, sym - SDLK_0);
  return FromScancode(scancode);
}

}  // namespace engine
