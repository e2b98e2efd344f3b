// Game Y's pilot: on a still board it looks for a swap that lines up three, preferring the one
// nearest the cursor, walks the cursor there one step at a time (letting the stick back between
// steps, as a thumb would) and swaps. After about forty seconds it stops finding swaps and the
// time bar runs out.
#include <cstdlib>

#include "demos/pilots.h"

namespace {

// m_GameVar indexes and the board, as the game keeps them.
constexpr int kCursorCol = 1, kCursorRow = 2, kFireLatch = 7, kSwapState = 11, kSettled = 12;
constexpr float kIdle = 0;
constexpr int kCols = 10, kRows = 8;
constexpr int kStepPause = 6;  // updates between cursor steps
constexpr int kCareless = 2400;
constexpr int kSpace = 32;

struct Kinds {
  float at[kCols][kRows];

  bool Same(int c, int r, float kind) const {
    return c >= 0 && c < kCols && r >= 0 && r < kRows && at[c][r] == kind && kind != 0;
  }

  // Whether cell (c, r) stands in a line of three, across or down.
  bool InLine(int c, int r) const {
    const float k = at[c][r];
    for (int d = -2; d <= 0; d++) {
      if (Same(c + d, r, k) && Same(c + d + 1, r, k) && Same(c + d + 2, r, k)) return true;
      if (Same(c, r + d, k) && Same(c, r + d + 1, k) && Same(c, r + d + 2, k)) return true;
    }
    return false;
  }
};

Kinds Read(const c_MyApp& app) {
  Kinds k{};
  for (int c = 0; c < kCols; c++)
    for (int r = 0; r < kRows; r++) k.at[c][r] = app.m_Store[100 * r + 10 * c];
  return k;
}

// The left cell of the swap nearest the cursor that lines something up; false when none does.
bool BestSwap(const c_MyApp& app, int& col, int& row) {
  Kinds k = Read(app);
  const int cc = static_cast<int>(app.m_GameVar[kCursorCol]),
            cr = static_cast<int>(app.m_GameVar[kCursorRow]);
  int best = 1 << 20;
  for (int r = 0; r < kRows; r++)
    for (int c = 0; c + 1 < kCols; c++) {
      if (k.at[c][r] == k.at[c + 1][r]) continue;
      std::swap(k.at[c][r], k.at[c + 1][r]);
      const bool lines = k.InLine(c, r) || k.InLine(c + 1, r);
      std::swap(k.at[c][r], k.at[c + 1][r]);
      const int distance = std::abs(c - cc) + std::abs(r - cr);
      if (lines && distance < best) {
        best = distance;
        col = c;
        row = r;
      }
    }
  return best < (1 << 20);
}

void SteerY(c_MyApp& app, uint32_t&, int update) {
  const auto& v = app.m_GameVar;
  headless::SetJoy(0, 0, 0, 0);
  headless::SetKey(kSpace, false);
  const bool ready = v[kSettled] == 1 && v[kSwapState] == kIdle && v[kFireLatch] == 0;
  int col = 0, row = 0;
  if (!ready || update >= kCareless || update % kStepPause != 0 || !BestSwap(app, col, row)) return;
  const int dc = col - static_cast<int>(v[kCursorCol]), dr = row - static_cast<int>(v[kCursorRow]);
  if (dc != 0)
    headless::SetJoy(0, 0, dc < 0 ? -1.0f : 1.0f, 0);
  else if (dr != 0)
    headless::SetJoy(0, 0, 0, dr < 0 ? 1.0f : -1.0f);
  else
    headless::SetKey(kSpace, true);
}

}  // namespace

ZX_DEMO_PILOT(25, SteerY);
