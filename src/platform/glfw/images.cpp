// Images of the real backend: PNG sheets decoded with stb_image, uploaded as premultiplied,
// mipmapped textures with linear filtering, and cut into frames left to right, top to bottom.
// A missing, damaged or too small sheet gives no image (handle 0), never a half-made one.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <cstdint>
#include <vector>

#include "platform/framework.h"
#include "platform/glfw/gl_loader.h"
#include "platform/glfw/internal.h"
#include "platform/glfw/mapping.h"

namespace zxglfw {
namespace {

struct Image {
  unsigned texture = 0;  // 0: free entry
  int sheetW = 0, sheetH = 0;
  int frameW = 0, frameH = 0, frames = 0;
  bool centred = false;
};

// Entry 0 is never used, so handles start at 1. Freed entries are reused.
std::vector<Image>& Images() {
  static std::vector<Image> images(1);
  return images;
}

Image* Find(ImageHandle handle) {
  auto& images = Images();
  if (handle <= 0 || handle >= static_cast<int>(images.size()) || images[handle].texture == 0) return nullptr;
  return &images[handle];
}

}  // namespace

int MaxTextureSize() {
  int size = 0;
  gl::GetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  return size;
}

void DiscardAllImages() {
  FlushBatch();
  for (Image& img : Images()) {
    if (img.texture != 0) gl::DeleteTextures(1, &img.texture);
  }
  Images().assign(1, Image{});
}

}  // namespace zxglfw

ImageHandle LoadImage(const std::string& path, int frameW, int frameH, int frameCount, int flags) {
  using namespace zxglfw;
  if (gl::GenTextures == nullptr) return 0;
  int w = 0, h = 0, comp = 0;
  stbi_uc* pixels = stbi_load((DataPath() + path).c_str(), &w, &h, &comp, 4);
  if (pixels == nullptr) return 0;
  if (!SheetHolds(w, h, frameW, frameH, frameCount) || w > MaxTextureSize() || h > MaxTextureSize()) {
    stbi_image_free(pixels);
    return 0;
  }
  // Premultiplied alpha: blending then needs no division, and filtered edges do not pick up the
  // colour of fully transparent pixels.
  const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
  for (size_t i = 0; i < count; i++) {
    stbi_uc* p = pixels + 4 * i;
    const unsigned a = p[3];
    if (a == 255) continue;
    p[0] = static_cast<stbi_uc>((p[0] * a + 127) / 255);
    p[1] = static_cast<stbi_uc>((p[1] * a + 127) / 255);
    p[2] = static_cast<stbi_uc>((p[2] * a + 127) / 255);
  }
  Image img;
  gl::GenTextures(1, &img.texture);
  gl::BindTexture(GL_TEXTURE_2D, img.texture);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  gl::GenerateMipmap(GL_TEXTURE_2D);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  stbi_image_free(pixels);
  img.sheetW = w;
  img.sheetH = h;
  img.frameW = frameW;
  img.frameH = frameH;
  img.frames = frameCount;
  img.centred = (flags & 1) != 0;

  auto& images = Images();
  for (size_t i = 1; i < images.size(); i++) {
    if (images[i].texture == 0) {
      images[i] = img;
      return static_cast<ImageHandle>(i);
    }
  }
  images.push_back(img);
  return static_cast<ImageHandle>(images.size() - 1);
}

void DiscardImage(ImageHandle image) {
  zxglfw::Image* img = zxglfw::Find(image);
  if (img == nullptr) return;
  zxglfw::FlushBatch();  // quads batched this frame may still sample it
  gl::DeleteTextures(1, &img->texture);
  *img = zxglfw::Image{};
}

int ImageWidth(ImageHandle image) {
  const zxglfw::Image* img = zxglfw::Find(image);
  return img ? img->frameW : 0;
}

int ImageHeight(ImageHandle image) {
  const zxglfw::Image* img = zxglfw::Find(image);
  return img ? img->frameH : 0;
}

int ImageFrames(ImageHandle image) {
  const zxglfw::Image* img = zxglfw::Find(image);
  return img ? img->frames : 0;
}

void DrawImage(ImageHandle image, float x, float y, float rotation, float scaleX, float scaleY, int frame) {
  const zxglfw::Image* img = zxglfw::Find(image);
  if (img == nullptr || !zxglfw::DrawingVisible()) return;
  int fx = 0, fy = 0;
  if (!zxglfw::FrameRect(frame, img->frames, img->frameW, img->frameH, img->sheetW, fx, fy)) return;
  float xs[4], ys[4];
  zxglfw::ImageCorners(x, y, rotation, scaleX, scaleY, static_cast<float>(img->frameW),
                       static_cast<float>(img->frameH), img->centred, xs, ys);
  // Sample from texel centres at the frame border, so neighbouring frames never bleed in.
  const float iw = 1.0f / static_cast<float>(img->sheetW), ih = 1.0f / static_cast<float>(img->sheetH);
  const float u0 = (static_cast<float>(fx) + 0.5f) * iw, v0 = (static_cast<float>(fy) + 0.5f) * ih;
  const float u1 = (static_cast<float>(fx + img->frameW) - 0.5f) * iw;
  const float v1 = (static_cast<float>(fy + img->frameH) - 0.5f) * ih;
  zxglfw::BatchImageQuad(img->texture, xs, ys, u0, v0, u1, v1);
}
