// Keyboard, mouse, pads and the character queue of the real backend. GLFW callbacks collect key
// presses between updates; pads are polled once per update. Each update sees how often a key went
// down since the previous one (auto-repeats do not count), and the hit counts restart after it.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/framework.h"
#include "platform/glfw/internal.h"
#include "platform/glfw/mapping.h"

namespace zxglfw {
namespace {

constexpr int kMouseLeft = 1;
constexpr int kTouch0 = 384;
constexpr int kCloseRequest = 432;
constexpr int kCharQueueSize = 256;

struct Input {
  std::array<bool, kKeyCount> down{};
  std::array<int, kKeyCount> hits{};
  std::array<bool, kKeyCount> releaseAfterUpdate{};
  std::array<bool, GLFW_KEY_LAST + 1> physical{};  // both Shift keys share one code
  float mouseX = 0, mouseY = 0;
  float pointerScaleX = 1, pointerScaleY = 1;
  float joy[kMaxPads][2][2] = {};
  bool keyboard = false;
  std::array<int, kCharQueueSize> chars{};
  int charHead = 0, charCount = 0;
};

Input& In() {
  static Input in;
  return in;
}

void Press(int code) {
  Input& in = In();
  if (code <= 0 || code >= kKeyCount) return;
  if (!in.down[code]) in.hits[code]++;
  in.down[code] = true;
  in.releaseAfterUpdate[code] = false;
}

// A key pressed and released between two updates still reads as held for the next update, so
// a quick tap is never lost by screens that look at the held state.
void Release(int code) {
  if (code <= 0 || code >= kKeyCount) return;
  Input& in = In();
  if (in.hits[code] > 0) {
    in.releaseAfterUpdate[code] = true;
  } else {
    in.down[code] = false;
  }
}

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
  Input& in = In();
  if (!in.keyboard || in.charCount >= kCharQueueSize || codepoint == 0 || codepoint > 0x10ffff) return;
  in.chars[(in.charHead + in.charCount) % kCharQueueSize] = static_cast<int>(codepoint);
  in.charCount++;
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

// Pad layouts beyond GLFW's own list: the SDL_GAMECONTROLLERCONFIG variable and a
// gamecontrollerdb.txt in the save folder, both in the SDL mapping format.
void LoadPadMappings(const std::string& saveFolder) {
  if (const char* env = std::getenv("SDL_GAMECONTROLLERCONFIG")) {
    if (!AddMappings(env)) Print("pad mappings in SDL_GAMECONTROLLERCONFIG could not all be read");
  }
  if (saveFolder.empty()) return;
  const std::string path = saveFolder + "gamecontrollerdb.txt";
  std::ifstream file(path);
  if (!file) return;
  std::stringstream text;
  text << file.rdbuf();
  if (!AddMappings(text.str())) Print("pad mappings in " + path + " could not all be read");
}

void BeforeUpdate() {
  for (int pad = 0; pad < kMaxPads; pad++) PollPad(pad);
  TapeBefore(replay::Callback::Update);
}

void AfterUpdate() {
  TapeAfter();
  Input& in = In();
  in.hits.fill(0);
  for (int code = 0; code < kKeyCount; code++) {
    if (in.releaseAfterUpdate[code]) {
      in.releaseAfterUpdate[code] = false;
      in.down[code] = false;
    }
  }
}

void CaptureInputState(replay::Inputs& out) {
  const Input& in = In();
  out.down = in.down;
  for (int k = 0; k < kKeyCount; k++) out.hits[k] = static_cast<uint8_t>(in.hits[k] > 255 ? 255 : in.hits[k]);
  out.mouseX = out.touch[0][0] = in.mouseX;
  out.mouseY = out.touch[0][1] = in.mouseY;
  for (int p = 0; p < kMaxPads && p < replay::kPads; p++) {
    for (int s = 0; s < 2; s++) {
      out.joy[p][s][0] = in.joy[p][s][0];
      out.joy[p][s][1] = in.joy[p][s][1];
    }
  }
  out.chars.clear();
  for (int i = 0; i < in.charCount; i++) out.chars.push_back(in.chars[(in.charHead + i) % kCharQueueSize]);
}

void ApplyInputState(const replay::Inputs& from) {
  Input& in = In();
  in.down = from.down;
  for (int k = 0; k < kKeyCount; k++) in.hits[k] = from.hits[k];
  in.releaseAfterUpdate.fill(false);
  in.mouseX = from.mouseX;
  in.mouseY = from.mouseY;
  for (int p = 0; p < kMaxPads && p < replay::kPads; p++) {
    for (int s = 0; s < 2; s++) {
      in.joy[p][s][0] = from.joy[p][s][0];
      in.joy[p][s][1] = from.joy[p][s][1];
    }
  }
  in.charHead = 0;
  in.charCount = 0;
  for (int c : from.chars) {
    if (in.charCount < kCharQueueSize) in.chars[in.charCount++] = c;
  }
}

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

// ---------------------------------------------------------------------------------------------
// [SECTION] Framework input operations
// ---------------------------------------------------------------------------------------------

using zxglfw::In;

bool KeyDown(int code) { return code >= 0 && code < kKeyCount && In().down[code]; }
int KeyHit(int code) { return (code >= 0 && code < kKeyCount) ? In().hits[code] : 0; }
float MouseX() { return In().mouseX; }
float MouseY() { return In().mouseY; }
float TouchX(int i) { return i == 0 ? In().mouseX : 0; }
float TouchY(int i) { return i == 0 ? In().mouseY : 0; }

float JoyX(int stick, int pad) {
  return (stick >= 0 && stick <= 1 && pad >= 0 && pad < zxglfw::kMaxPads) ? In().joy[pad][stick][0] : 0;
}

float JoyY(int stick, int pad) {
  return (stick >= 0 && stick <= 1 && pad >= 0 && pad < zxglfw::kMaxPads) ? In().joy[pad][stick][1] : 0;
}

int GetChar() {
  zxglfw::Input& in = In();
  if (!in.keyboard || in.charCount == 0) return 0;
  const int c = in.chars[in.charHead];
  in.charHead = (in.charHead + 1) % zxglfw::kCharQueueSize;
  in.charCount--;
  return c;
}

void EnableKeyboard() { In().keyboard = true; }

// Letters typed while the queue is off are never seen, and none are left over for later.
void DisableKeyboard() {
  In().keyboard = false;
  In().charHead = In().charCount = 0;
}
