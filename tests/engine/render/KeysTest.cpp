// SDL keys to the game's keys, on any keyboard layout.
#include <gtest/gtest.h>

#include "engine/backends/SdlKeys.h"

using namespace engine;

namespace {

TEST(SdlKeys, CharactersFirstThenKeyPositions) {
  struct Case {
    SDL_Keycode sym;
    SDL_Scancode scancode;
    KeyCode expected;
  };
  const Case cases[] = {
      {SDLK_w, SDL_SCANCODE_W, KeyCode::W},
      {SDLK_z, SDL_SCANCODE_W, KeyCode::Z},          // a French layout's Z sits where W is
      {0x0635, SDL_SCANCODE_W, KeyCode::W},          // a Persian layout's letter: by position
      {0x0634, SDL_SCANCODE_A, KeyCode::A},
      {SDLK_3, SDL_SCANCODE_3, KeyCode::Alpha3},
      {'"', SDL_SCANCODE_3, KeyCode::Alpha3},        // a digit key that types something else
      {SDLK_SPACE, SDL_SCANCODE_SPACE, KeyCode::Space},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KeyCode::Return},
      {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KeyCode::Backspace},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
      {SDLK_F12, SDL_SCANCODE_F12, KeyCode::F12},
      {SDLK_RCTRL, SDL_SCANCODE_RCTRL, KeyCode::RightControl},
      {SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, KeyCode::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KeyFromSdl(c.sym, c.scancode), c.expected) << KeyName(c.expected) << " from " << c.sym;
}

}  // namespace
