// Game Z, parcel sorting: a conveyor along the top carries gifts and bombs, and now and then one
// drops off into the Super Gift Wrapper, which wraps everything alike and drops the parcel to the
// floor. Hold fire to pick a parcel up and carry it to the bomb bin on the left or the gift chute
// on the right; let go of fire and it drops where you stand. Remember what went in: a bomb in the
// bin scores 50, a gift down the chute 125; a gift binned costs 50 and a life, a bomb sent as a
// gift 250 and a life. The belt speeds up with every parcel; the fourth mistake ends the game.
#include <algorithm>
#include <cmath>

#include "app/app.h"

namespace {

// m_GameVar indexes.
constexpr int kPlayerX = 1, kCarried = 6, kBeltOffset = 21, kBusy = 22, kBeltSpeed = 25, kSpeedUp = 35,
              kLives = 99;
constexpr float kNothing = -1;

// The belt in m_Store: slots 0..26, 32 units apart along y = 32.
constexpr int kBeltSlots = 27, kLastBeltSlot = 26;
constexpr float kBeltY = 32, kSlotWidth = 32;

// Parcel records 0..100 of m_Obj.
constexpr int kLastParcel = 100;
constexpr int kItem = 0, kX = 1, kY = 2, kState = 3, kPaper = 4;
constexpr float kDropping = 0, kSliding = 1, kWrapped = 2, kToBin = 3, kToChute = 4;

constexpr float kStartSpeed = 1.5f, kTopSpeed = 6, kStartSpeedUp = 0.1f, kStartLives = 3;

// Graphics.
constexpr int gBomb = 154, gWrappedFirst = 320, gMouth = 326, gSorter = 328, gSorterCarrying = 331;
constexpr int gGiftSign = 136;
// What a belt refill roll of 1..7 puts on the belt; 8..12 leave a gap, 13..20 bring a bomb.
constexpr int kGiftForRoll[8] = {0, 129, 136, 137, 143, 134, 138, 140};

// Sounds.
constexpr int sGiftAway = 2, sBang = 7, sLanded = 9, sWrapped = 11, sWrong = 12, sDrop = 16, sBoom = 17;

// Particle kinds and colours of the bursts.
constexpr int kKindFirst = 1, kKindLast = 2;

bool IsBomb(float item) {
  return item == gBomb;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Setting up
// ---------------------------------------------------------------------------------------------

int c_MyApp::p_LoadGame_Zany() {
  p_FreshGame();
  m_GameVar[kPlayerX] = bb_Zandrolux_jscrw / 2;
  // Empty-handed from the start: a fire press held over from the menu holds nothing.
  m_GameVar[kCarried] = kNothing;
  m_GameVar[kBeltOffset] = 0;
  m_GameVar[kBusy] = 0;
  m_GameVar[kBeltSpeed] = kStartSpeed;
  m_GameVar[kSpeedUp] = kStartSpeedUp;
  m_GameVar[kLives] = kStartLives;
  return 0;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] One update
// ---------------------------------------------------------------------------------------------

namespace {

void Band(c_MyApp& app, float y, float r, float g, float b) {
  app.p_SetCol(r, g, b);
  app.p_Rect(-128, y, bb_Zandrolux_jscrw + 256, 8);
}

void Scenery(c_MyApp& app) {
  const float W = bb_Zandrolux_jscrw, F = bb_Zandrolux_jscrh - 16;
  Band(app, 48, 96, 96, 96);
  Band(app, 96, 180, 0, 0);
  app.p_SetCol(255, 180, 0);
  app.p_Rect(W / 2 - 48, 95, 96, 96);
  app.p_SetCol(0, 0, 0);
  app.p_Rect(W / 2 - 46, 97, 92, 4);
  Band(app, F, 255, 0, 0);
  app.p_SetCol(255, 255, 255);
}

void DrawBelt(c_MyApp& app) {
  const float offset = app.m_GameVar[kBeltOffset];
  app.p_SetCol(255, 255, 255);
  for (int i = 0; i < kBeltSlots; i++) {
    const float item = app.m_Store[i];
    if (item != 0) app.p_DrawGfx(kSlotWidth * i + offset, kBeltY, static_cast<int>(item));
  }
}

// The belt creeps left a slot at a time; a fresh slot arrives on the right, and now and then an
// item off the outer stretches tips over into the machine, if the machine is free.
void MoveBelt(c_MyApp& app) {
  auto& v = app.m_GameVar;
  auto& belt = app.m_Store;
  v[kBeltOffset] -= v[kBeltSpeed];
  if (v[kBeltOffset] < -kSlotWidth) {
    v[kBeltOffset] += kSlotWidth;
    for (int i = 1; i <= kLastBeltSlot; i++) belt[i - 1] = belt[i];
    const int k = static_cast<int>(app.p_Rand(1, 20));
    belt[kLastBeltSlot] =
        k <= 7 ? static_cast<float>(kGiftForRoll[k]) : (k >= 13 ? static_cast<float>(gBomb) : 0);

    const int j = static_cast<int>(app.p_Rand(2, 17));
    const int r = app.p_FreeObj(kLastParcel);
    if ((j < 6 || j > 13) && belt[j] != 0 && r >= 0 && v[kBusy] == 0) {
      app.p_PlaySFX(sDrop, 1, 1, 0);
      auto& o = app.m_Obj;
      o[r + kItem] = belt[j];
      o[r + kX] = kSlotWidth * j + v[kBeltOffset];
      o[r + kY] = kBeltY;
      o[r + kState] = kDropping;
      o[r + kPaper] = app.p_Rand(0, 5);
      belt[j] = 0;
    }
  }
  v[kBusy] = 0;
}

void Burst(c_MyApp& app, float x, float y, bool leftward) {
  for (int i = 0; i < 65; i++) {
    const int kind = static_cast<int>(app.p_Rand(kKindFirst, kKindLast));
    const int colour = static_cast<int>(app.p_Rand(1, 3));
    const float swing = Rnd(20, 90);
    const float angle = leftward ? -swing : swing;
    const float speed = Rnd(4, 12);
    app.p_ThrowParticle(x, y, kind, colour, angle, speed);
  }
}

void Confetti(c_MyApp& app) {
  const float W = bb_Zandrolux_jscrw;
  for (int i = 0; i < 65; i++) {
    const float x = W - 32 + Rnd(-16, 16);
    const int kind = static_cast<int>(app.p_Rand(kKindFirst, kKindLast));
    const int colour = static_cast<int>(app.p_Rand(5, 8));
    const float angle = 180 + Rnd(-8, 8);
    const float speed = Rnd(4, 12);
    app.p_ThrowParticle(x, -64, kind, colour, angle, speed);
  }
}

// A parcel thrown out at either side is judged once it is gone: right choices score, wrong ones
// cost points and a life.
void Judge(c_MyApp& app, int r, bool bin) {
  auto& v = app.m_GameVar;
  const float W = bb_Zandrolux_jscrw, F = bb_Zandrolux_jscrh - 16;
  const bool bomb = IsBomb(app.m_Obj[r + kItem]);
  if (bin) {
    if (bomb) {
      app.p_Gimme(50, 32, F - 72);
      app.p_PlaySFX(sBang, 1, 1, 0);
      Burst(app, -128, F - 16, false);
    } else {
      app.p_Gimme(-50, 32, F - 72);
      app.p_PlaySFX(sWrong, 1, 1, 0);
      v[kLives] -= 1;
    }
  } else {
    if (bomb) {
      app.p_Gimme(-250, W - 32, F - 72);
      app.p_PlaySFX(sBang, 1, 1, 0);
      app.p_PlaySFX(sBoom, 1, 1, 0);
      app.p_PlaySFX(sWrong, 1, 1, 0);
      v[kLives] -= 1;
      Burst(app, W + 128, F - 16, true);
    } else {
      app.p_Gimme(125, W - 32, F - 72);
      app.p_PlaySFX(sGiftAway, 1, 1, 0);
      Confetti(app);
    }
  }
  v[kBeltSpeed] += v[kSpeedUp];
  app.m_Obj[r + kItem] = 0;
}

float Toward(float value, float target, float step) {
  if (value < target) return std::min(value + step, target);
  return std::max(value - step, target);
}

// Every parcel on its way: off the belt, into the machine, wrapped onto the floor, thrown out.
// Returns the element index of the wrapped parcel the player could pick up, or -1.
int Parcels(c_MyApp& app) {
  auto& v = app.m_GameVar;
  auto& o = app.m_Obj;
  const float W = bb_Zandrolux_jscrw, F = bb_Zandrolux_jscrh - 16;
  const float speed = v[kBeltSpeed];
  int candidate = -1;
  for (int i = 0; i <= kLastParcel; i++) {
    const int r = 10 * i;
    if (o[r + kItem] == 0) continue;
    const float state = o[r + kState];
    const int gfx =
        state <= kSliding ? static_cast<int>(o[r + kItem]) : gWrappedFirst + static_cast<int>(o[r + kPaper]);
    app.p_DrawGfx(o[r + kX], o[r + kY], gfx);

    if (state == kDropping) {
      v[kBusy] = 1;
      o[r + kY] += 2;
      if (o[r + kY] > 80) {
        o[r + kY] = 80;
        o[r + kState] = kSliding;
        app.p_PlaySFX(sLanded, 1, 1, 0);
      }
    } else if (state == kSliding) {
      v[kBusy] = 1;
      o[r + kX] = Toward(o[r + kX], W / 2, 0.7f * speed);
      if (std::fabs(o[r + kX] - W / 2) < 44) o[r + kY] += 0.85f * speed;
      if (o[r + kY] > 144) {
        o[r + kState] = kWrapped;
        o[r + kX] = W / 2;
        app.p_PlaySFX(sWrapped, 1, 1, 0);
      }
    } else if (state == kWrapped) {
      o[r + kY] = std::min(o[r + kY] + 4, F - 16);
      if (v[kCarried] == kNothing && std::fabs(o[r + kX] - v[kPlayerX]) < 15 && o[r + kY] > F - 32)
        candidate = r;
      if (v[kCarried] == r) {
        o[r + kX] = v[kPlayerX];
        o[r + kY] = F - 36;
      }
    } else if (state == kToBin) {
      o[r + kX] -= 4;
      o[r + kY] += 1;
      if (o[r + kX] < -32) Judge(app, r, true);
    } else if (state == kToChute) {
      o[r + kX] += 4;
      o[r + kY] += 1;
      if (o[r + kX] > W + 32) Judge(app, r, false);
    }
  }
  return candidate;
}

// The sorter walks the floor; at either end he throws whatever he carries.
void Sorter(c_MyApp& app, int candidate) {
  auto& v = app.m_GameVar;
  const float W = bb_Zandrolux_jscrw, F = bb_Zandrolux_jscrh - 16;
  if (app.m_GameOver >= 1) {
    v[kCarried] = kNothing;
    return;
  }
  v[kBeltSpeed] = std::min(v[kBeltSpeed], kTopSpeed);
  int gfx = v[kCarried] == kNothing ? gSorter : gSorterCarrying;
  if (std::fabs(app.m_AnalogueX) > 0.25f) gfx += (Millisecs() / 120) % 3;
  app.p_DrawGfx(v[kPlayerX], F - 16, gfx);
  v[kPlayerX] += 8 * app.m_AnalogueX;

  const int carried = static_cast<int>(v[kCarried]);
  if (v[kPlayerX] < 32) {
    v[kPlayerX] = 32;
    if (carried >= 0) {
      app.m_Obj[carried + kState] = kToBin;
      v[kCarried] = kNothing;
    }
  }
  if (v[kPlayerX] > W - 32) {
    v[kPlayerX] = W - 32;
    if (carried >= 0) {
      app.m_Obj[carried + kState] = kToChute;
      v[kCarried] = kNothing;
    }
  }
  if (app.m_Fire != 0) {
    if (v[kCarried] == kNothing && candidate >= 0) v[kCarried] = static_cast<float>(candidate);
  } else {
    v[kCarried] = kNothing;
  }
}

void Signs(c_MyApp& app) {
  const float W = bb_Zandrolux_jscrw, F = bb_Zandrolux_jscrh - 16;
  app.p_ResetDraw();
  app.p_SetSize(2);
  app.p_Alpha(0.6f);
  app.p_DrawGfx(32, F - 64, gBomb);
  app.p_DrawGfx(W - 32, F - 64, gGiftSign);
  app.p_SetSize(1);
  app.p_Alpha(1);
  app.p_Text(32, F - 48, "<- Bombs", 1, 1);
  app.p_Text(W - 32, F - 48, "Gifts ->", 1, 1);
  if (app.m_Score < 0) app.m_Score = 0;

  app.p_SetCol(255, 180, 0);
  app.p_Rect(W / 2 - 48, 101, 96, 90);
  app.p_SetCol(255, 255, 255);
  app.p_SetSize(1.5f);
  app.p_Text(W / 2, 132, "Super", 1, 1);
  app.p_Text(W / 2, 150, "Gift", 1, 1);
  app.p_Text(W / 2, 168, "Wrapper", 1, 1);
  app.p_SetSize(3, 2);
  app.p_DrawGfx(W / 2, 214, gMouth);
  app.p_ResetDraw();
}

}  // namespace

int c_MyApp::p_Game_Zany() {
  p_DoBG();
  m_CamX = m_CamY = m_CamTargetX = m_CamTargetY = 0;
  p_ResetDraw();
  p_DoStars(-0.5f, 0);
  p_AnalogueControl(1);
  p_ResetDraw();

  Scenery(*this);
  DrawBelt(*this);
  MoveBelt(*this);
  const int candidate = Parcels(*this);
  Sorter(*this, candidate);
  Signs(*this);

  p_DoParticles(1);
  if (m_GameVar[kLives] < 0) m_GameOver = 1;
  p_ScoreDisplay(static_cast<int>(m_GameVar[kLives]));
  return 0;
}
