// Keyboard, mouse, pads and the character queue of the real backend. GLFW callbacks collect key
// presses between updates; pads are polled once per update. Each update sees how often a key went
// down since the previous one (auto-repeats do not count), and the hit counts restart after it.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/framework.h"
#include "platform/glfw/input_state.h"
#include "platform/glfw/internal.h"
#include "platform/glfw/mapping.h"

namespace zxglfw {
namespace {

constexpr int kMouseLeft = 1;
constexpr int kTouch0 = 384;
constexpr int kCloseRequest = 432;

struct Input : InputState {
  std::array<bool, GLFW_KEY_LAST + 1> physical{};  // both Shift keys share one code
  float pointerScaleX = 1, pointerScaleY = 1;
};

Input& In() {
  static Input in;
  return in;
}

void Press(int code) { In().Press(code); }
void Release(int code) { In().Release(code); }

// Whether any physical key other than `except` still holds `code` down.
bool OtherKeyHolds(int code, int except) {
  const Input& in = In();
  for (int k = 0; k <= GLFW_KEY_LAST; k++) {
    if (k != except && in.physical[k] && KeyCodeFromGlfw(k) == code) return true;
  }
  return false;
}

void OnKey(GLFWwindow*, int key, int, int action, int) {
  if (key < 0 || key > GLFW_KEY_LAST) return;
  if (key == GLFW_KEY_F12 || key == GLFW_KEY_F9) {  // screenshot and clip keys: never the game's
    if (action == GLFW_PRESS) RequestCapture(key == GLFW_KEY_F9);
    return;
  }
  const int code = KeyCodeFromGlfw(key);
  Input& in = In();
  if (action == GLFW_PRESS) {
    in.physical[key] = true;
    Press(code);
  } else if (action == GLFW_RELEASE) {
    in.physical[key] = false;
    if (!OtherKeyHolds(code, key)) Release(code);
  }
}

void OnMouseButton(GLFWwindow*, int button, int action, int) {
  if (button != GLFW_MOUSE_BUTTON_LEFT) return;
  if (action == GLFW_PRESS) {
    Press(kMouseLeft);
    Press(kTouch0);
  } else if (action == GLFW_RELEASE) {
    Release(kMouseLeft);
    Release(kTouch0);
  }
}

void OnCursor(GLFWwindow*, double x, double y) {
  Input& in = In();
  in.mouseX = static_cast<float>(x) * in.pointerScaleX;
  in.mouseY = static_cast<float>(y) * in.pointerScaleY;
}

void OnChar(GLFWwindow*, unsigned int codepoint) {
  if (codepoint <= 0x10ffff) In().QueueChar(static_cast<int>(codepoint));
}

// The game decides whether a close request ends it: GLFW is told not to close, and the request
// arrives as a key that is down for one update.
void OnClose(GLFWwindow* window) {
  glfwSetWindowShouldClose(window, GLFW_FALSE);
  Press(kCloseRequest);
  In().releaseAfterUpdate[kCloseRequest] = true;
}

void SetPadButton(int pad, int button, bool pressed) {
  const int code = PadKeyCode(pad, button);
  if (pressed) {
    Press(code);
  } else {
    Release(code);
  }
}

void PollPad(int pad) {
  Input& in = In();
  bool buttons[kPadButtons] = {};
  float lx = 0, ly = 0, rx = 0, ry = 0;
  const int jid = GLFW_JOYSTICK_1 + pad;
  if (glfwJoystickPresent(jid)) {
    GLFWgamepadstate state;
    if (glfwJoystickIsGamepad(jid) && glfwGetGamepadState(jid, &state)) {
      for (int b = 0; b <= GLFW_GAMEPAD_BUTTON_LAST; b++) {
        if (state.buttons[b] == GLFW_PRESS) buttons[kPadButtonFromGamepad[b]] = true;
      }
      lx = state.axes[GLFW_GAMEPAD_AXIS_LEFT_X];
      ly = state.axes[GLFW_GAMEPAD_AXIS_LEFT_Y];
      rx = state.axes[GLFW_GAMEPAD_AXIS_RIGHT_X];
      ry = state.axes[GLFW_GAMEPAD_AXIS_RIGHT_Y];
    } else {
      // No mapping known for this pad: its raw buttons in order, its first hat as the d-pad,
      // its first four axes as the two sticks.
      int count = 0;
      const unsigned char* raw = glfwGetJoystickButtons(jid, &count);
      for (int b = 0; raw != nullptr && b < count && b < kPadButtons; b++) {
        if (raw[b] == GLFW_PRESS) buttons[b] = true;
      }
      const unsigned char* hats = glfwGetJoystickHats(jid, &count);
      if (hats != nullptr && count > 0) {
        if (hats[0] & GLFW_HAT_LEFT) buttons[8] = true;
        if (hats[0] & GLFW_HAT_UP) buttons[9] = true;
        if (hats[0] & GLFW_HAT_RIGHT) buttons[10] = true;
        if (hats[0] & GLFW_HAT_DOWN) buttons[11] = true;
      }
      const float* axes = glfwGetJoystickAxes(jid, &count);
      if (axes != nullptr) {
        if (count > 1) {
          lx = axes[0];
          ly = axes[1];
        }
        if (count > 3) {
          rx = axes[2];
          ry = axes[3];
        }
      }
    }
  }
  for (int b = 0; b < kPadButtons; b++) SetPadButton(pad, b, buttons[b]);
  StickFromAxes(lx, ly, in.joy[pad][0][0], in.joy[pad][0][1]);
  StickFromAxes(rx, ry, in.joy[pad][1][0], in.joy[pad][1][1]);
}

bool AddMappings(const std::string& text) {
  return text.empty() || glfwUpdateGamepadMappings(text.c_str()) == GLFW_TRUE;
}

}  // namespace

void InstallInputCallbacks(GLFWwindow* window) {
  glfwSetKeyCallback(window, OnKey);
  glfwSetMouseButtonCallback(window, OnMouseButton);
  glfwSetCursorPosCallback(window, OnCursor);
  glfwSetCharCallback(window, OnChar);
  glfwSetWindowCloseCallback(window, OnClose);
}

constexpr size_t kMaxMappingBytes = size_t{8} << 20;  // the whole community list is well under 1 MB

// Pad layouts beyond GLFW's own list: the SDL_GAMECONTROLLERCONFIG variable and a
// gamecontrollerdb.txt in the save folder, both in the SDL mapping format.
void LoadPadMappings(const std::string& saveFolder) {
  if (const char* env = std::getenv("SDL_GAMECONTROLLERCONFIG")) {
    if (!AddMappings(env)) Print("pad mappings in SDL_GAMECONTROLLERCONFIG could not all be read");
  }
  if (saveFolder.empty()) return;
  const std::string path = saveFolder + "gamecontrollerdb.txt";
  if (access(path.c_str(), F_OK) != 0) return;  // no file of the player's own mappings
  // Read as every file a player can put something into: a plain file of sane size, never
  // waiting on a pipe left at the name.
  std::vector<uint8_t> bytes;
  std::string error;
  if (!replay::ReadWholeFile(path, kMaxMappingBytes, "pad mappings", bytes, error)) {
    Print(error);
    return;
  }
  if (!AddMappings(std::string(bytes.begin(), bytes.end()))) {
    Print("pad mappings in " + replay::Printable(path, 512) + " could not all be read");
  }
}

void BeforeUpdate() {
  for (int pad = 0; pad < kMaxPads; pad++) PollPad(pad);
  TapeBefore(replay::Callback::Update);
}

void AfterUpdate() {
  TapeAfter();
  In().EndUpdate();
}

void CaptureInputState(replay::Inputs& out) { In().Capture(out); }
void ApplyInputState(const replay::Inputs& from) { In().Apply(from); }

InputState& LiveInput() { return In(); }

namespace {
Input& KeptLive() {
  static Input kept;
  return kept;
}
}  // namespace

void KeepLiveInput() { KeptLive() = In(); }
void RestoreLiveInput() { In() = KeptLive(); }

void SetPointerScale(float sx, float sy) {
  Input& in = In();
  if (!(sx > 0) || !(sy > 0)) return;
  if (sx != in.pointerScaleX || sy != in.pointerScaleY) {
    in.mouseX *= sx / in.pointerScaleX;
    in.mouseY *= sy / in.pointerScaleY;
    in.pointerScaleX = sx;
    in.pointerScaleY = sy;
  }
}

}  // namespace zxglfw
