// The rules of the desktop backend that speak GLFW: which key code a physical key gives and which
// pad button a standard gamepad button is. The rest, shared with the browser, is in gl/rules.h.
#pragma once

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "platform/gl/rules.h"

namespace zxglfw {

// Key code of the game for a GLFW key, or 0 for keys the game never reads.
inline int KeyCodeFromGlfw(int key) {
  if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z) return key;  // letters by capital
  if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9) return key;  // digits by character
  if (key >= GLFW_KEY_KP_0 && key <= GLFW_KEY_KP_9) return '0' + (key - GLFW_KEY_KP_0);
  if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F12) return 112 + (key - GLFW_KEY_F1);
  switch (key) {
    case GLFW_KEY_BACKSPACE: return 8;
    case GLFW_KEY_TAB: return 9;
    case GLFW_KEY_ENTER:
    case GLFW_KEY_KP_ENTER: return 13;
    case GLFW_KEY_LEFT_SHIFT:
    case GLFW_KEY_RIGHT_SHIFT: return 16;
    case GLFW_KEY_LEFT_CONTROL:
    case GLFW_KEY_RIGHT_CONTROL: return 17;
    case GLFW_KEY_ESCAPE: return 27;
    case GLFW_KEY_SPACE: return 32;
    case GLFW_KEY_LEFT: return 37;
    case GLFW_KEY_UP: return 38;
    case GLFW_KEY_RIGHT: return 39;
    case GLFW_KEY_DOWN: return 40;
    case GLFW_KEY_DELETE: return 46;
    case GLFW_KEY_GRAVE_ACCENT: return 192;
    default: return 0;
  }
}

// Pad button numbers of the game, indexed by GLFW's standard gamepad button.
constexpr int kPadButtonFromGamepad[GLFW_GAMEPAD_BUTTON_LAST + 1] = {
    0,   // A / cross
    1,   // B / circle
    2,   // X / square
    3,   // Y / triangle
    4,   // left shoulder
    5,   // right shoulder
    6,   // back / select
    7,   // start
    14,  // guide
    12,  // left stick press
    13,  // right stick press
    9,   // d-pad up
    10,  // d-pad right
    11,  // d-pad down
    8,   // d-pad left
};

}  // namespace zxglfw
