// Player controls: games ask whether an action (up, fire, back ...) is held for a player, never
// for a key. One table per iCade mode maps each action to keyboard keys, pad buttons, the pad's
// stick and the virtual buttons; on top sit the smoothed analogue control every mini-game reads
// and the pointer hit tests of buttons and touch areas. Everything reports the held state; the
// latches of the frame loop turn it into single presses.
#include "app/app.h"

#include <cmath>

namespace {

constexpr int kActionUp = 0, kActionLeft = 3, kActionRight = 5, kActionDown = 8;
constexpr int kActionFire = 10, kActionFire2 = 11, kActionBack = 98, kActionPause = 99;

constexpr int kKeyBackspace = 8, kKeyEnter = 13, kKeyShift = 16, kKeyControl = 17, kKeyEscape = 27;
constexpr int kKeySpace = 32, kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40;
constexpr int kKeyDelete = 46, kKeyBackquote = 192;
constexpr int kKeyPad0 = 256, kPadStride = 32;
constexpr int kPadCount = 4;
constexpr int kTouchCount = 10;

// Which way of stick 0 also counts for a direction (only when the caller asks for the stick).
enum class Stick { None, Up, Left, Right, Down };
constexpr float kStickThreshold = 0.4f;

// One action's sources; unused entries are 0 for keys, -1 for pad buttons and virtual keys.
struct ActionRow {
  int action;
  int keys[4];
  int padButtons[3];
  Stick stick;
  int virtualKeys[3];
};

constexpr ActionRow kPlainRows[] = {
    {kActionUp, {kKeyUp, 'W', 0, 0}, {9, -1, -1}, Stick::Up, {0, -1, -1}},
    {kActionLeft, {kKeyLeft, 'A', 0, 0}, {8, -1, -1}, Stick::Left, {3, -1, -1}},
    {kActionRight, {kKeyRight, 'D', 0, 0}, {10, -1, -1}, Stick::Right, {5, -1, -1}},
    {kActionDown, {kKeyDown, 'S', 0, 0}, {11, -1, -1}, Stick::Down, {8, -1, -1}},
    {10, {'Z', 'J', kKeySpace, kKeyEnter}, {0, -1, -1}, Stick::None, {10, -1, -1}},
    {11, {'X', 'K', kKeyControl, 0}, {1, -1, -1}, Stick::None, {11, -1, -1}},
    {12, {'C', 'L', kKeyShift, 0}, {2, -1, -1}, Stick::None, {12, -1, -1}},
    {13, {'V', 'I', 0, 0}, {3, -1, -1}, Stick::None, {13, -1, -1}},
    {14, {'B', 'U', 0, 0}, {4, -1, -1}, Stick::None, {14, -1, -1}},
    {15, {'N', 'O', 0, 0}, {5, -1, -1}, Stick::None, {15, -1, -1}},
    {kActionBack, {kKeyEscape, kKeyBackquote, kKeyDelete, kKeyBackspace}, {6, 7, 14}, Stick::None, {16, 17, 19}},
    {kActionPause, {kKeyEscape, kKeyBackquote, kKeyDelete, kKeyBackspace}, {6, 7, 14}, Stick::None, {16, 17, 19}},
};

// With an iCade cabinet attached its buttons arrive as letters, so no letter key is read, the
// backquote is left alone, the stick is ignored and the back action belongs to the cabinet.
constexpr ActionRow kICadeRows[] = {
    {kActionUp, {kKeyUp, 0, 0, 0}, {9, -1, -1}, Stick::None, {0, -1, -1}},
    {kActionLeft, {kKeyLeft, 0, 0, 0}, {8, -1, -1}, Stick::None, {3, -1, -1}},
    {kActionRight, {kKeyRight, 0, 0, 0}, {10, -1, -1}, Stick::None, {5, -1, -1}},
    {kActionDown, {kKeyDown, 0, 0, 0}, {11, -1, -1}, Stick::None, {8, -1, -1}},
    {10, {kKeySpace, kKeyEnter, 0, 0}, {0, -1, -1}, Stick::None, {10, -1, -1}},
    {11, {kKeyControl, 0, 0, 0}, {1, -1, -1}, Stick::None, {11, -1, -1}},
    {12, {kKeyShift, 0, 0, 0}, {2, -1, -1}, Stick::None, {12, -1, -1}},
    {13, {0, 0, 0, 0}, {3, -1, -1}, Stick::None, {13, -1, -1}},
    {14, {0, 0, 0, 0}, {4, -1, -1}, Stick::None, {14, -1, -1}},
    {15, {0, 0, 0, 0}, {5, -1, -1}, Stick::None, {15, -1, -1}},
    {kActionPause, {kKeyEscape, kKeyDelete, kKeyBackspace, 0}, {6, 7, 14}, Stick::None, {16, 17, 19}},
};

template <size_t N>
const ActionRow* findRow(const ActionRow (&rows)[N], int action) {
  for (const ActionRow& row : rows) {
    if (row.action == action) return &row;
  }
  return nullptr;
}

bool stickActive(Stick stick, int pad) {
  switch (stick) {
    case Stick::Up: return JoyY(0, pad) > kStickThreshold;
    case Stick::Down: return JoyY(0, pad) < -kStickThreshold;
    case Stick::Left: return JoyX(0, pad) < -kStickThreshold;
    case Stick::Right: return JoyX(0, pad) > kStickThreshold;
    case Stick::None: return false;
  }
  return false;
}

// Keyboard and pad inertia: 0.15 per update while held, back to rest at 0.2 per update.
constexpr float kInertiaPush = 0.15f, kInertiaRelease = 0.2f;

float releaseTowardZero(float v) {
  // The small margin keeps float residue (0.2000000477 after five steps from 1) from taking a
  // sixth update to come to rest.
  constexpr float kMargin = 1e-4f;
  if (v > 0) return v <= kInertiaRelease + kMargin ? 0.0f : v - kInertiaRelease;
  if (v < 0) return v >= -kInertiaRelease - kMargin ? 0.0f : v + kInertiaRelease;
  return 0.0f;
}

// One axis of the key inertia: `neg` pushes toward -1, `pos` toward +1.
void keyAxis(bool neg, bool pos, float& vel, float& value) {
  if (neg) {
    vel -= kInertiaPush;
    value = vel;
  } else if (vel < 0 && !pos) {
    vel = releaseTowardZero(vel);
    value = vel;
  }
  if (pos) {
    vel += kInertiaPush;
    value = vel;
  } else if (vel > 0 && !neg) {
    vel = releaseTowardZero(vel);
    value = vel;
  }
}

float clampUnit(float v) { return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v); }

// Touch stick: centre near the bottom corner of its half, full deflection 22 units sideways and
// 52 units up or down, nothing within a tenth of that on both axes.
constexpr int kStickInset = 76, kStickRise = 72;
constexpr float kStickReachX = 22, kStickReachY = 52, kStickDeadZone = 0.1f;

}  // namespace

// [SECTION] Actions

int c_MyApp::p_PlayKey(int action, int useStick, int player) {
  if (player < -1) return 0;
  const ActionRow* row = nullptr;
  if (bb_Zandrolux_iCadeControls == 0) {
    row = findRow(kPlainRows, action);
  } else if (bb_Zandrolux_iCadeControls == 1) {
    row = findRow(kICadeRows, action);
  }
  if (row == nullptr) return 0;
  // The keyboard alone can never go back: the back action belongs to the players' devices.
  if (action == kActionBack && player == -1) return 0;

  for (int key : row->keys) {
    if (key != 0 && KeyDown(key)) return 1;
  }
  if (player >= 0 && player < kPadCount) {
    for (int button : row->padButtons) {
      if (button < 0) continue;
      const int code = kKeyPad0 + kPadStride * player + button;
      if (code >= 1 && code < kKeyCount && KeyDown(code)) return 1;
    }
    if (useStick == 1 && stickActive(row->stick, player)) return 1;
  }
  for (int v : row->virtualKeys) {
    if (v >= 0 && m_VirtualKeys[v] != 0) return 1;
  }
  return 0;
}

int c_MyApp::p_PlayKeyAll(int action, int useStick) {
  int sum = 0;
  for (int p = 0; p < kPadCount; p++) sum += p_PlayKey(action, useStick, p);
  return sum;
}

float c_MyApp::p_StickX(int stick, int player) {
  if (player < 0) return 0;
  return JoyX(stick, player);
}

// Stick 0 is turned so that down is positive, like the screen; the second stick is left as is.
float c_MyApp::p_StickY(int stick, int player) {
  if (player < 0) return 0;
  if (stick == 0) return -JoyY(0, player);
  return JoyY(stick, player);
}

// [SECTION] Analogue control

int c_MyApp::p_AnalogueControl(int touchStick) {
  m_Fire = (p_PlayKeyAll(kActionFire, 0) != 0 || p_PlayKeyAll(kActionFire2, 0) != 0) ? 1 : 0;
  m_AnalogueX = 0;
  m_AnalogueY = 0;

  if (touchStick == 1) {
    const bool swapped = m_Settings[7] == 1;
    m_StickCX = swapped ? static_cast<int>(bb_Zandrolux_jscrw - kStickInset) : kStickInset;
    m_StickCY = static_cast<int>(bb_Zandrolux_jscrh - kStickRise);
    const float half = bb_Zandrolux_jscrw / 2;
    for (int i = 0; i < kTouchCount; i++) {
      if (m_TouchDown[i] == 0 || m_TouchX[i] < 1) continue;
      const float x = static_cast<float>(m_TouchX[i]);
      const float y = static_cast<float>(m_TouchY[i]);
      const bool fireHalf = swapped ? x < half : x > half;
      const bool stickHalf = swapped ? x > half : x < half;
      if (fireHalf) m_Fire = 1;
      if (stickHalf) {
        m_AnalogueX = (x - static_cast<float>(m_StickCX)) / kStickReachX;
        m_AnalogueY = (y - static_cast<float>(m_StickCY)) / kStickReachY;
        if (std::fabs(m_AnalogueX) < kStickDeadZone && std::fabs(m_AnalogueY) < kStickDeadZone) {
          m_AnalogueX = 0;
          m_AnalogueY = 0;
        }
      }
    }
  }

  const float jx = JoyX(0, 0);
  const float jy = JoyY(0, 0);
  if (std::fabs(jx) > 0.2f || std::fabs(jy) > 0.2f) {
    m_AnalogueX = jx;
    m_AnalogueY = -jy;
  }

  keyAxis(p_PlayKey(kActionUp, 0, 0) != 0, p_PlayKey(kActionDown, 0, 0) != 0, m_KeyVelY, m_AnalogueY);
  keyAxis(p_PlayKey(kActionLeft, 0, 0) != 0, p_PlayKey(kActionRight, 0, 0) != 0, m_KeyVelX, m_AnalogueX);

  m_AnalogueX = clampUnit(m_AnalogueX);
  m_AnalogueY = clampUnit(m_AnalogueY);
  m_KeyVelX = clampUnit(m_KeyVelX);
  m_KeyVelY = clampUnit(m_KeyVelY);

  // Debug marker: where the control points, as a knob on a ring in the bottom-right corner.
  if (bb_Zandrolux_DebugMode == 1 && (std::fabs(m_AnalogueX) > 0.05f || std::fabs(m_AnalogueY) > 0.05f)) {
    const float r = m_ColR, g = m_ColG, b = m_ColB, a = m_Alpha;
    const float cx = bb_Zandrolux_jscrw - 64, cy = bb_Zandrolux_jscrh - 64;
    p_SetCol(0, 180, 250, 0.5f);
    p_Oval(cx, cy, 12, 12);
    p_Oval(cx + 52 * m_AnalogueX, cy + 52 * m_AnalogueY, 8, 8);
    p_SetCol(r, g, b, a);
  }
  return 0;
}

// [SECTION] iCade

int c_MyApp::p_iCade(int mode) {
  if (mode == 1) {
    EnableKeyboard();
    bb_Zandrolux_iCadeControls = 1;
    // Letters typed before the cabinet was switched on must not press its buttons.
    while (GetChar() != 0) {
    }
  } else if (mode == 0) {
    DisableKeyboard();
    bb_Zandrolux_iCadeControls = 0;
    m_VirtualKeys.fill(0, 18, 0);
  }
  return 0;
}

// [SECTION] Pointer hit tests (touch 0 is the mouse)

namespace {

bool strictlyInside(float px, float py, float left, float top, float right, float bottom) {
  return px > left && px < right && py > top && py < bottom;
}

// Whether touch i is down on one frame of the image in `slot` drawn at (x, y) at the current size.
bool touchOnImage(const c_MyApp& app, int i, int slot, float x, float y) {
  if (app.m_TouchDown[i] == 0) return false;
  const float hw = app.m_SizeX * app.m_ImgScale * static_cast<float>(app.m_ImgInfo[3 * slot]) / 2;
  const float hh = app.m_SizeY * app.m_ImgScale * static_cast<float>(app.m_ImgInfo[3 * slot + 1]) / 2;
  return strictlyInside(static_cast<float>(app.m_TouchX[i]), static_cast<float>(app.m_TouchY[i]), x - hw, y - hh,
                        x + hw, y + hh);
}

}  // namespace

int c_MyApp::p_Button(int slot, float x, float y, float frame) {
  p_DrawImg(slot, x, y, frame);
  m_ButtonHit = 0;
  if (slot >= 0 && slot < m_Images.size()) {
    for (int i = 0; i < kTouchCount; i++) {
      if (touchOnImage(*this, i, slot, x, y)) {
        m_ButtonHit = 1;
        break;
      }
    }
  }
  return m_ButtonHit;
}

int c_MyApp::p_Button0(int slot, float x, float y, float frame) {
  p_DrawImg(slot, x, y, frame);
  if (slot < 0 || slot >= m_Images.size()) return 0;
  return touchOnImage(*this, 0, slot, x, y) ? 1 : 0;
}

int c_MyApp::p_MouseIn(float x, float y, float w, float h) {
  for (int i = 0; i < kTouchCount; i++) {
    if (m_TouchDown[i] != 0 &&
        strictlyInside(static_cast<float>(m_TouchX[i]), static_cast<float>(m_TouchY[i]), x, y, x + w, y + h)) {
      return 1;
    }
  }
  return 0;
}

int c_MyApp::p_MouseIn_Centered(float x, float y, float w, float h) {
  return p_MouseIn(x - w / 2, y - h / 2, w, h);
}

// The area reacts 6 units beyond the drawn rectangle above and to the left, 12 below and to the right.
int c_MyApp::p_Touch(float x, float y, float w, float h) {
  p_Rect(x, y, w, h);
  return p_MouseIn(x - 6, y - 6, w + 18, h + 18);
}
