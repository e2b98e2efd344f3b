// Game D, stealth sabotage: a ninja sneaks right through the night past eleven posts. Under an even
// post, holding up fades the ninja into the shadow; beside an odd post's device, holding down rigs it
// to blow 120 counts after it arms. Walls block the way until their device has gone off; searchlights
// and pacing guards spot a ninja who is fully visible. Three lives; passing the last post starts the
// next level with a zoom-in intro, during which the ninja cannot act or be hurt.
#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "services/game_helpers.h"

namespace {

// m_GameVar indexes.
constexpr int kPlayerX = 1, kPlayerY = 2, kWalkPhase = 5, kVisibility = 6, kFacing = 7, kBonuses = 61,
              kTicks = 90, kZoom = 91, kInvulnerable = 98, kLives = 99, kLevel = 400;

// Post k is the m_Store record at 10k.
constexpr int kPosts = 11, kLastPost = 100000;
constexpr float kPostStep = 128;
constexpr int kType = 0, kPhase = 1, kPhaseSpeed = 2, kOffset = 3, kCounter = 4, kCounterStart = 5;
constexpr float kNone = 0, kHide = 10, kHideLit = 11, kWalled = 20, kWalledLit = 21, kGuarded = 22;

// The level ends past this x; the ninja starts a post before the first one.
constexpr float kLevelEnd = 1536, kStartX = -128, kLeftLimit = -256;
constexpr float kStartZoom = 160, kZoomStep = 3, kIntroWait = 90;
constexpr float kSeen = 0.8f, kHidden = 0.45f, kFadeStep = 0.05f;
constexpr float kExplodeAt = 120, kBlastReach = 200, kProtection = 120;
constexpr int kStartLives = 3;

// Graphics.
constexpr int gNinjaWalk = 64, gNinjaHide = 69, gNinjaRig = 70, gBeam = 71, gDevice = 72, gDeviceArmedA = 73,
              gDeviceArmedB = 74, gGuard = 75;

// Sounds.
constexpr int sArmed = 6, sExplode = 7, sHurt = 12;

using maths::CosDeg;
using maths::SinDeg;

bool Playing(const c_MyApp& app) {
  return app.m_GameVar[kZoom] < 2;
}

// A beam spotting the ninja, or a blast catching them in the open, costs a life and gives two
// seconds of protection.
void Hurt(c_MyApp& app) {
  auto& v = app.m_GameVar;
  v[kLives] -= 1;
  app.p_PlaySFX(sHurt, 1, 1, 0);
  v[kInvulnerable] = kProtection;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Setting up
// ---------------------------------------------------------------------------------------------

int c_MyApp::p_LoadGame_DarkNinja() {
  p_FreshGame();
  p_Dark_More();
  m_GameVar[kLives] = kStartLives;
  // The first level was built with the counter at 1; back to 0 so the second one is as gentle.
  m_GameVar[kLevel] = 0;
  return 0;
}

int c_MyApp::p_Dark_More() {
  auto& v = m_GameVar;
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  v[kLevel] += 1;
  v[kPlayerX] = kStartX;
  v[kPlayerY] = 0;
  v[kZoom] = kStartZoom;
  v[kBonuses] = 0;
  m_CamTargetX = kStartX - W / 2;
  m_CamTargetY = -0.75f * H;

  for (int k = 0; k < kPosts; k++) {
    const int r = 10 * k;
    float type;
    if (k % 2 == 0) {
      type = std::floor(Rnd(10, 11.99f));
    } else {
      type = p_Rand(20, 22);
    }
    // The opening posts of the first levels are plain: a shadow to hide in, a walled device.
    if (v[kLevel] == 1 && k <= 3) type = k % 2 == 0 ? kHide : kWalled;
    m_Store[r + kType] = type;
    m_Store[r + kPhase] = Rnd(0, 360);
    // Guarded posts swing their light more slowly.
    const float fastestSwing = type == kGuarded ? 0.9f : 1.5f;
    m_Store[r + kPhaseSpeed] = Rnd(0.6f, fastestSwing);
    m_Store[r + kOffset] = Rnd(-32, 48);
    const float start = Rnd(-90, -30);
    m_Store[r + kCounter] = start;
    m_Store[r + kCounterStart] = start;
  }

  v[kFacing] = 1;
  v[kVisibility] = 1;
  v[kInvulnerable] = 0;
  return 0;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Light beams
// ---------------------------------------------------------------------------------------------

// The cone's tip is at (x, y); at angle 0 it shines straight down. The ninja is spotted at fifteen
// points: nine across the far end of the cone and six along its middle.
int c_MyApp::p_Dark_Radar(float x, float y, float angle) {
  auto& v = m_GameVar;
  const float sx = m_SizeX, sy = m_SizeY, rot = m_Rot;
  p_SetRot(angle);
  p_SetSize(3, 6);
  p_SetCol(255, 255, 255);
  p_DrawGfx(x, y, gBeam);
  // The beam's turn and stretch end with the beam: the device, the hiding-place marks and a guard
  // drawn after a searchlight post keep their own shape rather than lying tilted and tall.
  m_SizeX = sx;
  m_SizeY = sy;
  m_Rot = rot;

  int seen = 0;
  auto look = [&](float px, float py) {
    if (std::fabs(v[kPlayerX] - (px + m_CamX)) < 12 && std::fabs(v[kPlayerY] - (py + m_CamY)) < 20 &&
        v[kVisibility] > kSeen) {
      seen = 1;
      p_SetCol(255, 100, 100);
      p_Oval(x, y, 32, 32);
      if (v[kInvulnerable] < 1 && Playing(*this)) Hurt(*this);
    }
  };
  for (int i = -12; i <= 12; i += 3) {
    const float a = angle + 180 + static_cast<float>(i);
    look(x + 83 * SinDeg(a), y - 83 * CosDeg(a));
  }
  const float a = angle + 180;
  for (int d = 0; d <= 80; d += 16)
    look(x + static_cast<float>(d) * SinDeg(a), y - static_cast<float>(d) * CosDeg(a));
  return seen;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] One update
// ---------------------------------------------------------------------------------------------

namespace {

void Backdrop(c_MyApp& app) {
  auto& v = app.m_GameVar;
  // The night brightens from black to grey as the intro zooms in.
  const float g = std::trunc(256 - 1.5f * v[kZoom]);
  app.m_BgR = app.m_BgG = app.m_BgB = g;
  app.m_BgTargetR = app.m_BgTargetG = app.m_BgTargetB = g;
  app.p_DoBG();

  v[kTicks] += 1;
  if (v[kTicks] > kIntroWait) v[kZoom] -= kZoomStep;
  if (v[kZoom] < 1) v[kZoom] = 1;
}

void Progress(c_MyApp& app) {
  auto& v = app.m_GameVar;
  if (v[kPlayerX] > kPostStep * v[kBonuses] + 64) {
    v[kBonuses] += 1;
    app.m_Score += 5;
  }
  if (v[kPlayerX] > kLevelEnd) {
    app.p_Dark_More();
    app.p_PlaySFX(sHurt, 1, 1, 0);
    app.m_Score += 50;
  }
}

void Camera(c_MyApp& app) {
  app.p_ResetDraw();
  app.m_CamX -= (app.m_CamX - app.m_CamTargetX) / 16;
  app.m_CamY -= (app.m_CamY - app.m_CamTargetY) / 16;
  app.p_AnalogueControl(1);
  app.p_ResetDraw();
  app.m_CamTargetX = app.m_GameVar[kPlayerX] - bb_Zandrolux_jscrw / 2;
  app.m_CamTargetY = app.m_GameVar[kPlayerY] - 0.75f * bb_Zandrolux_jscrh;
}

// A hiding place: a column of shadow with a mark on top.
bool HidingPlace(c_MyApp& app, int k, float s, float j, float alpha) {
  const float H = bb_Zandrolux_jscrh;
  app.p_SetCol(0, 0, 0, 0.3f * alpha);
  app.p_Rect(s - 32, -64, 64, H + 128);
  app.p_SetCol(255, 255, 255, alpha);
  app.p_SetSize(2);
  app.p_Text(s, j - 124, "|", 1, 1);
  app.p_Text(s, j - 130, "^", 1, 1);
  app.p_SetSize(1);
  return std::fabs(app.m_GameVar[kPlayerX] - kPostStep * static_cast<float>(k)) < 24 && Playing(app) &&
         app.m_AnalogueY < -0.4f;
}

// A wall just right of the device: nobody passes until the device has gone off.
void Wall(c_MyApp& app, int k, float s) {
  auto& v = app.m_GameVar;
  const float offset = app.m_Store[10 * k + kOffset];
  app.p_SetCol(0, 0, 0);
  app.p_Rect(s + offset + 16, -64, 8, bb_Zandrolux_jscrh + 128);
  const float wallX = kPostStep * static_cast<float>(k) + offset + 16;
  if (v[kPlayerX] > wallX && Playing(app)) v[kPlayerX] = wallX;
}

// The guard paces to and fro around the device, leaning into the walk, and turns his beam over
// as he turns round.
void Guard(c_MyApp& app, int k, float s, float j) {
  const int r = 10 * k;
  const float phase = app.m_Store[r + kPhase];
  const float q = s + app.m_Store[r + kOffset] + 48 * SinDeg(phase);
  float facing = 1, beam = -90;
  if (phase > 80 && phase <= 89) beam = 20 * (phase - 80) - 90;
  if (phase > 89 && phase < 270) {
    facing = -1;
    beam = 90;
    if (phase > 260) beam = 90 + 20 * (phase - 260);
  }
  // Walking right (cos > 0) he turns clockwise, head first the way he goes.
  app.p_SetRot(32 * CosDeg(phase));
  app.p_SetSize(facing, 1);
  app.p_DrawGfx(q, j - 8, gGuard);
  app.p_Dark_Radar(q, j - 8, beam);
  // Upright again after the guard, so the device beside him does not lean with his walk.
  app.p_SetRot(0);
  app.p_SetSize(1);
}

// The device: held down beside it, its counter climbs; once it passes 0 it is armed and counts on
// by itself to the blast. Drawn in the colour the post left behind.
void Device(c_MyApp& app, int k, float s, float j) {
  auto& v = app.m_GameVar;
  const int r = 10 * k;
  float& counter = app.m_Store[r + kCounter];
  const float d = s + app.m_Store[r + kOffset];
  const bool armed = counter > 0;
  if (!armed && std::fabs(v[kPlayerX] - (d + app.m_CamX)) < 24 && Playing(app) && app.m_AnalogueY > 0.4f) {
    counter += 1;
    if (counter > 0) app.p_PlaySFX(sArmed, 1, 1, 0);
  } else if (armed) {
    counter += 1;
  }

  int gfx = gDevice;
  if (counter > 0) gfx = std::fmod(counter + 1, 20.0f) <= 10 ? gDeviceArmedA : gDeviceArmedB;
  app.p_DrawGfx(d, j, gfx);
  if (counter < 0) {
    const float start = app.m_Store[r + kCounterStart];
    const float bar = std::clamp(32 - std::trunc(std::fabs(counter) * 32 / std::fabs(start)), 0.0f, 32.0f);
    app.p_SetCol(0, 0, 0);
    app.p_Rect(d - 17, j - 32, 34, 6);
    app.p_SetCol(40, 255, 40);
    app.p_Rect(d - 16, j - 31, bar, 4);
  }
}

// The blast takes the post with it: its wall, searchlight and guard are gone.
void Explode(c_MyApp& app, int k, float s) {
  auto& v = app.m_GameVar;
  const int r = 10 * k;
  const float type = app.m_Store[r + kType];
  app.p_PlaySFX(sExplode, 1, 1, 0);
  app.m_Store[r + kType] = kNone;
  const float postX = s + app.m_CamX;
  if (v[kInvulnerable] < 1 && v[kVisibility] > kSeen && std::fabs(v[kPlayerX] - postX) < kBlastReach &&
      Playing(app))
    Hurt(app);
  const int firstRow = type == kGuarded ? -1 : -6;
  for (int row = firstRow; row <= 1; row++) {
    for (int i = 0; i < 5; i++) {
      const float angle = Rnd(-90, 90);
      const float speed = Rnd(3, 8);
      app.p_ThrowParticle(postX, 32 * static_cast<float>(row), 2, 6, angle, speed);
    }
  }
  app.m_Score += 25;
}

// Every post within ten of the ninja, drawn and played. Returns whether the ninja hides.
bool Posts(c_MyApp& app, float alpha) {
  auto& v = app.m_GameVar;
  const float W = bb_Zandrolux_jscrw;
  const int column = static_cast<int>(std::trunc(v[kPlayerX] / kPostStep));
  const int k0 = std::clamp(column - 10, 0, kLastPost);
  const int k1 = std::clamp(column + 10, 0, kLastPost);
  const float j = -app.m_CamY;
  bool hiding = false;
  for (int k = k0; k <= k1; k++) {
    const int r = 10 * k;
    float s = kPostStep * static_cast<float>(k) - app.m_CamX;
    if (v[kZoom] > 1) s = W / 2 + (s - W / 2) * 0.1f * v[kZoom];

    app.m_Store[r + kPhase] = std::fmod(app.m_Store[r + kPhase] + app.m_Store[r + kPhaseSpeed], 360.0f);
    app.p_Alpha(alpha);
    const float type = app.m_Store[r + kType];
    if (type == kHide || type == kHideLit) {
      if (HidingPlace(app, k, s, j, alpha)) hiding = true;
    }
    // Searchlights sweep 55 degrees either side of straight down.
    if (type == kHideLit) app.p_Dark_Radar(s, j - 68, 55 * SinDeg(app.m_Store[r + kPhase]));
    if (type == kWalled || type == kWalledLit) Wall(app, k, s);
    if (type == kWalledLit)
      app.p_Dark_Radar(s + app.m_Store[r + kOffset], j - 68, 55 * SinDeg(app.m_Store[r + kPhase]));
    if (type == kGuarded) Guard(app, k, s, j);
    if (type == kWalled || type == kWalledLit || type == kGuarded) {
      Device(app, k, s, j);
      if (app.m_Store[r + kCounter] >= kExplodeAt) Explode(app, k, s);
    }
  }
  return hiding;
}

void Control(c_MyApp& app) {
  auto& v = app.m_GameVar;
  if (!Playing(app)) return;
  const float ax = app.m_AnalogueX, ay = app.m_AnalogueY;
  if (ay > -0.4f && ay < 0.4f) {
    const bool walking = std::fabs(ax) > 0.3f;
    if (ax < -0.2f) v[kFacing] = -1;
    if (ax > 0.2f) v[kFacing] = 1;
    if (app.m_GameOver < 1) v[kPlayerX] += 3 * ax;
    v[kWalkPhase] = std::fmod(v[kWalkPhase] + 3 * std::fabs(ax), 20.0f);
    if (v[kWalkPhase] < 0 || v[kWalkPhase] > 19) v[kWalkPhase] = 0;
    if (!walking) v[kWalkPhase] = 0;
  } else {
    v[kWalkPhase] = 0;
  }
  if (v[kPlayerX] < kLeftLimit) v[kPlayerX] = kLeftLimit;
}

// The ninja is a black silhouette, huge at the start of the intro; it blinks while protected.
void DrawNinja(c_MyApp& app) {
  auto& v = app.m_GameVar;
  const float zoom = v[kZoom];
  int gfx = gNinjaWalk + static_cast<int>(std::floor(v[kWalkPhase] / 4));
  if (Playing(app) && app.m_AnalogueY < -0.4f) gfx = gNinjaHide;
  if (Playing(app) && app.m_AnalogueY > 0.4f) gfx = gNinjaRig;
  float alpha = v[kVisibility];
  if (v[kInvulnerable] > 0) {
    v[kInvulnerable] -= 1;
    if (std::fmod(v[kInvulnerable], 15.0f) > 8) alpha = 0;
  }
  if (v[kLives] > -1) {
    // The ninja always stands upright: a ninja lying on its side after a beam would look broken.
    app.p_SetRot(0);
    app.p_SetSize(zoom * v[kFacing], zoom);
    app.p_SetCol(0, 0, 0, alpha);
    app.p_DrawGfx(v[kPlayerX] - 4 * (zoom - 1) - app.m_CamX, v[kPlayerY] + 14 * (zoom - 1) - app.m_CamY, gfx);
  }
  if (v[kLives] < 0) app.m_GameOver = 1;
}

}  // namespace

int c_MyApp::p_Game_DarkNinja() {
  auto& v = m_GameVar;
  Backdrop(*this);
  Progress(*this);
  Camera(*this);

  const float alpha = 1 - 0.05f * v[kZoom] > -0.95f ? 1.0f : 0.0f;
  const bool hiding = Posts(*this, alpha);

  v[kVisibility] += hiding ? -kFadeStep : kFadeStep;
  v[kVisibility] = std::clamp(v[kVisibility], kHidden, 1.0f);

  p_SetRot(0);
  p_SetSize(1);
  p_SetCol(0, 0, 0, alpha);
  p_Rect(-128, 0.75f * bb_Zandrolux_jscrh + 16, bb_Zandrolux_jscrw + 256, 4);

  Control(*this);
  DrawNinja(*this);

  p_DoParticles(1);
  p_ScoreDisplay(static_cast<int>(v[kLives]));
  return 0;
}
