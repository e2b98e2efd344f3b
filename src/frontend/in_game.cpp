// The frame around a game in play: the reset that starts every game, the pause button and the
// pause menu (resume, quit, options, with the spirograph to doodle with), the score line, the
// game-over overlay and the recording of the final score in the game's best-ten and recent-ten
// tables. Only the 26 letters have score tables; any other game number records nothing.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/app.h"
#include "services/maths.h"

namespace {

constexpr int kGames = 26;
constexpr int kTableSize = 10;
constexpr int kRecentBase = 260;  // recent-ten lists follow the 26 best-ten tables

// Action codes of the controls.
constexpr int kUp = 0, kLeft = 3, kRight = 5, kDown = 8, kFire = 10, kBack = 99;

// Image slots and frames.
constexpr int kIcons = 97, kPauseIcon = 0, kQuitIcon = 1, kResumeIcon = 3, kRing = 6;
constexpr int kGearSheet = 95, kGearA = 8, kGearB = 9, kGearC = 10;
constexpr int kLifeIcon = 50;

// Sounds.
constexpr int kClick = 98, kTick = 99;

constexpr int kTrailPoints = 101;     // the trail keeps the last 101 head positions
constexpr int kGameOverUpdates = 90;  // the overlay runs this long before the menu returns
constexpr int kFadeStart = 73;        // ...and starts fading over the menu from here

bool hasTable(int game) {
  return game >= 1 && game <= kGames;
}
int bestIndex(int game, int r) {
  return (game - 1) * kTableSize + r;
}
int recentIndex(int game, int k) {
  return kRecentBase + (game - 1) * kTableSize + k;
}

}  // namespace

int c_MyApp::p_FreshGame() {
  m_Paused = 0;
  m_Score = 0;
  m_ShownScore = 0;  // the score line starts at 0, not rolling down from the last game's score
  m_GameOver = 0;
  m_GameOverTimer = 0;
  m_Mode = 10;
  m_CamX = 0;
  m_CamTargetX = 0;
  m_CamY = 0;
  m_CamTargetY = 0;
  p_ResetStars(100);
  m_HudFlip = 0;
  // Every particle starts from nothing, whatever the menu or the last game left, so a recorded
  // run starts the same when it is watched.
  m_Particles.fill(0.0f);
  p_ResetParticles(250);
  p_ResetGrid();
  m_GameVar.fill(0, 1000, 0.0f);
  m_Obj.fill(0, 5000, 0.0f);
  return 0;
}

int c_MyApp::p_DoBG() {
  m_BgR -= (m_BgR - m_BgTargetR) * 0.03125f;
  m_BgG -= (m_BgG - m_BgTargetG) * 0.03125f;
  m_BgB -= (m_BgB - m_BgTargetB) * 0.03125f;
  p_CLS2D(m_BgR, m_BgG, m_BgB, 1);
  return 0;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Pausing
// ---------------------------------------------------------------------------------------------

int c_MyApp::p_InGame() {
  p_ResetDraw();
  m_MenuSlide = -32;

  // Once the game is over nothing pauses it: the overlay runs on to the menu.
  const bool canPause = m_Paused == 0 && m_GameOver == 0;
  if (p_PlayKeyAll(kBack, 1) > 0 && canPause && m_KeyLatch == 0) {
    m_KeyLatch = 1;
    m_Paused = 1;
    m_PauseSlide = 1;
    m_PauseChoice = 0;
    p_PlaySFX(kClick, 1, 0.5f, 0);
  }

  if (m_NoHud == 1) {
    if (m_Paused == 1) p_PauseMenu();
    return 0;
  }

  // The corner icon takes a fresh touch: a finger that slides onto it from play does not pause.
  p_Alpha(0.2f);
  if (p_Button(kIcons, 16, 16, kPauseIcon) != 0 && canPause && m_TouchLatch == 0) {
    m_Paused = 1;
    m_PauseSlide = 1;
    m_TouchLatch = 1;
    m_PauseChoice = 0;
    p_PlaySFX(kClick, 1, 0.5f, 0);
  }
  p_Alpha(1);

  if (m_Paused == 1) p_PauseMenu();
  return 0;
}

namespace {

// The panel slides out and the game carries on once it has left the screen.
void resumeGame(c_MyApp& app) {
  app.m_PauseSlide = -1;
  app.p_PlaySFX(kClick, 1, 0.5f, 0);
}

// Quitting ends the game at once; its score is recorded like any other.
void quitGame(c_MyApp& app) {
  app.m_Paused = 0;
  app.m_PauseSlide = -1;
  app.m_PauseY = -64;
  app.m_GameOver = 1;
  app.m_TouchLatch = 1;
  app.p_PlaySFX(kClick, 0.5f, 0.5f, 0);
}

// The highlight ring sets its own size, colour and alpha and is always drawn upright (the
// rotation is reset after the options gear): it looks the same around every button.
void drawRing(c_MyApp& app, float x, float y) {
  app.p_SetSize(2.5f);
  app.p_SetCol(255, 255, 100, 1);
  app.p_DrawImg(kIcons, x, y, kRing);
}

// A spirograph behind the pause menu: up/down change the small wheel, left/right its speed.
void spirograph(c_MyApp& app, float W, float H) {
  const float R = std::min(0.45f * H, 0.45f * (W - 96));
  const float cx = W / 2 + 96, cy = H / 2;
  app.m_SpiroA = std::fmod(app.m_SpiroA + 1, 360.0f);
  app.m_SpiroB = std::fmod(app.m_SpiroB + app.m_SpiroSpeed, 360.0f);
  app.m_SpiroHue = std::fmod(app.m_SpiroHue + 1.5f, 360.0f);

  constexpr float kDeg = 3.14159265f / 180.0f;
  const float r = app.m_SpiroR;
  const float a = app.m_SpiroA * kDeg, b = app.m_SpiroB * kDeg;
  const float headX = cx + (R - r) * maths::Sin(a) + r * maths::Sin(b);
  const float headY = cy - (R - r) * maths::Cos(a) - r * maths::Cos(b);

  if (app.p_PlayKeyAll(kUp, 1) > 0) app.m_SpiroR -= 1;
  if (app.p_PlayKeyAll(kDown, 1) > 0) app.m_SpiroR += 1;
  app.m_SpiroR = std::clamp(app.m_SpiroR, 0.0f, std::max(R, 0.0f));
  if (app.p_PlayKeyAll(kLeft, 1) > 0) app.m_SpiroSpeed -= 0.25f;
  if (app.p_PlayKeyAll(kRight, 1) > 0) app.m_SpiroSpeed += 0.25f;
  app.m_SpiroSpeed = std::clamp(app.m_SpiroSpeed, 0.0f, 128.0f);

  app.p_SetSize(1);
  app.p_SetCol(100, 255, 100, 0.8f);
  app.p_Text(W - 8, H - 8,
             std::to_string(static_cast<int>(app.m_SpiroR)) + ":" +
                 std::to_string(static_cast<int>(app.m_SpiroSpeed)),
             2, 2);

  auto& trail = app.m_SpiroTrail;
  trail[2 * kTrailPoints] = headX;
  trail[2 * kTrailPoints + 1] = headY;
  // A trail that was never drawn starts gathered at the pen, not as a streak from the screen's
  // corner (the pen never reaches x = 0, so (0, 0) only marks an unused point).
  for (int i = 0; i < kTrailPoints; i++) {
    if (trail[2 * i] == 0 && trail[2 * i + 1] == 0) {
      trail[2 * i] = headX;
      trail[2 * i + 1] = headY;
    }
  }
  auto channel = [](float v) { return std::clamp(static_cast<float>(static_cast<int>(v)), 0.0f, 255.0f); };
  for (int i = 0; i < kTrailPoints; i++) {
    const float t = (2.0f * i + app.m_SpiroHue) * kDeg;
    const float fi = static_cast<float>(i);
    app.p_SetCol(channel(fi + fi * maths::Sin(t)), channel(fi + fi * maths::Cos(t)),
                 channel(fi - fi * maths::Cos(t)), 1);
    const float x1 = trail[2 * i], y1 = trail[2 * i + 1];
    const float x2 = trail[2 * i + 2], y2 = trail[2 * i + 3];
    app.p_Line(x1, y1, x2, y2);
    app.p_Line(x1 - 0.5f, y1 - 0.5f, x2 - 0.5f, y2 - 0.5f);
    trail[2 * i] = x2;
    trail[2 * i + 1] = y2;
  }
}

}  // namespace

int c_MyApp::p_PauseMenu() {
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;

  p_DoBG();
  p_SetCol(0, 0, 0, std::abs(static_cast<float>(m_PauseY)) / (0.8f * H));
  p_Rect(0, 0, W, H);

  if (m_PauseSlide == 1 && m_PauseY < H / 2) m_PauseY += 24;
  if (m_PauseSlide == -1) {
    if (m_PauseY < -63) {
      m_Paused = 0;
    } else {
      m_PauseY -= 24;
      if (m_PauseY < -32) m_Paused = 0;
    }
  }

  spirograph(*this, W, H);

  p_SetSize(4);
  p_SetCol(255, 255, 255, 1);
  p_Text(W / 2 + 96, H / 2, "PAUSED", 1, 1);

  // Resume, quit and options come in from the left with the panel.
  const int rx = static_cast<int>(64 - (H / 2 - m_PauseY));
  const int ry = 196;
  p_SetSize(2);
  p_SetCol(50, 50, 250, 1);
  if (p_Button(kIcons, rx, ry, kResumeIcon) != 0 && m_TouchLatch == 0) {
    m_TouchLatch = 1;
    resumeGame(*this);
  }
  if (m_PauseChoice == 0) {
    drawRing(*this, rx, ry);
    if (m_KeyLatch == 0) {
      if (p_PlayKeyAll(kFire, 1) > 0) {
        m_KeyLatch = 1;
        resumeGame(*this);
      } else if (p_PlayKeyAll(kUp, 1) > 0) {
        m_KeyLatch = 1;
        m_PauseChoice = -1;
        p_PlaySFX(kClick, 0.8f, 0.5f, 0);
      } else if (p_PlayKeyAll(kDown, 1) > 0) {
        m_KeyLatch = 1;
        m_PauseChoice = 1;
        p_PlaySFX(kClick, 1.2f, 0.5f, 0);
      }
    }
  }

  int qx = rx, qy = 96;
  if (m_Landscape != 1) {
    qx = static_cast<int>(W / 2 - 96);
    qy = m_PauseY - 96;
  }
  p_SetSize(2);
  p_SetCol(255, 50, 50, 1);
  if (p_Button(kIcons, qx, qy, kQuitIcon) != 0 && m_TouchLatch == 0) {
    quitGame(*this);
  }
  if (m_PauseChoice == -1) {
    drawRing(*this, qx, qy);
    if (m_KeyLatch == 0) {
      if (p_PlayKeyAll(kFire, 1) > 0) {
        m_KeyLatch = 1;
        quitGame(*this);
      } else if (p_PlayKeyAll(kDown, 1) > 0) {
        // Latched like every other move, so a held key steps once, not through every button.
        m_KeyLatch = 1;
        m_PauseChoice = 0;
        p_PlaySFX(kClick, 0.8f, 0.5f, 0);
      }
    }
  }

  int gx = rx, gy = 296;
  if (m_Landscape != 1) {
    gx = static_cast<int>(W / 2 + 96);
    gy = m_PauseY - 96;
  }
  if (m_OptionsOpen == 0) m_GearAngle += 0.2f;
  p_SetSize(1);
  p_SetCol(255, 255, 255, 1);
  p_SetRot(-0.66f * m_GearAngle);
  p_DrawImg(kGearSheet, gx, gy, kGearA);
  p_SetRot(0.33f * m_GearAngle);
  p_DrawImg(kGearSheet, gx, gy, kGearB);
  p_DrawImg(kGearSheet, gx, gy, kGearC);
  // The gear's turn is not carried over to what follows: the highlight ring drawn next around
  // the gear (and every later drawing) stands upright. A ring turning with the gear would sit a
  // little askew on its sheet frame and look broken, so the rotation is reset on purpose here.
  p_SetRot(0);
  const float gearW = m_ImgScale * m_ImgInfo[3 * kGearSheet];
  const float gearH = m_ImgScale * m_ImgInfo[3 * kGearSheet + 1];
  if (p_MouseIn_Centered(gx, gy, gearW, gearH) != 0 && m_TouchLatch == 0) {
    m_OptionsOpen = 1;
    m_TouchLatch = 1;
    p_PlaySFX(kTick, 1, 1, 0);
  }
  if (m_PauseChoice == 1) {
    drawRing(*this, gx, gy);
    if (m_KeyLatch == 0) {
      if (p_PlayKeyAll(kFire, 1) > 0) {
        m_KeyLatch = 1;
        m_OptionsOpen = 1;
        p_PlaySFX(kClick, 1, 0.5f, 0);
      } else if (p_PlayKeyAll(kUp, 1) > 0) {
        m_KeyLatch = 1;
        m_PauseChoice = 0;
        p_PlaySFX(kClick, 0.8f, 0.5f, 0);
      }
    }
  }

  if (p_PlayKeyAll(kBack, 1) > 0 && m_KeyLatch == 0) {
    m_KeyLatch = 1;
    resumeGame(*this);
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Score line
// ---------------------------------------------------------------------------------------------

namespace {

// The shown score runs after the real one and snaps to it when close.
void easeScore(c_MyApp& app) {
  int s = app.m_ShownScore - (app.m_ShownScore - app.m_Score) / 6;
  if (std::abs(s - app.m_Score) < 6) s = app.m_Score;
  app.m_ShownScore = s;
}

// "7th 00012000": the place the score is heading for and the score to beat for it.
std::string targetLine(c_MyApp& app) {
  const int g = app.m_Game;
  int place = 10, target = app.m_Records[bestIndex(g, 9)];
  for (int i = 9; i >= 1; i--) {
    const int best = app.m_Records[bestIndex(g, i)];
    if (best < app.m_Score || best == 0) {
      place = i - 1;
      target = app.m_Records[bestIndex(g, i - 1)];
    }
  }
  return app.p_Nth(place + 1) + " " + app.p_rstr(target, 8, "0");
}

void drawScoreRows(c_MyApp& app, int lives, float scoreY, float targetY, float livesY) {
  const float W = bb_Zandrolux_jscrw;
  app.p_SetSize(2);
  app.p_SetCol(100, 255, 100, 0.8f);
  app.p_Text(W / 2, scoreY, app.p_rstr(app.m_ShownScore, 8, "0"), 1, 1);

  if (hasTable(app.m_Game)) {
    app.p_SetSize(1);
    app.p_SetCol(255, 255, 100, 0.8f);
    app.p_Text(W / 2, targetY, targetLine(app), 1, 1);
  }

  if (lives > 0) {
    app.p_ResetDraw();
    const int x = static_cast<int>(W - 48);
    for (int k = 0; k < lives && app.m_DrawCount <= 37484; k++) {
      app.p_DrawImg(kLifeIcon, x - 24 * k, livesY, 0);
    }
  }
}

}  // namespace

int c_MyApp::p_ScoreDisplay(int lives) {
  p_ResetDraw();
  easeScore(*this);
  if (m_NoHud == 1) return 0;
  drawScoreRows(*this, lives, 28, 10, 24);
  return 0;
}

// Game K moves the score line to the bottom while the player is high up the screen.
int c_MyApp::p_ScoreDisplayB(int lives) {
  const float H = bb_Zandrolux_jscrh;
  if (0.4f * H > m_GameVar[2]) m_HudFlip = 1;
  if (m_GameVar[2] > 0.6f * H) m_HudFlip = 0;
  p_SetRot(0);
  m_Blend = 1;
  easeScore(*this);
  if (m_NoHud == 1) return 0;
  if (m_HudFlip == 1) {
    drawScoreRows(*this, lives, H - 28, H - 10, H - 24);
  } else {
    drawScoreRows(*this, lives, 28, 10, 24);
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Game over and score recording
// ---------------------------------------------------------------------------------------------

// The place the score reaches in the best ten; a tie takes the higher place. A score of 0 (a
// game lost at once, or quit before anything was scored) reaches no place: it is no highscore.
std::string c_MyApp::p_MyNth() {
  static const char* const kOrdinals[11] = {"",    "1st!", "2nd", "3rd", "4th", "5th",
                                            "6th", "7th",  "8th", "9th", "10th"};
  m_Pos = 0;
  if (!hasTable(m_Game) || m_Score <= 0) return "";
  for (int r = 0; r < kTableSize; r++) {
    if (m_Score >= m_Records[bestIndex(m_Game, r)]) {
      m_Pos = r + 1;
      break;
    }
  }
  return kOrdinals[m_Pos];
}

int c_MyApp::p_GameOver() {
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  const int T = m_GameOverTimer;

  if (T > 0) {
    // A press held from the game must not reach the menu.
    m_TouchLatch = 1;
    m_KeyLatch = 1;
    m_Blend = 1;
    p_SetCol(0, 0, 0, std::min(T / 40.0f, 0.7f));
    p_Rect(-1, -1, W + 2, H + 2);

    const int d = std::min(12 * T, static_cast<int>(0.45f * H));
    p_SetSize(1);
    p_SetRot(0);
    p_Alpha(0.5f);
    p_SetCol(255, 255, 0);
    p_Rect(-1, 0.45f * H - 8, 2.0f * d, 16);
    p_SetCol(255, 128, 0);
    p_Rect(W - 2.0f * d, 0.55f * H - 8, 2.0f * d + 1, 16);

    p_SetSize(4);
    p_SetCol(255, 180, 180, 1);
    p_Text(0.35f * W, d, "GAME", 1, 1);
    p_Text(0.65f * W, H - d, "OVER", 1, 1);

    const std::string nth = p_MyNth();
    if (m_Pos > 0 && !m_Watch) {  // a watched run's place is not a new one
      p_SetSize(1);
      p_SetCol(0, 125, 255, 0.5f);
      p_Rect(0.35f * W, H - d / 1.5f - 16, 0.3f * W, 32);
      p_SetSize(2);
      p_SetCol(100, 255, 100, 1);
      p_Text(W / 2, H - d / 1.5f, "New Highscore\\n           " + nth, 0.5f, 2);
    }
  }

  if (m_Mode == 10) {
    m_GameOverTimer++;
    if (m_GameOverTimer >= kGameOverUpdates) {
      m_Mode = 2;
      m_GameOverTimer = kFadeStart;
    }
  } else if (m_Mode <= 9) {
    // Fading over the menu; the update that switches to the menu still draws at full size.
    m_GameOverTimer = std::max(0, m_GameOverTimer - 2);
  }
  return 0;
}

// An equal score goes below the one already there, so a tie with the tenth is not kept; a score
// of 0 never enters the best ten (an empty row reads 0 too).
int c_MyApp::p_LoadMenu() {
  const int g = m_Game, s = m_Score;
  if (hasTable(g)) {
    int place = -1;
    for (int r = 0; r < kTableSize && s > 0; r++) {
      if (m_Records[bestIndex(g, r)] < s) {
        place = r;
        break;
      }
    }
    if (place >= 0) {
      for (int r = kTableSize - 1; r > place; r--)
        m_Records[bestIndex(g, r)] = m_Records[bestIndex(g, r - 1)];
      m_Records[bestIndex(g, place)] = s;
    }
    for (int k = kTableSize - 1; k > 0; k--) m_Records[recentIndex(g, k)] = m_Records[recentIndex(g, k - 1)];
    m_Records[recentIndex(g, 0)] = s;
    p_RunKeep(place);
  }
  p_Save();
  return 0;
}
