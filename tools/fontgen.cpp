// Build step: zx_fontgen GLYPHS.txt OUTBASE draws the game's pixel font into OUTBASE.png, -hd.png
// and -hd2.png: 128 frames of 16 x 16 units (16 per row), frame k = character k + 32, plus the
// pad button icons (frames 96..108) and keyboard key caps (112..124). Glyphs come from the hand-made
// grid; icons are drawn here from simple shapes and the grid's capital letters. Higher levels are
// nearest-neighbour enlargements so the font stays crisp.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kCell = 16;
constexpr int kCols = 16, kRows = 8;
constexpr int kW = kCell * kCols, kH = kCell * kRows;
// Ink starts one column in, so with the pen's half-frame offset text begins exactly at its left edge;
// cap height starts at row 3, so a 10-unit line holds caps, descenders and the shadow.
constexpr int kInkX = 1, kInkY = 3;

// Pixel kinds, painted in this order of precedence over the shadow.
enum Px : unsigned char { kEmpty = 0, kInk, kFill, kGrey, kShadow };
using Cell = std::array<std::array<Px, kCell>, kCell>;
using Glyph = std::vector<std::string>;

struct Rgba {
  unsigned char r, g, b, a;
};
// White ink and light grey take the text's tint; the shadow and key-cap fill stay dark under any tint.
constexpr Rgba kColours[] = {{0, 0, 0, 0}, {255, 255, 255, 255}, {38, 43, 68, 255}, {139, 155, 180, 255}, {24, 20, 37, 255}};

bool LoadGlyphs(const char* path, std::map<int, Glyph>& glyphs) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "font: cannot read %s\n", path);
    return false;
  }
  std::string line;
  int current = -1, lineNo = 0;
  while (std::getline(in, line)) {
    lineNo++;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '@') {
      if (line.size() != 2) {
        std::fprintf(stderr, "%s:%d: a glyph header is '@' followed by one character\n", path, lineNo);
        return false;
      }
      current = static_cast<unsigned char>(line[1]);
      if (glyphs.count(current)) {
        std::fprintf(stderr, "%s:%d: glyph '%c' is drawn twice\n", path, lineNo, line[1]);
        return false;
      }
      glyphs[current] = {};
      continue;
    }
    if (current < 0 || line.find_first_not_of(".#") != std::string::npos) {
      std::fprintf(stderr, "%s:%d: expected a row of '.' and '#'\n", path, lineNo);
      return false;
    }
    glyphs[current].push_back(line);
  }
  for (const auto& [code, rows] : glyphs) {
    if (rows.size() < 7 || rows.size() > 9) {
      std::fprintf(stderr, "%s: glyph '%c' has %zu rows (7 to 9 expected)\n", path, code, rows.size());
      return false;
    }
    for (const std::string& r : rows) {
      if (r.size() != rows[0].size() || r.size() > 12) {
        std::fprintf(stderr, "%s: glyph '%c' has rows of different or excessive width\n", path, code);
        return false;
      }
    }
  }
  for (int c = 33; c <= 126; c++) {
    if (!glyphs.count(c)) {
      std::fprintf(stderr, "%s: glyph '%c' is missing\n", path, c);
      return false;
    }
  }
  return true;
}

void Put(Cell& cell, int x, int y, Px kind) {
  if (x >= 0 && y >= 0 && x < kCell && y < kCell) cell[y][x] = kind;
}

void Stamp(Cell& cell, const Glyph& g, int x0, int y0, Px kind) {
  for (size_t y = 0; y < g.size(); y++)
    for (size_t x = 0; x < g[y].size(); x++)
      if (g[y][x] == '#') Put(cell, x0 + static_cast<int>(x), y0 + static_cast<int>(y), kind);
}

// Every drawn pixel casts a shadow one down and one right onto empty space.
void AddShadow(Cell& cell) {
  Cell out = cell;
  for (int y = 0; y < kCell - 1; y++)
    for (int x = 0; x < kCell - 1; x++)
      if (cell[y][x] != kEmpty && out[y + 1][x + 1] == kEmpty) out[y + 1][x + 1] = kShadow;
  cell = out;
}

bool InCircle(int x, int y, float cx, float cy, float r) {
  float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
  return dx * dx + dy * dy <= r * r;
}

// A rectangle [x0, x1] x [y0, y1] with its corners rounded off by `round` pixels.
bool InRounded(int x, int y, int x0, int y0, int x1, int y1, int round) {
  if (x < x0 || x > x1 || y < y0 || y > y1) return false;
  int dx = std::max({x0 + round - x, x - (x1 - round), 0});
  int dy = std::max({y0 + round - y, y - (y1 - round), 0});
  return dx + dy <= round;
}

// A round face button (11 across) with a label knocked out of it.
Cell RoundButton(const Glyph& label) {
  Cell c{};
  for (int y = 0; y < kCell; y++)
    for (int x = 0; x < kCell; x++)
      if (InCircle(x, y, kInkX + 5.5f, 7.5f, 5.6f)) c[y][x] = kInk;
  Stamp(c, label, kInkX + 3, 4, kEmpty);
  AddShadow(c);
  return c;
}

// A wide shoulder button (13 across), rounded more on top, with its label knocked out.
Cell ShoulderButton(const Glyph& label) {
  Cell c{};
  for (int y = 0; y < kCell; y++)
    for (int x = 0; x < kCell; x++)
      if (InRounded(x, y, kInkX, 3, kInkX + 12, 11, y < 7 ? 3 : 1)) c[y][x] = kInk;
  Stamp(c, label, kInkX + 4, 4, kEmpty);
  AddShadow(c);
  return c;
}

// A d-pad cross with the pressed arm lit: 0 up, 1 down, 2 left, 3 right. The cross is dark inside
// a white rim, so the one solid white arm stands out under any tint.
Cell DPad(int arm) {
  Cell c{};
  const int x0 = kInkX, y0 = 2;  // 11 x 11 box, arms 5 wide including the rim
  auto inCross = [](int x, int y) {
    return x >= 0 && y >= 0 && x < 11 && y < 11 && ((x >= 3 && x <= 7) || (y >= 3 && y <= 7));
  };
  for (int y = 0; y < 11; y++) {
    for (int x = 0; x < 11; x++) {
      if (!inCross(x, y)) continue;
      const bool rim = !inCross(x - 1, y) || !inCross(x + 1, y) || !inCross(x, y - 1) || !inCross(x, y + 1);
      const bool vertical = x >= 4 && x <= 6, horizontal = y >= 4 && y <= 6;
      const bool lit = (arm == 0 && vertical && y < 4) || (arm == 1 && vertical && y > 6) ||
                       (arm == 2 && horizontal && x < 4) || (arm == 3 && horizontal && x > 6);
      c[y0 + y][x0 + x] = (rim || lit) ? kInk : kFill;
    }
  }
  AddShadow(c);
  return c;
}

// A keyboard key cap (11 or 13 across) with its letter, a dark face and a lighter front lip.
Cell KeyCap(const Glyph& letter, int width) {
  Cell c{};
  const int x0 = kInkX, x1 = kInkX + width - 1, y0 = 2, y1 = 12;
  for (int y = y0; y <= y1; y++) {
    for (int x = x0; x <= x1; x++) {
      if (!InRounded(x, y, x0, y0, x1, y1, 1)) continue;
      bool edge = x == x0 || x == x1 || y == y0 || y == y1;
      c[y][x] = edge ? kInk : (y == y1 - 1 ? kGrey : kFill);
    }
  }
  Stamp(c, letter, x0 + (width - 5) / 2, 3, kInk);
  AddShadow(c);
  return c;
}

Cell GlyphCell(const Glyph& g) {
  Cell c{};
  Stamp(c, g, kInkX, kInkY, kInk);
  AddShadow(c);
  return c;
}

bool WritePng(const std::string& path, const std::vector<unsigned char>& base, int level) {
  const int w = kW * level, h = kH * level;
  std::vector<unsigned char> img(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      for (int ch = 0; ch < 4; ch++)
        img[(static_cast<size_t>(y) * w + x) * 4 + ch] = base[(static_cast<size_t>(y / level) * kW + x / level) * 4 + ch];
  if (!stbi_write_png(path.c_str(), w, h, 4, img.data(), w * 4)) {
    std::fprintf(stderr, "font: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zx_fontgen GLYPHS.txt OUTBASE\n");
    return 2;
  }
  std::map<int, Glyph> glyphs;
  if (!LoadGlyphs(argv[1], glyphs)) return 1;

  std::array<Cell, kCols * kRows> cells{};
  for (int code = 33; code <= 126; code++) cells[code - 32] = GlyphCell(glyphs[code]);

  // Icons in the order of the escape letters: J K L I U O Q E F W S A D.
  const char letters[] = "JKLIUOQEFWSAD";
  for (int i = 0; i < 13; i++) {
    const char l = letters[i];
    Cell pad;
    if (i < 4) pad = RoundButton(glyphs['1' + i]);
    else if (i < 6) pad = ShoulderButton(glyphs[l == 'U' ? 'L' : 'R']);
    else if (i < 9) pad = RoundButton(glyphs[l]);
    else pad = DPad(i - 9);
    cells[96 + i] = pad;
    cells[112 + i] = KeyCap(glyphs[l], (l == 'U' || l == 'O') ? 13 : 11);
  }

  std::vector<unsigned char> base(static_cast<size_t>(kW) * kH * 4, 0);
  for (int f = 0; f < kCols * kRows; f++) {
    const int ox = (f % kCols) * kCell, oy = (f / kCols) * kCell;
    for (int y = 0; y < kCell; y++) {
      for (int x = 0; x < kCell; x++) {
        const Rgba& c = kColours[cells[f][y][x]];
        unsigned char* p = &base[(static_cast<size_t>(oy + y) * kW + ox + x) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
      }
    }
  }

  const std::string out = argv[2];
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(out).parent_path(), ec);
  if (!WritePng(out + ".png", base, 1) || !WritePng(out + "-hd.png", base, 2) || !WritePng(out + "-hd2.png", base, 4))
    return 1;
  return 0;
}
