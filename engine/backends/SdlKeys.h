#pragma once
#include <SDL2/SDL_keyboard.h>

#include "engine/input/Input.h"

namespace engine {

// The game's key for an SDL key event. Letters and digits follow the key's character where the
// layout gives a Latin one, and its position on the keyboard otherwise (a Persian layout still
// steers with W, A, S, D). None for keys the game does not know.
KeyCode KeyFromSdl(SDL_Keycode sym, SDL_Scancode scancode);

}  // namespace engine
