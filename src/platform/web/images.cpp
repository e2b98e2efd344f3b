// Images of the browser backend: the desktop's sprite sheets (glfw/sheet.h), decoded and uploaded
// between frames on the page's one thread. LoadImage only checks the PNG's header (so a missing or
// too small sheet gives handle 0 at once) and queues the sheet; UpdateAsyncEvents decodes and
// uploads queued sheets in load order while the frame's time budget lasts, at least one a frame,
// so the loading screen keeps moving. Until then an image draws nothing, as on the desktop.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <emscripten/emscripten.h>

#include <string>
#include <vector>

#include "platform/framework.h"
#include "platform/glfw/gl_loader.h"
#include "platform/glfw/renderer.h"
#include "platform/glfw/sheet.h"
#include "platform/web/internal.h"

namespace zxweb {
namespace {

// Decoding stops for the frame once it has taken this long. The frame loop runs at most four
// updates to catch up after a long frame and forgives the rest, so a frame kept well under four
// updates' time (67 ms) loses the loading screen no time; a budget per update would let a frame
// that catches up four updates decode four sheets and overrun.
constexpr double kPumpMillisecondsPerFrame = 25;

int g_sheetsDecoded = 0;  // for the page's tests: decoded here, not taken back from the spares
double g_pumpedThisFrame = 0;
bool g_pumpedOneThisFrame = false;

struct Image : zxglfw::Sheet {
  bool used = false;
  bool ready = false;
  unsigned long long order = 0;  // load order, for the queue
  bool queued = false;           // waiting to be decoded
  std::string file;              // the PNG it was planned from
};

// Sheets discarded while loading goes on. The loading screen's logo and font are loaded first on
// their own and then again with everything else, and a change of canvas size that keeps the art's
// resolution loads every sheet again as it was: a sheet loaded again unchanged is taken back from
// here rather than decoded a second time. Emptied once nothing waits to be decoded.
constexpr size_t kMaxSpares = 4;

std::vector<Image>& Spares() {
  static std::vector<Image> spares;
  return spares;
}

unsigned long long g_nextOrder = 1;

// Entry 0 is never used, so handles start at 1. Freed entries are reused.
std::vector<Image>& Images() {
  static std::vector<Image> images(1);
  return images;
}

Image* Find(ImageHandle handle) {
  auto& images = Images();
  if (handle <= 0 || handle >= static_cast<int>(images.size())) return nullptr;
  Image& img = images[static_cast<size_t>(handle)];
  return img.used ? &img : nullptr;
}

void DeleteTextures(Image& img) {
  for (unsigned& texture : img.textures) {
    if (texture != 0) gl::DeleteTextures(1, &texture);
    texture = 0;
  }
}

// Decodes a sheet and copies every tile's levels into its texture; a damaged body never draws.
void Finish(Image& img) {
  std::vector<zxglfw::Chain> chains;
  const bool decoded = zxglfw::DecodeSheet(img.file, img.grid, img.trims, chains);
  g_sheetsDecoded++;
  img.queued = false;
  if (!decoded) return;  // stays queued no more, never ready
  for (size_t t = 0; t < chains.size() && t < img.atlases.size(); t++) {
    img.textures[t] = zxglfw::CreateAtlasTexture(img.atlases[t]);
    for (size_t i = 0; i < chains[t].size() && i < img.atlases[t].levels.size(); i++) {
      zxglfw::CopyLevelRows(img.atlases[t].levels[i], chains[t][i], 0, chains[t][i].height);
    }
  }
  img.ready = true;
}

void DropSpares() {
  for (Image& spare : Spares()) DeleteTextures(spare);
  Spares().clear();
}

Image* NextQueued() {
  Image* next = nullptr;
  for (Image& img : Images()) {
    if (img.used && img.queued && (next == nullptr || img.order < next->order)) next = &img;
  }
  return next;
}

}  // namespace

bool ImagesWaiting() { return NextQueued() != nullptr; }

void NewImageFrame() {
  g_pumpedThisFrame = 0;
  g_pumpedOneThisFrame = false;
}

void PumpImageLoads() {
  if (!Spares().empty() && NextQueued() == nullptr) DropSpares();
  // At least one sheet a frame, so loading always moves on, however big the sheets are.
  while (g_pumpedThisFrame < kPumpMillisecondsPerFrame || !g_pumpedOneThisFrame) {
    Image* img = NextQueued();
    if (img == nullptr) return;
    const double start = emscripten_get_now();
    Finish(*img);
    g_pumpedThisFrame += emscripten_get_now() - start;
    g_pumpedOneThisFrame = true;
  }
}

}  // namespace zxweb

extern "C" EMSCRIPTEN_KEEPALIVE int zx_sheets_decoded() { return zxweb::g_sheetsDecoded; }

namespace zxglfw {

// The renderer calls this as it shuts down.
void DiscardAllImages() {
  FlushBatch();
  for (zxweb::Image& img : zxweb::Images()) zxweb::DeleteTextures(img);
  zxweb::Images().assign(1, zxweb::Image{});
  zxweb::DropSpares();
}

}  // namespace zxglfw

// ---------------------------------------------------------------------------------------------
// [SECTION] Framework image operations
// ---------------------------------------------------------------------------------------------

ImageHandle LoadImage(const std::string& path, int frameW, int frameH, int frameCount, int flags) {
  using namespace zxweb;
  const std::string file = DataPath() + path;
  int w = 0, h = 0, comp = 0;
  if (!stbi_info(file.c_str(), &w, &h, &comp)) return 0;
  Image img;
  if (!zxglfw::PlanSheet(img, w, h, frameW, frameH, frameCount, flags, zxglfw::MaxTextureSize())) return 0;
  img.used = true;
  img.order = g_nextOrder++;
  img.queued = true;
  img.file = file;
  auto& spares = Spares();
  for (auto spare = spares.begin(); spare != spares.end(); ++spare) {
    if (spare->file == file && spare->sheetW == w && spare->sheetH == h && spare->frameW == frameW &&
        spare->frameH == frameH && spare->frames == frameCount && spare->centred == img.centred) {
      img = std::move(*spare);  // decoded (or still queued) as it was
      spares.erase(spare);
      break;
    }
  }
  auto& images = Images();
  for (size_t i = 1; i < images.size(); i++) {
    if (!images[i].used) {
      images[i] = std::move(img);
      return static_cast<ImageHandle>(i);
    }
  }
  images.push_back(std::move(img));
  return static_cast<ImageHandle>(images.size() - 1);
}

void DiscardImage(ImageHandle image) {
  zxweb::Image* img = zxweb::Find(image);
  if (img == nullptr) return;
  zxglfw::FlushBatch();  // quads batched this frame may still sample its textures
  auto& spares = zxweb::Spares();
  if (img->ready || img->queued) {
    if (spares.size() == zxweb::kMaxSpares) {
      zxweb::DeleteTextures(spares.front());
      spares.erase(spares.begin());
    }
    spares.push_back(std::move(*img));
  } else {
    zxweb::DeleteTextures(*img);
  }
  *img = zxweb::Image{};
}

int ImageWidth(ImageHandle image) {
  const zxweb::Image* img = zxweb::Find(image);
  return img ? img->frameW : 0;
}

int ImageHeight(ImageHandle image) {
  const zxweb::Image* img = zxweb::Find(image);
  return img ? img->frameH : 0;
}

int ImageFrames(ImageHandle image) {
  const zxweb::Image* img = zxweb::Find(image);
  return img ? img->frames : 0;
}

void DrawImage(ImageHandle image, float x, float y, float rotation, float scaleX, float scaleY, int frame) {
  const zxweb::Image* img = zxweb::Find(image);
  if (img == nullptr || !img->ready || !zxglfw::DrawingVisible()) return;
  zxglfw::DrawSheetFrame(*img, x, y, rotation, scaleX, scaleY, frame);
}
