// Images of the browser backend: the shared image table's sheets (gl/images.h), decoded and
// uploaded between frames on the page's one thread. UpdateAsyncEvents decodes and uploads queued
// sheets in load order while the frame's time budget lasts, at least one a frame, so the loading
// screen keeps moving. Until then an image draws nothing, as on the desktop.
#include <emscripten/emscripten.h>

#include <string>
#include <vector>

#include "platform/framework.h"
#include "platform/gl/images.h"
#include "platform/gl/renderer.h"
#include "platform/gl/sheet.h"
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

using zxgl::Image;
using zxgl::Images;
using zxgl::Stage;

// Sheets discarded while loading goes on. The loading screen's logo and font are loaded first on
// their own and then again with everything else, and a change of canvas size that keeps the art's
// resolution loads every sheet again as it was: a sheet loaded again unchanged is taken back from
// here rather than decoded a second time. Emptied once nothing waits to be decoded.
constexpr size_t kMaxSpares = 4;

std::vector<Image>& Spares() {
  static std::vector<Image> spares;
  return spares;
}

// Decodes a sheet and copies every tile's levels into its texture; a damaged body never draws.
void Finish(Image& img) {
  std::vector<zxglfw::Chain> chains;
  const bool decoded = zxglfw::DecodeSheet(img.file, img.grid, img.trims, chains);
  g_sheetsDecoded++;
  if (!decoded) {
    img.stage = Stage::kFailed;  // never drawn
    return;
  }
  for (size_t t = 0; t < chains.size() && t < img.atlases.size(); t++) {
    img.textures[t] = zxglfw::CreateAtlasTexture(img.atlases[t]);
    for (size_t i = 0; i < chains[t].size() && i < img.atlases[t].levels.size(); i++) {
      zxglfw::CopyLevelRows(img.atlases[t].levels[i], chains[t][i], 0, chains[t][i].height);
    }
  }
  img.stage = Stage::kReady;
}

void DropSpares() {
  for (Image& spare : Spares()) zxgl::DeleteTextures(spare);
  Spares().clear();
}

Image* NextQueued() {
  Image* next = nullptr;
  for (Image& img : Images()) {
    if (img.stage == Stage::kQueued && (next == nullptr || img.ticket < next->ticket)) next = &img;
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
  for (zxgl::Image& img : zxgl::Images()) zxgl::DeleteTextures(img);
  zxgl::Images().assign(1, zxgl::Image{});
  zxweb::DropSpares();
}

}  // namespace zxglfw

namespace zxgl {

// A sheet loaded again unchanged is taken back from the spares, decoded (or still queued) as it was.
bool QueueImage(Image& img) {
  auto& spares = zxweb::Spares();
  for (auto spare = spares.begin(); spare != spares.end(); ++spare) {
    if (spare->file == img.file && spare->sheetW == img.sheetW && spare->sheetH == img.sheetH &&
        spare->frameW == img.frameW && spare->frameH == img.frameH && spare->frames == img.frames &&
        spare->centred == img.centred) {
      img = std::move(*spare);
      spares.erase(spare);
      break;
    }
  }
  return true;
}

void ReleaseImage(Image& img) {
  auto& spares = zxweb::Spares();
  if (img.stage == Stage::kReady || img.stage == Stage::kQueued) {
    if (spares.size() == zxweb::kMaxSpares) {
      DeleteTextures(spares.front());
      spares.erase(spares.begin());
    }
    spares.push_back(std::move(img));
  } else {
    DeleteTextures(img);
  }
}

}  // namespace zxgl
