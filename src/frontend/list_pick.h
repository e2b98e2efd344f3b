// Walking a score list's rows with up and down: only rows that can be watched are stopped at, and
// the game itself (row 0, no row picked) sits before the first and after the last.
#pragma once

namespace list_pick {

// The row one step (-1 up, +1 down) from `from` among rows 1..`rows`, skipping those `watchable`
// refuses; `from` itself when no other row can be reached.
template <class Watchable>
int Step(int from, int step, int rows, const Watchable& watchable) {
  int row = from;
  for (int i = 0; i <= rows; i++) {
    row += step;
    if (row < 0) row = rows;
    if (row > rows) row = 0;
    if (row == 0 || watchable(row)) return row;
  }
  return from;
}

}  // namespace list_pick
