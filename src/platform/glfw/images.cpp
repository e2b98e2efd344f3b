// Images of the real backend: PNG sheets uploaded as premultiplied textures holding their whole
// mipmap chain side by side (see PlanMipAtlas), and cut into frames left to right, top to bottom.
// A sprite reads the one level nearest its scale, chosen here once per sprite (bilinear within it;
// blending two levels doubles the texel reads): a software renderer reads a plain texture faster
// than it picks a level of a mipmapped one pixel by pixel.
//
// Loading never stalls an update. LoadImage only checks the file's header (so a missing or too
// small sheet still gives no image, handle 0, at once) and queues the rest on one worker thread,
// which decodes the PNG, premultiplies it, builds its mipmap chain and, in a hidden context that
// shares the game's textures, makes the texture and copies the chain in. Every sheet is one
// texture, so a frame's sprites from one sheet in one blend mode are one draw call. The image
// draws from the update that picks up the finished texture; until then drawing it shows nothing,
// as for an empty slot. A sheet whose body turns out damaged simply never draws. Without the
// hidden context, UpdateAsyncEvents copies finished levels in on the main thread instead, a few
// megabytes per update in bands of rows.
#include <algorithm>
#include <thread>
#include <functional>
#include <mutex>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <utility>
#include <vector>

#include "platform/framework.h"
#include "platform/gl/gl_loader.h"
#include "platform/gl/images.h"
#include "platform/gl/sheet.h"
#include "platform/glfw/image_worker.h"
#include "platform/glfw/internal.h"

namespace zxglfw {
namespace {

// The loader's hidden window, once the main thread has made it (see UploadWindow).
std::atomic<GLFWwindow*> g_uploadWindow{nullptr};

// Textures of results thrown away on the way, for the main thread to delete.
std::mutex g_droppedMutex;
std::vector<unsigned> g_droppedTextures;

void DeleteDroppedTextures() {
  std::vector<unsigned> dropped;
  {
    std::lock_guard<std::mutex> lock(g_droppedMutex);
    dropped.swap(g_droppedTextures);
  }
  for (unsigned& texture : dropped) gl::DeleteTextures(1, &texture);
}

// Per update: rows are copied in bands of about kBandBytes, until kUpdateBytes have gone or
// kUpdateTime has passed, so one update never spends more than a few milliseconds on uploads.
// A texture is only created at the start of an update's uploads, as setting aside a big sheet's
// storage takes a moment on a software renderer.
constexpr size_t kBandBytes = 1u << 20;
constexpr size_t kUpdateBytes = 4u << 20;
constexpr auto kUpdateTime = std::chrono::microseconds(2500);

using zxgl::Image;
using zxgl::Images;
using zxgl::Stage;

// ---- the worker thread ----

// On the loader's thread, in the hidden context: every tile's texture, made and filled; empty
// when there is no such context.
std::vector<unsigned> UploadHere(const std::vector<MipAtlas>& atlases, const std::vector<Chain>& chains) {
  GLFWwindow* context = g_uploadWindow.load();
  if (context == nullptr) return {};
  glfwMakeContextCurrent(context);
  std::vector<unsigned> textures;
  for (size_t t = 0; t < atlases.size() && t < chains.size(); t++) {
    const MipAtlas& atlas = atlases[t];
    const Chain& chain = chains[t];
    textures.push_back(CreateAtlasTexture(atlas));
    for (size_t i = 0; i < chain.size() && i < atlas.levels.size(); i++) {
      CopyLevelRows(atlas.levels[i], chain[i], 0, chain[i].height);
    }
  }
  // Drawn from the main thread's context: every copy must have landed first.
  gl::Finish();
  glfwMakeContextCurrent(nullptr);
  return textures;
}

// Decodes one sheet into the premultiplied mipmap chains of its tiles (and their textures, where
// the loader has a context of its own); ok is false when the body is damaged or no longer matches
// the header that was checked.
Decoded Decode(const Job& job) {
  Decoded out;
  out.ticket = job.ticket;
  if (DecodeSheet(job.path, job.grid, out.trims, out.chains)) {
    out.textures = UploadHere(job.atlases, out.chains);
    if (!out.textures.empty()) out.chains.clear();  // copied: nothing left for the main thread
    out.ok = true;
  }
  return out;
}

ImageWorker& TheLoader() {
  static ImageWorker loader(
      Decode, [](std::function<void()> run) { return std::thread(std::move(run)); },
      [](Decoded& d) {
        std::lock_guard<std::mutex> lock(g_droppedMutex);
        g_droppedTextures.insert(g_droppedTextures.end(), d.textures.begin(), d.textures.end());
        d.textures.clear();
      });
  return loader;
}

std::deque<Decoded> g_arrived;  // results picked up from the worker, main thread only

Image* FindTicket(uint64_t ticket) {
  for (Image& img : Images()) {
    if (img.stage != Stage::kFree && img.ticket == ticket) return &img;
  }
  return nullptr;
}

// Creates the current tile's texture on the main thread, the pixels to follow band by band.
void StartTexture(Image& img) { img.textures[img.tile] = CreateAtlasTexture(img.atlases[img.tile]); }

// Copies the next band of rows of the current tile; returns the bytes copied. The image turns
// drawable with its last band.
size_t UploadBand(Image& img) {
  const PixelLevel& lv = img.chains[img.tile][img.level];
  const size_t rowBytes = static_cast<size_t>(lv.width) * 4;
  const int rows =
      std::min(lv.height - img.row, static_cast<int>(std::max<size_t>(1, kBandBytes / rowBytes)));
  gl::BindTexture(GL_TEXTURE_2D, img.textures[img.tile]);
  CopyLevelRows(img.atlases[img.tile].levels[img.level], lv, img.row, rows);
  img.row += rows;
  if (img.row >= lv.height) {
    img.row = 0;
    img.level++;
    if (img.level == img.chains[img.tile].size()) {
      img.level = 0;
      img.tile++;
      if (img.tile == img.chains.size()) {
        img.stage = Stage::kReady;
        TheLoader().Recycle(std::move(img.chains));
        img.chains = {};
      }
    }
  }
  return static_cast<size_t>(rows) * rowBytes;
}

}  // namespace

void PumpImageLoads() {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  DeleteDroppedTextures();
  if (g_uploadWindow.load() == nullptr) g_uploadWindow = UploadWindow();
  TheLoader().TakeDone(g_arrived);
  // Hand each arrival to its image; one discarded meanwhile just lets its pixels go.
  while (!g_arrived.empty()) {
    Decoded d = std::move(g_arrived.front());
    g_arrived.pop_front();
    Image* img = FindTicket(d.ticket);
    if (img == nullptr || img->stage != Stage::kQueued) {
      for (unsigned& texture : d.textures) gl::DeleteTextures(1, &texture);
      TheLoader().Recycle(std::move(d.chains));
      continue;
    }
    if (!d.ok) {
      if (!d.error.empty()) Print("could not load the image " + d.path + ": " + d.error);
      img->stage = Stage::kFailed;
      continue;
    }
    img->trims = std::move(d.trims);
    if (!d.textures.empty()) {
      img->textures = std::move(d.textures);  // made and filled by the loader
      img->stage = Stage::kReady;
      continue;
    }
    img->stage = Stage::kUploading;
    img->chains = std::move(d.chains);
  }
  // Upload in load order (lowest ticket first), within this update's budget.
  size_t bytes = 0;
  while (bytes < kUpdateBytes && Clock::now() - start < kUpdateTime) {
    Image* next = nullptr;
    for (Image& img : Images()) {
      if (img.stage == Stage::kUploading && (next == nullptr || img.ticket < next->ticket)) next = &img;
    }
    if (next == nullptr) break;
    if (next->textures[next->tile] == 0) {
      if (bytes > 0) break;  // a new texture waits for the next update
      StartTexture(*next);
      bytes = 1;
      continue;
    }
    bytes += UploadBand(*next);
  }
}

void DiscardAllImages() {
  FlushBatch();
  TheLoader().CancelAll();
  for (Decoded& d : g_arrived) {
    for (unsigned& texture : d.textures) gl::DeleteTextures(1, &texture);
  }
  g_arrived.clear();
  DeleteDroppedTextures();
  for (Image& img : Images()) zxgl::DeleteTextures(img);
  Images().assign(1, Image{});
}

void StopImageLoader() {
  TheLoader().Stop();
  g_uploadWindow = nullptr;  // its window closes next
  for (Decoded& d : g_arrived) {
    for (unsigned& texture : d.textures) gl::DeleteTextures(1, &texture);
  }
  g_arrived.clear();
  DeleteDroppedTextures();
}

}  // namespace zxglfw

namespace zxgl {

bool QueueImage(Image& img) {
  using namespace zxglfw;
  g_uploadWindow = UploadWindow();
  std::string why;
  if (!TheLoader().Queue(Job{img.ticket, img.file, img.grid, img.atlases}, why)) {
    // Without the worker no image can load; the game runs on without them.
    static bool told = false;
    if (!told) Print("images cannot be loaded: the loader thread did not start (" + why + ")");
    told = true;
    return false;
  }
  return true;
}

void ReleaseImage(Image& img) {
  DeleteTextures(img);
  if (img.stage == Stage::kQueued) zxglfw::TheLoader().Cancel(img.ticket);
  zxglfw::TheLoader().Recycle(std::move(img.chains));
}

}  // namespace zxgl
