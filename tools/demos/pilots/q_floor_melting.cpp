// Game Q's pilot: goes to the floor of the nearest enemy (along the floor to a ladder, then up or
// down it), melts a hole between itself and the enemy when it is a few cells off, waits beside
// the hole, and fills it as soon as the enemy is stuck in it. It never steps over an open hole
// and keeps off the foot of a ladder an enemy is climbing.
// After about forty seconds it walks straight at the nearest enemy on its floor instead.
#include <cmath>
#include <cstdlib>

#include "demos/pilots.h"

namespace {

// m_GameVar indexes, enemy records and the board, as the game keeps them.
constexpr int kPlayerX = 1, kPlayerRow = 2, kPlayerOffX = 3, kPlayerOffY = 4, kPlayerMove = 5, kDigLatch = 7,
              kStartLatch = 70, kEnemyCount = 101;
constexpr int kAlive = 0, kCellX = 1, kCellRow = 2, kOffX = 3, kMove = 5;
constexpr int kCols = 20, kRows = 9, kMaxEnemies = 8;
constexpr float kFloor = 1, kLadderTop = 2, kLadderFoot = 4, kHoleFirst = 5, kHoleOpen = 8;
constexpr float kEnemyFallen = 10, kEnemyStuck = 14;
constexpr int kCareless = 2400;
constexpr int kDigFrom = 3;  // cells: closer than this an enemy gets a hole in its way...
// ...but only while it is this far: the floor takes a few updates to melt through, and an enemy
// walking over the half-melted cell meanwhile carries on into the player.
constexpr float kDigTooLate = 1.7f;
constexpr int kSpace = 32;

float CellKind(const c_MyApp& app, int x, int y) {
  if (x < 0 || x >= kCols || y < 0 || y >= kRows) return 0;
  return app.m_Store[1000 * y + 10 * x];
}

bool IsHole(float kind) {
  return kind >= kHoleFirst && kind <= kHoleOpen;
}

// The enemy records in use (1..n of m_Obj).
int EnemyRecords(const c_MyApp& app) {
  return std::min(static_cast<int>(app.m_GameVar[kEnemyCount]), kMaxEnemies);
}

const float* EnemyRecord(const c_MyApp& app, int k) {
  return &app.m_Obj[10 * k];
}

// The row of the walking enemy nearest the player (its own row first, else by rows away), or
// false when none walks.
bool NearestEnemyRow(const c_MyApp& app, int& row) {
  const auto& v = app.m_GameVar;
  float best = 1e9f;
  for (int k = 1; k <= EnemyRecords(app); k++) {
    const float* e = EnemyRecord(app, k);
    if (e[kAlive] != 1 || e[kMove] >= kEnemyFallen) continue;  // a stuck one is crushed anyway
    const float x = e[kCellX] + e[kOffX] / 32;
    const float cost = std::fabs(x - v[kPlayerX]) + 40 * std::fabs(e[kCellRow] - v[kPlayerRow]);
    if (cost < best) {
      best = cost;
      row = static_cast<int>(e[kCellRow]);
    }
  }
  return best < 1e9f;
}

// The side (-1 or 1) of the player where an enemy is stuck in an open hole, or 0.
int StuckBeside(const c_MyApp& app, int x, int row) {
  for (int side : {-1, 1})
    for (int k = 1; k <= EnemyRecords(app); k++) {
      const float* e = EnemyRecord(app, k);
      if (e[kAlive] == 1 && e[kMove] == kEnemyStuck && e[kCellX] == x + side && e[kCellRow] == row + 1 &&
          CellKind(app, x + side, row + 1) == kHoleOpen)
        return side;
    }
  return 0;
}

// The nearest column of the player's floor with a ladder leading `up` (or down) from it.
int NearestLadder(const c_MyApp& app, int x, int row, bool up) {
  int best = -1;
  for (int c = 0; c < kCols; c++) {
    if (CellKind(app, c, row + 1) != (up ? kLadderFoot : kLadderTop)) continue;
    if (best < 0 || std::abs(c - x) < std::abs(best - x)) best = c;
  }
  return best;
}

// Whether an enemy walks within two cells of column x on row `row`, or climbs a ladder there.
bool EnemyNear(const c_MyApp& app, int x, int row) {
  for (int k = 1; k <= EnemyRecords(app); k++) {
    const float* e = EnemyRecord(app, k);
    if (e[kAlive] != 1 || e[kMove] >= kEnemyFallen) continue;
    const bool climbing = std::fabs(e[kMove]) == 2 && std::fabs(e[kCellRow] - static_cast<float>(row)) <= 2;
    if (std::fabs(e[kCellX] + e[kOffX] / 32 - static_cast<float>(x)) <= 2 && (e[kCellRow] == row || climbing))
      return true;
  }
  return false;
}

// Whether an enemy climbs the ladder of column x toward row `row`.
bool ClimbingAt(const c_MyApp& app, int x, int row) {
  for (int k = 1; k <= EnemyRecords(app); k++) {
    const float* e = EnemyRecord(app, k);
    if (e[kAlive] != 1 || e[kCellX] != static_cast<float>(x)) continue;
    if ((e[kMove] == 2 && e[kCellRow] == row - 2) || (e[kMove] == -2 && e[kCellRow] == row + 2)) return true;
  }
  return false;
}

void Press(float stickX, float stickUp, bool fire) {
  headless::SetJoy(0, 0, stickX, stickUp);
  headless::SetKey(kSpace, fire);
}

// A step along the floor toward column `to`, unless an open hole lies there or an enemy is
// climbing down (or up) to that cell.
void WalkToward(const c_MyApp& app, int x, int row, int to) {
  const int dir = to < x ? -1 : 1;
  const bool blocked = IsHole(CellKind(app, x + dir, row + 1)) || ClimbingAt(app, x + dir, row) ||
                       ClimbingAt(app, x + 2 * dir, row);
  Press(blocked ? 0.0f : static_cast<float>(dir), 0, false);
}

// How far the nearest walking enemy of the player's row is on each side (99 when none).
void NearestOnRow(const c_MyApp& app, int x, int row, float away[2]) {
  away[0] = away[1] = 99;
  for (int k = 1; k <= EnemyRecords(app); k++) {
    const float* e = EnemyRecord(app, k);
    if (e[kAlive] != 1 || e[kCellRow] != row) continue;
    const float d = e[kCellX] + e[kOffX] / 32 - static_cast<float>(x);
    float& side = away[d < 0 ? 0 : 1];
    side = std::min(side, std::fabs(d));
  }
}

// With enemies on the player's floor: a hole in the way of any that comes near, backing off one
// that is already too close, filling a hole that only blocks the way, else walking toward them.
void HuntOnRow(const c_MyApp& app, int x, int row, bool careful) {
  float away[2];
  NearestOnRow(app, x, row, away);
  const int closer = away[0] < away[1] ? 0 : 1;
  const int sides[2] = {closer, 1 - closer};
  if (!careful) {
    WalkToward(app, x, row, closer == 0 ? x - 1 : x + 1);
    return;
  }
  bool guarded = false;
  for (int i : sides) {
    const int dir = i == 0 ? -1 : 1;
    const float kind = CellKind(app, x + dir, row + 1);
    if (away[i] > kDigFrom + 1) continue;
    if (IsHole(kind)) {
      guarded = true;
    } else if (kind == kFloor && away[i] > kDigTooLate) {
      Press(static_cast<float>(dir), 0, true);  // melt the floor on its side
      return;
    } else if (away[i] <= kDigFrom && !IsHole(CellKind(app, x - dir, row + 1))) {
      WalkToward(app, x, row, x - dir);  // too close with nothing between: back off
      return;
    }
  }
  const int dir = closer == 0 ? -1 : 1;
  const float kind = CellKind(app, x + dir, row + 1);
  if (guarded) {
    Press(0, 0, false);  // wait beside the hole
  } else if (kind == kHoleOpen) {
    Press(static_cast<float>(dir), 0, true);  // it only blocks the way: fill it
  } else {
    WalkToward(app, x, row, x + dir);
  }
}

void SteerQ(c_MyApp& app, uint32_t&, int update) {
  const auto& v = app.m_GameVar;
  // Between moves, and at a level's start until the stick has been let go, hands off.
  if (v[kPlayerMove] != 0 || v[kPlayerOffX] != 0 || v[kPlayerOffY] != 0 || v[kStartLatch] != 0 ||
      v[kDigLatch] != 0) {
    Press(0, 0, false);
    return;
  }
  const int x = static_cast<int>(v[kPlayerX]), row = static_cast<int>(v[kPlayerRow]);
  // An enemy stuck in the hole beside the player: fill the hole over it.
  if (const int side = StuckBeside(app, x, row); side != 0) {
    Press(static_cast<float>(side), 0, true);
    return;
  }
  // Enemies close by on this floor come first.
  float away[2];
  NearestOnRow(app, x, row, away);
  if (std::min(away[0], away[1]) <= kDigFrom + 1) {
    HuntOnRow(app, x, row, update < kCareless);
    return;
  }
  // One coming down or up the ladder right here or next door: step away from its foot.
  for (int at : {0, -1, 1}) {
    if (!ClimbingAt(app, x + at, row)) continue;
    int dir = at != 0 ? -at : IsHole(CellKind(app, x + 1, row + 1)) || x >= kCols - 1 ? -1 : 1;
    if (x + dir < 0 || x + dir >= kCols) dir = -dir;
    WalkToward(app, x, row, x + dir);
    return;
  }
  int enemyRow = 0;
  if (!NearestEnemyRow(app, enemyRow)) {
    Press(0, 0, false);
    return;
  }
  if (enemyRow == row) {
    HuntOnRow(app, x, row, update < kCareless);
    return;
  }
  const bool up = enemyRow < row;
  const int ladder = NearestLadder(app, x, row, up);
  if (ladder < 0) {
    Press(0, 0, false);
  } else if (ladder == x) {
    // Up or down only when nobody waits at the other end.
    if (!EnemyNear(app, x, up ? row - 2 : row + 2))
      Press(0, up ? 1.0f : -1.0f, false);
    else
      WalkToward(app, x, row, x < kCols / 2 ? x + 1 : x - 1);  // out of its way, toward the middle
  } else {
    WalkToward(app, x, row, ladder);
  }
}

}  // namespace

ZX_DEMO_PILOT(17, SteerQ);
