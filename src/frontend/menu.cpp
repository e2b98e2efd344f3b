// The main menu: a turning backdrop under falling snow, the highlighted game's titles and
// description, its best and latest scores, and the advent-calendar strip along the bottom that
// the player walks with left/right (with key repeat) or by touch. Fire starts an open game, the
// right shoulder or the corner button opens the credits, and the back action quits.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/app.h"
#include "frontend/menu_layout.h"

namespace {

constexpr int kGameCount = 26;
constexpr float kPanelW = menu_layout::kPanelW;

constexpr int kActionUp = 0, kActionLeft = 3, kActionRight = 5, kActionDown = 8;
constexpr int kActionCredits = 15;  // right shoulder
constexpr int kActionBack = 99;
constexpr int kQuitAskUpdates = 180;  // the quit question stays three seconds
constexpr int kPlayerKeyboard = -1;
// Fire-like buttons that start the highlighted game.
constexpr int kStartActions[] = {10, 11, 12, 13, 16, 17};

// Image slots.
constexpr int kImgIcons = 70, kImgCreditsButton = 93, kImgSnow = 96, kImgBackdrop = 99;
constexpr int kFrameBigLock = 62, kFrameSmallLock = 63;

// Sounds.
constexpr int kSfxStart = 98, kSfxStep = 99;

// Key repeat state lives in the game scalars while the menu runs.
constexpr int kRepeatCountdown = 21, kRepeatDelay = 22;
constexpr int kRepeatFirstDelay = 20, kRepeatShortest = 2, kRepeatSpeedUp = 6;

// Calendar column records in m_MenuItems (record i for column i).
constexpr int kColBright = 1, kColTop = 2, kColTargetBright = 5, kColTargetTop = 6;

// Column colours, by palette index 1..7; anything else is grey.
void paletteColour(int index, float& r, float& g, float& b) {
  static constexpr float kPalette[8][3] = {{0.3f, 0.3f, 0.3f}, {1, 0.1f, 0.1f}, {1, 0.5f, 0.1f},
                                           {1, 1, 0.1f},       {0.1f, 1, 0.1f}, {0.1f, 1, 1},
                                           {0.1f, 0.1f, 1},    {0.5f, 0.1f, 1}};
  const int k = (index >= 1 && index <= 7) ? index : 0;
  r = kPalette[k][0];
  g = kPalette[k][1];
  b = kPalette[k][2];
}

// The back press came from a pad's back, start or guide button rather than the keyboard.
bool backFromPad() {
  constexpr int kKeyPad0 = 256, kPadStride = 32;
  for (int p = 0; p < 4; p++) {
    for (int button : {6, 7, 14}) {
      if (KeyDown(kKeyPad0 + kPadStride * p + button)) return true;
    }
  }
  return false;
}

// Any action but back is held: the player moved on from the quit question.
bool anyOtherAction(c_MyApp& app) {
  for (int action : {0, 3, 5, 8, 10, 11, 12, 13, 14, 15, 16, 17}) {
    if (app.p_PlayKeyAll(action, 1) != 0) return true;
  }
  return false;
}

// What fire does now: start the highlighted game, or watch the kept run picked in the list.
std::string StartHint(const c_MyApp& app) {
  return app.m_ListPick > 0 ? "¬J watch this run  ¬U demo" : "¬J play  ¬U demo";
}

int columnPalette(int column) {
  return column % 7 + 1;
}

// Whether the mouse is on the highlighted game's big icon or its two title lines; never on the
// strip below, which only highlights.
bool mouseOnHighlightedGame(const c_MyApp& app) {
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  if (app.m_TouchDown[0] == 0) return false;
  const float x = static_cast<float>(app.m_TouchX[0]), y = static_cast<float>(app.m_TouchY[0]);
  if (y >= H - 160 || x >= W - kPanelW) return false;
  const float half = 8 * app.m_ImgScale * static_cast<float>(app.m_ImgInfo[3 * kImgIcons]) / 2;
  const float iconX = (W - kPanelW) / 2, iconY = menu_layout::BigIconY();
  const bool onIcon = std::fabs(x - iconX) < half && std::fabs(y - iconY) < half;
  // The two title lines (7 units a letter at size 1), left-aligned at 64 and 96.
  const menu_layout::Titles t = menu_layout::TitleLayout();
  const float letter = 7 * t.size;
  const float titlesEnd = std::max(64 + letter * static_cast<float>(app.m_Title1.size()),
                                   96 + letter * static_cast<float>(app.m_Title2.size()));
  const bool onTitles = x > 48 && x < titlesEnd && y > t.title1Y - 5 * t.size - 4 && y < t.title2Y + 5 * t.size + 4;
  return onIcon || onTitles;
}

}  // namespace

int c_MyApp::p_Menu() {
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  const bool boxOpen = m_CreditsOpen == 1 || m_OptionsOpen == 1 || m_BadgesOpen == 1 || m_AskOpen != 0;
  if (m_AskOpen != 0) {
    // The name box over the menu takes every key and click.
    m_KeyLatch = 1;
    m_TouchLatch = 1;
  }
  auto anyPlayer = [this](int action) { return p_PlayKeyAll(action, 1) != 0; };

  // Background and snow. The game started from here gets a sequence of its own moment.
  p_DoBG();
  p_DoSnow(0, 0);
  SetSeed(Millisecs());
  for (int i = 0; i < 11; i++) Rnd();
  if (m_MenuSlide < 0) m_MenuSlide = static_cast<int>(m_MenuSlide + 0.25f);

  // Backdrop, turning one degree every 300 ms.
  p_SetSize(3);
  p_SetCol(255, 255, 255, 0.15f);
  p_SetRot(static_cast<float>(Millisecs()) / 300.0f);
  p_DrawImg(kImgBackdrop, W / 2, H / 2, 0);
  p_ResetDraw();

  // The world board, while a server is set: its board, a run coming to be watched, the question.
  p_MenuWorldUpdate(boxOpen);

  // Watching: a run picked from the best ten, the demo, or attract mode once left alone. The
  // run takes over after this update; the menu goes on drawing itself until then. Before the
  // unlock override, which holds the latch while down is held alone.
  if (p_MenuRuns(p_UnlockLimit(), boxOpen) != 0) m_KeyLatch = 1;

  p_OverrideKeys();
  const int limit = p_UnlockLimit();

  // Leaving: the back action asks first, since "Esc back" is what leaves every other screen; a
  // second press while the question shows quits (scores were saved as each game ended). F4 and
  // the window's close button still quit at once (the frame loop).
  if (m_QuitAsk > 0) m_QuitAsk--;
  if (m_KeyLatch == 0 && m_TouchLatch == 0 && anyPlayer(kActionBack)) {
    if (m_QuitAsk > 0) {
      EndApp();
      return 0;
    }
    m_KeyLatch = 1;
    m_QuitAsk = kQuitAskUpdates;
    m_QuitAskPad = backFromPad() ? 1 : 0;
    p_PlaySFX(kSfxStep, 0.6f, 0.8f, 0);
  } else if (m_QuitAsk > 0 && (m_MouseHit > 0 || anyOtherAction(*this))) {
    m_QuitAsk = 0;  // the player did something else: the question is answered with "stay"
  }

  p_MenuTitles(limit);
  p_MenuScores(boxOpen);
  p_MenuCalendar(limit, boxOpen);
  p_MenuKeys(limit, boxOpen);
  p_MenuQuitAsk();
  p_MenuNotice();
  if (m_OptionsOpen == 0 && m_OptionsSlide == 0) p_AskBox();  // else the options box shows it
  return 0;
}

// A small box in the middle of the strip's area: "Press Esc again to quit", fading out as its
// time runs out.
int c_MyApp::p_MenuQuitAsk() {
  if (m_QuitAsk <= 0) return 0;
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  const float fade = std::min(1.0f, static_cast<float>(m_QuitAsk) / 20.0f);
  const std::string text = m_QuitAskPad == 1 ? "Press Back again to quit" : "Press Esc again to quit";
  const float cx = (W - kPanelW) / 2, cy = H / 2;
  const float size = std::min(2.0f, (W - kPanelW - 16) / (7.0f * static_cast<float>(text.size()) + 16));
  const float boxW = size * (7.0f * static_cast<float>(text.size()) + 16), boxH = size * 20;
  p_ResetDraw();
  p_SetCol(0, 0, 0, 0.8f * fade);
  p_Rect(cx - boxW / 2, cy - boxH / 2, boxW, boxH);
  p_SetCol(255, 120, 80, fade);
  p_Rect(cx - boxW / 2, cy - boxH / 2, boxW, 2);
  p_Rect(cx - boxW / 2, cy + boxH / 2 - 2, boxW, 2);
  p_SetSize(size);
  p_SetCol(255, 255, 255, fade);
  p_Text(cx, cy, text, 1, 1);  // centred
  p_ResetDraw();
  return 0;
}

// The big faint icon with the two title lines and the description (or the lock message).
int c_MyApp::p_MenuTitles(int limit) {
  const float W = bb_Zandrolux_jscrw;
  p_SetRot(0);
  p_SetCol(255, 255, 255, 1);
  m_Blend = 1;
  p_SetSize(8);
  if (m_MenuGame < 1 || m_MenuGame > kGameCount) m_MenuGame = 1;
  m_Game = m_MenuGame;
  const int frame = m_MenuGame > limit ? kFrameBigLock : m_MenuGame - 1;
  p_Alpha(0.25f);
  p_DrawImg(kImgIcons, (W - kPanelW) / 2, menu_layout::BigIconY(), static_cast<float>(frame));
  p_GameID(frame + 1);

  const menu_layout::Titles t = menu_layout::TitleLayout();
  p_Alpha(1);
  p_SetSize(t.size);
  p_Ink(m_MenuGame % 7 + 1, 5);
  p_Text(64, t.title1Y, m_Title1, 0, 1);
  p_Ink((m_MenuGame + 1) % 7 + 1, 5);
  p_Text(96, t.title2Y, m_Title2, 0, 1);
  p_Ink((m_MenuGame + 4) % 7 + 1, 5);
  p_SetSize(2);
  p_Text(64, t.descY, m_Desc, 0, 0);

  // How to start it, with the buttons' icons, under the description of an open game.
  if (m_MenuGame <= limit) {
    int lines = 1;
    for (size_t i = 0; i + 1 < m_Desc.size(); i++) {
      if (m_Desc[i] == '\\' && m_Desc[i + 1] == 'n') lines++;
    }
    p_SetSize(1.5f);
    p_SetCol(255, 255, 255, 0.9f);
    p_Text(64, t.descY + 20 * static_cast<float>(lines) + 6, StartHint(*this), 0, 0);
  }
  p_ResetDraw();
  return 0;
}

// The dark panel on the right with the best and the latest scores of the highlighted game, as
// many rows as fit in half the screen (one to ten).
int c_MyApp::p_MenuScores(bool boxOpen) {
  const float H = bb_Zandrolux_jscrh;
  const float panelX = menu_layout::PanelX(*this);
  p_ResetDraw();
  p_SetCol(0, 0, 0, 0.4f);
  p_Rect(panelX, 0, kPanelW, H);
  if (boxOpen) return 0;
  if (m_ScoreView == 1 && p_WorldShown()) {
    p_MenuWorldPanel();
    p_MenuRunMarks(boxOpen);
    p_MenuViewSwitch(boxOpen);
    return 0;
  }

  const int rows = menu_layout::Rows(*this);

  const int game = m_Game - 1;
  std::string best = rows == 1 ? "Highscore" : "Top " + std::to_string(rows);
  std::string last = rows == 1 ? "Last" : "Last " + std::to_string(rows);
  // An empty row shows a dash, not a score of 0: the best ten never holds a 0, and the latest
  // ten are empty from the newest row that is 0 with nothing but 0 after it.
  int lastPlayed = 0;
  for (int r = 0; r < 10; r++) {
    if (m_Records[260 + game * 10 + r] != 0) lastPlayed = r + 1;
  }
  auto row = [this](int score, bool empty) { return "\\n" + (empty ? std::string(9, ' ') + "-" : p_rstr(score, 10, " ")); };
  for (int r = 0; r < rows; r++) {
    const int bestScore = m_Records[game * 10 + r];
    best += row(bestScore, bestScore <= 0);
    last += row(m_Records[260 + game * 10 + r], r >= lastPlayed);
  }
  p_MenuRunMarks(boxOpen);
  p_SetSize(menu_layout::ListSize());
  p_SetCol(255, 200, 100, 1);
  p_Text(panelX + 20, menu_layout::kBestTop, best, 0, 0);
  p_SetCol(200, 255, 100, 1);
  p_Text(panelX + 20, menu_layout::RecentTop(*this), last, 0, 0);
  p_ResetDraw();
  p_MenuViewSwitch(boxOpen);
  return 0;
}

// The advent calendar: one coloured column per game, the highlighted one raised and bright and
// its neighbours half raised. Columns ease toward their places, so they drop in on the first
// visit. Locked doors sit low and dark with a padlock.
int c_MyApp::p_MenuCalendar(int limit, bool boxOpen) {
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  const int cw = static_cast<int>((W - kPanelW) / 28);
  // The strip is centred in the space left of the panel, so the raised icons of the first and
  // the last door (twice as wide as a column) stay whole on the screen and off the panel.
  const int left = static_cast<int>((W - kPanelW - static_cast<float>(kGameCount * cw)) / 2);
  for (int i = 1; i <= kGameCount; i++) {
    const int rec = i * 10;
    const int x = left + (i - 1) * cw;
    const int pal = columnPalette(i);
    float pr, pg, pb;
    paletteColour(pal, pr, pg, pb);

    const int distance = std::abs(i - m_MenuGame);
    float targetBright = 0.3f, targetTop = H - 100;
    if (distance == 2) {
      targetBright = 0.5f;
      targetTop = H - 110;
    } else if (distance == 1) {
      targetBright = 0.7f;
      targetTop = H - 120;
    } else if (distance == 0) {
      targetBright = 1.0f;
      targetTop = H - 140;
      m_BgTargetR = pr * 0.25f * 255;
      m_BgTargetG = pg * 0.25f * 255;
      m_BgTargetB = pb * 0.25f * 255;
    }
    m_MenuItems[rec + kColTargetBright] = targetBright;
    m_MenuItems[rec + kColTargetTop] = targetTop;
    m_MenuItems[rec + kColBright] += (targetBright - m_MenuItems[rec + kColBright]) / 6;
    m_MenuItems[rec + kColTop] += (targetTop - m_MenuItems[rec + kColTop]) / 6;

    const bool locked = i > limit;
    const float bright = m_MenuItems[rec + kColBright];
    int y = static_cast<int>(m_MenuItems[rec + kColTop]);
    if (locked) {
      p_Ink(pal, 0.2f);
      y = static_cast<int>(H - 60);
    } else {
      p_SetCol(std::clamp(pr * bright * 255, 0.0f, 255.0f), std::clamp(pg * bright * 255, 0.0f, 255.0f),
               std::clamp(pb * bright * 255, 0.0f, 255.0f));
    }
    p_Alpha(1);
    p_Rect(static_cast<float>(x + 1), static_cast<float>(y + 16), static_cast<float>(cw - 2), 180);
    p_SetCol(255, 255, 255, 0.25f);
    p_Rect(static_cast<float>(x), static_cast<float>(y + 14), static_cast<float>(cw), 5);
    p_Rect(static_cast<float>(x - 1), static_cast<float>(y + 15), static_cast<float>(cw + 2), 3);

    const float frame = locked ? kFrameSmallLock : static_cast<float>(i - 1);
    const float cx = static_cast<float>(x) + static_cast<float>(cw) / 2;
    if (i == m_MenuGame) {
      p_SetSize(2);
      p_Alpha(1);
      p_DrawImg(kImgIcons, cx, static_cast<float>(y - 14), frame);
    } else {
      p_SetSize(0.5f);
      p_Alpha(0.5f);
      p_DrawImg(kImgIcons, cx, static_cast<float>(y + 8), frame);
    }
    p_SetSize(1);

    // Touching a column highlights it, locked or not; the pitch rises along the calendar. Not
    // while the credits box slides away: the click that closed it is still down.
    if (!boxOpen && m_CreditsSlide == 0 &&
        p_MouseIn(static_cast<float>(x + 1), H - 160, static_cast<float>(cw - 2), 160)) {
      if (m_MenuGame != i) {
        m_MenuGame = i;
        p_PlaySFX(kSfxStep, static_cast<float>(i) / 26 + 0.5f, 0.8f, 0);
      }
    }
  }
  p_ResetDraw();
  return 0;
}

// Walking the strip with key repeat, starting a game, opening the credits.
int c_MyApp::p_MenuKeys(int limit, bool boxOpen) {
  const float W = bb_Zandrolux_jscrw;
  auto anyPlayer = [this](int action) { return p_PlayKeyAll(action, 1) != 0; };

  // Held left or right steps at once, after 21 updates, then 15, 9 and every 3 from then on.
  const bool left = anyPlayer(kActionLeft), right = anyPlayer(kActionRight);
  if (!left && !right && !anyPlayer(kActionUp) && !anyPlayer(kActionDown)) {
    m_GameVar[kRepeatCountdown] = 0;
    m_GameVar[kRepeatDelay] = kRepeatFirstDelay;
  }
  if (left || right) {
    m_GameVar[kRepeatCountdown] -= 1;
    if (m_GameVar[kRepeatCountdown] < 0) m_KeyLatch = 0;
  }
  int step = 0;
  if (left && m_MenuGame > 1)
    step = -1;
  else if (right && m_MenuGame < kGameCount)
    step = 1;
  if (step != 0 && m_KeyLatch == 0 && !boxOpen) {
    m_MenuGame += step;
    m_KeyLatch = 1;
    m_GameVar[kRepeatCountdown] = m_GameVar[kRepeatDelay];
    m_GameVar[kRepeatDelay] = std::max<float>(kRepeatShortest, m_GameVar[kRepeatDelay] - kRepeatSpeedUp);
    p_PlaySFX(kSfxStep, static_cast<float>(m_MenuGame) / 26 + 0.5f, 0.8f, 0);
  }

  // Start: only an open door. Remember whether a pad started it, so the games show pad icons.
  auto startHeldBy = [this](int player) {
    for (int action : kStartActions) {
      if (p_PlayKey(action, 1, player)) return true;
    }
    return false;
  };
  bool startHeld = false;
  for (int action : kStartActions) startHeld = startHeld || anyPlayer(action);
  // A player with only a mouse clicks the big icon or the titles instead; a locked game keeps
  // showing its lock message.
  const bool clicked = m_MouseHit > 0 && m_TouchLatch == 0 && !boxOpen && mouseOnHighlightedGame(*this);
  if (clicked) m_TouchLatch = 1;
  if (((startHeld && m_KeyLatch == 0) || clicked) && !boxOpen && m_MenuGame <= limit) {
    m_Mode = 11;
    m_KeyLatch = 1;
    m_TouchLatch = 1;
    p_PlaySFX(kSfxStart, 1, 1, 0);
    m_PadPlayer = 0;
    m_PadControl = 0;
    for (int p = 3; p >= 0; p--) {
      if (startHeldBy(p)) {
        m_PadPlayer = p;
        m_PadControl = 1;
      }
    }
    if (startHeldBy(kPlayerKeyboard)) {
      m_PadPlayer = 0;
      m_PadControl = 0;
    }
  }

  // Credits, by the right shoulder or the maker's logo in the corner.
  if (anyPlayer(kActionCredits) && m_KeyLatch == 0 && !boxOpen) {
    m_KeyLatch = 1;
    p_PlaySFX(kSfxStep, 1, 1, 0);
    m_CreditsOpen = 1;
  }
  p_ResetDraw();
  p_SetSize(menu_layout::kCreditsSize);
  const int touched = p_Button(kImgCreditsButton, W - 70, menu_layout::CreditsY(*this), 0);
  p_ResetDraw();
  if (touched && m_TouchLatch == 0 && !boxOpen) {
    m_TouchLatch = 1;
    p_PlaySFX(kSfxStep, 1, 1, 0);
    m_CreditsOpen = 1;
  }

  // A sideways drag is not a press: it must not end on the credits button.
  if (m_MouseDown != 0 && m_TouchLatch != 1 && !boxOpen &&
      std::fabs(static_cast<float>(m_MouseX - m_MouseLastX)) > 2 / 1.5f) {
    m_TouchLatch = 2;
  }
  return 0;
}

// Snowflakes drift with the given scroll (scaled by their depth) plus a little jitter, about
// 0.15 units down per update, and turn slowly. A flake that leaves the screen comes back at the
// opposite edge as a new flake.
int c_MyApp::p_DoSnow(float dx, float dy) {
  p_ResetDraw();
  for (int i = 0; i <= m_StarLast; i++) {
    const int r = i * 10;
    const float& frame = m_Stars[r];
    float& x = m_Stars[r + 1];
    float& y = m_Stars[r + 2];
    const float& depth = m_Stars[r + 3];
    float& angle = m_Stars[r + 5];
    x += dx * depth + (Rnd() * 0.6f - 0.3f);
    y += dy * depth + (Rnd() * 0.9f - 0.3f);
    wrapSpeck(r);
    angle += m_Stars[r + 6];
    p_SetRot(angle);
    p_Alpha(depth);
    p_DrawImg(kImgSnow, x, y, frame);
  }
  p_ResetDraw();
  return 0;
}
