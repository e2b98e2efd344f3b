// The application shell: construction, start-up, the per-update pipeline (global keys, timing,
// pointer and touch mapping, input latches, screen dispatch, overlays), suspend/resume and the
// fullscreen switch. The screens themselves live in their own subsystems.
#include "app/app.h"
#include "app/watch_state.h"
#include "online/client.h"
#include "platform/frame_cap.h"

#include <string>

float bb_Zandrolux_rawscrw = 640;
float bb_Zandrolux_rawscrh = 480;
float bb_Zandrolux_jscrw = 640;
float bb_Zandrolux_jscrh = 480;
float bb_Zandrolux_overscan = 0;
int bb_Zandrolux_DebugMode = 0;
int bb_Zandrolux_iCadeControls = 0;

namespace {

constexpr int kKeyMouse = 1;
constexpr int kKeyF1 = 112, kKeyF2 = 113, kKeyF4 = 115, kKeyF11 = 122;
constexpr int kKeyTouch0 = 384;
constexpr int kKeyBack = 416;
constexpr int kKeyWindowClose = 432;
constexpr int kActionBack = 99;
constexpr int kVirtualPadLast = 18;
// The callbacks a recorded game writes down, numbered as in a replay recording.
constexpr int kCallbackUpdate = 2, kCallbackSuspend = 4, kCallbackResume = 5;
constexpr int kCalmUpdates = 120;  // menu updates without input before it draws at half rate  // m_VirtualKeys 0..18 are buttons, 19 the back-key count

// Actions whose release frees the key latch, in the order the latch tests them.
constexpr int kLatchActions[] = {0, 3, 5, 8, 10, 11, 12, 13, 14, 15, 16, 17, kActionBack};

// An iCade cabinet reports each button as one letter when pressed and another when released.
struct ICadeKey {
  char pressed, released;
  int action;
};
constexpr ICadeKey kICade[] = {
    {'W', 'E', 0},  {'A', 'Q', 3},  {'D', 'C', 5},  {'X', 'Z', 8},  {'H', 'R', 10}, {'J', 'N', 11},
    {'K', 'P', 12}, {'Y', 'T', 13}, {'U', 'F', 14}, {'I', 'M', 15}, {'O', 'G', 16}, {'L', 'V', 17},
};

// Float text in the framework's number form: whole values keep one decimal ("2.0").
std::string floatText(float v) {
  std::string s = std::to_string(v);
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s += '0';
  }
  return s;
}

// Losing or regaining the focus opens the pause menu over a game in progress, never over the menu.
void pauseIfPlaying(c_MyApp& app) {
  if (app.m_Mode > 9) {
    app.m_Paused = 1;
    app.m_PauseSlide = 1;
    app.m_PauseY = static_cast<int>(bb_Zandrolux_jscrh * 0.5f);
  } else {
    app.m_Paused = 0;
    app.m_PauseSlide = 0;
    app.m_PauseY = 0;
  }
}

// A change of focus lets go of the on-screen and iCade buttons and stops typing, so nothing
// stays pressed while the player is away.
void releaseHeldControls(c_MyApp& app) {
  DisableKeyboard();
  bb_Zandrolux_iCadeControls = 0;
  app.m_VirtualKeys.fill(0, kVirtualPadLast, 0);
}

}  // namespace

c_MyApp::c_MyApp() = default;

int c_MyApp::p_OnCreate() {
  m_Fullscreen = 0;
  m_JinglePlayed = 0;
  p_ResetStars(100);
  SetUpdateRate(60);
  m_Mode = 1;
  m_DevW = DeviceWidth();
  m_DevH = DeviceHeight();
  p_Reload();
  m_MenuSlide = -32;
  m_Paused = 0;
  m_PauseSlide = -1;
  m_PauseY = -64;

  // Defaults, which the saved state then overrides.
  m_BadgePopId.fill(0);
  m_BadgePopTime.fill(0);
  m_Badges.fill(0, 127, false);
  m_VirtualKeys.fill(0, kVirtualPadLast, 0);
  m_Settings.fill(0);
  m_Records.fill(0, 260, 0);
  m_Settings[5] = 1;  // sound on
  p_Load();

  for (int i = 0; i <= 32; i++) m_Channels[i] = i;

  // The same date always gives the same sequence, and so the same menu pick.
  int date[7];
  GetDate(date);
  const int year = date[0], month = date[1], day = date[2];
  SetSeed(day + month * 10 + year * 20);
  for (int i = 0; i < 11; i++) Rnd();
  const float r = Rnd();
  if (year == 2015 && month == 11) {
    m_MenuGame = 1;
  } else {
    m_MenuGame = static_cast<int>(r * 25 + 1);
  }
  // During the advent calendar the menu opens on today's door.
  if (month == 12 && day <= 25) m_MenuGame = day + 1;
  return 0;
}

// Every update is written down while a game is recorded; while a run is watched, the watch
// plays the run's own updates instead.
int c_MyApp::p_OnUpdate() {
  if (m_Watch) {
    p_WatchUpdate();
  } else {
    p_RunTake(kCallbackUpdate);
    p_Step();
    if (m_Mode != 1 || m_Reload != 0) m_IdleUpdates = 0;  // the menu's idle time starts on arrival
  }
  // A menu left alone for two seconds draws every other frame: it only drifts and snows.
  SetFrameCap(!m_Watch && m_Mode == 1 && m_IdleUpdates >= kCalmUpdates ? 30 : 0);
  // A run asked for takes over once this update is done, so nothing of the update touches it.
  if (m_WatchNext) p_WatchBegin();
  return 0;
}

int c_MyApp::p_Step() {
  // Global keys.
  m_VirtualKeys[19] = KeyHit(kKeyBack);
  if (KeyHit(kKeyF1)) bb_Zandrolux_DebugMode = 1 - bb_Zandrolux_DebugMode;
  if (KeyHit(kKeyF2)) m_NoHud = 1 - m_NoHud;
  if (KeyHit(kKeyF11)) p_FullscreenFlip();
  if (KeyHit(kKeyF4) || KeyHit(kKeyWindowClose)) {
    if (m_InTape == 0) EndApp();  // at once, without saving; a watched run's quitting ends only the run
    return 0;
  }
  UpdateAsyncEvents();

  // Update timing.
  const int now = Millisecs();
  const int elapsed = MillisecsBetween(m_LastUpdateMs, now);
  if (elapsed >= 1) m_Ups = 1000 / elapsed;
  m_UpsSmooth = (m_Ups + 9 * m_UpsSmooth) / 10;
  m_LastUpdateMs = now;

  // Pointer, mapped back into the virtual screen with the scales of the latest render, from the
  // picture's corner (a window wider than 16:9 or taller than 9:16 has bars around it).
  const ViewArea view = FitViewArea(DeviceWidth(), DeviceHeight());
  const float hoff = view.x + bb_Zandrolux_overscan;
  const float voff = view.y + bb_Zandrolux_overscan * (view.w > 0 ? view.h / view.w : 1);
  const float sx = m_ScaleX > 0 ? m_ScaleX : 1;
  const float sy = m_ScaleY > 0 ? m_ScaleY : 1;
  m_MouseLastX = m_MouseX;
  m_MouseLastY = m_MouseY;
  m_MouseX = static_cast<int>((MouseX() - hoff) / sx);
  m_MouseY = static_cast<int>((MouseY() - voff) / sy);
  const int buttonDown = KeyDown(kKeyMouse) ? 1 : 0;
  if (m_MouseWasDown == 0 && buttonDown) {
    // A fresh press shows no movement.
    m_MouseLastX = m_MouseX;
    m_MouseLastY = m_MouseY;
  }
  m_MouseDown = buttonDown;
  m_MouseHit = KeyHit(kKeyMouse);

  // Touches: the left button doubles as touch 0.
  for (int i = 0; i < 10; i++) {
    m_TouchDown[i] = 0;
    m_TouchX[i] = static_cast<int>(kUnset);
    m_TouchY[i] = static_cast<int>(kUnset);
    if (KeyDown(kKeyTouch0 + i)) {
      m_TouchDown[i] = 1;
      m_TouchX[i] = static_cast<int>((TouchX(i) - hoff) / sx);
      m_TouchY[i] = static_cast<int>((TouchY(i) - voff) / sy);
      m_MouseDown = 1;
    }
  }
  m_MouseWasDown = buttonDown;
  if (m_MouseDown == 0) m_TouchLatch = 0;

  // Action latch.
  bool anyAction = false;
  for (int action : kLatchActions) {
    if (p_PlayKeyAll(action, 1)) {
      anyAction = true;
      break;
    }
  }
  const int keyLatchBefore = m_KeyLatch;
  if (!anyAction) m_KeyLatch = 0;
  if (m_TouchLatch == 0 && (!anyAction || keyLatchBefore == 0) && p_PlayKeyAll(kActionBack, 1) &&
      m_Mode == 1 && (m_CreditsOpen == 1 || m_OptionsOpen == 1 || m_BadgesOpen == 1)) {
    // The back action closes the credits and badges boxes; the options box closes itself.
    m_CreditsOpen = 0;
    m_BadgesOpen = 0;
    m_KeyLatch = 1;
    m_TouchLatch = 1;
  }
  if (m_OptionsOpen == 1) {
    // The screen under the options box ignores all input.
    m_KeyLatch = 1;
    m_TouchLatch = 1;
  }

  if (m_Reload == 0) {
    // Screen dispatch.
    switch (m_Mode) {
      case 1:
        p_Menu();
        break;
      case 2:
        p_LoadMenu();
        p_PlaySFX(96, 1, 1, 0);
        m_Mode = 1;
        break;
      case 10:
        if (m_Paused == 1) {
          p_CLS2D(0, 0, 0, -1);  // frozen: the pause menu draws its own background next
        } else {
          p_RunGame();
        }
        p_InGame();
        if (m_SfxLoadStep >= 1) {
          // The game's own sounds arrive one per update.
          p_LoadSFX(m_SfxLoadStep, m_Game);
          m_SfxLoadStep++;
          if (m_SfxLoadStep == 32) m_SfxLoadStep = 0;
        }
        break;
      case 11:
        p_PrepareGame();
        break;
      default:
        break;
    }

    // Closing screens and boxes.
    if (m_Mode == 10 && m_GameOver >= 1) p_GameOver();
    if (m_Mode == 1 || m_Mode == 2) p_GameOver();  // the fading panel over the menu
    if (m_Mode == 1 && (m_CreditsOpen == 1 || m_CreditsSlide > 0)) p_CreditBox();
    if (m_CreditsOpen == 1) {
      if (m_CreditsSlide < 30) m_CreditsSlide++;
    } else if (m_CreditsSlide > 0) {
      m_CreditsSlide--;
    }
    if (m_Mode == 1 && m_BadgesOpen == 1) p_BadgesBox();
    if (m_OptionsOpen == 1 || m_OptionsSlide > 0) {
      p_OptionBox();
      if (m_OptionsOpen == 1) {
        if (m_OptionsSlide < 30) m_OptionsSlide++;
      } else if (m_OptionsSlide > 0) {
        m_OptionsSlide--;
      }
    }
  }

  if (m_Reload >= 1) p_Loader();

  // iCade letters arrive through the keyboard queue.
  if (bb_Zandrolux_iCadeControls == 1) {
    for (int c = GetChar(); c != 0; c = GetChar()) {
      if (c < 0) continue;
      const int upper = (c >= 'a' && c <= 'z') ? c - 32 : c;
      for (const ICadeKey& k : kICade) {
        if (upper == k.pressed) m_VirtualKeys[k.action] = 2;
        if (upper == k.released) m_VirtualKeys[k.action] = 0;
      }
    }
  }

  // A tap of the on-screen pad lasts one update.
  for (int i = 0; i <= kVirtualPadLast; i++) {
    if (m_VirtualKeys[i] == 1) m_VirtualKeys[i] = 0;
  }

  if (bb_Zandrolux_DebugMode == 1) {
    p_ResetDraw();
    p_Text(16, bb_Zandrolux_jscrh - 16,
           std::to_string(m_FpsSmooth) + ":" + floatText(m_ScaleX) + "," + floatText(m_ScaleY), 0, 0);
  }

  p_ShowBadges();
  return 0;
}

// A watched run plays on whether or not the window has the focus; the run's own focus changes
// pause and resume the game in it as they did when it was played.
int c_MyApp::p_OnSuspend() {
  if (m_InTape == 0) SetUpdateRate(5);
  if (m_Watch && m_InTape == 0) return 0;
  p_RunTake(kCallbackSuspend);
  releaseHeldControls(*this);
  pauseIfPlaying(*this);
  p_Save();
  return 0;
}

int c_MyApp::p_OnResume() {
  if (m_InTape == 0) SetUpdateRate(60);
  if (m_Watch && m_InTape == 0) return 0;
  p_RunTake(kCallbackResume);
  pauseIfPlaying(*this);
  releaseHeldControls(*this);
  return 0;
}

int c_MyApp::p_FullscreenFlip() {
  if (m_InTape == 1) {
    m_Fullscreen = 1 - m_Fullscreen;  // the run's own window change: its sizes are in the run
    return 0;
  }
  const DesktopMode mode = GetGlfwDesktopMode();
  m_Fullscreen = 1 - m_Fullscreen;
  if (m_Fullscreen == 1) {
    SetGlfwWindow(mode.width, mode.height, mode.red, mode.green, mode.blue, 0, 0, 0, true);
  } else {
    SetGlfwWindow(640, 480, mode.red, mode.green, mode.blue, 0, 0, 0, false);
  }
  return 0;
}
