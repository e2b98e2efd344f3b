// The images of the GL backends (the desktop window and the browser page): one table of sprite
// sheets by handle, and the framework's image operations on it. LoadImage only checks the PNG's
// header (so a missing or too small sheet gives handle 0 at once) and hands the sheet to its
// backend, which decodes and uploads it in its own time (a worker thread on the desktop, between
// frames in the browser); until then the image draws nothing, as for an empty slot.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/framework.h"
#include "platform/gl/sheet.h"

namespace zxgl {

enum class Stage {
  kFree,       // unused entry
  kQueued,     // waiting to be decoded, or being decoded
  kUploading,  // decoded: its levels are being copied into the texture
  kReady,      // drawable
  kFailed,     // the file's body could not be decoded: never drawable
};

struct Image : zxglfw::Sheet {
  Stage stage = Stage::kFree;
  uint64_t ticket = 0;  // load order: which decode belongs to this entry (handles are reused, tickets never)
  std::string file;     // the PNG it was planned from
  // While uploading: the decoded tiles and how far the copy has got.
  std::vector<zxglfw::Chain> chains;
  size_t tile = 0, level = 0;
  int row = 0;
};

// Entry 0 is never used, so handles start at 1. Freed entries are reused.
std::vector<Image>& Images();
Image* FindImage(ImageHandle handle);

// Deletes the image's textures (the GL context current), leaving their slots 0.
void DeleteTextures(Image& img);

// Each backend: takes a planned sheet (queued, with its ticket and file) for decoding; false when
// it cannot load at all. It may give `img` its pixels from elsewhere.
bool QueueImage(Image& img);
// Each backend: DiscardImage's part; the entry is freed afterwards.
void ReleaseImage(Image& img);

}  // namespace zxgl
