// The CPU side of preparing a sprite sheet for the GPU, done on the image loader's worker thread
// so the main thread only copies finished pixels into textures: alpha premultiplication, the
// cutting of big sheets into tiles of whole frames, and the mipmap chain of each tile. Pure
// functions on RGBA8 buffers, no GL.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace zxglfw {

// One level of a texture: width x height RGBA8 pixels, rows top to bottom, no padding.
struct PixelLevel {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

// Premultiplied alpha: blending then needs no division, and filtered edges do not pick up the
// colour of fully transparent pixels. Each colour channel becomes round(c * a / 255).
inline void PremultiplyAlpha(uint8_t* rgba, size_t pixelCount) {
  for (size_t i = 0; i < pixelCount; i++) {
    uint8_t* p = rgba + 4 * i;
    const unsigned a = p[3];
    if (a == 255) continue;
    p[0] = static_cast<uint8_t>((p[0] * a + 127) / 255);
    p[1] = static_cast<uint8_t>((p[1] * a + 127) / 255);
    p[2] = static_cast<uint8_t>((p[2] * a + 127) / 255);
  }
}

// Number of levels from width x height down to 1 x 1, each side halved (rounded down, at least 1)
// from one level to the next, as OpenGL sizes them.
inline int MipLevelCount(int width, int height) {
  int count = 1;
  while (width > 1 || height > 1) {
    width = width > 1 ? width / 2 : 1;
    height = height > 1 ? height / 2 : 1;
    count++;
  }
  return count;
}

// The next smaller level: every destination pixel is the rounded average of the block of source
// pixels it covers. Blocks are 2 x 2 for even sides; along an odd side the blocks are cut so that
// every source pixel counts (the last block takes three), and a side of 1 stays 1. The pixels
// must be premultiplied: a transparent pixel then adds nothing but its zero alpha to the average,
// so its (meaningless) colour never bleeds into its neighbours.
inline PixelLevel HalveLevel(const PixelLevel& src) {
  PixelLevel dst;
  dst.width = src.width > 1 ? src.width / 2 : 1;
  dst.height = src.height > 1 ? src.height / 2 : 1;
  dst.rgba.resize(static_cast<size_t>(dst.width) * static_cast<size_t>(dst.height) * 4);
  // Source range [start, end) of destination column x (and row y): start = x * src / dst.
  std::vector<int> colStart(static_cast<size_t>(dst.width) + 1);
  for (int x = 0; x <= dst.width; x++) {
    colStart[static_cast<size_t>(x)] = static_cast<int>(static_cast<int64_t>(x) * src.width / dst.width);
  }
  const size_t srcStride = static_cast<size_t>(src.width) * 4;
  for (int y = 0; y < dst.height; y++) {
    const int y0 = static_cast<int>(static_cast<int64_t>(y) * src.height / dst.height);
    const int y1 = static_cast<int>(static_cast<int64_t>(y + 1) * src.height / dst.height);
    uint8_t* out = dst.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(dst.width) * 4;
    for (int x = 0; x < dst.width; x++) {
      const int x0 = colStart[static_cast<size_t>(x)], x1 = colStart[static_cast<size_t>(x) + 1];
      uint32_t sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; sy++) {
        const uint8_t* row = src.rgba.data() + static_cast<size_t>(sy) * srcStride;
        for (int sx = x0; sx < x1; sx++) {
          const uint8_t* p = row + static_cast<size_t>(sx) * 4;
          sum[0] += p[0];
          sum[1] += p[1];
          sum[2] += p[2];
          sum[3] += p[3];
        }
      }
      const uint32_t n = static_cast<uint32_t>((x1 - x0) * (y1 - y0));
      if (n == 4) {  // the usual 2 x 2 block: a shift rather than four divisions
        for (int c = 0; c < 4; c++) out[4 * x + c] = static_cast<uint8_t>((sum[c] + 2) >> 2);
      } else {
        for (int c = 0; c < 4; c++) out[4 * x + c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
      }
    }
  }
  return dst;
}

// The whole chain: the base level first, then every halving down to 1 x 1.
inline std::vector<PixelLevel> BuildMipChain(PixelLevel base) {
  std::vector<PixelLevel> chain;
  chain.reserve(static_cast<size_t>(MipLevelCount(base.width, base.height)));
  chain.push_back(std::move(base));
  while (chain.back().width > 1 || chain.back().height > 1) chain.push_back(HalveLevel(chain.back()));
  return chain;
}

// Where each level of a mip chain sits in the one texture that holds them all. A software renderer
// reads a plain texture faster than it picks a level of a mipmapped one pixel by pixel, and one
// texture keeps a sheet's sprites in one draw call whatever their scale: so the levels lie side by
// side, the largest at the left, the others in a column to its right (or in a row below it when a
// column would make the texture too wide). Each level's own pixels start at (x, y) and have a
// one-pixel border repeating their edges, so filtering at a level's edge reads what clamping at a
// texture's edge would.
struct LevelPlace {
  int x = 0, y = 0, w = 0, h = 0;
};
struct MipAtlas {
  int width = 0, height = 0;  // 0 when the levels do not fit in a texture of maxSide
  std::vector<LevelPlace> levels;
};

inline MipAtlas PlanMipAtlas(int w, int h, int maxSide) {
  std::vector<LevelPlace> sizes;
  for (int lw = w, lh = h;;) {
    sizes.push_back({0, 0, lw, lh});
    if (lw <= 1 && lh <= 1) break;
    lw = lw > 1 ? lw / 2 : 1;
    lh = lh > 1 ? lh / 2 : 1;
  }
  MipAtlas column, row;
  column.levels = row.levels = sizes;
  column.levels[0].x = column.levels[0].y = row.levels[0].x = row.levels[0].y = 1;
  int down = 0, across = 0;
  for (size_t i = 1; i < sizes.size(); i++) {
    column.levels[i].x = w + 3;
    column.levels[i].y = down + 1;
    down += sizes[i].h + 2;
    row.levels[i].x = across + 1;
    row.levels[i].y = h + 3;
    across += sizes[i].w + 2;
  }
  const int extraW = sizes.size() > 1 ? sizes[1].w + 2 : 0, extraH = sizes.size() > 1 ? sizes[1].h + 2 : 0;
  column.width = w + 2 + extraW;
  column.height = std::max(h + 2, down);
  row.width = std::max(w + 2, across);
  row.height = h + 2 + extraH;
  const bool columnFits = column.width <= maxSide && column.height <= maxSide;
  const bool rowFits = row.width <= maxSide && row.height <= maxSide;
  if (columnFits && (!rowFits || static_cast<long long>(column.width) * column.height <=
                                     static_cast<long long>(row.width) * row.height)) {
    return column;
  }
  if (rowFits) return row;
  return MipAtlas{};
}

// A copy of a level with a one-pixel border repeating its edge pixels (corners included).
inline PixelLevel Bordered(const PixelLevel& lv) {
  PixelLevel out;
  out.width = lv.width + 2;
  out.height = lv.height + 2;
  // Appended row by row rather than cleared first and overwritten: the sheets are megabytes.
  out.rgba.reserve(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
  for (int y = 0; y < out.height; y++) {
    const int sy = std::min(std::max(y - 1, 0), lv.height - 1);
    const uint8_t* from = lv.rgba.data() + static_cast<size_t>(sy) * static_cast<size_t>(lv.width) * 4;
    const uint8_t* last = from + static_cast<size_t>(lv.width - 1) * 4;
    out.rgba.insert(out.rgba.end(), from, from + 4);
    out.rgba.insert(out.rgba.end(), from, last + 4);
    out.rgba.insert(out.rgba.end(), last, last + 4);
  }
  return out;
}

// How a sheet is shared out among textures. Creating a texture costs time in proportion to its
// size (some drivers clear it first), so a big sheet becomes several textures, each of whole frames
// and at most a given size where the frames allow: whole rows of frames when a row fits, else
// runs of frames along a row. The last tile of a row or column reaches to the sheet's edge.
struct TileGrid {
  int sheetW = 0, sheetH = 0, frameW = 1, frameH = 1;
  int framesX = 1, framesY = 1;  // frames per tile, across and down
  int tilesX = 1, tilesY = 1;

  int Count() const { return tilesX * tilesY; }
  // Tile holding the frame whose top left corner is at (x, y).
  int TileOf(int x, int y) const {
    const int tx = std::min(x / frameW / framesX, tilesX - 1),
              ty = std::min(y / frameH / framesY, tilesY - 1);
    return ty * tilesX + tx;
  }
  void Rect(int tile, int& x, int& y, int& w, int& h) const {
    const int tx = tile % tilesX, ty = tile / tilesX;
    x = tx * framesX * frameW;
    y = ty * framesY * frameH;
    w = tx == tilesX - 1 ? sheetW - x : framesX * frameW;
    h = ty == tilesY - 1 ? sheetH - y : framesY * frameH;
  }
};

// Frames must be at least 1 x 1 and no bigger than the sheet.
inline TileGrid PlanTiles(int sheetW, int sheetH, int frameW, int frameH, size_t maxTileBytes) {
  TileGrid g;
  g.sheetW = sheetW;
  g.sheetH = sheetH;
  g.frameW = frameW;
  g.frameH = frameH;
  const int cols = std::max(1, sheetW / frameW), rows = std::max(1, sheetH / frameH);
  g.framesX = cols;
  g.framesY = rows;
  if (static_cast<size_t>(sheetW) * static_cast<size_t>(sheetH) * 4 > maxTileBytes) {
    const size_t frameBytes = static_cast<size_t>(frameW) * static_cast<size_t>(frameH) * 4;
    const size_t rowBytes = frameBytes * static_cast<size_t>(cols);
    if (rowBytes <= maxTileBytes) {
      g.framesY = static_cast<int>(std::min<size_t>(maxTileBytes / rowBytes, static_cast<size_t>(rows)));
    } else {
      g.framesY = 1;
      g.framesX =
          static_cast<int>(std::clamp<size_t>(maxTileBytes / frameBytes, 1, static_cast<size_t>(cols)));
    }
  }
  g.tilesX = (cols + g.framesX - 1) / g.framesX;
  g.tilesY = (rows + g.framesY - 1) / g.framesY;
  return g;
}

// The part of a frame that holds any visible pixel, in the frame's own pixels: the rectangle
// [x0, x1) x [y0, y1) with its corners cut along the diagonals, so s0 <= x + y <= s1 and
// d0 <= x - y <= d1 inside. Empty (x0 >= x1) for a frame with nothing in it. Drawing only this
// octagon saves the fill of the empty margins and corners, which software GL pays for pixel by
// pixel: round sprites lose about a sixth of their square (see TrimCorners for when it pays).
struct FrameTrim {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int s0 = 0, s1 = 0, d0 = 0, d1 = 0;
  float cut = 0;  // the area, in frame pixels, that cutting the corners leaves out
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

// The corners of a trim's octagon, clockwise from the top edge's left end, in frame pixels. A
// corner that is not cut gives two equal points.
inline void TrimOutline(const FrameTrim& t, float x[8], float y[8]) {
  const auto clampTo = [](int v, int lo, int hi) { return static_cast<float>(std::min(std::max(v, lo), hi)); };
  const float x0 = static_cast<float>(t.x0), y0 = static_cast<float>(t.y0), x1 = static_cast<float>(t.x1),
              y1 = static_cast<float>(t.y1);
  x[0] = clampTo(t.s0 - t.y0, t.x0, t.x1), y[0] = y0;  // top edge
  x[1] = clampTo(t.d1 + t.y0, t.x0, t.x1), y[1] = y0;
  x[2] = x1, y[2] = clampTo(t.x1 - t.d1, t.y0, t.y1);  // right edge
  x[3] = x1, y[3] = clampTo(t.s1 - t.x1, t.y0, t.y1);
  x[4] = clampTo(t.s1 - t.y1, t.x0, t.x1), y[4] = y1;  // bottom edge
  x[5] = clampTo(t.d0 + t.y1, t.x0, t.x1), y[5] = y1;
  x[6] = x0, y[6] = clampTo(t.x0 - t.d0, t.y0, t.y1);  // left edge
  x[7] = x0, y[7] = clampTo(t.s0 - t.x0, t.y0, t.y1);
}

// A software renderer sets up every triangle at a price: the cut corners of a trim pay for their
// four extra triangles only once they hide this many pixels of the screen.
constexpr float kCornersWorthCutting = 8000;

// The outline to draw a trimmed frame with, in frame pixels, clockwise from the top left; returns
// its number of corners. `pixelsPerTexel` is the screen area one texel of the frame covers: the
// octagon when its cut corners hide enough of the screen, else the trim's rectangle.
inline int TrimCorners(const FrameTrim& t, float pixelsPerTexel, float x[8], float y[8]) {
  if (t.cut * pixelsPerTexel < kCornersWorthCutting) {
    const float x0 = static_cast<float>(t.x0), y0 = static_cast<float>(t.y0), x1 = static_cast<float>(t.x1),
                y1 = static_cast<float>(t.y1);
    x[0] = x0, y[0] = y0, x[1] = x1, y[1] = y0, x[2] = x1, y[2] = y1, x[3] = x0, y[3] = y1;
    return 4;
  }
  TrimOutline(t, x, y);
  int n = 0;  // corners left once the uncut ones (two equal points) are merged
  for (int i = 0; i < 8; i++) {
    if (n > 0 && x[i] == x[n - 1] && y[i] == y[n - 1]) continue;
    x[n] = x[i];
    y[n] = y[i];
    n++;
  }
  if (n > 1 && x[n - 1] == x[0] && y[n - 1] == y[0]) n--;
  return n;
}

// The trim of every whole frame of a sheet, left to right, top to bottom, widened by `pad` pixels
// each way (within the frame; the cut corners move out by as much): smaller mip levels spread an
// edge over a few base pixels, and the octagon must still reach that faint rim.
inline std::vector<FrameTrim> TrimFrames(const uint8_t* rgba, int sheetW, int sheetH, int frameW, int frameH,
                                         int pad) {
  const int cols = sheetW / frameW, rows = sheetH / frameH;
  // The pad spreads like a square (the mip levels average square blocks), and a square's corner
  // lies 2 * pad further along x + y.
  const int diagonalPad = 2 * pad;
  std::vector<FrameTrim> trims;
  trims.reserve(static_cast<size_t>(std::max(0, cols * rows)));
  for (int fy = 0; fy < rows; fy++) {
    for (int fx = 0; fx < cols; fx++) {
      int x0 = frameW, y0 = frameH, x1 = 0, y1 = 0;
      int s0 = frameW + frameH, s1 = 0, d0 = frameW, d1 = -frameH;
      for (int y = 0; y < frameH; y++) {
        const uint8_t* row = rgba + (static_cast<size_t>(fy * frameH + y) * static_cast<size_t>(sheetW) +
                                     static_cast<size_t>(fx * frameW)) *
                                        4;
        for (int x = 0; x < frameW; x++) {
          if (row[4 * x + 3] == 0) continue;
          // The pixel is the square [x, x + 1] x [y, y + 1]: each bound takes its far corner.
          x0 = std::min(x0, x);
          x1 = std::max(x1, x + 1);
          y0 = std::min(y0, y);
          y1 = y + 1;
          s0 = std::min(s0, x + y);
          s1 = std::max(s1, x + y + 2);
          d0 = std::min(d0, x - y - 1);
          d1 = std::max(d1, x - y + 1);
        }
      }
      FrameTrim t;
      if (x0 < x1) {
        t = {std::max(0, x0 - pad),       std::max(0, y0 - pad),       std::min(frameW, x1 + pad),
             std::min(frameH, y1 + pad),  s0 - diagonalPad,            s1 + diagonalPad,
             d0 - diagonalPad,            d1 + diagonalPad};
        float x[8], y[8], octagon = 0;
        TrimOutline(t, x, y);
        for (int i = 0; i < 8; i++) octagon += x[i] * y[(i + 1) % 8] - x[(i + 1) % 8] * y[i];
        t.cut = static_cast<float>(t.x1 - t.x0) * static_cast<float>(t.y1 - t.y0) - std::abs(octagon) / 2;
      }
      trims.push_back(t);
    }
  }
  return trims;
}

// A copy of the w x h rectangle at (x, y) of a sheet sheetW pixels wide.
inline PixelLevel CutRect(const uint8_t* rgba, int sheetW, int x, int y, int w, int h) {
  PixelLevel out;
  out.width = w;
  out.height = h;
  const size_t rowBytes = static_cast<size_t>(w) * 4;
  out.rgba.reserve(rowBytes * static_cast<size_t>(h));
  for (int r = 0; r < h; r++) {
    const uint8_t* from =
        rgba + ((static_cast<size_t>(y + r) * static_cast<size_t>(sheetW)) + static_cast<size_t>(x)) * 4;
    out.rgba.insert(out.rgba.end(), from, from + rowBytes);
  }
  return out;
}

// RGBA bytes to RGB565 (red in the top five bits, each channel rounded to its nearest level).
inline void PackRgb565(const uint8_t* rgba, uint16_t* out, size_t count) {
  for (size_t i = 0; i < count; i++, rgba += 4) {
    const unsigned r = (rgba[0] * 31u + 127) / 255, g = (rgba[1] * 63u + 127) / 255, b = (rgba[2] * 31u + 127) / 255;
    out[i] = static_cast<uint16_t>((r << 11) | (g << 5) | b);
  }
}

}  // namespace zxglfw
