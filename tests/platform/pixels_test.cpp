// Preparing sheets for the GPU off the main thread: premultiplied alpha, the mipmap chain of
// every size down to 1 x 1, and the cutting of big sheets into tiles of whole frames.
#include "platform/gl/pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

using namespace zxglfw;

namespace {

PixelLevel Level(int w, int h, std::vector<uint8_t> rgba) {
  PixelLevel lv;
  lv.width = w;
  lv.height = h;
  lv.rgba = std::move(rgba);
  return lv;
}

PixelLevel Filled(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  std::vector<uint8_t> px;
  for (int i = 0; i < w * h; i++) px.insert(px.end(), {r, g, b, a});
  return Level(w, h, px);
}

const uint8_t* At(const PixelLevel& lv, int x, int y) {
  return &lv.rgba[(static_cast<size_t>(y) * lv.width + x) * 4];
}

}  // namespace

TEST(Pixels, PremultiplyScalesColourByAlphaWithRounding) {
  const struct {
    uint8_t in[4], out[4];
  } cases[] = {
      {{200, 100, 50, 255}, {200, 100, 50, 255}},  // opaque: unchanged
      {{200, 100, 50, 0}, {0, 0, 0, 0}},           // transparent: no colour left
      {{255, 255, 255, 128}, {128, 128, 128, 128}},
      {{255, 1, 3, 127}, {127, 0, 1, 127}},  // 1*127/255 = 0.498 rounds down, 3*127/255 = 1.49 to 1
      {{10, 20, 30, 51}, {2, 4, 6, 51}},
  };
  std::vector<uint8_t> px;
  for (const auto& c : cases) px.insert(px.end(), c.in, c.in + 4);
  PremultiplyAlpha(px.data(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); i++) {
    for (int k = 0; k < 4; k++) EXPECT_EQ(px[4 * i + k], cases[i].out[k]) << "case " << i << " channel " << k;
  }
}

TEST(Pixels, MipChainHalvesEverySideDownToOnePixel) {
  const struct {
    int w, h;
    std::vector<std::pair<int, int>> sizes;
  } cases[] = {
      {1, 1, {{1, 1}}},
      {4, 4, {{4, 4}, {2, 2}, {1, 1}}},
      {8, 2, {{8, 2}, {4, 1}, {2, 1}, {1, 1}}},  // the short side stops at 1 while the long one goes on
      {5, 3, {{5, 3}, {2, 1}, {1, 1}}},          // odd sides round down
      {1, 7, {{1, 7}, {1, 3}, {1, 1}}},
      {2048, 512, {}},
  };
  for (const auto& c : cases) {
    const std::vector<PixelLevel> chain = BuildMipChain(Filled(c.w, c.h, 90, 60, 30, 200));
    ASSERT_EQ(static_cast<int>(chain.size()), MipLevelCount(c.w, c.h)) << c.w << "x" << c.h;
    if (!c.sizes.empty()) {
      ASSERT_EQ(chain.size(), c.sizes.size()) << c.w << "x" << c.h;
    }
    for (size_t i = 0; i < chain.size(); i++) {
      const PixelLevel& lv = chain[i];
      if (!c.sizes.empty()) {
        EXPECT_EQ(lv.width, c.sizes[i].first) << c.w << "x" << c.h << " level " << i;
        EXPECT_EQ(lv.height, c.sizes[i].second) << c.w << "x" << c.h << " level " << i;
      }
      ASSERT_EQ(lv.rgba.size(), static_cast<size_t>(lv.width) * lv.height * 4);
      // An even colour stays exactly that colour at every level, whatever the block shapes.
      const uint8_t* p = At(lv, lv.width - 1, lv.height - 1);
      EXPECT_EQ(p[0], 90);
      EXPECT_EQ(p[3], 200);
    }
    EXPECT_EQ(chain.back().width, 1);
    EXPECT_EQ(chain.back().height, 1);
  }
  EXPECT_EQ(MipLevelCount(2048, 512), 12);
}

TEST(Pixels, TransparentPixelsAddNoColourBeyondTheirAlpha) {
  // One opaque red pixel among green ones: fully transparent, then half transparent.
  PixelLevel clear = Level(2, 2, {255, 0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0});
  PremultiplyAlpha(clear.rgba.data(), 4);
  const PixelLevel a = HalveLevel(clear);
  EXPECT_EQ(std::vector<uint8_t>(a.rgba), (std::vector<uint8_t>{64, 0, 0, 64}));

  PixelLevel half = Level(2, 2, {255, 0, 0, 255, 0, 255, 0, 128, 0, 255, 0, 0, 0, 255, 0, 0});
  PremultiplyAlpha(half.rgba.data(), 4);
  const PixelLevel b = HalveLevel(half);
  // Green weighs in at its alpha only: 128 / 4, against 96 of total alpha (255 + 128) / 4.
  EXPECT_EQ(std::vector<uint8_t>(b.rgba), (std::vector<uint8_t>{64, 32, 0, 96}));
}

TEST(Pixels, OddSidesLetEverySourcePixelCount) {
  // 5 x 1 to 2 x 1: blocks of 2 and 3 pixels, so the last column is not dropped.
  const PixelLevel row =
      Level(5, 1, {10, 10, 10, 10, 20, 20, 20, 20, 30, 30, 30, 30, 40, 40, 40, 40, 200, 200, 200, 200});
  const PixelLevel half = HalveLevel(row);
  ASSERT_EQ(half.width, 2);
  EXPECT_EQ(At(half, 0, 0)[0], 15);
  EXPECT_EQ(At(half, 1, 0)[0], 90);  // (30 + 40 + 200) / 3

  // Premultiplied stays premultiplied (no colour above its alpha) through a whole odd chain.
  PixelLevel noisy;
  noisy.width = 13;
  noisy.height = 7;
  uint32_t seed = 7;
  for (int i = 0; i < 13 * 7; i++) {
    for (int k = 0; k < 4; k++) {
      seed = seed * 1664525u + 1013904223u;
      noisy.rgba.push_back(static_cast<uint8_t>(seed >> 24));
    }
  }
  PremultiplyAlpha(noisy.rgba.data(), 13 * 7);
  for (const PixelLevel& lv : BuildMipChain(noisy)) {
    for (size_t i = 0; i < lv.rgba.size(); i += 4) {
      for (int k = 0; k < 3; k++) ASSERT_LE(lv.rgba[i + k], lv.rgba[i + 3]) << lv.width << "x" << lv.height;
    }
  }
}

TEST(Pixels, BigSheetsSplitIntoTilesOfWholeFrames) {
  constexpr size_t kMax = 4u << 20;
  const struct {
    int sheetW, sheetH, frameW, frameH;
    int tilesX, tilesY;
  } cases[] = {
      {1024, 1024, 128, 128, 1, 1},    // fits: one texture
      {2048, 2048, 1024, 1024, 2, 2},  // a row of frames is too big: one frame per tile
      {2048, 2048, 256, 256, 1, 4},    // whole rows of frames, two per tile
      {1280, 1280, 160, 160, 1, 2},    // five rows, then the remaining three
      {2048, 512, 512, 128, 1, 1},
      {2050, 2050, 1024, 1024, 2, 2},  // pixels past the last frame go with the last tile
  };
  for (const auto& c : cases) {
    const TileGrid g = PlanTiles(c.sheetW, c.sheetH, c.frameW, c.frameH, kMax);
    EXPECT_EQ(g.tilesX, c.tilesX) << c.sheetW << " / " << c.frameW;
    EXPECT_EQ(g.tilesY, c.tilesY) << c.sheetH << " / " << c.frameH;
    // The tiles cover the sheet exactly once, and every frame lies whole inside its tile.
    std::vector<int> cover(static_cast<size_t>(c.sheetW) * c.sheetH, 0);
    for (int t = 0; t < g.Count(); t++) {
      int x, y, w, h;
      g.Rect(t, x, y, w, h);
      for (int yy = y; yy < y + h; yy++) {
        for (int xx = x; xx < x + w; xx++) cover[static_cast<size_t>(yy) * c.sheetW + xx]++;
      }
    }
    for (int n : cover) ASSERT_EQ(n, 1);
    for (int fy = 0; fy + c.frameH <= c.sheetH; fy += c.frameH) {
      for (int fx = 0; fx + c.frameW <= c.sheetW; fx += c.frameW) {
        int x, y, w, h;
        g.Rect(g.TileOf(fx, fy), x, y, w, h);
        EXPECT_TRUE(fx >= x && fy >= y && fx + c.frameW <= x + w && fy + c.frameH <= y + h)
            << "frame at " << fx << "," << fy;
      }
    }
  }
}

TEST(Pixels, CutRectCopiesThatPartOfTheSheet) {
  // Each pixel holds its own position.
  std::vector<uint8_t> sheet;
  for (int y = 0; y < 6; y++) {
    for (int x = 0; x < 8; x++)
      sheet.insert(sheet.end(), {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 0, 255});
  }
  const PixelLevel cut = CutRect(sheet.data(), 8, 3, 2, 4, 3);
  ASSERT_EQ(cut.width, 4);
  ASSERT_EQ(cut.height, 3);
  for (int y = 0; y < 3; y++) {
    for (int x = 0; x < 4; x++) {
      EXPECT_EQ(At(cut, x, y)[0], 3 + x);
      EXPECT_EQ(At(cut, x, y)[1], 2 + y);
    }
  }
}

TEST(Pixels, FramesAreTrimmedToTheirVisiblePixelsPlusAPadWithinTheFrame) {
  // Two 8 x 8 frames side by side: the first holds two visible pixels and one transparent pixel
  // with colour left in it, the second nothing visible at all.
  std::vector<uint8_t> sheet(16 * 8 * 4, 0);
  const auto set = [&](int x, int y, uint8_t r, uint8_t a) {
    sheet[(static_cast<size_t>(y) * 16 + x) * 4] = r;
    sheet[(static_cast<size_t>(y) * 16 + x) * 4 + 3] = a;
  };
  set(2, 3, 255, 255);
  set(5, 6, 10, 1);
  set(0, 0, 200, 0);  // transparent: its colour does not count
  set(12, 4, 90, 0);  // the same in the second frame
  const struct {
    int pad;
    FrameTrim first;
  } cases[] = {{0, {2, 3, 6, 7}}, {1, {1, 2, 7, 8}}, {4, {0, 0, 8, 8}}};
  for (const auto& c : cases) {
    const std::vector<FrameTrim> trims = TrimFrames(sheet.data(), 16, 8, 8, 8, c.pad);
    ASSERT_EQ(trims.size(), 2u);
    EXPECT_EQ(trims[0].x0, c.first.x0) << "pad " << c.pad;
    EXPECT_EQ(trims[0].y0, c.first.y0) << "pad " << c.pad;
    EXPECT_EQ(trims[0].x1, c.first.x1) << "pad " << c.pad;
    EXPECT_EQ(trims[0].y1, c.first.y1) << "pad " << c.pad;
    EXPECT_TRUE(trims[1].Empty()) << "pad " << c.pad;
  }
}

TEST(Pixels, TheTrimOctagonHoldsEveryVisiblePixelAndCutsTheCornersOfARoundSprite) {
  // One 40 x 40 frame holding a disc, one holding a single pixel in a corner, one a thin diagonal.
  constexpr int kFrame = 40;
  std::vector<uint8_t> sheet(3 * kFrame * kFrame * 4, 0);
  const auto set = [&](int frame, int x, int y) { sheet[(static_cast<size_t>(y) * 3 * kFrame + frame * kFrame + x) * 4 + 3] = 255; };
  for (int y = 0; y < kFrame; y++) {
    for (int x = 0; x < kFrame; x++) {
      const float dx = static_cast<float>(x) + 0.5f - 20, dy = static_cast<float>(y) + 0.5f - 20;
      if (dx * dx + dy * dy < 18 * 18) set(0, x, y);
    }
  }
  set(1, 39, 0);
  for (int i = 5; i < 35; i++) set(2, i, 39 - i);
  for (const int pad : {0, 4}) {
    const std::vector<FrameTrim> trims = TrimFrames(sheet.data(), 3 * kFrame, kFrame, kFrame, kFrame, pad);
    ASSERT_EQ(trims.size(), 3u);
    for (int f = 0; f < 3; f++) {
      float x[8], y[8];
      TrimOutline(trims[static_cast<size_t>(f)], x, y);
      // Inside a clockwise (on screen) convex outline every point lies right of each edge.
      const auto inside = [&](float px, float py) {
        for (int i = 0; i < 8; i++) {
          const float ex = x[(i + 1) % 8] - x[i], ey = y[(i + 1) % 8] - y[i];
          if (ex * (py - y[i]) - ey * (px - x[i]) < -1e-4f) return false;
        }
        return true;
      };
      for (int py = 0; py < kFrame; py++) {
        for (int px = 0; px < kFrame; px++) {
          if (sheet[(static_cast<size_t>(py) * 3 * kFrame + f * kFrame + px) * 4 + 3] == 0) continue;
          // The whole pixel square, widened by the pad where the frame allows it.
          const float x0 = static_cast<float>(std::max(0, px - pad)), y0 = static_cast<float>(std::max(0, py - pad));
          const float x1 = static_cast<float>(std::min(kFrame, px + 1 + pad)),
                      y1 = static_cast<float>(std::min(kFrame, py + 1 + pad));
          EXPECT_TRUE(inside(x0, y0) && inside(x1, y0) && inside(x1, y1) && inside(x0, y1))
              << "frame " << f << " pixel " << px << "," << py << " pad " << pad;
        }
      }
      if (f == 0 && pad == 0) {
        // The disc's outline covers clearly less than its bounding square.
        float area = 0;
        for (int i = 0; i < 8; i++) area += x[i] * y[(i + 1) % 8] - x[(i + 1) % 8] * y[i];
        const FrameTrim& t = trims[0];
        const float square = static_cast<float>((t.x1 - t.x0) * (t.y1 - t.y0));
        EXPECT_LT(std::fabs(area) / 2, 0.9f * square);
        // Drawn small the cut corners do not pay for their triangles; drawn big they do.
        float cx[8], cy[8];
        EXPECT_EQ(TrimCorners(t, 1, cx, cy), 4);
        EXPECT_EQ(cx[2], static_cast<float>(t.x1));
        EXPECT_EQ(cy[2], static_cast<float>(t.y1));
        EXPECT_EQ(TrimCorners(t, 100, cx, cy), 8);
      }
    }
  }
}

TEST(Pixels, AMipAtlasHoldsEveryLevelApartWithItsBorderWithinTheTexture) {
  const struct {
    int w, h, maxSide;
    bool fits;
  } cases[] = {
      {2048, 2048, 16384, true}, {640, 96, 16384, true}, {13, 7, 64, true},  // odd sides
      {1, 1, 16, true},          {2048, 16, 2100, true},                      // a column is too wide: a row
      {2048, 2048, 2048, false},
  };
  for (const auto& c : cases) {
    const MipAtlas atlas = PlanMipAtlas(c.w, c.h, c.maxSide);
    ASSERT_EQ(atlas.width > 0, c.fits) << c.w << "x" << c.h;
    if (!c.fits) continue;
    EXPECT_LE(atlas.width, c.maxSide);
    EXPECT_LE(atlas.height, c.maxSide);
    ASSERT_EQ(static_cast<int>(atlas.levels.size()), MipLevelCount(c.w, c.h));
    for (size_t i = 0; i < atlas.levels.size(); i++) {
      const LevelPlace& a = atlas.levels[i];
      EXPECT_EQ(a.w, i == 0 ? c.w : std::max(1, atlas.levels[i - 1].w / 2));
      EXPECT_EQ(a.h, i == 0 ? c.h : std::max(1, atlas.levels[i - 1].h / 2));
      // The level and its one-pixel border lie within the texture and clear of every other.
      EXPECT_GE(a.x, 1);
      EXPECT_GE(a.y, 1);
      EXPECT_LE(a.x + a.w + 1, atlas.width);
      EXPECT_LE(a.y + a.h + 1, atlas.height);
      for (size_t j = 0; j < i; j++) {
        const LevelPlace& b = atlas.levels[j];
        const bool apart = a.x + a.w + 1 <= b.x - 1 || b.x + b.w + 1 <= a.x - 1 || a.y + a.h + 1 <= b.y - 1 ||
                           b.y + b.h + 1 <= a.y - 1;
        EXPECT_TRUE(apart) << c.w << "x" << c.h << " levels " << j << " and " << i;
      }
    }
  }
}

TEST(Pixels, ABorderedLevelRepeatsItsEdges) {
  const PixelLevel lv = Level(2, 2, {1, 0, 0, 10, 2, 0, 0, 20, 3, 0, 0, 30, 4, 0, 0, 40});
  const PixelLevel b = Bordered(lv);
  ASSERT_EQ(b.width, 4);
  ASSERT_EQ(b.height, 4);
  const uint8_t expected[4][4] = {{1, 1, 2, 2}, {1, 1, 2, 2}, {3, 3, 4, 4}, {3, 3, 4, 4}};
  for (int y = 0; y < 4; y++) {
    for (int x = 0; x < 4; x++) {
      EXPECT_EQ(At(b, x, y)[0], expected[y][x]) << x << "," << y;
      EXPECT_EQ(At(b, x, y)[3], expected[y][x] * 10) << x << "," << y;
    }
  }
}

TEST(Pixels, ClipFramesPackToRgb565WithEachChannelRounded) {
  const struct {
    uint8_t r, g, b;
    uint16_t packed;
  } cases[] = {{0, 0, 0, 0x0000},     {255, 255, 255, 0xFFFF}, {255, 0, 0, 0xF800},
               {0, 255, 0, 0x07E0},   {0, 0, 255, 0x001F},     {128, 128, 128, 0x8410},
               {4, 2, 4, 0x0000},     {5, 3, 5, 0x0821}};  // just under and just over half a level
  for (const auto& c : cases) {
    const uint8_t rgba[4] = {c.r, c.g, c.b, 255};
    uint16_t out = 0;
    PackRgb565(rgba, &out, 1);
    EXPECT_EQ(out, c.packed) << int(c.r) << "," << int(c.g) << "," << int(c.b);
  }
}
