// Game E's pilot: runs errands. It picks the waiting egg whose two wished items lie nearest,
// fetches them and hands them over, finding its way through the scaffold by jumping up to the
// neighbouring pole's platforms and dropping down to them. The clock runs far longer than a demo,
// so after about forty seconds it runs off the side of the scaffold and falls.
#include <algorithm>
#include <array>
#include <cmath>

#include "demos/pilots.h"

namespace {

constexpr int kFire = 32;
constexpr int kPlayerX = 1, kPlayerY = 2, kGroundTimer = 6, kFirstHand = 120, kSecondHand = 121;
constexpr int kFirstResident = 2, kLastResident = 18, kFirstItem = 20, kLastItemRecord = 53;
constexpr int kWish1 = 1, kWish2 = 2, kGot1 = 3, kX = 5, kY = 6, kItemGfx = 0, kCarried = 9;
constexpr float kLying = 0, kGone = -5000, kItemBase = 128;
constexpr int kCell = 64, kGroups = 7, kTopRow = 3, kBottomRow = 16, kGroupWidth = 5 * kCell;
constexpr float kStandOffset = 42;
constexpr int kCareless = 2400;

// The scaffold is a lattice: pole g carries platforms on rows of its own parity, so a platform is
// (group, row), and the neighbours' platforms sit one row up or down.
struct Node {
  int g = -1, r = -1;
  bool operator==(const Node&) const = default;
};

bool Exists(Node n) {
  return n.g >= 0 && n.g < kGroups && n.r >= kTopRow && n.r <= kBottomRow && n.r % 2 == n.g % 2;
}

Node NodeAt(float x, float y) {
  const int column = static_cast<int>(std::trunc((x + 32) / kCell));
  return {column / 5, static_cast<int>(std::trunc((y + kStandOffset) / kCell))};
}

float LeftEdge(int g) {
  return static_cast<float>(kGroupWidth * g) - 32;
}

// Steps between platforms (a jump up or a drop to a neighbour), and the first step of the way.
struct Route {
  int steps = 1000;
  Node first;
};

Route Find(Node from, Node to) {
  std::array<std::array<int, kBottomRow + 2>, kGroups> dist{};
  std::array<std::array<Node, kBottomRow + 2>, kGroups> via{};
  for (auto& row : dist) row.fill(-1);
  if (!Exists(from) || !Exists(to)) return {};
  std::array<Node, kGroups*(kBottomRow + 2)> queue{};
  int head = 0, tail = 0;
  queue[tail++] = from;
  dist[from.g][from.r] = 0;
  while (head < tail) {
    const Node n = queue[head++];
    if (n == to) break;
    for (int dg : {-1, 1})
      for (int dr : {-1, 1}) {
        const Node m{n.g + dg, n.r + dr};
        if (!Exists(m) || dist[m.g][m.r] >= 0) continue;
        dist[m.g][m.r] = dist[n.g][n.r] + 1;
        via[m.g][m.r] = n == from ? m : via[n.g][n.r];
        queue[tail++] = m;
      }
  }
  if (dist[to.g][to.r] < 0) return {};
  return {dist[to.g][to.r], via[to.g][to.r]};
}

float Cost(float ax, float ay, float bx, float by) {
  return static_cast<float>(Find(NodeAt(ax, ay), NodeAt(bx, by)).steps) * 200 + std::fabs(ax - bx);
}

const float* Rec(const c_MyApp& app, int record) {
  return &app.m_Obj[10 * record];
}

bool Served(const c_MyApp& app, int e) {
  return Rec(app, e)[kGot1] == Rec(app, e)[kWish1];
}

float Colour(const c_MyApp& app, int item) {
  return Rec(app, item)[kItemGfx] - kItemBase;
}

bool InHand(const c_MyApp& app, float colour) {
  for (int hand : {kFirstHand, kSecondHand}) {
    const int item = static_cast<int>(app.m_GameVar[hand]);
    if (item > 0 && Colour(app, item) == colour) return true;
  }
  return false;
}

// The nearest lying item of a colour, or -1.
int NearestItem(const c_MyApp& app, float colour, float x, float y) {
  int best = -1;
  float bestCost = 1e9f;
  for (int i = kFirstItem; i <= kLastItemRecord; i++) {
    const float* o = Rec(app, i);
    if (o[kCarried] != kLying || o[kX] == kGone || Colour(app, i) != colour) continue;
    const float c = Cost(x, y, o[kX], o[kY]);
    if (c < bestCost) {
      bestCost = c;
      best = i;
    }
  }
  return best;
}

struct Goal {
  float x = 0, y = 0;
  bool pickUp = false;
};

// The next place to go: an item the chosen egg still wants, or the egg itself.
bool NextGoal(const c_MyApp& app, int egg, Goal& goal) {
  const auto& v = app.m_GameVar;
  const float* e = Rec(app, egg);
  for (int wish : {kWish1, kWish2}) {
    if (InHand(app, e[wish])) continue;
    const int item = NearestItem(app, e[wish], v[kPlayerX], v[kPlayerY]);
    if (item < 0) return false;
    goal = {Rec(app, item)[kX], Rec(app, item)[kY], true};
    return true;
  }
  goal = {e[kX], e[kY], false};
  return true;
}

// The waiting egg whose errand is shortest from here.
int ChooseEgg(const c_MyApp& app) {
  const auto& v = app.m_GameVar;
  int best = -1;
  float bestCost = 1e9f;
  for (int e = kFirstResident; e <= kLastResident; e++) {
    if (Served(app, e)) continue;
    const float* o = Rec(app, e);
    float cost = 0, x = v[kPlayerX], y = v[kPlayerY];
    bool possible = true;
    for (int wish : {kWish1, kWish2}) {
      if (InHand(app, o[wish])) continue;
      const int item = NearestItem(app, o[wish], x, y);
      if (item < 0) {
        possible = false;
        break;
      }
      cost += Cost(x, y, Rec(app, item)[kX], Rec(app, item)[kY]);
      x = Rec(app, item)[kX];
      y = Rec(app, item)[kY];
    }
    cost += Cost(x, y, o[kX], o[kY]);
    if (possible && cost < bestCost) {
      bestCost = cost;
      best = e;
    }
  }
  return best;
}

struct State {
  int egg = -1;
  float airDir = 0;  // the way the jump or drop under way goes
};
State state;

void Stick(float x, float y) {
  headless::SetJoy(0, 0, x, y);
}

// One update of making for (tx, ty): walk, jump up to a neighbour's platform or drop to one.
void Travel(const c_MyApp& app, float tx, float ty, int update) {
  const auto& v = app.m_GameVar;
  const float x = v[kPlayerX];
  headless::SetKey(kFire, false);
  const Node here = NodeAt(x, v[kPlayerY]), there = NodeAt(tx, ty);
  if (here == there || !Exists(here)) {
    Stick(std::fabs(x - tx) < 6 ? 0.0f : (x < tx ? 1.0f : -1.0f), 0);
    return;
  }
  const Node next = Find(here, there).first;
  const float dir = next.g > here.g ? 1.0f : -1.0f;
  state.airDir = dir;
  Stick(dir, 0);
  const float edge = dir > 0 ? LeftEdge(here.g + 1) : LeftEdge(here.g);
  // Jump from just before the edge; the fire button must be let go between jumps.
  if (next.r < here.r && std::fabs(edge - x) < 30 && update % 2 == 0) headless::SetKey(kFire, true);
}

void SteerE(c_MyApp& app, uint32_t&, int update) {
  if (update == 0) state = State{};
  const auto& v = app.m_GameVar;
  const bool grounded = v[kGroundTimer] >= 2;
  if (!grounded) {  // in the air: keep going the way the jump or drop went
    headless::SetKey(kFire, false);
    Stick(state.airDir, 0);
    return;
  }
  if (update >= kCareless) {
    // Off the side of the scaffold, from platform to platform, and down past the bottom.
    state.airDir = NodeAt(v[kPlayerX], v[kPlayerY]).g <= kGroups / 2 ? -1.0f : 1.0f;
    Stick(state.airDir, 0);
    headless::SetKey(kFire, false);
    return;
  }
  if (state.egg < 0 || Served(app, state.egg)) state.egg = ChooseEgg(app);
  Goal goal;
  if (state.egg < 0 || !NextGoal(app, state.egg, goal)) {
    state.egg = -1;
    Stick(0, 0);
    return;
  }
  const bool there =
      NodeAt(goal.x, goal.y) == NodeAt(v[kPlayerX], v[kPlayerY]) && std::fabs(goal.x - v[kPlayerX]) < 12;
  if (there && goal.pickUp) {
    Stick(0, update % 8 < 4 ? -1.0f : 0.0f);  // down picks it up; let go before the next one
    headless::SetKey(kFire, false);
    return;
  }
  Travel(app, goal.x, goal.y, update);
}

}  // namespace

ZX_DEMO_PILOT(5, SteerE);
