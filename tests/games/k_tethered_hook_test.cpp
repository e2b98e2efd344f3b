// Game K, tethered hook, played on the headless backend: the start, the craft's turning and speed
// limits, the tether, hook strikes and tether cuts splitting pods, a full arena, crowding and the
// pod that ends the game.
#include <algorithm>
#include <cmath>

#include "app_fixture.h"
#include "games/soak.h"

namespace {

constexpr int kGameK = 11;
constexpr int kCraftX = 1, kCraftY = 2, kCraftVX = 3, kCraftVY = 4, kHeading = 5, kWanted = 6, kHookX = 11,
              kHookY = 12, kHookVX = 13, kHookVY = 14, kCraftLimit = 15, kHookLimit = 16, kHookTargetVX = 23,
              kHookTargetVY = 24, kLastCount = 58, kCount = 59;
constexpr int kLook = 0, kX = 1, kY = 2, kVX = 3, kVY = 4, kAngle = 5, kSpin = 6, kLife = 8, kGuard = 9;
constexpr int kKeyLeft = 37, kKeyRight = 39, kKeyUp = 38;
constexpr int kFakeSound = 5000;  // sound slot n holds handle 5000 + n, so the trace names the sound

class TetheredHook : public AppTest {
 protected:
  float W = 0, H = 0;

  void SetUp() override {
    AppTest::SetUp();
    Boot();
    StartGame(kGameK);
    UseFakeSounds();
    W = bb_Zandrolux_jscrw;
    H = bb_Zandrolux_jscrh;
    headless::SoundTrace().clear();
  }

  float& var(int i) { return app->m_GameVar[i]; }
  float& pod(int r, int slot) { return app->m_Obj[10 * r + slot]; }
  // Plays of sound n; with a volume given, only those set to that volume right after.
  int played(int n, float volume = -1) {
    const auto& trace = headless::SoundTrace();
    int count = 0;
    for (size_t i = 0; i < trace.size(); i++) {
      if (trace[i].op != "play" || trace[i].a[0] != kFakeSound + n) continue;
      size_t j = i + 1;
      while (j < trace.size() && trace[j].op != "volume") j++;
      if (volume < 0 || (j < trace.size() && std::fabs(trace[j].a[1] - volume) < 1e-4f)) count++;
    }
    return count;
  }
  int bursts() { return played(7) + played(8) + played(9); }
  int pods() {
    int n = 0;
    for (int r = 0; r <= 300; r++) n += pod(r, kLook) != 0;
    return n;
  }
  void placePod(int r, float x, float y, float guard = 0, float life = 1200) {
    pod(r, kLook) = 3;
    pod(r, kX) = x;
    pod(r, kY) = y;
    pod(r, kVX) = pod(r, kVY) = 0;
    pod(r, kSpin) = 0;
    pod(r, kGuard) = guard;
    pod(r, kLife) = life;
  }
  // The craft resting at (100, 300), the hook resting 50 to its right (inside the tether), and
  // only pod 0 left, parked in a far corner. After one update the hook has eased 50/64 toward the
  // craft: it stands at hookX() on the line y = 300.
  void calmArena() {
    for (int r = 0; r <= 300; r++) pod(r, kLook) = 0;
    placePod(0, 500, 50, 0, 0);
    var(kCraftX) = 100;
    var(kCraftY) = 300;
    var(kHookX) = 150;
    var(kHookY) = 300;
    for (int i : {kCraftVX, kCraftVY, kHookVX, kHookVY, kHookTargetVX, kHookTargetVY}) var(i) = 0;
    var(kLastCount) = 1;
  }
  static float hookX() { return 150 - 50.0f / 64; }
  // Entries of this update's picture: the craft (frame 12 of the pop sheet), the hook (13 to 15)
  // and the tether line.
  int drawnCraft() {
    return countEntries([](float code, float frame) { return code == 11 && frame == 12; });
  }
  int drawnHooks() {
    return countEntries([](float code, float frame) { return code == 11 && frame >= 13 && frame <= 15; });
  }
  int drawnLines() {
    return countEntries([](float code, float) { return code == kDrawLine; });
  }
  template <typename Match>
  int countEntries(Match match) {
    int n = 0;
    for (int k = 0; k < entries(); k++) n += match(entry(k, 0), entry(k, 6));
    return n;
  }
  // The rotation stored in the first entry of the pop sheet showing `frame`.
  float storedTurn(int frame) {
    for (int k = 0; k < entries(); k++)
      if (entry(k, 0) == 11 && entry(k, 6) == frame) return entry(k, 3);
    ADD_FAILURE() << "frame " << frame << " not drawn";
    return -3717;
  }
};

// ---------------------------------------------------------------------------------------------
// The start and the craft
// ---------------------------------------------------------------------------------------------

TEST_F(TetheredHook, StartsWithOneProtectedPodAndTheCraftInTheMiddle) {
  EXPECT_EQ(var(kCraftX), W / 2);
  EXPECT_EQ(var(kCraftY), H / 2);
  EXPECT_EQ(var(kHookX), W / 2);
  EXPECT_EQ(var(kHookY), H / 2);
  EXPECT_EQ(var(kCraftLimit), 1.5f);
  EXPECT_EQ(var(kHookLimit), 9);
  EXPECT_EQ(pods(), 1);
  EXPECT_TRUE(pod(0, kLook) >= 1 && pod(0, kLook) <= 12);
  EXPECT_EQ(pod(0, kX), 100);
  EXPECT_EQ(pod(0, kY), 100);
  EXPECT_EQ(pod(0, kVX), 0.5f);
  EXPECT_TRUE(pod(0, kVY) >= 0.2f && pod(0, kVY) < 0.3f);
  EXPECT_TRUE(pod(0, kSpin) >= -4 && pod(0, kSpin) < 4);
  EXPECT_EQ(pod(0, kGuard), 12);
  EXPECT_EQ(pod(0, kLife), 0);
  Step();
  EXPECT_EQ(pod(0, kGuard), 11);
  EXPECT_EQ(var(kCount), 1);
}

// Holding a direction: the heading turns at most 12 degrees an update and snaps within 8; the
// craft never flies faster than 1.5 on either axis.
TEST_F(TetheredHook, TheCraftTurnsTowardTheStickAndKeepsItsSpeedLimit) {
  calmArena();
  headless::SetKey(kKeyRight, true);
  headless::SetKey(kKeyUp, true);
  float heading = var(kHeading);
  for (int i = 0; i < 200; i++) {
    const float x = var(kCraftX), y = var(kCraftY);
    Step();
    ASSERT_LE(std::fabs(var(kHeading) - heading), 12) << i;
    heading = var(kHeading);
    ASSERT_LE(std::fabs(var(kCraftVX)), 1.5f);
    ASSERT_LE(std::fabs(var(kCraftVY)), 1.5f);
    if (std::fabs(var(kCraftX) - x) < 100) {
      ASSERT_LE(std::fabs(var(kCraftX) - x), 1.5f + 1e-4f);
    }
    if (std::fabs(var(kCraftY) - y) < 100) {
      ASSERT_LE(std::fabs(var(kCraftY) - y), 1.5f + 1e-4f);
    }
  }
  EXPECT_FLOAT_EQ(var(kWanted), 45);
  EXPECT_FLOAT_EQ(var(kHeading), 45);
  EXPECT_EQ(var(kCraftVX), 1.5f);
  EXPECT_EQ(var(kCraftVY), -1.5f);
}

TEST_F(TetheredHook, HeadingSnapsOnlyWithinEightDegrees) {
  const struct {
    float from, wanted, after;
  } cases[] = {{0, 7.5f, 7.5f}, {0, 9.5f, 9}, {0, 20, 12}, {350, 10, 362}, {10, 355, -2}, {100, 0, 88}};
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.from << " -> " << k.wanted);
    var(kHeading) = k.from;
    var(kWanted) = k.wanted;
    Step();
    EXPECT_FLOAT_EQ(var(kHeading), k.after);
  }
}

// Across the edge the craft reappears on the far side and takes its hook along.
TEST_F(TetheredHook, TheCraftWrapsRoundTheArenaWithItsHook) {
  calmArena();
  var(kCraftX) = W - 3.5f;
  var(kHookX) = W - 40;
  Step();
  EXPECT_FLOAT_EQ(var(kCraftX), W - 3.5f - (W - 8));
  EXPECT_NEAR(var(kHookX), W - 40 - (W - 8) + 36.5f / 64, 1e-3f);

  var(kCraftY) = 3.5f;
  var(kHookY) = 20;
  Step();
  EXPECT_FLOAT_EQ(var(kCraftY), 3.5f + (H - 8));
}

// ---------------------------------------------------------------------------------------------
// The tether
// ---------------------------------------------------------------------------------------------

TEST_F(TetheredHook, AHookBeyondTheTetherIsPulledBackAndSwung) {
  calmArena();
  var(kHookX) = 100 + 80;  // 16 beyond the tether
  Step();
  // Back on the tether (then eased 1/64 toward the craft) and given the pull as its target.
  EXPECT_NEAR(var(kHookX), 164 - 64.0f / 64, 1e-3f);
  EXPECT_FLOAT_EQ(var(kHookTargetVX), -40);
  EXPECT_FLOAT_EQ(var(kHookTargetVY), 0);

  // A weaker pull than the hook's own speed leaves the target alone.
  var(kHookX) = 100 + 66;
  var(kHookVX) = 8;
  var(kHookTargetVX) = 8;
  Step();
  EXPECT_FLOAT_EQ(var(kHookTargetVX), 8);

  // The hook's speed is held to 9 however hard it is pulled, and slow drift stops.
  var(kHookTargetVX) = -40;
  var(kHookVX) = -9;
  var(kHookTargetVY) = 0.05f;
  var(kHookVY) = 0;
  Step();
  EXPECT_EQ(var(kHookVX), -9);
  EXPECT_EQ(var(kHookVY), 0);
}

// ---------------------------------------------------------------------------------------------
// Striking and cutting pods
// ---------------------------------------------------------------------------------------------

// The hook strikes a pod within 6 of it on both axes. Pods sit just below or above the tether
// line so that only the hook can reach them.
TEST_F(TetheredHook, TheHookStrikesPodsWithinSixOnBothAxes) {
  const struct {
    float dx, dy;
    bool hit;
  } cases[] = {{5.9f, 5.5f, true},   {-5.9f, 5.5f, true}, {5.9f, -5.5f, true}, {6.1f, 5.5f, false},
               {-6.1f, 5.5f, false}, {0, 6.1f, false},    {0, -6.1f, false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.dx << "," << k.dy);
    calmArena();
    placePod(5, hookX() + k.dx, 300 + k.dy);
    app->m_Score = 0;
    headless::SoundTrace().clear();
    Step();
    EXPECT_EQ(app->m_Score, k.hit ? 5 : 0);
    EXPECT_EQ(pods(), k.hit ? 3 : 2);
    EXPECT_EQ(bursts(), k.hit ? 1 : 0);
    EXPECT_EQ(pod(5, kGuard), k.hit ? 8 : 0);
  }
}

TEST_F(TetheredHook, AStruckPodIsFlungAlongTheTetherAndANewPodPopsOut) {
  calmArena();
  placePod(5, hookX() + 2, 305.5f);
  Step();
  // The new pod takes the first free record, starts where its parent was and is safe for longer.
  ASSERT_NE(pod(1, kLook), 0);
  EXPECT_TRUE(pod(1, kLook) >= 1 && pod(1, kLook) <= 12);
  EXPECT_FLOAT_EQ(pod(1, kX), hookX() + 2);
  EXPECT_FLOAT_EQ(pod(1, kY), 305.5f);
  EXPECT_EQ(pod(1, kGuard), 16);
  EXPECT_EQ(pod(1, kLife), 1200);
  // Both head right, the way the tether points, the parent up to 2.5 times as fast.
  EXPECT_TRUE(pod(1, kVX) >= 0.2f && pod(1, kVX) < 0.9f) << pod(1, kVX);
  EXPECT_NEAR(pod(1, kVY), 0, 1e-6f);
  EXPECT_GT(pod(5, kVX), 0);
  EXPECT_LE(pod(5, kVX), 2.5f * 0.9f);
  EXPECT_LE(std::fabs(pod(5, kVY)), 2.5f * 0.9f * std::sin(20 / 57.3f) + 1e-4f);
  int sparks = 0;
  for (int p = 0; p <= 250; p++) sparks += app->m_Particles[10 * p] == 1;
  EXPECT_EQ(sparks, 4);
}

// A pod whose protection runs out this update can be split; one with more left cannot.
TEST_F(TetheredHook, ProtectedPodsCannotBeSplit) {
  for (float guard : {1.0f, 2.0f, 8.0f, 16.0f}) {
    SCOPED_TRACE(guard);
    calmArena();
    placePod(5, hookX(), 305.5f, guard);
    app->m_Score = 0;
    Step();
    EXPECT_EQ(app->m_Score, guard <= 1 ? 5 : 0);
    EXPECT_EQ(pod(5, kGuard), guard <= 1 ? 8 : guard - 1);
  }
  // A freshly split pod is safe for 16 updates, its parent for 8.
  calmArena();
  placePod(5, hookX(), 305.5f);
  Step();
  ASSERT_EQ(app->m_Score, 5);
  var(kHookX) = 100;  // the hook hangs straight up, away from both
  var(kHookY) = 240;
  for (int i = 1; i <= 16; i++) {
    Step();
    EXPECT_EQ(pod(1, kGuard), 16 - i);
    EXPECT_EQ(pod(5, kGuard), std::max(0, 8 - i));
  }
}

TEST_F(TetheredHook, TheTetherCutsPodsItSweepsAcross) {
  const struct {
    const char* what;
    float x, y;
    int score;
  } cases[] = {
      {"just below the line", 125, 304.9f, 1},
      {"just above the line", 125, 295.1f, 1},
      {"too far below", 125, 305.1f, 0},
      {"beyond the hook's end", hookX() + 11, 300, 0},
      {"behind the craft", 88, 300, 0},
      {"on the line by the hook: struck and cut together", hookX() - 3, 300, 6},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    calmArena();
    placePod(5, k.x, k.y);
    app->m_Score = 0;
    headless::SoundTrace().clear();
    Step();
    EXPECT_EQ(app->m_Score, k.score);
    const int splits = (k.score >= 5) + k.score % 5;
    EXPECT_EQ(pods(), 2 + splits);
    EXPECT_EQ(bursts(), splits);
    EXPECT_EQ(played(7, 0.6f) + played(8, 0.6f) + played(9, 0.6f), k.score % 5) << "a cut sounds softer";
  }
}

TEST_F(TetheredHook, WithEveryRecordTakenAHitScoresAndProtectsButCreatesNothing) {
  calmArena();
  for (int r = 1; r <= 300; r++) placePod(r, 500, 60);
  placePod(5, hookX(), 305.5f);
  pod(5, kVX) = 0.25f;
  Step();
  EXPECT_EQ(app->m_Score, 5);
  EXPECT_EQ(pod(5, kGuard), 8);
  EXPECT_EQ(pods(), 301);
  EXPECT_EQ(pod(5, kVX), 0.25f) << "nothing popped out, so nothing flung";
  EXPECT_EQ(bursts(), 0);
}

// A split draws in the order the pods pop out: the new pod's look, speed, angle and spin, the
// parent's two flings, then the sound and its pitch, then the sparks. Replaying the seed's draws
// finds the new pod's angle and checks the others around it.
TEST_F(TetheredHook, ASplitDrawsItsNumbersInOrderTheSoundThenItsPitch) {
  for (const bool cut : {false, true}) {
    SCOPED_TRACE(cut ? "tether cut" : "hook strike");
    calmArena();
    if (cut)
      placePod(5, 125, 304.9f);
    else
      placePod(5, hookX() + 2, 305.5f);
    headless::SoundTrace().clear();
    SetSeed(4321);
    Step();
    ASSERT_NE(pod(1, kLook), 0);
    SetSeed(4321);
    float seq[400];
    for (float& r : seq) r = Rnd();
    int look = -1;
    for (int i = 0; i + 2 < 400 && look < 0; i++)
      if (std::fabs(360 * seq[i + 2] - pod(1, kAngle)) < 1e-3f &&
          std::fabs(-4 + 8 * seq[i + 3] - pod(1, kSpin)) < 1e-4f)
        look = i;
    ASSERT_GE(look, 0) << "the new pod's angle and spin follow each other";
    EXPECT_EQ(pod(1, kLook), std::floor(1 + (12 + 0.99f - 1) * seq[look]));
    EXPECT_NEAR(std::hypot(pod(1, kVX), pod(1, kVY)), 0.2f + 0.7f * seq[look + 1], 1e-4f);
    const auto& trace = headless::SoundTrace();
    int sound = -1;
    float rate = -1;
    for (size_t i = 0; i + 1 < trace.size(); i++)
      if (trace[i].op == "play" && trace[i + 1].op == "rate") {
        sound = static_cast<int>(trace[i].a[0]) - kFakeSound;
        rate = trace[i + 1].a[1];
      }
    EXPECT_EQ(sound, static_cast<int>(std::floor(7 + (9 + 0.99f - 7) * seq[look + 8])));
    const float lo = cut ? 0.7f : 1.2f, hi = cut ? 1.3f : 1.6f;
    EXPECT_NEAR(rate, lo + (hi - lo) * seq[look + 9], 1e-5f);
  }
}

// With every record taken a hit makes no sound, so it draws no pitch for one: the random numbers
// after the update are those of an update without the hit.
TEST_F(TetheredHook, AHitThatCreatesNothingDrawsNoRandomNumbers) {
  float next[2];
  for (const bool hit : {true, false}) {
    calmArena();
    for (int r = 1; r <= 300; r++) placePod(r, 500, 60);
    placePod(5, hit ? hookX() : 300, hit ? 305.5f : 60);
    SetSeed(99);
    Step();
    EXPECT_EQ(app->m_Score, hit ? 5 : 0);
    app->m_Score = 0;
    next[hit] = Rnd();
  }
  EXPECT_EQ(next[0], next[1]);
}

// The craft flies nose first: the drawing keeps turns negated, so heading h stores -h. Pods are
// turned by their angle the same way, and the hook turns a quarter clockwise every 400 ms.
TEST_F(TetheredHook, TheCraftPointsAlongItsHeadingAndPodsAndHookTurnClockwise) {
  for (float heading : {30.0f, 240.0f}) {
    SCOPED_TRACE(heading);
    calmArena();
    var(kHeading) = var(kWanted) = heading;
    placePod(5, 300, 60);
    pod(5, kLook) = 4;
    pod(5, kAngle) = 50;
    pod(5, kSpin) = 10;
    headless::SetMillisecs(484);  // 500 once the update has run: the hook's second quarter
    Step();
    EXPECT_EQ(var(kHeading), heading);
    EXPECT_FLOAT_EQ(storedTurn(12), -heading);
    EXPECT_FLOAT_EQ(storedTurn(3), -60);
    EXPECT_FLOAT_EQ(storedTurn(14), -90);
  }
}

// ---------------------------------------------------------------------------------------------
// Crowding and the end
// ---------------------------------------------------------------------------------------------

// Each tier adds its own draw: Rnd(0, 3) over 100 pods, another Rnd(2, 5) over 180, another
// Rnd(5, 8) over 240. Sixty pods age at once, so their average loss tells the tiers apart: a
// missing tier moves it by 1.5 or more, twice the margin and some eight times its spread.
TEST_F(TetheredHook, ACrowdedArenaAgesPodsFasterButNeverTheFirst) {
  constexpr int kAging = 60;
  const struct {
    float lastCount, lo, hi, mean;
  } cases[] = {{100, 0, 0, 0}, {101, 0, 3, 1.5f}, {180, 0, 3, 1.5f},
               {181, 2, 8, 5}, {240, 2, 8, 5},    {241, 7, 16, 11.5f}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.lastCount);
    calmArena();
    for (int r = 1; r <= kAging; r++) placePod(r, 200 + 5 * r, 60);
    var(kLastCount) = k.lastCount;
    Step();
    float total = 0;
    for (int r = 1; r <= kAging; r++) {
      const float lost = 1200 - pod(r, kLife);
      EXPECT_TRUE(lost >= k.lo && lost <= k.hi) << r << ": " << lost;
      total += lost;
    }
    EXPECT_NEAR(total / kAging, k.mean, 0.75f);
    EXPECT_EQ(var(kLastCount), kAging + 1);
  }
  // An old pod goes; the first pod stays however old.
  calmArena();
  placePod(7, 300, 60, 0, 1);
  pod(0, kLife) = -50;
  var(kLastCount) = 250;
  Step();
  EXPECT_EQ(pod(7, kLook), 0);
  EXPECT_NE(pod(0, kLook), 0);
}

TEST_F(TetheredHook, APodTouchingTheCraftEndsTheGame) {
  const struct {
    float dx, dy;
    bool over;
  } cases[] = {{5.9f, -5.9f, true}, {-5.9f, 5.9f, true}, {6.1f, 0, false}, {0, -6.1f, false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.dx << "," << k.dy);
    app->m_GameOver = 0;
    calmArena();
    var(kHookY) = 200;  // the tether points up, out of the way
    var(kHookX) = 100;
    placePod(5, 100 + k.dx, 300 + k.dy, 20);
    headless::SoundTrace().clear();
    Step();
    EXPECT_EQ(app->m_GameOver, k.over ? 1 : 0);
    EXPECT_EQ(played(12), k.over ? 1 : 0);
  }

  // After the crash nothing scores, the tether holds nothing and the craft is not drawn.
  app->m_GameOver = 0;
  calmArena();
  placePod(5, 100, 302);
  Step();
  ASSERT_EQ(app->m_GameOver, 1);
  const int score = app->m_Score;
  var(kHookX) = 300;  // beyond the tether, with a pod right by where it will be
  placePod(6, 300 - 200.0f / 64 + 1, 305.5f);
  Step();
  EXPECT_EQ(app->m_Score, score);
  EXPECT_GT(var(kHookX), 250) << "no tether pulls the hook back";
  EXPECT_EQ(drawnCraft() + drawnHooks() + drawnLines(), 0) << "craft, hook and tether are gone";

  // Nor does the wreck answer the stick, or finish the turn it was making. The stick points left,
  // away from the heading it wanted, so a wreck that still steered would change it.
  var(kHeading) = 30;
  var(kWanted) = 90;
  var(kCraftVX) = 0.5f;
  var(kCraftVY) = 0;
  headless::SetKey(kKeyLeft, true);
  Step(5);
  EXPECT_EQ(var(kWanted), 90);
  EXPECT_EQ(var(kHeading), 30);
  EXPECT_EQ(var(kCraftVX), 0.5f);
  EXPECT_EQ(drawnCraft() + drawnHooks() + drawnLines(), 0);
}

}  // namespace

namespace {

// Steer: chase the nearest pod with the hook trailing, or drift; the stick stays random enough.
void SteerK(c_MyApp& app, uint32_t& rng) {
  const float cx = app.m_GameVar[kCraftX], cy = app.m_GameVar[kCraftY];
  float best = 1e9f, tx = cx, ty = cy;
  for (int r = 0; r <= 300; r++) {
    if (app.m_Obj[10 * r] == 0) continue;
    const float dx = app.m_Obj[10 * r + 1] - cx, dy = app.m_Obj[10 * r + 2] - cy;
    if (dx * dx + dy * dy < best) {
      best = dx * dx + dy * dy;
      tx = app.m_Obj[10 * r + 1];
      ty = app.m_Obj[10 * r + 2];
    }
  }
  const bool wild = SoakNext(rng) % 6 == 0;
  headless::SetKey(37, wild ? SoakNext(rng) % 2 == 0 : tx < cx - 4);
  headless::SetKey(39, wild ? SoakNext(rng) % 2 == 0 : tx > cx + 4);
  headless::SetKey(38, wild ? SoakNext(rng) % 2 == 0 : ty < cy - 4);
  headless::SetKey(40, wild ? SoakNext(rng) % 2 == 0 : ty > cy + 4);
}

// Every other start begins in a crowded arena, as after a long game of splitting.
void JumpK(c_MyApp& app, uint32_t& rng, int start) {
  if (start % 2 == 1) return;
  const int count = 90 + static_cast<int>(SoakNext(rng) % 211);
  for (int r = 1; r <= count && r <= 300; r++) {
    const int o = 10 * r;
    app.m_Obj[o + kLook] = static_cast<float>(1 + SoakNext(rng) % 12);
    app.m_Obj[o + kX] = static_cast<float>(SoakNext(rng) % 640);
    app.m_Obj[o + kY] = static_cast<float>(SoakNext(rng) % 480);
    // Keep the craft's surroundings clear at the start.
    if (std::fabs(app.m_Obj[o + kX] - 320) < 60) app.m_Obj[o + kX] += 120;
    app.m_Obj[o + kVX] = (static_cast<float>(SoakNext(rng) % 200) - 100) / 100;
    app.m_Obj[o + kVY] = (static_cast<float>(SoakNext(rng) % 200) - 100) / 100;
    app.m_Obj[o + kAngle] = 0;
    app.m_Obj[o + kSpin] = 2;
    app.m_Obj[o + kLife] = static_cast<float>(SoakNext(rng) % 1200);
    app.m_Obj[o + kGuard] = 16;
  }
  app.m_GameVar[kLastCount] = static_cast<float>(count);
}

}  // namespace

ZX_SOAK_PLAN({"K_TetheredHook", kGameK, SteerK, JumpK});

namespace {

// The craft stands out of the busiest field: a magenta glow (a colour of no pod) and a ring of
// dots around it, gone with the craft; and the score keeps its place at the top wherever the
// craft flies.
class CraftShown : public TetheredHook {
 protected:
  int magentaAt(float x, float y, float reach) {
    int n = 0;
    for (int k = 0; k < entries(); k++)
      if (entry(k, 0) == kDrawOval && entry(k, 10) == 255 && entry(k, 11) < 100 && entry(k, 12) == 255 &&
          std::hypot(entry(k, 1) - x, entry(k, 2) - y) <= reach)
        n++;
    return n;
  }
  float scoreY() {
    for (int k = 0; k < entries(); k++)
      if (entry(k, 0) == app->m_FontSlot && entry(k, 4) == 2) return entry(k, 2);
    return -1;
  }
};

TEST_F(CraftShown, TheCraftGlowsAndTheScoreStaysAtTheTop) {
  for (float y : {300.0f, 40.0f, H - 40}) {
    SCOPED_TRACE(y);
    calmArena();
    var(kCraftY) = y;
    var(kHookY) = y;
    Step(2);
    EXPECT_EQ(magentaAt(var(kCraftX), var(kCraftY), 0.5f), 1) << "the glow, centred on the craft";
    EXPECT_EQ(magentaAt(var(kCraftX), var(kCraftY), 16), 11) << "and ten dots round it";
    EXPECT_FLOAT_EQ(scoreY(), 28);
  }
  calmArena();
  placePod(5, 100, 302);
  Step(2);
  ASSERT_EQ(app->m_GameOver, 1);
  EXPECT_EQ(magentaAt(100, 300, 40), 0) << "no glow without a craft";
}

}  // namespace
