// Game O, room shooter: walk a character through an endless row of rooms joined by a corridor,
// turn it with the stick and hold fire to shoot where it faces. Every room ahead fills with
// crawlers; a room's right doorway stays shut while any crawler of it (or of a room before it)
// lives. Hits score 5, kills 25. From the middle rooms on the crawlers hunt the character. Three
// rooms behind, a back wall follows and seals off the rest. Four touches and the game is over.
#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "services/game_helpers.h"

namespace {

using games::kDegPerRad;

// m_GameVar indexes.
constexpr int kCharX = 1, kCharY = 2, kHeading = 5, kCoolDown = 8, kWalkCycle = 9, kBackWall = 10,
              kHighestLowest = 28, kLowestHome = 29, kLives = 99;

// The room table in m_Store: three floats per room.
constexpr int kLastRoom = 1000000;
// Each room's entry holds its half width and half height in tiles and a flag set once the room has
// been filled with crawlers.
constexpr int kHalfWidth = 0, kHalfHeight = 1, kPopulated = 2;
// Room u is centred on world x = 640 * u and the corridor runs along y = 0; walls are laid in
// 32-unit tiles.
constexpr int kRoomSpacing = 640, kTile = 32;
constexpr float kNoCrawler = 5000;  // index 29 when no crawler lives
// A room number above 40 is recorded as 40, both for choosing a crawler's kind and as its home.
constexpr int kLastHome = 40;

// Objects: records 0..100 of m_Obj, crawlers and shots alike.
constexpr int kLastObject = 100;
// Each object is a record of ten floats at 10 * slot; kind 0 marks a free slot, 1..9 a crawler and
// above 9 a shot.
constexpr int kKind = 0, kX = 1, kY = 2;
constexpr int kTurnSign = 3, kSpeed = 4, kDir = 5, kWallTurn = 6, kHitPoints = 8, kHome = 9;  // crawler
// Shots reuse slots 3..6 and 9 with their own meanings, so a field index is only valid for the
// kind it belongs to.
constexpr int kVelX = 3, kVelY = 4, kSpinAngle = 5, kSpin = 6, kShotRoom = 9;                 // shot
constexpr float kWanderer = 1, kHunter = 2, kShot = 11;

// The shot pause is in updates, and the turn limit is the most the character's heading can change
// in one update, in degrees.
constexpr float kWalkSpeed = 4, kShotSpeed = 12, kShotPause = 8, kTurnLimit = 24;
// Both boxes are half-sizes of square tests: they are compared with the gap on each axis
// separately.
constexpr float kTouchBox = 20, kHitBox = 24;
// Lives count down past zero, and the game ends only below zero, so the fourth touch ends it.
constexpr int kStartLives = 3;

// Graphics.
constexpr int gWall = 32, gWallLast = 39, gBody = 40, gBodyLast = 47, gOverlay = 48, gOverlayLast = 53,
              gShot = 54, gCharacter = 56;

// Sounds.
constexpr int sRoomClear = 2, sRoomClearToo = 15, sFire = 5, sHit = 7, sScratch = 8, sScratchToo = 9,
              sShotGone = 16, sHurt = 12, sOwnFirst = 20, sTouched = 26;

using maths::CosDeg;
using maths::SinDeg;

// The value the draw state's rotation field holds (the recorder stores its argument negated).
void DrawRotation(c_MyApp& app, float rotation) {
  app.p_SetRot(-rotation);
}

// The room number is clamped, so any negative room reads room 0's entry and any room past the last
// reads the last one's.
int RoomEntry(int u) {
  return 3 * std::clamp(u, 0, kLastRoom);
}
float HalfWidth(const c_MyApp& app, int u) {
  return app.m_Store[RoomEntry(u) + kHalfWidth];
}
float HalfHeight(const c_MyApp& app, int u) {
  return app.m_Store[RoomEntry(u) + kHalfHeight];
}

// Adding 320 makes each room own the 640 units around its centre: x = 319 gives room 0 and x = 320
// gives room 1. Truncation rounds toward zero, so every x from -960 up to 320 gives room 0.
int RoomOf(float x) {
  return static_cast<int>(std::trunc((x + 320) / kRoomSpacing));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Setting up
// ---------------------------------------------------------------------------------------------

int c_MyApp::p_LoadGame_Otakupunk() {
  p_FreshGame();
  // All room sizes are drawn up front: half widths 3..9, half heights 4..7. Rooms 0..2 are flagged
  // as filled, so Rooms never fills them.
  for (int u = 0; u <= kLastRoom; u++) {
    m_Store[3 * u + kHalfWidth] = std::floor(Rnd(3, 9.99f));
    m_Store[3 * u + kHalfHeight] = std::floor(Rnd(4, 7.99f));
    m_Store[3 * u + kPopulated] = u < 3 ? 1.0f : 0.0f;
  }
  m_SfxLoadStep = 21;
  // Room 2 is the only one filled directly, so rooms 0 and 1 stay empty.
  p_Otaku_Fill(2);
  auto& v = m_GameVar;
  v[kCharX] = v[kCharY] = v[kHeading] = v[kCoolDown] = v[kWalkCycle] = v[kBackWall] = 0;
  v[kHighestLowest] = v[kLowestHome] = 0;
  v[kLives] = kStartLives;
  return 0;
}

int c_MyApp::p_Otaku_Room(float x) {
  return RoomOf(x);
}

int c_MyApp::p_Otaku_Fill(int room) {
  // The extra count grows with the room number: room 20 draws from p_Rand(1, 4), and five more
  // crawlers are always attempted on top of it.
  const int n = static_cast<int>(p_Rand(1, std::trunc(room / 5.0f)));
  const int level = std::min(room, kLastHome);
  const float A = HalfWidth(*this, room), B = HalfHeight(*this, room);
  for (int c = 0; c < n + 5; c++) {
    const int r = p_FreeObj(kLastObject);
    if (r < 0) continue;  // the table is full: this crawler never comes
    float kind = kWanderer;
    // Rooms below 5 get only wanderers, rooms 5..16 a mix drawn by p_Rand(1, 2), and later rooms
    // only hunters.
    if (level >= 5 && level <= 16) kind = p_Rand(1, 2);
    if (level > 16) kind = kHunter;
    auto& o = m_Obj;
    o[r + kKind] = kind;
    // Crawlers start anywhere inside the room's walls, measured from its centre.
    o[r + kX] = static_cast<float>(kRoomSpacing * room) + Rnd(-kTile * A, kTile * A);
    o[r + kY] = Rnd(-kTile * B, kTile * B);
    const float sign = Rnd(0, 2);
    o[r + kTurnSign] = sign < 1 ? -1.0f : 1.0f;
    o[r + kSpeed] = Rnd(1, 3);
    o[r + kDir] = Rnd(0, 360);
    o[r + kWallTurn] = Rnd(30, 60);
    // Hit points are 2..4, and a crawler dies only when they drop below zero, so it takes 3 to 5
    // hits.
    o[r + kHitPoints] = std::floor(Rnd(2, 4.99f));
    o[r + kHome] = static_cast<float>(level);
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] One update
// ---------------------------------------------------------------------------------------------

namespace {

// Whether the corridor runs through the column at world x: it does unless one of the three
// nearest rooms reaches over it.
bool CorridorAt(const c_MyApp& app, float X, bool roomsBeforeTheFirst) {
  // The room under X and its neighbours on each side are checked, since a wide room can reach past
  // its own 640-unit span.
  for (int k = -1; k <= 1; k++) {
    const int u = RoomOf(X) + k;
    float A;
    if (u < 0) {
      // When asked, rooms before room 0 are treated as having half width 4 instead of being
      // skipped.
      if (!roomsBeforeTheFirst) continue;
      A = 4;
    } else {
      A = HalfWidth(app, u);
    }
    // A room with half width 5 covers every column within 32 * 5 + 16 = 176 units of its centre.
    if (std::fabs(X - static_cast<float>(kRoomSpacing * u)) < kTile * A + 16) return false;
  }
  return true;
}

// Columns are 32 apart and wrap every 1024 units, so the indices -4..27 always cover screen x from
// -128 up to 896 as the camera scrolls. fmod keeps the sign of a negative value, which is why 1024
// is added back.
float ColumnScreenX(const c_MyApp& app, int i) {
  float sx = std::fmod(static_cast<float>(kTile * i + 128) - app.m_CamX, 1024.0f) - 128;
  if (sx < -128) sx += 1024;
  return sx;
}

void Corridor(c_MyApp& app) {
  for (int i = -4; i <= 27; i++) {
    const float sx = ColumnScreenX(app, i);
    // The draw state is reset for every column, so the colour set for one shaded column does not
    // carry over to the next.
    app.p_ResetDraw();
    if (!CorridorAt(app, sx + app.m_CamX, true)) continue;
    app.p_SetCol(0, 0, 0, 0.75f);
    app.p_Rect(sx - 15.5f, -80 - app.m_CamY, 31, 160);
  }
  app.p_ResetDraw();
  for (int i = -4; i <= 27; i++) {
    const float sx = ColumnScreenX(app, i);
    // i + 16 keeps the frame index from going negative for i down to -4; it cycles through the
    // eight wall frames.
    if (CorridorAt(app, sx + app.m_CamX, false)) app.p_DrawGfx(sx, -80 - app.m_CamY, gWall + (i + 16) % 8);
  }
  // The bottom wall row is drawn turned half round, with its frames in reverse order.
  DrawRotation(app, -180);
  for (int i = -4; i <= 27; i++) {
    const float sx = ColumnScreenX(app, i);
    if (CorridorAt(app, sx + app.m_CamX, false)) app.p_DrawGfx(sx, 80 - app.m_CamY, gWallLast - (i + 16) % 8);
  }
}

// The corners turn by 45-degree steps and the sides by 90; only ring cells are passed in, so the
// last case is the bottom row.
float WallRotation(int i, int j, int A, int B) {
  if (i == -A && j == -B) return 45;
  if (i == A && j == -B) return -45;
  if (i == A && j == B) return -135;
  if (i == -A && j == B) return 135;
  if (i == -A) return 90;
  if (i == A) return -90;
  if (j == -B) return 0;
  return -180;
}

void Rooms(c_MyApp& app, int lowest) {
  const auto& v = app.m_GameVar;
  app.p_ResetDraw();
  const float x = v[kCharX];
  // Rooms from two behind to two ahead of the character are drawn, and each is filled with
  // crawlers the first time it comes within that range.
  for (int u = static_cast<int>(std::trunc(x / kRoomSpacing - 2)); u <= x / kRoomSpacing + 2; u++) {
    if (u < 0) continue;
    if (app.m_Store[RoomEntry(u) + kPopulated] == 0) {
      app.m_Store[RoomEntry(u) + kPopulated] = 1;
      app.p_Otaku_Fill(u);
    }
    const int A = static_cast<int>(HalfWidth(app, u)), B = static_cast<int>(HalfHeight(app, u));
    // The left doorway opens only in rooms past the back wall, and the right one only in rooms
    // before the lowest room still holding a crawler.
    const bool leftOpen = u > v[kBackWall], rightOpen = u < lowest;
    for (int i = -A; i <= A; i++) {
      for (int j = -B; j <= B; j++) {
        if (i != -A && i != A && j != -B && j != B) continue;
        // The doorway is the five tiles j = -2..2, which is the 160-unit band of the corridor.
        const bool doorway = j >= -2 && j <= 2;
        if (doorway && ((i == -A && leftOpen) || (i == A && rightOpen))) continue;
        DrawRotation(app, WallRotation(i, j, A, B));
        app.p_DrawGfx(static_cast<float>(kRoomSpacing * u + kTile * i) - app.m_CamX,
                      static_cast<float>(kTile * j) - app.m_CamY, gWall + std::abs(i + j) % 8);
      }
    }
  }
}

void Walk(c_MyApp& app) {
  auto& v = app.m_GameVar;
  if (app.m_GameOver >= 1) return;
  const float ax = app.m_AnalogueX, ay = app.m_AnalogueY;
  v[kCharX] += kWalkSpeed * ax;
  v[kCharY] += kWalkSpeed * ay;
  // The walk cycle advances by how hard the stick is pushed and wraps at 32, giving DrawCharacter
  // frames 0..3.
  v[kWalkCycle] = std::fmod(v[kWalkCycle] + std::fabs(ax) + std::fabs(ay), 32.0f);
  if (std::fabs(ax) < 0.2f && std::fabs(ay) < 0.2f) v[kWalkCycle] = 0;
  if (std::fabs(ax) > 0.2f || std::fabs(ay) > 0.2f) {
    // Heading 0 points down the screen (+y): with the stick straight down, ax = 0 and ay = 1, so
    // atan2(0, 1) = 0.
    const float wanted = std::trunc(maths::ATan2(-ax, ay) * kDegPerRad);
    // The signed turn from m_WhichWayDoIGo is clamped so that the heading swings at most 24
    // degrees per update.
    const float turn = std::clamp(static_cast<float>(c_MyApp::m_WhichWayDoIGo(v[kHeading], wanted, 0, 359)),
                                  -kTurnLimit, kTurnLimit);
    v[kHeading] += turn;
  }
}

void Shoot(c_MyApp& app, int room) {
  auto& v = app.m_GameVar;
  // Releasing fire clears the pause, so the next press shoots at once.
  if (app.m_Fire == 0) {
    v[kCoolDown] = 0;
    return;
  }
  if (v[kCoolDown] > 0) v[kCoolDown] -= 1;
  if (v[kCoolDown] >= 1 || app.m_GameOver >= 1) return;
  // While fire is held, the pause of 8 counts down one step per update and a shot leaves every 8
  // updates.
  v[kCoolDown] = kShotPause;
  const int r = app.p_FreeObj(kLastObject);
  if (r < 0) return;
  auto& o = app.m_Obj;
  o[r + kKind] = kShot;
  o[r + kX] = v[kCharX];
  o[r + kY] = v[kCharY];
  o[r + kVelX] = -kShotSpeed * SinDeg(v[kHeading]);
  o[r + kVelY] = kShotSpeed * CosDeg(v[kHeading]);
  o[r + kSpinAngle] = Rnd(0, 360);
  o[r + kSpin] = Rnd(-12, 12);
  // The shot keeps the room it was fired in; Shot removes it once it leaves that room's walls.
  o[r + kShotRoom] = static_cast<float>(room);
  const float rate = Rnd(0.8f, 1.3f);
  app.p_PlaySFX(sFire, rate, 0.15f);
}

// Rooms hold the character in; only the doorway band lets it through to the corridor, and the
// corridor's own walls push it back toward the middle.
void Confine(c_MyApp& app, int room, int lowest) {
  auto& v = app.m_GameVar;
  const float A = HalfWidth(app, room), B = HalfHeight(app, room);
  const float left = static_cast<float>(kRoomSpacing * room) - kTile * A;
  const float right = static_cast<float>(kRoomSpacing * room) + kTile * A;
  float& x = v[kCharX];
  float& y = v[kCharY];
  // The vertical limit is the room's half height, and it is applied in the corridor as well.
  y = std::clamp(y, -kTile * B, kTile * B);
  if (x < left || x > right) {
    // Outside the room's side walls, the character is nudged 4 units per update back toward the
    // band between y = -52 and 52.
    if (y < -52) y += 4;
    if (y > 52) y -= 4;
  }
  // Only inside the doorway band, with |y| at most 64, can the character cross the room's side
  // walls.
  if (y < -64 || y > 64) x = std::clamp(x, left, right);
  const int back = static_cast<int>(v[kBackWall]);
  // The character can go no further left than the left wall of the back-wall room, and no further
  // right than the right wall of the lowest room still holding a crawler.
  x = std::max(x, static_cast<float>(kRoomSpacing * back) - kTile * HalfWidth(app, back));
  x = std::min(x, static_cast<float>(kRoomSpacing * lowest) + kTile * HalfWidth(app, lowest));
}

void DrawCharacter(c_MyApp& app) {
  const auto& v = app.m_GameVar;
  if (app.m_GameOver >= 1) return;
  // DrawRotation negates its argument, so the recorder receives heading + 180.
  DrawRotation(app, -(v[kHeading] + 180));
  const int f = std::clamp(static_cast<int>(std::floor(v[kWalkCycle] / 8)), 0, 3);
  app.p_DrawGfx(v[kCharX] - app.m_CamX, v[kCharY] - app.m_CamY, gCharacter + f);
}

void CrawlerTouches(c_MyApp& app, int r) {
  auto& o = app.m_Obj;
  auto& v = app.m_GameVar;
  if (!(std::fabs(o[r + kX] - v[kCharX]) < kTouchBox && std::fabs(o[r + kY] - v[kCharY]) < kTouchBox) ||
      app.m_GameOver >= 1)
    return;
  // A touch kills the crawler: the negative hit points make Crawler clear its slot after this
  // call.
  o[r + kHitPoints] = -1;
  for (int n = 0; n < 17; n++) {
    const float fastAngle = app.p_Rand(0, 360);
    const float fast = Rnd(10, 13);
    app.p_ThrowParticle(v[kCharX], v[kCharY], 1, 1, fastAngle, fast);
    const float slowAngle = app.p_Rand(0, 360);
    const float slow = Rnd(3, 6);
    app.p_ThrowParticle(v[kCharX], v[kCharY], 1, 1, slowAngle, slow);
  }
  app.p_PlaySFX(sTouched, 1, 1);
  v[kLives] -= 1;
  app.p_PlaySFX(sFire, 1, 1);
  // The hurt sound plays only for the touch that takes the lives below zero.
  if (v[kLives] < 0) app.p_PlaySFX(sHurt, 1, 1);
}

void CrawlerIsShot(c_MyApp& app, int r) {
  auto& o = app.m_Obj;
  for (int s = 0; s <= kLastObject; s++) {
    const int q = 10 * s;
    // Only shots (kind above 9) are tested, and every shot inside the box counts, so several can
    // land in one update.
    if (!(o[q + kKind] > 9)) continue;
    if (!(std::fabs(o[q + kX] - o[r + kX]) < kHitBox && std::fabs(o[q + kY] - o[r + kY]) < kHitBox)) continue;
    o[q + kKind] = 0;
    o[r + kHitPoints] -= 1;
    // Each hit also speeds the crawler up, which in turn widens a hunter's turning limit.
    o[r + kSpeed] += Rnd(0.5f, 1.5f);
    // The hit that takes hit points below zero is the kill and scores 25; any other hit scores 5.
    const int points = o[r + kHitPoints] < 0 ? 25 : 5;
    app.p_Gimme(points, o[r + kX], o[r + kY]);
    if (points == 5) {
      const int sound = static_cast<int>(app.p_Rand(sScratch, sScratchToo));
      const float rate = Rnd(0.6f, 1.4f);
      app.p_PlaySFX(sound, rate);
    } else {
      const float rate = Rnd(0.6f, 1.4f);
      app.p_PlaySFX(sHit, rate);
    }
    for (int n = 0; n < 5; n++) {
      const int colour = static_cast<int>(std::floor(Rnd(2, 5.99f)));
      const float angle = Rnd(0, 360);
      const float speed = Rnd(3, 6);
      app.p_ThrowParticle(o[r + kX], o[r + kY], 1, colour, angle, speed);
    }
  }
}

void Crawler(c_MyApp& app, int r) {
  auto& o = app.m_Obj;
  auto& v = app.m_GameVar;
  // Crawler direction 0 moves up the screen, the opposite of the character's heading.
  o[r + kX] += SinDeg(o[r + kDir]) * o[r + kSpeed];
  o[r + kY] -= CosDeg(o[r + kDir]) * o[r + kSpeed];

  const int home = static_cast<int>(std::trunc(o[r + kHome]));
  // The smallest home among living crawlers is gathered here and read by the next update.
  if (home < v[kLowestHome]) v[kLowestHome] = static_cast<float>(home);

  // A crawler pressed against a side wall turns a degree per update; the top and bottom walls
  // throw it round by its wall turn.
  const float A = HalfWidth(app, home), B = HalfHeight(app, home);
  // Side walls stop the crawler 8 units inside the room, and each contact turns it by one degree
  // in its own sign.
  const float left = static_cast<float>(kRoomSpacing * home) - kTile * A + 8;
  const float right = static_cast<float>(kRoomSpacing * home) + kTile * A - 8;
  if (o[r + kX] < left) {
    o[r + kX] = left;
    o[r + kDir] += o[r + kTurnSign];
  }
  if (o[r + kX] > right) {
    o[r + kX] = right;
    o[r + kDir] += o[r + kTurnSign];
  }
  if (o[r + kY] < -kTile * B) {
    o[r + kY] = -kTile * B;
    o[r + kDir] += o[r + kTurnSign] * o[r + kWallTurn];
  }
  if (o[r + kY] > kTile * B) {
    o[r + kY] = kTile * B;
    o[r + kDir] += o[r + kTurnSign] * o[r + kWallTurn];
  }

  DrawRotation(app, -o[r + kDir]);
  // The body and overlay frames are drawn at random every update.
  const int body = static_cast<int>(app.p_Rand(gBody, gBodyLast));
  app.p_DrawGfx(o[r + kX] - app.m_CamX, o[r + kY] - app.m_CamY, body);
  const int overlay = static_cast<int>(app.p_Rand(gOverlay, gOverlayLast));
  app.p_DrawGfx(o[r + kX] - app.m_CamX, o[r + kY] - app.m_CamY, overlay);

  // Pointing toward the character uses the crawler's own convention: atan2(dx, -dy).
  const float wanted = std::trunc(maths::ATan2(v[kCharX] - o[r + kX], o[r + kY] - v[kCharY]) * kDegPerRad);
  // A hunter turns at most half its speed in degrees per update, so one with speed 2 turns at most
  // 1 degree.
  const float most = o[r + kSpeed] / 2;
  const float turn =
      std::clamp(static_cast<float>(c_MyApp::m_WhichWayDoIGo(o[r + kDir], wanted, 0, 359)), -most, most);
  if (o[r + kKind] == kHunter) o[r + kDir] += turn;

  // Crawlers whose home room is behind the back wall are removed.
  if (v[kBackWall] > home) o[r + kKind] = 0;
  CrawlerTouches(app, r);
  CrawlerIsShot(app, r);
  if (o[r + kHitPoints] < 0) o[r + kKind] = 0;
}

void Shot(c_MyApp& app, int r) {
  auto& o = app.m_Obj;
  o[r + kX] += o[r + kVelX];
  o[r + kY] += o[r + kVelY];
  o[r + kSpinAngle] += o[r + kSpin];

  const int room = static_cast<int>(o[r + kShotRoom]);
  const float A = HalfWidth(app, room), B = HalfHeight(app, room);
  const float centre = static_cast<float>(kRoomSpacing * room);
  // A shot that leaves its room's span on either axis is freed, but it is still drawn this update.
  if (o[r + kX] < centre - kTile * A || o[r + kX] > centre + kTile * A) {
    o[r + kKind] = 0;
    const float rate = Rnd(0.7f, 1.3f);
    app.p_PlaySFX(sShotGone, rate, 0.15f);
  }
  if (o[r + kY] < -kTile * B || o[r + kY] > kTile * B) {
    o[r + kKind] = 0;
    const float rate = Rnd(0.7f, 1.3f);
    app.p_PlaySFX(sShotGone, rate, 0.15f);
  }

  DrawRotation(app, -o[r + kSpinAngle]);
  app.p_DrawGfx(o[r + kX] - app.m_CamX, o[r + kY] - app.m_CamY, gShot);
  if (app.m_GameVar[kBackWall] > room) o[r + kKind] = 0;
}

void Objects(c_MyApp& app) {
  auto& o = app.m_Obj;
  for (int k = 0; k <= kLastObject; k++) {
    const int r = 10 * k;
    const float kind = o[r + kKind];
    // The kind is read once per slot, so a crawler cleared in this update is not also run as a
    // shot.
    if (kind >= 1 && kind <= 9) Crawler(app, r);
    if (kind > 9) Shot(app, r);
  }
}

}  // namespace

int c_MyApp::p_Game_Otakupunk() {
  auto& v = m_GameVar;
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;

  // The backdrop shifts colour as the character walks.
  const float x = v[kCharX];
  // Each channel moves between 10 and 50 as x changes, at a different rate for each.
  m_BgTargetR = 10 + 40 * std::fabs(SinDeg(x / 24));
  m_BgTargetG = 10 + 40 * std::fabs(CosDeg(x / 26));
  m_BgTargetB = 10 + 40 * std::fabs(CosDeg(x / 28));
  p_DoBG();
  p_ResetDraw();

  // The camera follows more slowly up and down than across.
  const float driftX = (m_CamX - m_CamTargetX) / 8, driftY = (m_CamY - m_CamTargetY) / 16;
  // The camera closes 1/8 of its gap across and 1/16 up and down each update, and the snow drifts
  // by the same amount.
  m_CamX -= driftX;
  m_CamY -= driftY;
  p_DoSnow(driftX, driftY);
  p_AnalogueControl(1);
  p_ResetDraw();

  // A room cleared raises the lowest home room above anything seen before.
  const int lowest =
      v[kLowestHome] >= kNoCrawler ? static_cast<int>(kNoCrawler) : static_cast<int>(v[kLowestHome]);
  if (v[kHighestLowest] < v[kLowestHome]) {
    p_PlaySFX(sRoomClear, 1, 1);
    p_PlaySFX(sRoomClearToo, 1, 1);
    v[kHighestLowest] = v[kLowestHome];
  }
  // The value is reset before Objects runs, so each living crawler can lower it again.
  v[kLowestHome] = kNoCrawler;

  m_CamTargetX = v[kCharX] - W / 2;
  m_CamTargetY = v[kCharY] - H / 2;

  Walk(*this);
  Corridor(*this);
  Rooms(*this, lowest);

  const int room = RoomOf(v[kCharX]);
  // Once the character is more than three rooms past the back wall, the wall moves up to three
  // rooms behind it.
  if (room > v[kBackWall] + 3) {
    v[kBackWall] = static_cast<float>(room - 3);
    // A sound is drawn from the eleven that follow sOwnFirst.
    const int sound = sOwnFirst + static_cast<int>(p_Rand(1, 11));
    p_PlaySFX(sound, 1, 1);
  }

  Shoot(*this, room);
  // Confine runs after Walk, so this update's move is corrected before the character is drawn.
  Confine(*this, room, lowest);
  DrawCharacter(*this);
  Objects(*this);

  p_ResetDraw();
  if (v[kLives] < 0) m_GameOver = 1;
  p_DoParticles(1);
  p_ScoreDisplay(static_cast<int>(std::trunc(v[kLives])));
  return 0;
}
