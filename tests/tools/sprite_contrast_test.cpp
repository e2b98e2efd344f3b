// Can a new player find their own figure? Every game is started on the headless backend and,
// once its backdrop has faded in, the player's figure is looked up in the draw list. The figure's
// mean colour (its opaque pixels in the generated sheet, times the tint it is drawn with) is
// compared with the ground under it: the clear colour with every shape and sprite the game drew
// before the figure laid over it, averaged over the figure's own footprint. The lighter of the two
// must be at least three times the darker in relative luminance (+0.05), the usual legibility bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app_fixture.h"
#include "platform/framework.h"
#include "tools/png_pixels.h"

namespace {

constexpr double kMinContrast = 3.0;

struct Colour {
  double r = 0, g = 0, b = 0;  // 0..255, sRGB
};

double Linear(double c) {
  c /= 255;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double Luminance(Colour c) {
  return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}
double Contrast(Colour a, Colour b) {
  const double la = Luminance(a) + 0.05, lb = Luminance(b) + 0.05;
  return std::max(la, lb) / std::min(la, lb);
}

// One generated image at the "-hd" level (2 pixels a unit), cut into frames like the loader does.
struct Sheet {
  int w = 0, h = 0, frameW = 0, frameH = 0;  // pixels
  float unitsW = 0, unitsH = 0;              // one frame in virtual units
  std::vector<unsigned char> rgba;

  bool Load(const std::string& base, int fw, int fh) {
    Pixels png = LoadPng(DataPath() + base + "-hd.png");
    if (png.rgba.empty()) return false;
    w = png.w, h = png.h;
    rgba = std::move(png.rgba);
    frameW = 2 * fw, frameH = 2 * fh;
    unitsW = static_cast<float>(fw), unitsH = static_cast<float>(fh);
    return true;
  }
  // Pixel (px, py) of frame f, or nullptr outside the frame.
  const unsigned char* At(int f, int px, int py) const {
    if (px < 0 || py < 0 || px >= frameW || py >= frameH || w < frameW) return nullptr;
    const int cols = w / frameW;
    const int x = (f % cols) * frameW + px, y = (f / cols) * frameH + py;
    if (y >= h) return nullptr;
    return &rgba[(static_cast<size_t>(y) * w + x) * 4];
  }
  // Alpha-weighted mean colour of a frame's opaque pixels, and how much of the frame they cover.
  Colour Mean(int f, double* coverage = nullptr) const {
    double r = 0, g = 0, b = 0, a = 0;
    for (int y = 0; y < frameH; y++)
      for (int x = 0; x < frameW; x++) {
        const unsigned char* p = At(f, x, y);
        if (!p) continue;
        const double w = p[3] / 255.0;
        r += w * p[0], g += w * p[1], b += w * p[2], a += w;
      }
    if (coverage) *coverage = a / (frameW * frameH);
    if (a <= 0) return {};
    return {r / a, g / a, b / a};
  }
};

// The images a game can draw under its player, by image slot: the six sprite sheets, the pods of
// the tethered hook, the heart, the flecks and stars, and the whirlpool swirl.
const std::map<int, Sheet>& Sheets() {
  static const std::map<int, Sheet> sheets = [] {
    std::map<int, Sheet> s;
    const struct {
      int slot;
      const char* base;
      int fw, fh;
    } files[] = {{0, "sprt_0", 40, 40}, {1, "sprt_1", 40, 40}, {2, "sprt_2", 40, 40}, {3, "sprt_3", 40, 40},
                 {4, "sprt_4", 40, 40}, {5, "sprt_5", 40, 40}, {11, "pop", 8, 8},     {50, "heart", 32, 32},
                 {96, "parts", 8, 8},   {99, "menu", 256, 256}};
    for (const auto& f : files)
      if (!s[f.slot].Load(f.base, f.fw, f.fh)) s.erase(f.slot);
    return s;
  }();
  return sheets;
}

// One draw-list entry as the render plays it back.
struct Entry {
  float code, x, y, rot, a, b, frame, alpha;
  Colour tint;
  bool additive;
};

Entry ReadEntry(const c_MyApp& app, int k) {
  const auto& l = app.m_DrawList;
  const int p = 15 * k;
  return {l[p],          l[p + 1], l[p + 2],
          l[p + 3],      l[p + 4], l[p + 5],
          l[p + 6],      l[p + 7], {l[p + 10], l[p + 11], l[p + 12]},
          l[p + 13] == 3};
}

// Where a screen point falls in an image entry's frame, in frame pixels (the handle is the
// centre; the inverse of the render's turn and scale).
bool FramePixel(const Entry& e, const Sheet& s, float X, float Y, int& px, int& py) {
  if (e.a == 0 || e.b == 0) return false;
  const float t = e.rot * 3.14159265f / 180, c = std::cos(t), sn = std::sin(t);
  const float dx = X - e.x, dy = Y - e.y;
  const float lx = (dx * c - dy * sn) / e.a + s.unitsW / 2, ly = (dx * sn + dy * c) / e.b + s.unitsH / 2;
  px = static_cast<int>(std::floor(lx * 2)), py = static_cast<int>(std::floor(ly * 2));
  return px >= 0 && py >= 0 && px < s.frameW && py < s.frameH;
}

// The player's figure: an image slot with a range of frames, or a plain shape of one colour.
// Graphics drawn just before it that belong to the same figure (a tail, the limbs behind a body)
// are not its ground; where other figures share its graphic, the player's is the one drawn last
// before the graphic that only the player has (a face, say).
struct Figure {
  float code;                       // image slot, or kDrawRect / kDrawOval
  int first, last;                  // frames (ignored for shapes)
  Colour tint;                      // the draw colour at the start of play
  int ownFirst = -1, ownLast = -1;  // graphic numbers of the figure's other parts
  int marker = -1;                  // graphic number drawn only with the player's figure
  float minAlpha = 0;               // fainter copies of the figure (a ghost, a trail) are not it
};

Figure Gfx(int first, int last, Colour tint = {255, 255, 255}) {
  return {static_cast<float>(first / 64), first % 64, last % 64, tint};
}
Figure Slot(int slot, int frame, Colour tint = {255, 255, 255}) {
  return {static_cast<float>(slot), frame, frame, tint};
}
Figure Shape(float code, Colour colour) {
  return {code, 0, 0, colour};
}
Figure WithParts(Figure f, int first, int last, int marker = -1) {
  f.ownFirst = first, f.ownLast = last, f.marker = marker;
  return f;
}

bool IsGraphic(const Entry& e, int first, int last) {
  if (e.code < 0 || e.code > 5 || first < 0) return false;
  const int n = static_cast<int>(e.code) * 64 + static_cast<int>(e.frame);
  return n >= first && n <= last;
}

// The colour at a screen point after the clear colour and entries [0, upTo) are painted, leaving
// out the graphics numbered [skipFirst, skipLast].
Colour PaintedAt(const c_MyApp& app, int upTo, float X, float Y, int skipFirst, int skipLast) {
  Colour c{app.m_ClsR, app.m_ClsG, app.m_ClsB};
  for (int k = 0; k < upTo; k++) {
    const Entry e = ReadEntry(app, k);
    if (IsGraphic(e, skipFirst, skipLast)) continue;
    double r = e.tint.r, g = e.tint.g, b = e.tint.b, a = e.alpha;
    if (e.code == kDrawRect) {
      if (X < std::min(e.x, e.x + e.a) || X >= std::max(e.x, e.x + e.a) || Y < std::min(e.y, e.y + e.b) ||
          Y >= std::max(e.y, e.y + e.b))
        continue;
    } else if (e.code == kDrawOval) {
      if (e.a == 0 || e.b == 0) continue;
      const double u = (X - e.x) / e.a, v = (Y - e.y) / e.b;
      if (u * u + v * v > 1) continue;
    } else if (e.code >= 0) {
      const auto it = Sheets().find(static_cast<int>(e.code));
      if (it == Sheets().end()) continue;  // the font and the menu icons: never a figure's ground
      int px = 0, py = 0;
      if (!FramePixel(e, it->second, X, Y, px, py)) continue;
      const unsigned char* p = it->second.At(static_cast<int>(e.frame), px, py);
      if (!p || p[3] == 0) continue;
      r *= p[0] / 255.0, g *= p[1] / 255.0, b *= p[2] / 255.0, a *= p[3] / 255.0;
    } else {
      continue;  // lines are too thin to be anyone's ground
    }
    a = std::clamp(a, 0.0, 1.0);
    if (e.additive) {
      c = {std::min(255.0, c.r + a * r), std::min(255.0, c.g + a * g), std::min(255.0, c.b + a * b)};
    } else {
      c = {c.r + a * (r - c.r), c.g + a * (g - c.g), c.b + a * (b - c.b)};
    }
  }
  return c;
}

// What the player looks like and what lies under them, from the current draw list.
struct Measured {
  bool found = false;
  Entry figure{};
  Colour colour, ground;
  double ratio = 0;
};

bool SameTint(Colour a, Colour b) {
  return std::fabs(a.r - b.r) < 0.5 && std::fabs(a.g - b.g) < 0.5 && std::fabs(a.b - b.b) < 0.5;
}

bool IsFigure(const Figure& f, const Entry& e) {
  if (e.code != f.code) return false;
  if (f.code < 0) return SameTint(e.tint, f.tint) && e.alpha > 0;
  return e.frame >= static_cast<float>(f.first) && e.frame <= static_cast<float>(f.last) &&
         e.alpha > f.minAlpha;
}
Figure Solid(Figure f) {
  f.minAlpha = 0.5f;
  return f;
}

Measured Measure(const c_MyApp& app, const Figure& f) {
  Measured m;
  const int n = app.m_DrawCount / 15;
  int k = 0;
  if (f.marker >= 0) {
    int mark = 0;
    while (mark < n && !IsGraphic(ReadEntry(app, mark), f.marker, f.marker)) mark++;
    if (mark == n) return m;
    k = mark;
    while (k >= 0 && !IsFigure(f, ReadEntry(app, k))) k--;
    if (k < 0) return m;
  } else {
    while (k < n && !IsFigure(f, ReadEntry(app, k))) k++;
    if (k == n) return m;
  }
  m.found = true;
  m.figure = ReadEntry(app, k);
  const Entry& e = m.figure;

  // The ground is averaged over the figure's footprint, each point weighted by the figure's cover.
  double r = 0, g = 0, b = 0, wsum = 0;
  auto addGround = [&](float X, float Y, double w) {
    const Colour c = PaintedAt(app, k, X, Y, f.ownFirst, f.ownLast);
    r += w * c.r, g += w * c.g, b += w * c.b, wsum += w;
  };
  if (f.code < 0) {
    m.colour = e.tint;
    const float hx = f.code == kDrawOval ? e.a : e.a / 2, hy = f.code == kDrawOval ? e.b : e.b / 2;
    const float cx = f.code == kDrawOval ? e.x : e.x + hx, cy = f.code == kDrawOval ? e.y : e.y + hy;
    for (float v = -1; v <= 1; v += 0.125f)
      for (float u = -1; u <= 1; u += 0.125f)
        if (f.code != kDrawOval || u * u + v * v <= 1)
          addGround(cx + u * std::fabs(hx), cy + v * std::fabs(hy), 1);
  } else {
    const Sheet& s = Sheets().at(static_cast<int>(f.code));
    const Colour art = s.Mean(static_cast<int>(e.frame));
    m.colour = {art.r * e.tint.r / 255, art.g * e.tint.g / 255, art.b * e.tint.b / 255};
    const float t = e.rot * 3.14159265f / 180, c = std::cos(t), sn = std::sin(t);
    for (int py = 0; py < s.frameH; py += 2)
      for (int px = 0; px < s.frameW; px += 2) {
        const unsigned char* p = s.At(static_cast<int>(e.frame), px, py);
        if (!p || p[3] == 0) continue;
        // Frame pixel to screen point: the render's placement of a centred frame.
        const float lx = ((px + 0.5f) / 2 - s.unitsW / 2) * e.a, ly = ((py + 0.5f) / 2 - s.unitsH / 2) * e.b;
        addGround(e.x + lx * c + ly * sn, e.y - lx * sn + ly * c, p[3] / 255.0);
      }
  }
  if (wsum > 0) m.ground = {r / wsum, g / wsum, b / wsum};
  // A figure drawn see-through shows as much of its ground as its alpha leaves.
  const double a = std::clamp(static_cast<double>(e.alpha), 0.0, 1.0);
  m.colour = {a * m.colour.r + (1 - a) * m.ground.r, a * m.colour.g + (1 - a) * m.ground.g,
              a * m.colour.b + (1 - a) * m.ground.b};
  m.ratio = Contrast(m.colour, m.ground);
  return m;
}

std::string Describe(Colour c) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.0f, %.0f, %.0f)", c.r, c.g, c.b);
  return buf;
}

// ---------------------------------------------------------------------------------------------
// The measure itself
// ---------------------------------------------------------------------------------------------

TEST(SpriteContrast, LuminanceAndRatioFollowTheLegibilityFormula) {
  EXPECT_NEAR(Contrast({255, 255, 255}, {0, 0, 0}), 21.0, 1e-9);
  EXPECT_NEAR(Contrast({0, 0, 0}, {255, 255, 255}), 21.0, 1e-9);
  EXPECT_NEAR(Contrast({119, 119, 119}, {255, 255, 255}), 4.48, 0.01);
  EXPECT_NEAR(Luminance({255, 0, 0}), 0.2126, 1e-9);
  EXPECT_NEAR(Contrast({80, 80, 80}, {80, 80, 80}), 1.0, 1e-9);
}

class SpriteContrastApp : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    Boot();
  }
  // Lays a one-frame picture into the draw list as the games do: a ground, then the figure.
  void DrawOver(Colour clear, const std::vector<Entry>& list) {
    app->m_ClsR = static_cast<float>(clear.r), app->m_ClsG = static_cast<float>(clear.g);
    app->m_ClsB = static_cast<float>(clear.b);
    app->p_ResetDraw();
    app->m_DrawCount = 0;
    for (const Entry& e : list) {
      app->p_SetCol(static_cast<float>(e.tint.r), static_cast<float>(e.tint.g), static_cast<float>(e.tint.b),
                    e.alpha);
      app->p_SetSize(e.a, e.b);
      if (e.code == kDrawRect)
        app->p_Rect(e.x, e.y, e.a, e.b);
      else
        app->p_DrawImg(static_cast<int>(e.code), e.x, e.y, e.frame);
    }
  }
};

// A figure drawn dark on a dark ground fails; the same figure over a light rectangle laid under it
// passes, because the ground is what was painted under the figure, not only the clear colour.
TEST_F(SpriteContrastApp, ADarkFigureOnADarkGroundFailsAndTheGroundUnderItCounts) {
  ASSERT_TRUE(Sheets().count(2)) << "sprite sheets missing from " << DataPath();
  const Figure ship = Gfx(152, 152, {0, 40, 80});  // the thrust ship, tinted navy
  const Entry navyShip{2, 300, 200, 0, 1, 1, 152 % 64, 1, {0, 40, 80}, false};
  DrawOver({0, 0, 0}, {navyShip});
  Measured m = Measure(*app, ship);
  ASSERT_TRUE(m.found);
  EXPECT_LT(m.ratio, kMinContrast) << Describe(m.colour) << " on " << Describe(m.ground);

  const Entry paleGround{kDrawRect, 250, 150, 0, 100, 100, 0, 1, {230, 230, 230}, false};
  DrawOver({0, 0, 0}, {paleGround, navyShip});
  m = Measure(*app, ship);
  ASSERT_TRUE(m.found);
  EXPECT_NEAR(m.ground.r, 230, 0.5) << "the rectangle covers the whole footprint";
  EXPECT_GE(m.ratio, kMinContrast) << Describe(m.colour) << " on " << Describe(m.ground);

  // A shape figure: a black paddle on a near-black room fails, a light one passes.
  const Entry room{kDrawRect, 0, 0, 0, 640, 480, 0, 1, {20, 20, 30}, false};
  for (const auto& [colour, legible] :
       {std::pair{Colour{10, 10, 10}, false}, {Colour{100, 255, 100}, true}}) {
    DrawOver({0, 0, 0}, {room, Entry{kDrawRect, 300, 400, 0, 48, 8, 0, 1, colour, false}});
    m = Measure(*app, Shape(kDrawRect, colour));
    ASSERT_TRUE(m.found);
    EXPECT_EQ(m.ratio >= kMinContrast, legible) << Describe(colour) << " ratio " << m.ratio;
  }
}

// ---------------------------------------------------------------------------------------------
// Every game's player, at the start of play
// ---------------------------------------------------------------------------------------------

struct GameRow {
  char letter;
  Figure figure;
  int updates;  // until the backdrop has faded in and the figure stands in play
};

const GameRow kGames[] = {
    {'A', Gfx(304, 311), 150},                          // soldier, walk and carry frames
    {'B', Gfx(5, 5), 150},                              // the hopper on its platform
    {'C', Shape(kDrawOval, {100, 255, 100}), 150},      // the rolling ball
    {'D', Gfx(64, 70, {0, 0, 0}), 300},                 // the ninja, a black silhouette
    {'E', WithParts(Gfx(96, 96), 97, 102, 106), 150},   // the egg body that wears the player's face
    {'F', Gfx(16, 16), 150},                            // the swimmer
    {'G', Shape(kDrawOval, {0, 180, 0}), 150},          // the golf ball
    {'H', Gfx(22, 23), 150},                            // the shepherd
    {'I', Gfx(153, 153), 150},                          // the aiming cursor
    {'J', Gfx(200, 210), 150},                          // the wrestler
    {'K', Slot(11, 12), 150},                           // the craft
    {'L', Solid(WithParts(Gfx(76, 78), 76, 78)), 150},  // the runner (its ghost is faint by design)
    {'M', Gfx(86, 86), 150},                            // the explorer
    {'N', Gfx(13, 13), 150},                            // the bird
    {'O', Gfx(56, 59), 150},                            // the shooter
    {'P', Shape(kDrawOval, {80, 255, 80}), 150},        // the hopping creature
    {'Q', Gfx(224, 234), 150},                          // the digger
    {'R', Shape(kDrawOval, {255, 255, 255}), 150},      // the player's white ball
    {'S', WithParts(Gfx(20, 20), 21, 21), 150},         // the sea creature's head, over its tail
    {'T', Gfx(152, 152), 150},                          // the ship, untinted
    {'U', Gfx(152, 152, {255, 255, 255}), 150},         // the ship, in its own colours
    {'V', Gfx(160, 160), 150},                          // the ship on the left edge
    {'W', Shape(kDrawRect, {100, 255, 100}), 150},      // the paddle
    {'X', Solid(WithParts(Gfx(55, 55), 55, 55)), 150},  // the crosshair
    {'Y', Gfx(280, 282), 150},                          // the cursor
    {'Z', Gfx(328, 333), 150},                          // the sorter
};

void PrintTo(const GameRow& row, std::ostream* os) {
  *os << "game " << row.letter;
}

class PlayerFigure : public AppTest, public ::testing::WithParamInterface<GameRow> {};

TEST_P(PlayerFigure, StandsOutFromTheGroundItIsDrawnOn) {
  const GameRow& row = GetParam();
  ASSERT_TRUE(Sheets().count(0)) << "sprite sheets missing from " << DataPath();
  Boot();
  StartGame(row.letter - 'A' + 1);
  Step(row.updates);
  const Measured m = Measure(*app, row.figure);
  ASSERT_TRUE(m.found) << "game " << row.letter << " drew no player figure after " << row.updates
                       << " updates";
  EXPECT_TRUE(SameTint(m.figure.tint, row.figure.tint))
      << "game " << row.letter << " draws its player tinted " << Describe(m.figure.tint)
      << ", the table says " << Describe(row.figure.tint);
  EXPECT_GE(m.ratio, kMinContrast) << "game " << row.letter << ": the player " << Describe(m.colour) << " on "
                                   << Describe(m.ground) << ", " << m.ratio << ":1";
}

INSTANTIATE_TEST_SUITE_P(EveryGame, PlayerFigure, ::testing::ValuesIn(kGames),
                         [](const ::testing::TestParamInfo<GameRow>& info) {
                           return std::string(1, info.param.letter);
                         });

}  // namespace
