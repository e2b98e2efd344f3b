// Game G, golf: top-down mini golf, one hole per screen. Turn the aiming dot about the ball, set the
// power with up and down, and strike: the ball rolls away from the dot, slows down, is bent
// sideways near the spinning obstacles and drawn into the cup once it rolls close. Five strokes per
// hole; the fewer used, the more a sunk ball scores. Rolling off the green costs the stroke and
// puts the ball back; running out of strokes ends the game.
#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "services/game_helpers.h"
#include "services/placement.h"

namespace {

using games::kDegPerRad;
using games::PlacementClearance;

// The course: records of 10 floats in m_GameVar, the ball, the cup, then up to nine obstacles.
constexpr int kBall = 0, kCup = 1, kFirstObstacle = 2, kLastRecord = 10;
constexpr int kKind = 0, kX = 1, kY = 2, kHeading = 3, kSpeed = 4, kAngle = 5, kSpin = 6;
constexpr float kBallKind = 1, kCupKind = 2, kObstacleKind = 3;
constexpr float kParked = -500;  // obstacles the hole does not use wait off the screen
constexpr float kApart = 120;    // ball, cup and obstacles keep this far apart on an axis

// Further m_GameVar indexes (7..9 are the ball record's spare slots).
constexpr int kAim = 7, kPower = 8, kStrokesLeft = 9, kFireLatch = 200, kStrokeX = 201, kStrokeY = 202,
              kMessage = 209, kMessageTimer = 210, kHolesPlayed = 350;
constexpr float kOutOfBounds = 1, kHoled = 2, kOutOfStrokes = 3;

constexpr float kMinPower = 8, kMaxPower = 24, kStartPower = 20, kStartStrokes = 4;
constexpr float kMessageTime = 120, kAtRest = 0.1f;
constexpr float kEdge = 8;         // the green's border
constexpr float kPullReach = 32;   // the cup draws the ball in from here
constexpr float kBendReach = 128;  // the ball's heading is worked out again inside this
constexpr float kPushReach = 120;  // an obstacle's sideways push fades out here
constexpr float kPushStrength = 3.5f;
constexpr float kRollScale = 0.45f, kFriction = 0.97f;

// Graphics: frames of the first sheet.
constexpr int gCup = 24, gSpinnerTop = 25, gSpinnerBase = 26;

// Sounds.
constexpr int sStroke = 3, sHoled = 11;

using maths::CosDeg;
using maths::SinDeg;

int Rec(int record, int slot) {
  return 10 * record + slot;
}

bool MessageShowing(const c_MyApp& app) {
  return app.m_GameVar[kMessageTimer] >= 1;
}

bool BallAtRest(const c_MyApp& app) {
  return app.m_GameVar[Rec(kBall, kSpeed)] < kAtRest;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Setting up
// ---------------------------------------------------------------------------------------------

int c_MyApp::p_LoadGame_Golf() {
  p_FreshGame();
  m_GameVar[kHolesPlayed] = 0;
  p_Golf_MakeCourse();
  return 0;
}

int c_MyApp::p_Golf_MakeCourse() {
  auto& v = m_GameVar;
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;

  // Ball and cup keep well apart on both axes (closer on a screen too short or narrow for that).
  float ballX, ballY, cupX, cupY, gap;
  int attempt = 0;
  do {
    ballX = Rnd(100, W - 100);
    ballY = Rnd(100, H - 100);
    cupX = Rnd(50, W - 50);
    cupY = Rnd(50, H - 50);
    gap = kApart * PlacementClearance(attempt++);
  } while (std::fabs(cupX - ballX) < gap || std::fabs(cupY - ballY) < gap);

  v[Rec(kBall, kKind)] = kBallKind;
  v[Rec(kBall, kX)] = ballX;
  v[Rec(kBall, kY)] = ballY;
  v[Rec(kBall, kHeading)] = 0;
  v[Rec(kBall, kSpeed)] = 0;
  v[Rec(kBall, kAngle)] = 0;
  v[Rec(kBall, kSpin)] = 0;

  v[Rec(kCup, kKind)] = kCupKind;
  v[Rec(kCup, kX)] = cupX;
  v[Rec(kCup, kY)] = cupY;
  v[Rec(kCup, kHeading)] = 0;
  v[Rec(kCup, kSpeed)] = 0;
  v[Rec(kCup, kAngle)] = Rnd(0, 360);
  v[Rec(kCup, kSpin)] = Rnd(-6, 6);

  v[kAim] = 0;
  v[kPower] = kStartPower;
  v[kStrokesLeft] = kStartStrokes;
  v[kHolesPlayed] += 1;
  const int obstacles = static_cast<int>(std::min(v[kHolesPlayed], 10.0f));

  for (int r = kFirstObstacle; r <= kLastRecord; r++) {
    v[Rec(r, kKind)] = kObstacleKind;
    v[Rec(r, kX)] = kParked;
    v[Rec(r, kY)] = kParked;
  }

  // One more obstacle every hole, none on the first, kept off the ball and the cup.
  for (int r = kFirstObstacle; r <= obstacles; r++) {
    bool crowded;
    int attempt = 0;
    do {
      const float x = Rnd(50, W - 50);
      const float y = Rnd(50, H - 50);
      const float angle = Rnd(0, 360);
      const float spin = Rnd(-6, 6);
      v[Rec(r, kKind)] = kObstacleKind;
      v[Rec(r, kX)] = x;
      v[Rec(r, kY)] = y;
      v[Rec(r, kHeading)] = 0;
      v[Rec(r, kSpeed)] = 0;
      v[Rec(r, kAngle)] = angle;
      v[Rec(r, kSpin)] = spin;
      const float clear = kApart * PlacementClearance(attempt++);
      crowded = (std::fabs(x - ballX) < clear && std::fabs(y - ballY) < clear) ||
                (std::fabs(x - cupX) < clear && std::fabs(y - cupY) < clear);
    } while (crowded);
  }

  v[kFireLatch] = 1;
  v[kMessageTimer] = 0;
  return 0;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] One update
// ---------------------------------------------------------------------------------------------

namespace {

void Backdrop(c_MyApp& app) {
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  app.p_DoBG();
  app.p_ResetDraw();
  games::EaseCamera(app);
  app.p_DoStars(0, 0.5f);
  app.p_SetCol(100, 255, 100, 0.2f);
  app.p_Rect(kEdge, kEdge, W - 2 * kEdge, H - 2 * kEdge);
  app.p_ResetDraw();
  app.p_AnalogueControl(1);
  app.p_ResetDraw();
}

// With the ball at rest: turn the dot, set the power, and strike on a fresh press of fire.
void Aim(c_MyApp& app) {
  auto& v = app.m_GameVar;
  v[Rec(kBall, kSpeed)] = 0;
  v[kAim] += app.m_AnalogueX * 8;
  v[kPower] = std::clamp(v[kPower] - app.m_AnalogueY, kMinPower, kMaxPower);

  const float x = v[Rec(kBall, kX)], y = v[Rec(kBall, kY)];
  app.p_SetCol(0, 180, 0);
  app.p_Oval(x, y, 9, 9);
  app.p_SetCol(255, 255 - 10 * v[kPower], 0);
  app.p_Oval(x + v[kPower] * SinDeg(v[kAim]), y - v[kPower] * CosDeg(v[kAim]), 4, 4);

  if (app.m_Fire != 0 && v[kFireLatch] == 0) {
    v[kStrokeX] = x;
    v[kStrokeY] = y;
    v[Rec(kBall, kSpeed)] = v[kPower];
    v[kFireLatch] = 1;
    v[Rec(kBall, kHeading)] = v[kAim] + 180;  // away from the dot
    v[kStrokesLeft] -= 1;
    app.p_PlaySFX(sStroke, 1, 1, 0);
  }
}

void ShowMessage(c_MyApp& app, float message) {
  app.m_GameVar[kMessage] = message;
  app.m_GameVar[kMessageTimer] = kMessageTime;
}

// The cup pulls a close ball in and sinks it; an obstacle pushes it sideways. Either way only the
// ball's heading changes, never its speed.
void BendBall(c_MyApp& app, int r) {
  auto& v = app.m_GameVar;
  const float bx = v[Rec(kBall, kX)], by = v[Rec(kBall, kY)];
  const float dx = bx - v[Rec(r, kX)], dy = by - v[Rec(r, kY)];
  const float d = std::sqrt(dx * dx + dy * dy);

  if (r == kCup) {
    if (d < kPullReach) {
      v[Rec(kBall, kX)] += (v[Rec(kCup, kX)] - bx) / 4;
      v[Rec(kBall, kY)] += (v[Rec(kCup, kY)] - by) / 4;
    }
    if (std::trunc(d) <= 3 && !MessageShowing(app)) {
      app.p_PlaySFX(sHoled, 1, 1, 0);
      ShowMessage(app, kHoled);
    }
  }
  if (d >= kBendReach) return;

  const float speed = v[Rec(kBall, kSpeed)], heading = v[Rec(kBall, kHeading)];
  float vx = speed * SinDeg(heading);
  float vy = -speed * CosDeg(heading);
  if (r != kCup) {
    const float theta = maths::ATan2(dx, dy) * kDegPerRad;
    const float fade = std::max(0.0f, 1 - d / kPushReach);
    vx += kPushStrength * fade * CosDeg(theta + 180);
    vy += kPushStrength * fade * SinDeg(theta + 180);
  }
  v[Rec(kBall, kHeading)] = maths::ATan2(vx, -vy) * kDegPerRad;
}

void DrawSpinner(c_MyApp& app, int r) {
  auto& v = app.m_GameVar;
  const float x = v[Rec(r, kX)], y = v[Rec(r, kY)], angle = v[Rec(r, kAngle)];
  app.p_ResetDraw();
  // The base and the top turn opposite ways, the top twice as fast.
  app.p_SetRot(angle);
  app.p_DrawImg(0, x, y, gSpinnerBase);
  app.p_SetRot(-2 * angle);
  app.p_DrawImg(0, x, y, gSpinnerTop);
  if (r == kCup) {
    app.p_SetRot(0);
    app.p_DrawGfx(x, y, gCup);
  }
  app.p_ResetDraw();
}

// Everything moves, obstacles and cup first, the ball last.
void MoveAll(c_MyApp& app) {
  auto& v = app.m_GameVar;
  for (int r = kLastRecord; r >= kBall; r--) {
    float& speed = v[Rec(r, kSpeed)];
    v[Rec(r, kX)] += SinDeg(v[Rec(r, kHeading)]) * speed * kRollScale;
    v[Rec(r, kY)] -= CosDeg(v[Rec(r, kHeading)]) * speed * kRollScale;
    speed *= kFriction;
    if (speed < kAtRest) speed = 0;
    v[Rec(r, kAngle)] = std::fmod(v[Rec(r, kAngle)] + v[Rec(r, kSpin)], 360.0f);

    if (r != kBall) {
      BendBall(app, r);
      DrawSpinner(app, r);
    } else {
      app.p_ResetDraw();
      app.p_Oval(v[Rec(kBall, kX)], v[Rec(kBall, kY)], 6, 6);
    }
  }
}

struct MessageText {
  const char* first;
  const char* second;
  int points;
};

MessageText TextOf(float message, float strokesLeft) {
  if (message == kOutOfBounds) return {"Out Of", "Bounds", 0};
  if (message == kOutOfStrokes) return {"Out of", "Strokes", 0};
  if (strokesLeft >= 3) return {"Hole In", "One!", 100};
  if (strokesLeft == 2) return {"Birdie", "Hit in Two", 50};
  if (strokesLeft == 1) return {"Par", "Three to Hole", 25};
  if (strokesLeft == 0) return {"Bogey", "One Over Par", 10};
  return {"Lucky!", "Stroke of Luck", 5};
}

void Messages(c_MyApp& app) {
  auto& v = app.m_GameVar;
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  if (v[kMessageTimer] <= 0) return;

  const float message = v[kMessage];
  const MessageText text = TextOf(message, v[kStrokesLeft]);
  app.p_ResetDraw();
  app.p_SetSize(5);
  app.p_Text(0.4f * W, H / 2 - 32, text.first, 1, 1);
  app.p_Text(0.6f * W, H / 2 + 32, text.second, 1, 1);
  app.p_ResetDraw();
  if (message == kHoled && v[kMessageTimer] == kMessageTime) app.m_Score += text.points;

  if (message == kOutOfStrokes && v[kMessageTimer] < 20) app.m_GameOver = 1;
  v[kMessageTimer] -= 1;
  if (v[kMessageTimer] < 10 && message == kOutOfBounds) {
    v[Rec(kBall, kX)] = v[kStrokeX];
    v[Rec(kBall, kY)] = v[kStrokeY];
  }
  if (v[kMessageTimer] < 1 && message == kHoled) app.p_Golf_MakeCourse();
}

}  // namespace

int c_MyApp::p_Game_Golf() {
  auto& v = m_GameVar;
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  Backdrop(*this);

  if (BallAtRest(*this) && !MessageShowing(*this) && v[kStrokesLeft] < 0) ShowMessage(*this, kOutOfStrokes);
  if (BallAtRest(*this) && !MessageShowing(*this) && v[kStrokesLeft] >= 0) Aim(*this);

  const float bx = v[Rec(kBall, kX)], by = v[Rec(kBall, kY)];
  if ((bx < kEdge || by < kEdge || bx > W - kEdge || by > H - kEdge) && !MessageShowing(*this))
    ShowMessage(*this, kOutOfBounds);

  if (m_Fire == 0) v[kFireLatch] = 0;
  p_ResetDraw();

  MoveAll(*this);
  Messages(*this);

  p_DoParticles(1);
  p_ScoreDisplay(static_cast<int>(v[kStrokesLeft]));
  return 0;
}
