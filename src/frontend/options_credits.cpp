// The two boxes of the front end. The options box slides up over the pause menu with the sound
// switch, the iCade switch and the window mode, and saves when it closes. The credits box flies
// together from coloured tiles over the main menu and scrolls the credit lines without end.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/app.h"
#include "online/client.h"

// The last line is an end marker the scroll never reaches.
const char* const bb_Zandrolux_CreditText[57] = {
    "",
    "Zandrolux",
    "An advent calendar",
    "of 26 little games",
    "",
    "Made by Qelt",
    "",
    "Game Design",
    "Mira Talvenko",
    "Oskar Brandt",
    "",
    "Programming",
    "Oskar Brandt",
    "Lena Hoyt",
    "Pavel Dusek",
    "",
    "Art",
    "Ines Marques",
    "Tomo Aaltonen",
    "",
    "Sound and Music",
    "Ruben Falk",
    "",
    "Pixel Font",
    "Ines Marques",
    "",
    "Testing",
    "Hanna Lindqvist",
    "Yusuf Demir",
    "Greta Sommer",
    "Pavel Dusek",
    "",
    "Production",
    "Mira Talvenko",
    "",
    "Special Thanks",
    "Our families",
    "Everyone who opened",
    "a door every day",
    "",
    "Built with",
    "GLFW, OpenGL, OpenAL",
    "stb_image, stb_vorbis",
    "",
    "Qelt Studio",
    "Merry Christmas",
    "and a",
    "Happy New Year!",
    "",
    "",
    "Thanks for playing",
    "",
    "",
    "",
    "",
    "-=-=-",
    "End",
};

namespace {

constexpr int kCreditLines = 57;
constexpr int kSlideOpen = 30;

constexpr int kActionUp = 0, kActionLeft = 3, kActionRight = 5, kActionDown = 8;
constexpr int kActionFire = 10, kActionFire2 = 11, kActionShoulder = 15, kActionBack = 99;
// Any of these activates the highlighted option row.
constexpr int kRowActions[] = {10, 11, 12, 13, 14, 15};
// The box's key latch is free once none of these is held.
constexpr int kReleaseActions[] = {0, 3, 5, 8, 10, 11, 12, 13, 14, 15, 16, 17, 99};

constexpr int kImgLogo = 91, kImgMaker = 93, kImgGear = 95, kImgFooter = 98;
constexpr int kFrameGear1 = 8, kFrameGear2 = 9, kFrameGear3 = 10, kFrameSmallGear = 12;
constexpr int kSfxTick = 99;

constexpr int kSoundSetting = 5;
enum OptionRow {
  kRowBack = 0,
  kRowSound = 1,
  kRowICade = 2,
  kRowWindow = 3,
  // The world board's rows, under the others, only in the box opened from the menu: a game is
  // recorded with everything its pause menu does, and its check replays it without them.
  kRowWorld = 4,
  kRowName = 5,
  kRowServer = 6,
};

}  // namespace

int c_MyApp::p_OptionBox() {
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  const int s = m_OptionsSlide;
  auto anyPlayer = [this](int action) { return p_PlayKeyAll(action, 1) != 0; };
  auto latchesFree = [this]() { return m_BoxKeyLatch == 0 && m_BoxTouchLatch == 0; };
  auto close = [this]() {
    m_OptionsOpen = 0;
    m_BoxKeyLatch = 1;
    m_BoxTouchLatch = 1;
    p_PlaySFX(kSfxTick, 1, 1, 0);
    p_Save();
  };

  p_ResetDraw();
  const bool world = m_Mode == 1 && m_Online != nullptr &&
                     (!m_Online->Server().empty() || m_Online->GetSettings().share);
  const int lastRow = world ? kRowServer : kRowWindow;
  if (m_OptionRow > lastRow) m_OptionRow = lastRow;
  // The screen underneath gets no input while the box is up, and the box none while it slides
  // or while the name box is up over it.
  m_KeyLatch = 1;
  m_TouchLatch = 1;
  if (s != kSlideOpen || m_AskOpen != 0) {
    m_BoxKeyLatch = 1;
    m_BoxTouchLatch = 1;
  }

  const float top = static_cast<float>((kSlideOpen - s) * 24);
  p_SetCol(150, 75, 0, 0.85f);
  p_Rect(50, top, W - 100, H);

  // The back gear: three layers turning at different speeds. Low enough that the highlighted
  // (larger) gear stays whole under the top edge.
  const float gx = static_cast<float>(12 * s - 260);
  constexpr float gy = 64;
  m_GearAngle += 0.2f;
  p_SetCol(255, 255, 255, 1);
  p_SetSize(m_OptionRow == kRowBack ? 2.0f : 1.5f);
  p_SetRot(-0.66f * m_GearAngle);
  p_DrawImg(kImgGear, gx, gy, kFrameGear1);
  p_SetRot(0.33f * m_GearAngle);
  p_DrawImg(kImgGear, gx, gy, kFrameGear2);
  p_SetRot(m_GearAngle);
  const int gearTouched = p_Button(kImgGear, gx, gy, kFrameGear3);
  if ((gearTouched || anyPlayer(kActionBack)) && latchesFree()) close();
  p_SetRot(0);
  p_SetSize(2);
  p_Text(gx + 76, gy, "<[BACK]", 0, 1);

  // Option rows: a touch highlights and activates a row, fire activates the highlighted one.
  bool rowFire = false;
  for (int action : kRowActions) rowFire = rowFire || anyPlayer(action);
  const float bw = W - 168;
  for (int row = kRowSound; row <= lastRow; row++) {
    const float y = top + 130 + 40 * (row - kRowSound);
    if (row == kRowSound && m_Settings[kSoundSetting] != 0 && m_Settings[kSoundSetting] != 1) {
      m_Settings[kSoundSetting] = 0;
    }
    const bool touched = p_MouseIn(78, y - 8, bw + 18, 42) != 0;
    if (touched) m_OptionRow = row;
    if ((touched || (rowFire && m_OptionRow == row)) && latchesFree()) {
      m_BoxKeyLatch = 1;
      m_BoxTouchLatch = 1;
      if (row == kRowSound) {
        m_Settings[kSoundSetting] = 1 - m_Settings[kSoundSetting];
        p_PlaySFX(kSfxTick, 1, 1, 0);  // heard only when sound has just been switched on
      } else if (row == kRowICade) {
        bb_Zandrolux_iCadeControls = 1 - bb_Zandrolux_iCadeControls;
        p_iCade(bb_Zandrolux_iCadeControls);
        m_VirtualKeys.fill(0);
        p_PlaySFX(kSfxTick, 1, 1, 0);
      } else if (row == kRowWindow) {
        p_PlaySFX(kSfxTick, 1, 1, 0);
        p_FullscreenFlip();
      } else if (row == kRowWorld) {
        // Turning sharing on wants a name first.
        online::Settings settings = m_Online->GetSettings();
        settings.share = !settings.share;
        settings.asked = true;
        m_Online->SetSettings(settings);
        p_PlaySFX(kSfxTick, 1, 1, 0);
        if (settings.share && !online::ValidName(settings.name)) p_AskOpenBox(2);
      } else {
        p_PlaySFX(kSfxTick, 1, 1, 0);
        p_AskOpenBox(row == kRowName ? 2 : 3);
      }
    }

    const char* label = "";
    if (row == kRowSound) label = m_Settings[kSoundSetting] == 1 ? "Sound : On" : "Sound : Off";
    if (row == kRowICade) label = bb_Zandrolux_iCadeControls == 1 ? "iCade : On" : "iCade : Off";
    if (row == kRowWindow) label = m_Fullscreen == 1 ? "Windowed" : "Fullscreen";
    std::string worldLabel;
    if (row == kRowWorld) worldLabel = m_Online->GetSettings().share ? "World board : On" : "World board : Off";
    if (row == kRowName) {
      const std::string& name = m_Online->GetSettings().name;
      worldLabel = "Name : " + (name.empty() ? std::string("-") : name);
    }
    if (row == kRowServer) {
      const std::string server = m_Online->Server();
      worldLabel = "Server : " + (server.empty() ? std::string("none") : server);
    }
    p_SetSize(1);
    if (m_OptionRow == row) {
      p_SetCol(0, 180, 255, 0.5f);
    } else {
      p_SetCol(0, 0, 160, 0.5f);
    }
    p_Rect(84, y - 2, bw, 24);
    p_SetCol(255, 255, 255, 1);
    if (row >= kRowWorld) {
      // What the player typed is shown as the font draws it; a long address takes smaller text.
      std::string text;
      for (const char c : worldLabel) text += (c >= 32 && c < 127 && c != '\\') ? c : '?';
      const float size = std::clamp((bw - 32) / (7.0f * static_cast<float>(text.size()) + 7), 1.0f, 2.0f);
      const size_t fit = static_cast<size_t>((bw - 32) / (7 * size));
      if (text.size() > fit) text = text.substr(0, fit - 3) + "...";
      p_SetSize(size);
      p_Text(100, y + 10 - 5 * size, text, 0, 0);
    } else {
      p_SetSize(2);
      p_Text(100, y, label, 0, 0);
    }
  }

  // Keys: fire on the gear closes, directions walk the rows.
  if (m_BoxKeyLatch == 0) {
    if (m_OptionRow == kRowBack &&
        (anyPlayer(kActionShoulder) || anyPlayer(kActionFire) || anyPlayer(kActionFire2))) {
      close();
    } else if (anyPlayer(kActionUp) || anyPlayer(kActionLeft)) {
      m_OptionRow = std::max(m_OptionRow - 1, static_cast<int>(kRowBack));
      m_BoxKeyLatch = 1;
      p_PlaySFX(kSfxTick, 1, 1, 0);
    } else if (anyPlayer(kActionDown) || anyPlayer(kActionRight)) {
      m_OptionRow = std::min(m_OptionRow + 1, lastRow);
      m_BoxKeyLatch = 1;
      p_PlaySFX(kSfxTick, 1, 1, 0);
    }
  }

  if (m_MouseDown == 0) m_BoxTouchLatch = 0;
  bool anyHeld = false;
  for (int action : kReleaseActions) anyHeld = anyHeld || anyPlayer(action);
  if (!anyHeld) m_BoxKeyLatch = 0;
  p_ResetDraw();
  p_AskBox();  // the name or the server being edited, over the box
  return 0;
}

int c_MyApp::p_CreditBox() {
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  const int s = m_CreditsSlide;
  const float k = static_cast<float>(30 - s);
  const float fade = static_cast<float>(s) / 30;
  auto anyPlayer = [this](int action) { return p_PlayKeyAll(action, 1) != 0; };

  // A window of tiles that fly in from the edges: the further from the middle, the further out.
  const float c = std::max(W / 12, H / 12);
  const int nx = static_cast<int>(W / c), ny = static_cast<int>(H / c);
  const float left = W / 2 - static_cast<float>(nx) * c / 2;
  const float top = H / 2 - static_cast<float>(ny) * c / 2;
  const float d = s < 20 ? c * static_cast<float>(s) / 20 : c;
  // Gradient steps; a window too narrow for inner tiles still gets a finite ramp.
  const float rampX = 512.0f / static_cast<float>(std::max(nx - 2, 1));
  const float rampY = 512.0f / static_cast<float>(std::max(ny - 2, 1));
  const float greyX = 255.0f / static_cast<float>(std::max(nx - 2, 1));
  auto clampByte = [](float v) { return std::clamp(v, 0.0f, 255.0f); };
  auto spread = [](int index, int count) {
    int u = index - count / 2;
    if (u < 1) u -= 1;
    return static_cast<float>(u * std::abs(u));
  };

  p_ResetDraw();
  p_Alpha(fade);
  for (int i = 0; i <= nx; i++) {
    for (int j = 0; j <= ny; j++) {
      const float cx = left + static_cast<float>(i) * c + k * spread(i, nx);
      const float cy = top + static_cast<float>(j) * c + k * spread(j, ny);
      const bool rim = i == 0 || j == 0 || i == nx || j == ny;
      if (rim) {
        p_SetCol(0, 0, 0);
      } else {
        p_SetCol(255, 255, 255);
      }
      p_Rect(cx - d / 2, cy - d / 2, d + 1, d + 1);

      float ix = cx - d / 2 + 2, iw = d - 3;
      if (!rim) {
        // The row above the bottom rim joins into one bar in the middle.
        if (j == ny - 1 && i >= 4 && i <= nx - 3) {
          ix = cx - d / 2;
          iw = d + 1;
        }
        p_SetCol(128, 128, 128);
      } else if (j == 0) {
        const float a = std::trunc(rampX * static_cast<float>(i - 1));
        p_SetCol(clampByte(std::trunc(512 - a)), clampByte(a), 0);
      } else if (j == ny) {
        const float g = clampByte(std::trunc(greyX * static_cast<float>(i - 1)));
        p_SetCol(g, g, g);
      } else if (i == 0) {
        const float a = std::trunc(rampY * static_cast<float>(j - 1));
        p_SetCol(0, clampByte(std::trunc(512 - a)), clampByte(a));
      } else {
        const float a = std::trunc(rampY * static_cast<float>(j - 1));
        p_SetCol(clampByte(std::trunc(512 - a)), 0, clampByte(a));
      }
      p_Rect(ix, cy - d / 2 + 2, iw, d - 3);
    }
  }

  p_SetCol(255, 255, 255, fade);
  p_SetSize(1);
  p_DrawImg(kImgLogo, W / 2, H / 2 - 24 * k, 0);

  // The credit lines scroll up endlessly, fading toward the top and bottom; up or down speeds them.
  m_CreditScroll -= 0.3f;
  if (anyPlayer(kActionUp) || anyPlayer(kActionDown)) m_CreditScroll -= 1.5f;
  if (m_CreditScroll < -16) {
    m_CreditScroll += 16;
    m_CreditLine += 1;
  }
  constexpr int kShown = kCreditLines - 1;  // the end marker is never shown
  for (int n = -3; n <= 4; n++) {
    int line = (m_CreditLine + n) % kShown;
    if (line < 0) line += kShown;
    const float offset = static_cast<float>(16 * n) + m_CreditScroll;
    p_Alpha(1 - std::clamp(std::fabs(offset) / 40 - 0.3f, 0.0f, 1.0f));
    p_Text(W / 2 + 24, H / 2 - 24 * k + offset, bb_Zandrolux_CreditText[line], 0.8f, 0.8f);
  }

  p_SetSize(0.4f);
  p_Alpha(fade);
  p_DrawImg(kImgFooter, W / 2, top + static_cast<float>(ny - 1) * c + 4 * k, 0);

  // Corner badges: screen and speed figures on top, the gear and the maker's logo below.
  p_SetSize(1);
  for (int corner = 0; corner < 4; corner++) {
    const bool right = corner % 2 == 1, bottom = corner >= 2;
    const float x = left + (right ? static_cast<float>(nx) - 1.5f : 1.5f) * c + (right ? 6 : -6) * k;
    const float y = top + (bottom ? static_cast<float>(ny) - 1.5f : 1.5f) * c + (bottom ? 3 : -3) * k;
    p_SetCol(255, 255, 255, fade);
    p_Oval(x, y, d, d);
    p_SetCol(128, 128, 128);
    p_Oval(x, y, d - 3, d - 3);
    p_SetCol(255, 255, 255);
    if (!bottom) {
      const int a = right ? static_cast<int>(W) : DeviceWidth();
      const int b = right ? static_cast<int>(H) : DeviceHeight();
      const int rate = right ? m_FpsSmooth : m_UpsSmooth;
      p_Text(x, y - 16, std::to_string(a), 0.8f, 0.8f);
      p_Text(x, y, std::to_string(b), 0.8f, 0.8f);
      p_Text(x, y + 16, std::to_string(rate), 0.8f, 0.8f);
    } else if (!right) {
      p_SetSize(1);
      p_DrawImg(kImgGear, x, y, kFrameSmallGear);
    } else {
      p_SetSize(0.3f);
      p_DrawImg(kImgMaker, x, y, 0);
      p_SetSize(1);
    }
  }
  p_ResetDraw();

  // Any click, touch, fire or shoulder closes the box; each needs a fresh press.
  if (m_CreditsOpen == 1) {
    if (m_MouseDown != 0 && m_TouchLatch == 0) {
      m_TouchLatch = 1;
      m_CreditsOpen = 0;
      p_PlaySFX(kSfxTick, 1, 1, 0);
    } else if ((anyPlayer(kActionShoulder) || anyPlayer(kActionFire) || anyPlayer(kActionFire2)) &&
               m_KeyLatch == 0) {
      m_KeyLatch = 1;
      m_CreditsOpen = 0;
      p_PlaySFX(kSfxTick, 1, 1, 0);
    }
  }
  return 0;
}
