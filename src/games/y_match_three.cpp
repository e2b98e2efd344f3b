// Game Y, match three: a board of ten by eight festive tiles in six kinds. Move the two-cell
// cursor and swap its tiles; three or more alike in a line, across or down, clear away, the tiles
// above fall and new ones drop in, and falling tiles can line up again for a growing chain. A swap
// that lines nothing up slides back. Every clearing refills the time bar and makes it drain a
// little faster; the bar only drains while the board is still. When it runs out, it is over.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/app.h"
#include "services/game_helpers.h"

namespace {

// m_GameVar indexes.
constexpr int kCursorCol = 1, kCursorRow = 2, kFireLatch = 7, kRepeatCountdown = 8, kRepeatInterval = 9,
              kSwapState = 11, kSettled = 12, kChain = 20, kTimeBar = 28, kDrain = 29;
constexpr float kIdle = 0, kPlayerSwap = 1, kSwapBack = 2;

// The board in m_Store: cell (c, r) is the record at 100r + 10c.
constexpr int kCols = 10, kRows = 8;
constexpr int kKind = 0, kOffX = 1, kOffY = 2, kFallSpeed = 4, kClearing = 9;
constexpr float kEmpty = 0, kClearUpdates = 16, kCell = 32;

constexpr float kFullBar = 600, kFastestDrain = 7, kSwapAttempts = 501;

// Graphics and sounds.
constexpr int gEmptyCell = 271, gCursor = 280;
constexpr int sCleared = 11, sHurt = 12, sSwap = 18, sCursor = 99;

constexpr int Cell(int c, int r) {
  return 100 * r + 10 * c;
}

struct Board {
  float x, y;  // the top-left cell's centre

  static Board Now() { return {bb_Zandrolux_jscrw / 2 - 152, bb_Zandrolux_jscrh / 2 - 120}; }
};

// Attempts at a fresh board so far, for the debug console only.
int checkAttempt = 0;

float NewKind() {
  return std::floor(Rnd(1, 6.99f));
}

// True when cells i, i + step and i + 2 step hold the same tile.
bool Line(const c_MyApp& app, int i, int step) {
  const float kind = app.m_Store[i + kKind];
  return kind != kEmpty && app.m_Store[i + step + kKind] == kind && app.m_Store[i + 2 * step + kKind] == kind;
}

// The two cells trade tiles; the left one's tile slides in from the right and the other's from
// the left.
void Exchange(c_MyApp& app, int left, int right) {
  std::swap(app.m_Store[left + kKind], app.m_Store[right + kKind]);
  app.m_Store[left + kOffX] = kCell;
  app.m_Store[right + kOffX] = -kCell;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Setting up
// ---------------------------------------------------------------------------------------------

int c_MyApp::p_LoadGame_Y() {
  p_FreshGame();
  auto& v = m_GameVar;
  v[kCursorCol] = 4;
  v[kCursorRow] = 3;
  v[kFireLatch] = 1;
  v[kRepeatCountdown] = 0;
  v[kRepeatInterval] = 0;
  v[kSwapState] = kIdle;
  v[kSettled] = 0;
  v[kChain] = 0;
  v[kTimeBar] = kFullBar;
  v[kDrain] = 1;
  p_Y_NewBatch();
  return 0;
}

// A fresh board with no lines on it, dropped in from a screen above.
int c_MyApp::p_Y_NewBatch() {
  m_GameVar[kFireLatch] = 1;
  checkAttempt = 0;
  for (int c = 0; c < kCols; c++)
    for (int r = 0; r < kRows; r++) {
      const int i = Cell(c, r);
      m_Store[i + kKind] = NewKind();
      m_Store[i + kOffX] = m_Store[i + kOffY] = m_Store[i + kClearing] = 0;
    }
  for (int attempt = 0; attempt < kSwapAttempts; attempt++)
    if (p_Y_Check_B() == 1) break;
  for (int c = 0; c < kCols; c++)
    for (int r = 0; r < kRows; r++) {
      const int i = Cell(c, r);
      m_Store[i + kOffY] = -bb_Zandrolux_jscrh;
      m_Store[i + kOffX] = 0;
      m_Store[i + kFallSpeed] = Rnd(8, 16);
    }
  return 0;
}

// Re-rolls the middle tile of every line on a fresh board: across first, then down.
int c_MyApp::p_Y_Check_B() {
  checkAttempt++;
  int result = -1;
  if (p_Y_All() == 1) {
    result = 1;
    for (int r = 0; r < kRows; r++)
      for (int c = 1; c < kCols - 1; c++)
        if (Line(*this, Cell(c - 1, r), 10)) {
          m_Store[Cell(c, r) + kKind] = NewKind();
          result = 2;
        }
    for (int c = 0; c < kCols; c++)
      for (int r = 1; r < kRows - 1; r++)
        if (Line(*this, Cell(c, r - 1), 100)) {
          m_Store[Cell(c, r) + kKind] = NewKind();
          result = 3;
        }
  }
  // A line per attempt would flood the console, so it is kept for the debug overlay.
  if (bb_Zandrolux_DebugMode == 1) Print(std::to_string(checkAttempt) + ":" + std::to_string(result));
  return result;
}

// Settle test and one step of gravity; 1 when the board is still and nothing had to fall.
int c_MyApp::p_Y_All() {
  bool still = true;
  for (int c = 0; c < kCols; c++)
    for (int r = 0; r < kRows; r++) {
      const int i = Cell(c, r);
      if (m_Store[i + kOffX] != 0 || m_Store[i + kOffY] != 0 || m_Store[i + kClearing] != 0) still = false;
    }

  // Top down, so a new top tile can sink through every gap below it in one step.
  const float H = bb_Zandrolux_jscrh;
  for (int c = 0; c < kCols; c++)
    for (int r = 0; r < kRows; r++) {
      const int i = Cell(c, r);
      if (m_Store[i + kKind] != kEmpty) continue;
      if (r == 0) {
        m_Store[i + kKind] = NewKind();
        m_Store[i + kOffY] = -H;
        m_Store[i + kFallSpeed] = Rnd(12, 16);
        still = false;
        continue;
      }
      const int above = Cell(c, r - 1);
      if (m_Store[above + kKind] == kEmpty) continue;
      m_Store[i + kKind] = m_Store[above + kKind];
      m_Store[i + kOffY] -= kCell;
      m_Store[i + kFallSpeed] = Rnd(8, 12);
      m_Store[above + kKind] = kEmpty;
      m_Store[above + kOffY] = 0;
      m_Store[above + kFallSpeed] = 0;
      still = false;
    }
  return still ? 1 : 0;
}

// Counts the lines on a still board (3 to the chain per line); returns 5 points per tile counted.
int c_MyApp::p_Y_Score() {
  if (m_GameVar[kSettled] != 1) return 0;
  int tiles = 0;
  for (int r = 0; r < kRows; r++)
    for (int c = 0; c + 2 < kCols; c++)
      if (Line(*this, Cell(c, r), 10)) tiles += 3;
  for (int c = 0; c < kCols; c++)
    for (int r = 0; r + 2 < kRows; r++)
      if (Line(*this, Cell(c, r), 100)) tiles += 3;
  m_GameVar[kChain] += static_cast<float>(tiles);
  return 5 * tiles;
}

// Starts the clearing of every tile that stands in a line.
int c_MyApp::p_Y_Murder() {
  if (m_GameVar[kSettled] != 1) return 0;
  for (int r = 0; r < kRows; r++)
    for (int c = 0; c + 2 < kCols; c++)
      if (Line(*this, Cell(c, r), 10))
        for (int k = 0; k < 3; k++) m_Store[Cell(c + k, r) + kClearing] = kClearUpdates;
  for (int c = 0; c < kCols; c++)
    for (int r = 0; r + 2 < kRows; r++)
      if (Line(*this, Cell(c, r), 100))
        for (int k = 0; k < 3; k++) m_Store[Cell(c, r + k) + kClearing] = kClearUpdates;
  return 0;
}

int c_MyApp::p_Y_Swap(int a, int b) {
  Exchange(*this, a, b);
  return 0;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] One update
// ---------------------------------------------------------------------------------------------

namespace {

// Draws the board and moves its tiles: clearing tiles sparkle and fade, falling ones drop, swapped
// ones slide home.
void BoardStep(c_MyApp& app, const Board& b) {
  for (int c = 0; c < kCols; c++)
    for (int r = 0; r < kRows; r++) {
      float* cell = &app.m_Store[Cell(c, r)];
      const float x = b.x + kCell * static_cast<float>(c) + cell[kOffX];
      const float y = b.y + kCell * static_cast<float>(r) + cell[kOffY];
      float alpha = 1;
      if (cell[kClearing] > 0) {
        cell[kClearing] -= 1;
        const int kind = static_cast<int>(std::floor(Rnd(1, 2.99f)));
        const int colour = static_cast<int>(std::floor(Rnd(1, 8.99f)));
        const float angle = Rnd(0, 360);
        const float speed = Rnd(4, 8);
        app.p_ThrowParticle(x, y, kind, colour, angle, speed);
        if (cell[kClearing] < 2) {
          cell[kKind] = kEmpty;
          cell[kClearing] = 0;
          alpha = 0;
        } else {
          alpha = cell[kClearing] / kClearUpdates;
        }
      }
      if (cell[kOffY] < 0) {
        cell[kOffY] += cell[kFallSpeed];
        if (cell[kOffY] >= 0) cell[kOffY] = cell[kFallSpeed] = 0;
      }
      if (cell[kOffX] > 0) cell[kOffX] = std::max(0.0f, cell[kOffX] - 4);
      if (cell[kOffX] < 0) cell[kOffX] = std::min(0.0f, cell[kOffX] + 4);
      app.p_SetCol(255, 255, 255, alpha);
      app.p_DrawGfx(x, y, gEmptyCell + static_cast<int>(cell[kKind]));
    }
}

int PairLeft(const c_MyApp& app) {
  return Cell(static_cast<int>(app.m_GameVar[kCursorCol]), static_cast<int>(app.m_GameVar[kCursorRow]));
}

// On a still board: a swap that lined nothing up slides back; lines pay for the whole chain so far.
void Resolve(c_MyApp& app) {
  auto& v = app.m_GameVar;
  if (v[kSettled] != 1) return;
  if (v[kSwapState] == kSwapBack) v[kSwapState] = kIdle;
  const int points = app.p_Y_Score();
  if (points == 0) {
    if (v[kSwapState] == kPlayerSwap) {
      const int left = PairLeft(app);
      Exchange(app, left, left + 10);
      v[kSwapState] = kSwapBack;
      app.p_PlaySFX(sSwap, Rnd(0.5f, 0.8f), 1);
    }
    return;
  }
  app.m_Score += static_cast<int>(5 * v[kChain]);
  app.p_Y_Murder();
  v[kSwapState] = kIdle;
  app.p_PlaySFX(sCleared, std::clamp(0.5f + 0.03f * v[kChain], 0.5f, 2.0f), 1);
  v[kTimeBar] = kFullBar;
  v[kDrain] = std::min(v[kDrain] + 0.1f, kFastestDrain);
}

void DrawCursor(c_MyApp& app, const Board& b) {
  if (app.m_GameOver >= 1) return;
  const int t = Millisecs();
  const float x = b.x + kCell * app.m_GameVar[kCursorCol], y = b.y + kCell * app.m_GameVar[kCursorRow];
  app.p_ResetDraw();
  app.p_DrawGfx(x, y, gCursor + (t / 300) % 3);
  app.p_DrawGfx(x + kCell, y, gCursor + ((t + 600) / 300) % 3);
}

void Swap(c_MyApp& app) {
  auto& v = app.m_GameVar;
  if (app.m_Fire == 0) {
    v[kFireLatch] = 0;
    return;
  }
  if (v[kFireLatch] != 0 || v[kSwapState] != kIdle || v[kSettled] != 1 || app.m_GameOver >= 1) return;
  v[kSwapState] = kPlayerSwap;
  v[kFireLatch] = 1;
  v[kChain] = 0;
  const int left = PairLeft(app);
  Exchange(app, left, left + 10);
  app.p_PlaySFX(sSwap, Rnd(1, 1.3f), 1);
}

// A held direction moves at once, then after 25, 20, 15, 10 and then every 5 updates.
void MoveCursor(c_MyApp& app) {
  auto& v = app.m_GameVar;
  if (v[kSettled] == 1 && app.m_GameOver == 0 && v[kSwapState] == kIdle) {
    auto move = [&](int index, float step, float lo, float hi) {
      if (v[kRepeatCountdown] >= 1) return;
      v[index] = std::clamp(v[index] + step, lo, hi);
      app.p_PlaySFX(sCursor, 1, 1);
      v[kRepeatCountdown] = v[kRepeatInterval];
      v[kRepeatInterval] = std::max(5.0f, v[kRepeatInterval] - 5);
    };
    if (app.m_AnalogueX < -0.2f) move(kCursorCol, -1, 0, kCols - 2);
    if (app.m_AnalogueX > 0.2f) move(kCursorCol, 1, 0, kCols - 2);
    if (app.m_AnalogueY < -0.2f) move(kCursorRow, -1, 0, kRows - 1);
    if (app.m_AnalogueY > 0.2f) move(kCursorRow, 1, 0, kRows - 1);
  }
  if (std::fabs(app.m_AnalogueX) <= 0.2f && std::fabs(app.m_AnalogueY) <= 0.2f) {
    v[kRepeatCountdown] = 0;
    v[kRepeatInterval] = 25;
  } else if (v[kRepeatCountdown] > 0) {
    v[kRepeatCountdown] -= 1;
  }
}

void TimeBar(c_MyApp& app) {
  auto& v = app.m_GameVar;
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  app.p_ResetDraw();
  app.p_SetCol(0, 0, 0, 0.8f);
  app.p_Rect(W / 2 - 302, H - 20, 604, 20);
  if (v[kTimeBar] > 0) {
    app.p_SetCol(100, 255, 100, 0.7f);
    app.p_Rect(W / 2 - 300, H - 18, v[kTimeBar], 16);
  }
  // Falling and clearing tiles hold the clock.
  if (v[kSettled] == 1) v[kTimeBar] -= v[kDrain];
  if (v[kTimeBar] < 0 && app.m_GameOver == 0) {
    app.m_GameOver = 1;
    app.p_PlaySFX(sHurt, 1, 1);
  }
}

}  // namespace

int c_MyApp::p_Game_Y() {
  games::SnowyBackdrop(*this);

  const Board b = Board::Now();
  BoardStep(*this, b);
  m_GameVar[kSettled] = static_cast<float>(p_Y_All());
  Resolve(*this);
  DrawCursor(*this, b);
  Swap(*this);
  MoveCursor(*this);
  TimeBar(*this);

  p_DoParticles(1);
  p_ScoreDisplay(0);
  return 0;
}
