// The image table of the GL backends (see images.h).
#include "platform/gl/images.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <utility>

#include "platform/gl/gl_loader.h"
#include "platform/gl/renderer.h"
#include "platform/handles.h"

namespace zxgl {
namespace {

// Starts at 1 and only grows, so no load ever gets ticket 0, the value of an unused entry.
uint64_t g_nextTicket = 1;

bool Free(const Image& img) { return img.stage == Stage::kFree; }

}  // namespace

std::vector<Image>& Images() {
  // Created on first use with one default entry, which stays free and unused so that valid handles
  // start at 1.
  static std::vector<Image> images(1);
  return images;
}

Image* FindImage(ImageHandle handle) { return handles::Find(Images(), handle, Free); }

void DeleteTextures(Image& img) {
  for (unsigned& texture : img.textures) {
    // Slot 0 is GL's no-texture name and is skipped; setting every slot to 0 afterwards makes a
    // second call do nothing.
    if (texture != 0) gl::DeleteTextures(1, &texture);
    texture = 0;
  }
}

}  // namespace zxgl

// ---------------------------------------------------------------------------------------------
// [SECTION] Framework image operations
// ---------------------------------------------------------------------------------------------

ImageHandle LoadImage(const std::string& path, int frameW, int frameH, int frameCount, int flags) {
  using namespace zxgl;
  // With no GL entry points loaded there is no texture to upload into, so loading fails at once.
  if (gl::GenTextures == nullptr) return 0;
  const std::string file = DataPath() + path;
  int w = 0, h = 0, comp = 0;
  // stbi_info reads only the header, which is built for PNG alone, so a missing or non-PNG file
  // gives 0 before anything is decoded.
  if (!stbi_info(file.c_str(), &w, &h, &comp)) return 0;
  Image img;
  if (!zxglfw::PlanSheet(img, w, h, frameW, frameH, frameCount, flags, zxglfw::MaxTextureSize())) return 0;
  img.stage = Stage::kQueued;
  // The ticket is taken before queuing, so a refused queue still uses one up; tickets only need to
  // be unique.
  img.ticket = g_nextTicket++;
  img.file = file;
  // A refused queue returns 0 before the entry is added, so a failed load never holds a handle.
  if (!QueueImage(img)) return 0;
  return handles::Add(Images(), std::move(img), Free);
}

void DiscardImage(ImageHandle image) {
  zxgl::Image* img = zxgl::FindImage(image);
  if (img == nullptr) return;
  zxglfw::FlushBatch();  // quads batched this frame may still sample its textures
  // The backend gets the entry while it still holds its textures and ticket; resetting it
  // afterwards marks the slot free for reuse.
  zxgl::ReleaseImage(*img);
  *img = zxgl::Image{};
}

int ImageWidth(ImageHandle image) {
  const zxgl::Image* img = zxgl::FindImage(image);
  return img ? img->frameW : 0;
}

int ImageHeight(ImageHandle image) {
  const zxgl::Image* img = zxgl::FindImage(image);
  return img ? img->frameH : 0;
}

int ImageFrames(ImageHandle image) {
  const zxgl::Image* img = zxgl::FindImage(image);
  return img ? img->frames : 0;
}

void DrawImage(ImageHandle image, float x, float y, float rotation, float scaleX, float scaleY, int frame) {
  const zxgl::Image* img = zxgl::FindImage(image);
  // Queued, uploading and failed images are skipped here, so a sheet draws nothing until its
  // upload has finished.
  if (img == nullptr || img->stage != zxgl::Stage::kReady || !zxglfw::DrawingVisible()) return;
  zxglfw::DrawSheetFrame(*img, x, y, rotation, scaleX, scaleY, frame);
}
