// Images and the font, loaded at the resolution that suits the window (plain, "-hd" or "-hd2"
// files), and the staged loader that brings in everything else one step per update behind a
// spinning loading screen, at start-up and again after every change of window size.
// A file that cannot be loaded leaves its slot empty; drawing from it shows nothing.
#include <cmath>

#include "app/app.h"
#include "services/maths.h"

namespace {

constexpr int kLastStep = 38;
constexpr int kFontFrames = 128;
constexpr int kFontCell = 16;  // virtual units per glyph frame
constexpr int kJingle = 96;

const char* levelSuffix(int level) {
  switch (level) {
    case 4: return "-hd2";
    case 2: return "-hd";
    default: return "";
  }
}

// The sprite sheets, one per step from step 16.
const char* const kSheets[6] = {"sprt_0", "sprt_1", "sprt_2", "sprt_3", "sprt_4", "sprt_5"};

}  // namespace

// Larger windows get sharper art: 1230 and 630 pixels are the thresholds, so even the default
// 640 x 480 window uses the "-hd" files. A minimised window (no size) keeps the level in use:
// the render does not notice the minimise as a resize, so nothing would reload the art that was
// loaded small meanwhile once the window comes back at its old size.
static void pickLevel(c_MyApp& app) {
  const int w = DeviceWidth(), h = DeviceHeight();
  if (w <= 0 || h <= 0) return;
  if (w > 1230 || h > 1230) {
    app.m_ResLevel = 4;
  } else if (w > 630 || h > 630) {
    app.m_ResLevel = 2;
  } else {
    app.m_ResLevel = 1;
  }
  app.m_ImgScale = 1.0f / static_cast<float>(app.m_ResLevel);
}

int c_MyApp::p_LoadImg(int slot, const std::string& base, int frameW, int frameH, int frameCount, int flags) {
  DiscardImage(m_Images[slot]);
  const int w = frameW * m_ResLevel, h = frameH * m_ResLevel;
  m_Images[slot] = LoadImage(base + levelSuffix(m_ResLevel) + ".png", w, h, frameCount, flags);
  m_ImgInfo[3 * slot] = w;
  m_ImgInfo[3 * slot + 1] = h;
  m_ImgInfo[3 * slot + 2] = frameCount;
  return 0;
}

int c_MyApp::p_LoadFont(int slot, const std::string& base, int advance, int height) {
  p_LoadImg(slot, base, kFontCell, kFontCell, kFontFrames, 1);
  // The text layout works in virtual units, so the font keeps its advance and line height unscaled.
  m_ImgInfo[3 * slot] = advance;
  m_ImgInfo[3 * slot + 1] = height;
  m_FontSlot = slot;
  return 0;
}

int c_MyApp::p_Reload() {
  // Just the logo and the font, so the loading screen can show at once; the rest is staged.
  m_ClsR = m_ClsG = m_ClsB = 0;
  m_ClsA = 1;
  pickLevel(*this);
  p_LoadImg(93, "common/QeltLogo", 256, 256, 1, 1);
  p_LoadFont(90, "fonts/shadow_editundo", 7, 10);
  m_Reload = 1;
  return 0;
}

int c_MyApp::p_Loader() {
  pickLevel(*this);

  // At most two images or one sound per step, so the window never stalls for the whole set.
  const int step = m_Reload;
  switch (step) {
    case 1:
      p_LoadImg(97, "common/icons", 32, 32, 16, 1);
      p_LoadSFX(kJingle, 0);
      break;
    case 2: p_LoadImg(95, "common/Buttons", 64, 64, 16, 1); break;
    case 3: p_LoadImg(94, "common/dpad", 32, 32, 16, 1); break;
    case 4:
      p_LoadImg(93, "common/QeltLogo", 256, 256, 1, 1);
      // The jingle greets the player once per run, not after every window change.
      if (m_JinglePlayed == 0) {
        p_PlaySFX(kJingle, 1, 1, 0);
        m_JinglePlayed = 1;
      }
      break;
    case 5: p_LoadImg(91, "common/Testcard_Circle", 256, 256, 1, 1); break;
    case 6: p_LoadFont(90, "fonts/shadow_editundo", 7, 10); break;
    case 7: p_LoadSFX(1, 0); break;
    case 8: p_LoadSFX(95, 0); break;
    case 9: p_LoadSFX(98, 0); break;
    case 10: p_LoadSFX(99, 0); break;
    case 11: p_LoadImg(99, "menu", 256, 256, 4, 1); break;
    case 12: p_LoadImg(98, "logo", 256, 128, 1, 1); break;
    case 13: p_LoadImg(96, "parts", 8, 8, 256, 1); break;
    case 14:
      p_LoadImg(80, "BadgesA", 64, 64, 64, 1);
      p_LoadImg(50, "heart", 32, 32, 1, 1);
      break;
    case 15:
      p_LoadImg(70, "games", 32, 32, 64, 1);
      p_LoadImg(71, "bars", 128, 32, 16, 1);
      break;
    default:
      if (step >= 16 && step <= 21) {
        p_LoadImg(step - 16, kSheets[step - 16], 40, 40, 64, 1);
        if (step == 21) p_LoadImg(11, "pop", 8, 8, 16, 1);
      } else if (step >= 22 && step <= kLastStep) {
        p_LoadSFX(step - 20, 0);  // shared sounds 2..18
      } else {
        m_Reload = 0;  // everything is in
      }
      break;
  }
  if (m_Reload > 0) m_Reload++;

  // The loading screen: a yellow disc on an orange band behind the maker's logo, with a light
  // and a dark ring of fading dots chasing each other round it.
  p_CLS2D(40, 40, 80, 1);
  const float w = bb_Zandrolux_jscrw, h = bb_Zandrolux_jscrh;
  const float k = static_cast<float>(static_cast<int>(w > h ? h : w));
  m_SpinAngle += 16;
  const float radius = k / 4;
  const auto ringDot = [&](float deg) {
    const double a = deg * 3.14159265358979323846 / 180.0;
    p_Oval(w / 2 + static_cast<float>(maths::Sin(a)) * radius, h / 2 - static_cast<float>(maths::Cos(a)) * radius,
           8, 8);
  };
  for (int j = 0; j <= 10; j++) {
    p_SetCol(250, 250, 250, j / 10.0f);
    ringDot(static_cast<float>(m_SpinAngle + 180 + 16 * j));
  }
  p_SetCol(255, 255, 0, 0.8f);
  p_Oval(w / 2, h / 2, 0.3f * k, 0.3f * k);
  p_SetCol(250, 160, 60, 0.7f);
  p_Rect(0, 0.4f * h, w, 0.2f * h);
  p_ResetDraw();
  p_DrawImg(93, w / 2, 0.48f * h, 0);
  for (int j = 0; j <= 10; j++) {
    p_SetCol(50, 50, 50, j / 10.0f);
    ringDot(static_cast<float>(m_SpinAngle + 16 * j));
  }
  return 0;
}
