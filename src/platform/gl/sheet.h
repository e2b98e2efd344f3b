// A sprite sheet as the GL renderers keep it, shared by the desktop window and the browser page:
// planned from the PNG's header (frames, tiles, where each tile's mip levels lie in its texture),
// decoded into premultiplied, bordered mip chains, copied into textures, and drawn frame by frame
// into the renderer's batch. How and when the decoding and copying happen is each backend's own
// business (a worker thread on the desktop, between frames in the browser).
#pragma once

#include <string>
#include <vector>

#include "platform/gl/pixels.h"

namespace zxglfw {

using Chain = std::vector<PixelLevel>;  // a tile's levels, largest first

struct Sheet {
  int sheetW = 0, sheetH = 0;
  int frameW = 0, frameH = 0, frames = 0;
  bool centred = false;
  TileGrid grid;
  std::vector<FrameTrim> trims;    // the visible part of every frame, once decoded
  std::vector<unsigned> textures;  // one per tile, 0 until made
  std::vector<MipAtlas> atlases;   // where each tile's levels lie in its texture
};

// Fills in a sheet of w x h pixels cut into frameCount frames of frameW x frameH (flags 1: the
// handle at the frame centre), every tile in one texture of at most maxSide a side. False when
// the frames do not fit the sheet or the levels a texture.
bool PlanSheet(Sheet& sheet, int w, int h, int frameW, int frameH, int frameCount, int flags, int maxSide);

// Decodes the PNG at `path` into the premultiplied, bordered mip chain of every tile of `grid`
// and the trim of every frame. False when the file cannot be read or no longer has the size
// its header gave.
bool DecodeSheet(const std::string& path, const TileGrid& grid, std::vector<FrameTrim>& trims,
                 std::vector<Chain>& chains);

// Makes one tile's texture, room for all its levels side by side, filtered bilinearly within it.
unsigned CreateAtlasTexture(const MipAtlas& atlas);
// Copies rows [row, row + rows) of a level (bordered) to its place in the bound texture.
void CopyLevelRows(const LevelPlace& place, const PixelLevel& lv, int row, int rows);

// Asked of the driver once; a sheet wider or taller than this can never be a texture.
int MaxTextureSize();

// Batches frame `frame` of a drawable sheet as DrawImage places it.
void DrawSheetFrame(const Sheet& sheet, float x, float y, float rotation, float scaleX, float scaleY, int frame);

}  // namespace zxglfw
