// Planning, decoding, uploading and drawing sprite sheets for both GL backends (see sheet.h).
#include "platform/gl/sheet.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/gl/gl_loader.h"
#include "platform/gl/renderer.h"
#include "platform/gl/rules.h"

namespace zxglfw {
namespace {

// Margin kept around each frame's visible part: mip levels up to the fourth spread an edge this far.
constexpr int kTrimPad = 4;

}  // namespace

bool PlanSheet(Sheet& sheet, int w, int h, int frameW, int frameH, int frameCount, int flags, int maxSide) {
  if (!SheetHolds(w, h, frameW, frameH, frameCount) || w > maxSide || h > maxSide) return false;
  sheet = Sheet{};
  sheet.sheetW = w;
  sheet.sheetH = h;
  sheet.frameW = frameW;
  sheet.frameH = frameH;
  sheet.frames = frameCount;
  sheet.centred = (flags & 1) != 0;
  sheet.grid = PlanTiles(w, h, frameW, frameH, std::numeric_limits<size_t>::max());  // one texture
  sheet.textures.assign(static_cast<size_t>(sheet.grid.Count()), 0);
  for (int t = 0; t < sheet.grid.Count(); t++) {
    int tx = 0, ty = 0, tw = 0, th = 0;
    sheet.grid.Rect(t, tx, ty, tw, th);
    sheet.atlases.push_back(PlanMipAtlas(tw, th, maxSide));
    if (sheet.atlases.back().width == 0) return false;  // its levels would not fit in a texture
  }
  return true;
}

bool DecodeSheet(const std::string& path, const TileGrid& grid, std::vector<FrameTrim>& trims,
                 std::vector<Chain>& chains) {
  int w = 0, h = 0, comp = 0;
  stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &comp, 4);
  if (pixels == nullptr) return false;
  // The pixels are freed however the cutting ends (it may run out of memory).
  struct FreePixels {
    stbi_uc* p;
    ~FreePixels() { stbi_image_free(p); }
  } owner{pixels};
  if (w != grid.sheetW || h != grid.sheetH) return false;
  PremultiplyAlpha(pixels, static_cast<size_t>(w) * static_cast<size_t>(h));
  trims = TrimFrames(pixels, w, h, grid.frameW, grid.frameH, kTrimPad);
  chains.reserve(static_cast<size_t>(grid.Count()));
  for (int t = 0; t < grid.Count(); t++) {
    int x = 0, y = 0, tw = 0, th = 0;
    grid.Rect(t, x, y, tw, th);
    Chain chain = BuildMipChain(CutRect(pixels, w, x, y, tw, th));
    for (PixelLevel& level : chain) level = Bordered(level);
    chains.push_back(std::move(chain));
  }
  return true;
}

unsigned CreateAtlasTexture(const MipAtlas& atlas) {
  unsigned texture = 0;
  gl::GenTextures(1, &texture);
  gl::BindTexture(GL_TEXTURE_2D, texture);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlas.width, atlas.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  return texture;
}

void CopyLevelRows(const LevelPlace& place, const PixelLevel& lv, int row, int rows) {
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  gl::TexSubImage2D(GL_TEXTURE_2D, 0, place.x - 1, place.y - 1 + row, lv.width, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                    lv.rgba.data() + static_cast<size_t>(row) * static_cast<size_t>(lv.width) * 4);
}

int MaxTextureSize() {
  static int size = 0;
  if (size == 0) gl::GetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  return size;
}

void DrawSheetFrame(const Sheet& sheet, float x, float y, float rotation, float scaleX, float scaleY, int frame) {
  int fx = 0, fy = 0;
  if (!FrameRect(frame, sheet.frames, sheet.frameW, sheet.frameH, sheet.sheetW, fx, fy)) return;
  // Frame position within its tile's texture.
  const int tile = sheet.grid.TileOf(fx, fy);
  int tx = 0, ty = 0, tw = 0, th = 0;
  sheet.grid.Rect(tile, tx, ty, tw, th);
  fx -= tx;
  fy -= ty;
  // Only the frame's visible part is drawn; a frame with nothing in it costs nothing.
  const FrameTrim& trim = sheet.trims[static_cast<size_t>(frame)];
  if (trim.Empty()) return;
  float lx[8], ly[8];
  const int n = TrimCorners(trim, std::fabs(scaleX * scaleY), lx, ly);
  const float fw = static_cast<float>(sheet.frameW), fh = static_cast<float>(sheet.frameH);
  float xs[8], ys[8];
  PlaceImagePoints(x, y, rotation, scaleX, scaleY, fw, fh, sheet.centred, lx, ly, n, xs, ys);
  // The level read: one texel a pixel where the sprite's size allows, else the nearest in scale.
  const MipAtlas& atlas = sheet.atlases[static_cast<size_t>(tile)];
  const int lined = fx | fy | sheet.sheetW | sheet.sheetH;
  float sampling = SpriteSampling(rotation, scaleX, scaleY, fw, fh, lined & -lined);
  const int last = static_cast<int>(atlas.levels.size()) - 1;
  if (sampling != kSampleFiltered && static_cast<int>(sampling) > last) sampling = kSampleFiltered;
  const bool filtered = sampling == kSampleFiltered;
  const int level = filtered ? std::min(MipLevelFor(rotation, scaleX, scaleY), last) : static_cast<int>(sampling);
  const LevelPlace& place = atlas.levels[static_cast<size_t>(level)];
  // Texture coordinates keep the picture where it was whichever part is drawn: filtered reads
  // across the whole texture, one-to-one reads in texels.
  const float kx = filtered ? static_cast<float>(place.w) / static_cast<float>(tw) : 1.0f;
  const float ky = filtered ? static_cast<float>(place.h) / static_cast<float>(th) : 1.0f;
  const float iw = filtered ? 1.0f / static_cast<float>(atlas.width) : 1.0f;
  const float ih = filtered ? 1.0f / static_cast<float>(atlas.height) : 1.0f;
  float us[8], vs[8];
  for (int i = 0; i < n; i++) {
    us[i] = (static_cast<float>(place.x) + FrameTexel(fx, fw, lx[i], sampling) * kx) * iw;
    vs[i] = (static_cast<float>(place.y) + FrameTexel(fy, fh, ly[i], sampling) * ky) * ih;
  }
  BatchImagePolygon(sheet.textures[static_cast<size_t>(tile)], n, xs, ys, us, vs, sampling);
}

}  // namespace zxglfw
