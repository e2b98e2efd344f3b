// Keyboard, mouse, touch and pads of the browser backend. Page events collect presses between
// updates, as GLFW's callbacks do on the desktop; pads are read once per update through the
// browser's Gamepad API. Keys are known by their place on the keyboard (the DOM's `code`), so
// W A S D stay where they are on any layout; typed characters come from the key's text. A key the
// game reads is kept from the browser (no scrolling on arrows, no going back on Backspace), except
// with Control or a system key held, so the browser's own shortcuts still work. Fingers on the
// canvas are touches 0..9 in the order they came down; the first one also moves the mouse and
// presses its button, as a mouse click is touch 0.
#include <emscripten/html5.h>

#include <array>
#include <cstring>

#include "platform/audio/sound.h"
#include "platform/framework.h"
#include "platform/gl/rules.h"
#include "platform/input/input_state.h"
#include "platform/web/internal.h"

namespace zxweb {
namespace {

constexpr int kMouseLeft = 1;
constexpr int kControl = 17;
constexpr int kTouch0 = 384;
constexpr int kTouches = zxglfw::kFingers;
constexpr int kF12 = 123;

struct Input : zxglfw::InputState {
  std::array<int, kKeyCount> held{};  // physical keys holding each code (both Shifts share one)
  long touchId[kTouches] = {};
  bool touchUsed[kTouches] = {};
  float scaleX = 1, scaleY = 1, left = 0, top = 0;
  bool screenshotWanted = false;
};

Input& In() {
  static Input in;
  return in;
}

void Press(int code) { In().Press(code); }
void Release(int code) { In().Release(code); }

// ---- keyboard ----

}  // namespace

// A key the page presses for the player: held for the next update, released after it.
void TapKey(int code) {
  if (code <= 0 || code >= kKeyCount || In().down[code]) return;
  Press(code);
  Release(code);
}

namespace {

// Key code of the game for a DOM key `code`, or 0 for keys the game never reads.
int KeyCodeFromDom(const char* code) {
  const size_t n = std::strlen(code);
  if (n == 4 && std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z') return code[3];
  if (n == 6 && std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9') return code[5];
  if (n == 7 && std::strncmp(code, "Numpad", 6) == 0 && code[6] >= '0' && code[6] <= '9') return code[6];
  if ((n == 2 || n == 3) && code[0] == 'F' && code[1] >= '1' && code[1] <= '9') {
    const int f = n == 2 ? code[1] - '0' : (code[1] - '0') * 10 + (code[2] - '0');
    return f >= 1 && f <= 12 ? 111 + f : 0;
  }
  static const struct {
    const char* name;
    int code;
  } kNamed[] = {
      {"Backspace", 8},    {"Tab", 9},           {"Enter", 13},       {"NumpadEnter", 13},
      {"ShiftLeft", 16},   {"ShiftRight", 16},   {"ControlLeft", 17}, {"ControlRight", 17},
      {"Escape", 27},      {"Space", 32},        {"ArrowLeft", 37},   {"ArrowUp", 38},
      {"ArrowRight", 39},  {"ArrowDown", 40},    {"Delete", 46},      {"Backquote", 192},
  };
  for (const auto& k : kNamed) {
    if (std::strcmp(code, k.name) == 0) return k.code;
  }
  return 0;
}

// The one character a key types (its DOM `key` is then a single code point in UTF-8), else 0.
int TypedCharacter(const char* key) {
  const auto* s = reinterpret_cast<const unsigned char*>(key);
  if (s[0] == 0) return 0;
  int c = 0, length = 0;
  if (s[0] < 0x80) {
    c = s[0], length = 1;
  } else if ((s[0] & 0xe0) == 0xc0) {
    c = s[0] & 0x1f, length = 2;
  } else if ((s[0] & 0xf0) == 0xe0) {
    c = s[0] & 0x0f, length = 3;
  } else if ((s[0] & 0xf8) == 0xf0) {
    c = s[0] & 0x07, length = 4;
  } else {
    return 0;
  }
  for (int i = 1; i < length; i++) {
    if ((s[i] & 0xc0) != 0x80) return 0;
    c = (c << 6) | (s[i] & 0x3f);
  }
  return s[length] == 0 && c >= 32 && c != 127 ? c : 0;
}

void QueueCharacter(int c) { In().QueueChar(c); }

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void*) {
  zxsound::OpenDevice(false);  // sound may start from the player's first key, click or touch
  const int code = KeyCodeFromDom(e->code);
  const bool shortcut = (e->ctrlKey || e->metaKey || e->altKey) && code != kControl;
  if (!shortcut) QueueCharacter(TypedCharacter(e->key));
  if (code == kF12) {  // the screenshot key: never the game's
    if (!e->repeat) In().screenshotWanted = true;
    return EM_TRUE;
  }
  if (code == 0) return EM_FALSE;
  if (!e->repeat) {
    In().held[code]++;
    Press(code);
  }
  return shortcut ? EM_FALSE : EM_TRUE;
}

EM_BOOL OnKeyUp(int, const EmscriptenKeyboardEvent* e, void*) {
  const int code = KeyCodeFromDom(e->code);
  if (code == 0 || code == kF12) return EM_FALSE;
  Input& in = In();
  if (in.held[code] > 0) in.held[code]--;
  if (in.held[code] == 0) Release(code);
  return EM_TRUE;
}

// ---- mouse ----

void MovePointer(float pageX, float pageY) {
  Input& in = In();
  in.mouseX = (pageX - in.left) * in.scaleX;
  in.mouseY = (pageY - in.top) * in.scaleY;
}

EM_BOOL OnMouseDown(int, const EmscriptenMouseEvent* e, void*) {
  zxsound::OpenDevice(false);
  if (e->button != 0) return EM_FALSE;
  MovePointer(static_cast<float>(e->clientX), static_cast<float>(e->clientY));
  Press(kMouseLeft);
  Press(kTouch0);
  return EM_TRUE;
}

// Heard on the whole page, so a button let go outside the canvas is still let go.
EM_BOOL OnMouseUp(int, const EmscriptenMouseEvent* e, void*) {
  if (e->button != 0 || !In().down[kMouseLeft]) return EM_FALSE;
  Release(kMouseLeft);
  Release(kTouch0);
  return EM_FALSE;
}

EM_BOOL OnMouseMove(int, const EmscriptenMouseEvent* e, void*) {
  MovePointer(static_cast<float>(e->clientX), static_cast<float>(e->clientY));
  return EM_FALSE;
}

// ---- touch ----

int TouchSlot(long id, bool claim) {
  Input& in = In();
  for (int i = 0; i < kTouches; i++) {
    if (in.touchUsed[i] && in.touchId[i] == id) return i;
  }
  if (!claim) return -1;
  for (int i = 0; i < kTouches; i++) {
    if (!in.touchUsed[i]) {
      in.touchUsed[i] = true;
      in.touchId[i] = id;
      return i;
    }
  }
  return -1;
}

void PlaceTouch(int slot, const EmscriptenTouchPoint& t) {
  Input& in = In();
  in.touchX[slot] = (static_cast<float>(t.clientX) - in.left) * in.scaleX;
  in.touchY[slot] = (static_cast<float>(t.clientY) - in.top) * in.scaleY;
  if (slot == 0) {
    in.mouseX = in.touchX[0];
    in.mouseY = in.touchY[0];
  }
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
  const bool starts = type == EMSCRIPTEN_EVENT_TOUCHSTART;
  if (starts) zxsound::OpenDevice(false);
  const bool ends = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
  for (int i = 0; i < e->numTouches; i++) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    const int slot = TouchSlot(t.identifier, starts);
    if (slot < 0) continue;
    PlaceTouch(slot, t);
    if (starts) {
      Press(kTouch0 + slot);
      if (slot == 0) Press(kMouseLeft);
    } else if (ends) {
      Release(kTouch0 + slot);
      if (slot == 0) Release(kMouseLeft);
      In().touchUsed[slot] = false;
    }
  }
  return EM_TRUE;  // no scrolling, zooming or made-up mouse clicks on the canvas
}

// ---- pads ----

// The game's button for each button of the browser's standard pad layout (-1: the triggers,
// which the game does not read as buttons).
constexpr int kPadButtonFromStandard[17] = {
    0, 1, 2, 3,    // A, B, X, Y
    4, 5, -1, -1,  // shoulders, triggers
    6, 7,          // back, start
    12, 13,        // stick presses
    9, 11, 8, 10,  // d-pad up, down, left, right
    14,            // guide
};

void SetPadButton(int pad, int button, bool pressed) {
  const int code = zxglfw::PadKeyCode(pad, button);
  if (pressed) {
    Press(code);
  } else {
    Release(code);
  }
}

// A pad in the standard layout is read by its button names; any other by its raw buttons in
// order and its first four axes, as the desktop reads a pad it has no mapping for.
void ReadPad(int pad, bool sampled) {
  Input& in = In();
  bool buttons[zxglfw::kPadButtons] = {};
  float lx = 0, ly = 0, rx = 0, ry = 0;
  EmscriptenGamepadEvent state;
  if (sampled && emscripten_get_gamepad_status(pad, &state) == EMSCRIPTEN_RESULT_SUCCESS && state.connected) {
    const bool standard = std::strcmp(state.mapping, "standard") == 0;
    for (int b = 0; b < state.numButtons && b < 64; b++) {
      const int game = standard ? (b < 17 ? kPadButtonFromStandard[b] : -1) : (b < zxglfw::kPadButtons ? b : -1);
      if (game >= 0 && state.digitalButton[b]) buttons[game] = true;
    }
    if (state.numAxes > 1) {
      lx = static_cast<float>(state.axis[0]);
      ly = static_cast<float>(state.axis[1]);
    }
    if (state.numAxes > 3) {
      rx = static_cast<float>(state.axis[2]);
      ry = static_cast<float>(state.axis[3]);
    }
  }
  for (int b = 0; b < zxglfw::kPadButtons; b++) SetPadButton(pad, b, buttons[b]);
  zxglfw::StickFromAxes(lx, ly, in.joy[pad][0][0], in.joy[pad][0][1]);
  zxglfw::StickFromAxes(rx, ry, in.joy[pad][1][0], in.joy[pad][1][1]);
}

}  // namespace

void InstallInput() {
  zxsound::ExpectDevice();  // sounds loaded before the device opens wait for it with their samples
  const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_keydown_callback(window, nullptr, EM_FALSE, OnKeyDown);
  emscripten_set_keyup_callback(window, nullptr, EM_FALSE, OnKeyUp);
  emscripten_set_mousedown_callback("#canvas", nullptr, EM_FALSE, OnMouseDown);
  emscripten_set_mouseup_callback(window, nullptr, EM_FALSE, OnMouseUp);
  emscripten_set_mousemove_callback(window, nullptr, EM_FALSE, OnMouseMove);
  emscripten_set_touchstart_callback("#canvas", nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchmove_callback("#canvas", nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchend_callback("#canvas", nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchcancel_callback("#canvas", nullptr, EM_FALSE, OnTouch);
}

void BeforeUpdate() {
  const bool sampled = emscripten_sample_gamepad_data() == EMSCRIPTEN_RESULT_SUCCESS;
  for (int pad = 0; pad < zxglfw::kMaxPads; pad++) ReadPad(pad, sampled);
}

void AfterUpdate() { In().EndUpdate(); }

void SetPointerScale(float sx, float sy, float left, float top) {
  Input& in = In();
  if (!(sx > 0) || !(sy > 0)) return;
  in.scaleX = sx;
  in.scaleY = sy;
  in.left = left;
  in.top = top;
}

void CaptureInputState(replay::Inputs& out) { In().Capture(out); }
void ApplyInputState(const replay::Inputs& from) { In().Apply(from); }

void KeepLiveInput() { zxglfw::KeptLive<Input>() = In(); }
void RestoreLiveInput() { In() = zxglfw::KeptLive<Input>(); }

bool TakeScreenshotRequest() {
  const bool wanted = In().screenshotWanted;
  In().screenshotWanted = false;
  return wanted;
}

}  // namespace zxweb

namespace zxglfw {
InputState& LiveInput() { return zxweb::In(); }
}  // namespace zxglfw
